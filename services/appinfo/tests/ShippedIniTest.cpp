// The AppInfo.ini and SETTING.INI that ship beside the program hold every key the program reads;
// every text file shipped beside it ends its lines as Windows files do.
#include "CAppInfo.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// Builds the full Windows path of a shipped file: with VQ_BIN_DIR as /a/bin, "X.INI" becomes
// Z:\a\bin\X.INI. A full path matters for the ini reads, because Windows looks up a bare ini name
// in its own folder.
std::wstring BinFile(const char* name)
{
    std::string path = std::string("Z:") + VQ_BIN_DIR + "/" + name;
    // Widens byte by byte, so the folder and the names must be plain ASCII.
    std::wstring wide(path.begin(), path.end());
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    return wide;
}

std::wstring Read(const std::wstring& file, const wchar_t* section, const wchar_t* key)
{
    wchar_t buffer[260] = {};
    // The default text tells a missing key from one that is present but empty, which an empty
    // default could not do.
    GetPrivateProfileStringW(section, key, L"<missing>", buffer, 260, file.c_str());
    return buffer;
}

// Returns the raw bytes with no line-end translation, which the line-end test depends on. A file
// that cannot be opened gives an empty string, just like an empty file.
std::string ReadBytes(const std::wstring& file)
{
    std::string bytes;
    HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return bytes;
    char buffer[4096];
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with got = 0, so both conditions are needed to stop
    // on the end and on an error.
    while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(h);
    return bytes;
}

} // namespace

TEST(ShippedIni, AppInfoHoldsEveryKey)
{
    // Only the folder part of this path is used, so the ini is found whether or not the program
    // file has been built.
    CAppInfo app(BinFile("Devicedesk.exe"));
    EXPECT_EQ(L"VQ-K710", app.ModelName());
    EXPECT_FALSE(app.UtilityName().empty());
    EXPECT_FALSE(app.UtilityVersion().empty());
    EXPECT_FALSE(app.DriverName().empty());

    const std::wstring ini = BinFile("AppInfo.ini");
    // Goes past the getters to the file itself, as the port keys have no getter in CAppInfo. A new
    // key that the program reads belongs in this list.
    const struct { const wchar_t* section; const wchar_t* key; } keys[] = {
        {L"common", L"UtilityName"}, {L"common", L"UtilityVersion"}, {L"common", L"ModelName"},
        {L"common", L"AutoSaveTLGFile"}, {L"Driver", L"Name"}, {L"path", L"VQUTLFolderName"},
        {L"Port", L"PortList"}, {L"Port", L"DefaultPort"},
        {L"Port_COM", L"Baudrate"}, {L"Port_COM", L"BaudrateDefault"},
        {L"Port_COM", L"Parity"}, {L"Port_COM", L"ParityDefault"},
        {L"Port_COM", L"DataBit"}, {L"Port_COM", L"DataBitDefault"},
        {L"Port_COM", L"StopBit"}, {L"Port_COM", L"StopBitDefault"},
        {L"Port_COM", L"FlowControl"}, {L"Port_COM", L"FlowControlDefault"},
        {L"Port_Network", L"SimpleAP"},
    };
    for (const auto& k : keys) {
        std::wstring value = Read(ini, k.section, k.key);
        // A missing key fails here and passes the next check, since the default text is not empty;
        // an empty value does the reverse. Each fault is therefore reported once.
        EXPECT_NE(L"<missing>", value) << k.section << L"/" << k.key;
        EXPECT_FALSE(value.empty()) << k.section << L"/" << k.key;
    }
}

TEST(ShippedIni, TheNetworkPageOffersOnlyButtonsWithAnAction)
{
    // Any other value shows the network page's third button, which has neither caption nor
    // action; the maker's network tool that value 0 offers is not installed with the suite.
    EXPECT_EQ(L"2", Read(BinFile("AppInfo.ini"), L"Port_Network", L"SimpleAP"));
}

// Asks only that the keys are present: unlike the AppInfo.ini test, it accepts empty values.
TEST(ShippedIni, SettingHoldsEveryKey)
{
    const std::wstring ini = BinFile("SETTING.INI");
    // The same number names the language file LANG/0409.DAT that the line-end test reads.
    EXPECT_EQ(L"0409", Read(ini, L"LANGUAGE", L"LANGID"));
    const struct { const wchar_t* section; const wchar_t* key; } keys[] = {
        {L"Font", L"EnableFontA"}, {L"Font", L"EnableFontB"}, {L"Font", L"EnableFlexibleFont"},
        {L"IFSetting", L"EnableIFSelect"}, {L"IFSetting", L"EnableBTSearch"},
        {L"Logo", L"AutoKeycodeNumbering"}, {L"Support", L"ARP"}, {L"Support", L"WM"},
        {L"SupportCommIF", L"CommIFType_1"}, {L"SupportCommIF", L"CommIFType_2"},
        {L"SupportCommIF", L"CommIFType_3"}, {L"SupportCommIF", L"CommIFType_4"},
        {L"SupportCommIF", L"CommIFType_5"}, {L"SupportCommIF", L"DefaultIFType"},
    };
    for (const auto& k : keys) {
        std::wstring value = Read(ini, k.section, k.key);
        EXPECT_NE(L"<missing>", value) << k.section << L"/" << k.key;
    }
}

TEST(ShippedIni, EveryShippedTextFileEndsItsLinesWithCrLf)
{
    std::vector<std::string> files = {"AppInfo.ini", "SETTING.INI", "LANG/0409.DAT"};
    for (const char* pattern : {"MENUITEM*.DAT", "ModelInfo_*.json"}) {
        WIN32_FIND_DATAW entry;
        HANDLE find = FindFirstFileW(BinFile(pattern).c_str(), &entry);
        // A pattern without a match ends the test, so a renamed or absent group of files cannot
        // pass unnoticed.
        ASSERT_NE(INVALID_HANDLE_VALUE, find) << pattern;
        do {
            // cFileName carries no folder. That suffices because both patterns lie directly in the
            // program folder, where BinFile looks again.
            std::wstring name = entry.cFileName;
            files.push_back(std::string(name.begin(), name.end()));
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    for (const std::string& name : files) {
        const std::string bytes = ReadBytes(BinFile(name.c_str()));
        // Without this check an unreadable file would pass, having no line ends to count.
        EXPECT_FALSE(bytes.empty()) << name;
        size_t bare = 0;
        // Counts each line feed without a carriage return before it: "a\r\nb\n" gives 1, for the
        // one at index 4. The test for i == 0 keeps the look back inside the string. A last line
        // with no line end is not counted.
        for (size_t i = 0; i < bytes.size(); ++i)
            bare += bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r');
        EXPECT_EQ(0u, bare) << name << ": lines that end without a carriage return";
    }
}
