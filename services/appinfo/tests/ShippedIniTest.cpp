// The AppInfo.ini and SETTING.INI that ship beside the program hold every key the program reads.
#include "CAppInfo.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

std::wstring BinFile(const char* name)
{
    std::string path = std::string("Z:") + VQ_BIN_DIR + "/" + name;
    std::wstring wide(path.begin(), path.end());
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    return wide;
}

std::wstring Read(const std::wstring& file, const wchar_t* section, const wchar_t* key)
{
    wchar_t buffer[260] = {};
    GetPrivateProfileStringW(section, key, L"<missing>", buffer, 260, file.c_str());
    return buffer;
}

} // namespace

TEST(ShippedIni, AppInfoHoldsEveryKey)
{
    CAppInfo app(BinFile("Devicedesk.exe"));
    EXPECT_EQ(L"VQ-K710", app.ModelName());
    EXPECT_FALSE(app.UtilityName().empty());
    EXPECT_FALSE(app.UtilityVersion().empty());
    EXPECT_FALSE(app.DriverName().empty());

    const std::wstring ini = BinFile("AppInfo.ini");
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

TEST(ShippedIni, SettingHoldsEveryKey)
{
    const std::wstring ini = BinFile("SETTING.INI");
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
