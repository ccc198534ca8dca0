#include "CPluginDataMgr.h"
#include "SafeFileName.h"
#include "TempFolder.h"
#include "testkit/ImportPatch.h"

#include <string>

namespace {

class PrinterList : public TempFolder {
protected:
    std::wstring ListFile() const { return folder + L"\\PrinterSetting.INI"; }
    void WriteList(const std::string& text) { WriteBytes(ListFile(), std::vector<uint8_t>(text.begin(), text.end())); }
    std::wstring Key(const wchar_t* section, const wchar_t* key)
    {
        wchar_t buffer[300] = {};
        GetPrivateProfileStringW(section, key, L"<missing>", buffer, 300, ListFile().c_str());
        return buffer;
    }
    CPluginDataMgr store;
};

} // namespace

TEST_F(PrinterList, MissingFileOrSectionGivesNoPrinters)
{
    EXPECT_EQ(0, store.ReadPrinterList(folder, folder));
    WriteList("[PORT_0]\r\nDeviceName=VQ-K710-HX\r\nPortName=USB001\r\nDir=PORT_0\r\n");
    EXPECT_EQ(PRINTER_LIST_DAMAGED, store.ReadPrinterList(folder, folder));  // no count: not whole
    WriteList("[INFO]\r\nCOUNT=0\r\n");
    CPluginDataMgr empty;
    EXPECT_EQ(0, empty.ReadPrinterList(folder, folder));
    EXPECT_EQ(0u, empty.GetPrinterCount());
}

TEST_F(PrinterList, ReadsEveryListedPrinterAndAppends)
{
    WriteList("[INFO]\r\nCOUNT=3\r\n"
              "[PORT_0]\r\nDeviceName=VQ-K710-HX\r\nPortName=USB001\r\nDir=PORT_0\r\n"
              "[PORT_1]\r\nDeviceName=VQ-K710-LN\r\nPortName=192.168.0.10\r\nDir=Shop\r\n"
              "[PORT_2]\r\nDeviceName=\r\nPortName=\r\nDir=\r\n");
    EXPECT_EQ(3, store.ReadPrinterList(folder, L"C:\\Base"));
    ASSERT_EQ(3u, store.GetPrinterCount());
    EXPECT_STREQ(L"VQ-K710-HX", store.PrinterAt(0).deviceName);
    EXPECT_STREQ(L"USB001", store.PrinterAt(0).portName);
    EXPECT_STREQ(L"PORT_0", store.PrinterAt(0).dir);
    EXPECT_STREQ(L"C:\\Base\\PORT_0\\VQ-K710-HX_Setting.DAT", store.PrinterAt(0).path);
    EXPECT_STREQ(L"C:\\Base\\Shop\\VQ-K710-LN_Setting.DAT", store.PrinterAt(1).path);
    EXPECT_STREQ(L"", store.PrinterAt(2).deviceName);       // listed but empty: kept
    EXPECT_STREQ(L"C:\\Base\\\\_Setting.DAT", store.PrinterAt(2).path);

    EXPECT_EQ(3, store.ReadPrinterList(folder, L"C:\\Base"));  // not emptied first
    EXPECT_EQ(6u, store.GetPrinterCount());
}

TEST_F(PrinterList, LongValuesAreCutTo259Characters)
{
    WriteList("[INFO]\r\nCOUNT=1\r\n[PORT_0]\r\nDeviceName=" + std::string(300, 'd') + "\r\nPortName=" +
              std::string(300, 'p') + "\r\nDir=x\r\n");
    store.ReadPrinterList(folder, folder);
    EXPECT_EQ(std::wstring(259, L'd'), store.PrinterAt(0).deviceName);
    EXPECT_EQ(std::wstring(259, L'p'), store.PrinterAt(0).portName);
}

TEST_F(PrinterList, NamesFromTheListCannotLeaveTheBaseFolder)
{
    WriteList("[INFO]\r\nCOUNT=3\r\n"
              "[PORT_0]\r\nDeviceName=..\\..\\evil\r\nPortName=COM1\r\nDir=..\r\n"
              "[PORT_1]\r\nDeviceName=a/b:c*d?e\"f<g>h|i\r\nPortName=COM2\r\nDir=C:\\Windows\r\n"
              "[PORT_2]\r\nDeviceName=VQ\r\nPortName=COM3\r\nDir=sub\\..\\..\r\n");
    ASSERT_EQ(3, store.ReadPrinterList(folder, L"C:\\Base"));
    EXPECT_STREQ(L"C:\\Base\\__\\.._.._evil_Setting.DAT", store.PrinterAt(0).path);
    EXPECT_STREQ(L"..\\..\\evil", store.PrinterAt(0).deviceName);   // the name itself is kept
    EXPECT_STREQ(L"C:\\Base\\C__Windows\\a_b_c_d_e_f_g_h_i_Setting.DAT", store.PrinterAt(1).path);
    EXPECT_STREQ(L"C:\\Base\\sub_.._..\\VQ_Setting.DAT", store.PrinterAt(2).path);
}

TEST(SafeFileName, ReplacesWhatWindowsForbids)
{
    struct Case { std::wstring in; std::wstring out; };
    const Case cases[] = {
        {L"VQ-K710-HX", L"VQ-K710-HX"},
        {L"", L""},
        {L".", L"_"},
        {L"..", L"__"},
        {L"...x", L"...x"},
        {L"a\\b/c:d", L"a_b_c_d"},
        {L"*?\"<>|", L"______"},
        {std::wstring(L"a\tb\x01", 4), L"a_b_"},
        {L"Kassen\u00E4", L"Kassen\u00E4"},
        // Names Windows takes for devices, whatever follows a dot, in any case.
        {L"CON", L"_CON"},
        {L"nul.txt", L"_nul.txt"},
        {L"Com1", L"_Com1"},
        {L"LPT9.1_Setting.DAT", L"_LPT9.1_Setting.DAT"},
        {L"AUX .x", L"_AUX .x"},
        {L"PRN", L"_PRN"},
        {L"COM10", L"COM10"},
        {L"CONSOLE", L"CONSOLE"},
        {L"CON_Setting.DAT", L"CON_Setting.DAT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, SafeFileName(c.in)) << c.in;
}

TEST_F(PrinterList, AddPrinterAppendsOnlyNewPairs)
{
    WriteList("[INFO]\r\nCOUNT=3\r\n"
              "[PORT_0]\r\nDeviceName=A\r\nPortName=USB001\r\nDir=PORT_0\r\n"
              "[PORT_1]\r\nDeviceName=B\r\nPortName=USB002\r\nDir=PORT_1\r\n"
              "[PORT_2]\r\nDeviceName=C\r\nPortName=COM1\r\nDir=PORT_2\r\n");
    store.ReadPrinterList(folder, folder);
    store.AddPrinter(folder, L"B", L"USB002");
    EXPECT_EQ(3u, store.GetPrinterCount());
    store.AddPrinter(folder, L"b", L"USB002");                  // case counts: a new pair
    ASSERT_EQ(4u, store.GetPrinterCount());
    EXPECT_STREQ(L"PORT_3", store.PrinterAt(3).dir);
    EXPECT_EQ(folder + L"\\PORT_3\\b_Setting.DAT", store.PrinterAt(3).path);
    store.AddPrinter(folder, L"VQ\\..\\x", L"COM9");
    EXPECT_EQ(folder + L"\\PORT_4\\VQ_.._x_Setting.DAT", store.PrinterAt(4).path);
}

TEST_F(PrinterList, FindPrinterMatchesBothTextsExactly)
{
    EXPECT_EQ(-1, store.FindPrinter(L"A", L"USB001"));          // empty list
    store.AddPrinter(folder, L"A", L"USB001");
    store.AddPrinter(folder, L"A", L"USB002");
    EXPECT_EQ(0, store.FindPrinter(L"A", L"USB001"));
    EXPECT_EQ(1, store.FindPrinter(L"A", L"USB002"));
    EXPECT_EQ(-1, store.FindPrinter(L"a", L"USB001"));
    EXPECT_EQ(-1, store.FindPrinter(L"A", L"usb001"));
    EXPECT_EQ(-1, store.FindPrinter(L"", L""));
    EXPECT_EQ(-1, store.FindPrinter(nullptr, L"USB001"));
    EXPECT_EQ(folder + L"\\PORT_1\\A_Setting.DAT", store.GetSettingFilePath(L"A", L"USB002"));
    EXPECT_EQ(L"", store.GetSettingFilePath(L"A", L"USB003"));
}

TEST_F(PrinterList, SettingFileExistsOnlyForAListedPairWithItsFile)
{
    store.AddPrinter(folder, L"VQ-K710-HX", L"USB001");
    EXPECT_FALSE(store.PrinterSettingFileExists(L"VQ-K710-HX", L"USB001"));
    CreateDirectoryW((folder + L"\\PORT_0").c_str(), nullptr);
    WriteBytes(store.GetSettingFilePath(L"VQ-K710-HX", L"USB001"), {1, 2, 3});
    IPluginDataMgr& view = store;
    EXPECT_TRUE(view.PrinterSettingFileExists(L"VQ-K710-HX", L"USB001"));
    EXPECT_FALSE(view.PrinterSettingFileExists(L"VQ-K710-HX", L"USB002"));
}

TEST_F(PrinterList, WrittenListReadsBackThroughTheProfileFunctions)
{
    EXPECT_EQ(0, store.WritePrinterList(folder));               // empty list: nothing written
    EXPECT_FALSE(Exists(ListFile()));

    store.AddPrinter(folder, L"VQ-K710-HX", L"USB001");
    store.AddPrinter(folder, L"VQ-K710-LN", L"192.168.0.10");
    EXPECT_EQ(2, store.WritePrinterList(folder));
    EXPECT_EQ(L"2", Key(L"INFO", L"COUNT"));
    EXPECT_EQ(L"VQ-K710-HX", Key(L"PORT_0", L"DeviceName"));
    EXPECT_EQ(L"USB001", Key(L"PORT_0", L"PortName"));
    EXPECT_EQ(L"PORT_0", Key(L"PORT_0", L"Dir"));
    EXPECT_EQ(L"VQ-K710-LN", Key(L"PORT_1", L"DeviceName"));
    EXPECT_EQ(L"192.168.0.10", Key(L"PORT_1", L"PortName"));
    EXPECT_EQ(L"PORT_1", Key(L"PORT_1", L"Dir"));

    CPluginDataMgr again;
    EXPECT_EQ(2, again.ReadPrinterList(folder, folder));
    EXPECT_EQ(store.GetSettingFilePath(L"VQ-K710-LN", L"192.168.0.10"),
              again.GetSettingFilePath(L"VQ-K710-LN", L"192.168.0.10"));

    CPluginDataMgr empty;                                      // an empty list keeps the old file
    EXPECT_EQ(0, empty.WritePrinterList(folder));
    EXPECT_EQ(L"2", Key(L"INFO", L"COUNT"));
}

// The list is written in the form the profile functions read back whole: a new list in the
// ANSI code page while every name has a place there, in UTF-16 once one has not; a list that
// began with the byte-order mark in UTF-16 again.
TEST_F(PrinterList, AWrittenListKeepsTheFormItHad)
{
    auto ansiText = [](const std::string& device, const std::string& port) {
        return "[INFO]\r\nCOUNT=1\r\n[PORT_0]\r\nDeviceName=" + device + "\r\nPortName=" + port + "\r\nDir=PORT_0\r\n";
    };
    auto utf16 = [](const std::wstring& text) {
        std::vector<uint8_t> bytes = {0xFF, 0xFE};
        for (wchar_t c : text) {
            bytes.push_back(static_cast<uint8_t>(c & 0xFF));
            bytes.push_back(static_cast<uint8_t>((c >> 8) & 0xFF));
        }
        return bytes;
    };
    auto wideText = [](const std::wstring& device, const std::wstring& port) {
        return L"[INFO]\r\nCOUNT=1\r\n[PORT_0]\r\nDeviceName=" + device + L"\r\nPortName=" + port +
               L"\r\nDir=PORT_0\r\n";
    };
    struct Case {
        const char* what;
        std::wstring device, port;
        std::vector<uint8_t> before;  // the list there before, or none
        std::vector<uint8_t> after;
    };
    const std::string ansi = ansiText("VQ-K710-HX", "USB001");
    const std::string kassen = ansiText("Kasse \xC4", "COM1");  // Windows-1252, the code page here
    const Case cases[] = {
        {"new list, ASCII names", L"VQ-K710-HX", L"USB001", {}, std::vector<uint8_t>(ansi.begin(), ansi.end())},
        {"new list, a name of the ANSI code page", L"Kasse \u00C4", L"COM1", {},
         std::vector<uint8_t>(kassen.begin(), kassen.end())},
        {"new list, a port name outside the ANSI code page", L"VQ-K710-HX", L"USB\u7AEF\u53E31", {},
         utf16(wideText(L"VQ-K710-HX", L"USB\u7AEF\u53E31"))},
        {"new list, a printer name outside the ANSI code page", L"\u30EC\u30B8 1", L"USB001", {},
         utf16(wideText(L"\u30EC\u30B8 1", L"USB001"))},
        {"UTF-16 list, ASCII names", L"VQ-K710-HX", L"USB001", utf16(wideText(L"VQ-K710-HX", L"USB001")),
         utf16(wideText(L"VQ-K710-HX", L"USB001"))},
        {"UTF-16 list, names outside the ANSI code page", L"\u30EC\u30B8 1", L"USB\u7AEF\u53E31",
         utf16(wideText(L"\u30EC\u30B8 1", L"USB\u7AEF\u53E31")), utf16(wideText(L"\u30EC\u30B8 1", L"USB\u7AEF\u53E31"))},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each list in a folder of its own: the profile functions keep a file they have read.
        const std::wstring sub = folder + L"\\" + std::to_wstring(n++);
        CreateDirectoryW(sub.c_str(), nullptr);
        const std::wstring list = sub + L"\\PrinterSetting.INI";
        CPluginDataMgr first;
        if (!c.before.empty()) {
            WriteBytes(list, c.before);
            ASSERT_EQ(1, first.ReadPrinterList(sub, sub));
        }
        first.AddPrinter(sub, c.device.c_str(), c.port.c_str());
        ASSERT_EQ(1u, first.GetPrinterCount());
        ASSERT_EQ(1, first.WritePrinterList(sub));
        EXPECT_EQ(c.after, ReadBytes(list));

        // Read back, the printer is the same one: found by both names, in the same folder.
        CPluginDataMgr again;
        ASSERT_EQ(1, again.ReadPrinterList(sub, sub));
        EXPECT_EQ(0, again.FindPrinter(c.device.c_str(), c.port.c_str()));
        EXPECT_EQ(first.GetSettingFilePath(c.device.c_str(), c.port.c_str()),
                  again.GetSettingFilePath(c.device.c_str(), c.port.c_str()));
        again.AddPrinter(sub, c.device.c_str(), c.port.c_str());
        EXPECT_EQ(1u, again.GetPrinterCount());
        ASSERT_EQ(1, again.WritePrinterList(sub));
        EXPECT_EQ(c.after, ReadBytes(list));
    }
}

// An ANSI list that is to hold a name outside the code page becomes UTF-16, with every printer
// it held.
TEST_F(PrinterList, AnAnsiListTakesANameOutsideItsCodePageInUtf16)
{
    WriteList("[INFO]\r\nCOUNT=1\r\n[PORT_0]\r\nDeviceName=Kasse \xC4\r\nPortName=COM1\r\nDir=PORT_0\r\n");
    ASSERT_EQ(1, store.ReadPrinterList(folder, folder));
    store.AddPrinter(folder, L"VQ-K710-HX", L"USB\u7AEF\u53E31");
    ASSERT_EQ(2, store.WritePrinterList(folder));
    const std::vector<uint8_t> bytes = ReadBytes(ListFile());
    ASSERT_LE(2u, bytes.size());
    EXPECT_EQ(0xFF, bytes[0]);
    EXPECT_EQ(0xFE, bytes[1]);
    CPluginDataMgr again;
    ASSERT_EQ(2, again.ReadPrinterList(folder, folder));
    EXPECT_EQ(0, again.FindPrinter(L"Kasse \u00C4", L"COM1"));
    EXPECT_EQ(1, again.FindPrinter(L"VQ-K710-HX", L"USB\u7AEF\u53E31"));
}

TEST_F(PrinterList, DeviceNamesMakeNoDeviceFileNames)
{
    WriteList("[INFO]\r\nCOUNT=2\r\n"
              "[PORT_0]\r\nDeviceName=CON.1\r\nPortName=COM1\r\nDir=NUL\r\n"
              "[PORT_1]\r\nDeviceName=CON\r\nPortName=COM2\r\nDir=PORT_1\r\n");
    ASSERT_EQ(2, store.ReadPrinterList(folder, L"C:\\Base"));
    EXPECT_STREQ(L"C:\\Base\\_NUL\\_CON.1_Setting.DAT", store.PrinterAt(0).path);
    EXPECT_STREQ(L"C:\\Base\\PORT_1\\CON_Setting.DAT", store.PrinterAt(1).path);  // harmless as it is
}

TEST_F(PrinterList, ADamagedCountReadsUpToTheLimitAndSaysSo)
{
    // The fixture: COUNT 2147483647, two printers and an empty entry between them.
    std::string fixture = VQ_SOURCE_DIR "/services/plugindata/tests/fixtures/PrinterSetting_HostileCount.INI";
    ASSERT_TRUE(CopyFileW(std::wstring(fixture.begin(), fixture.end()).c_str(), ListFile().c_str(), FALSE));
    EXPECT_EQ(PRINTER_LIST_DAMAGED, store.ReadPrinterList(folder, folder));
    ASSERT_EQ(static_cast<size_t>(kMaxListedPrinters), store.GetPrinterCount());
    EXPECT_STREQ(L"VQ-K710-HX", store.PrinterAt(0).deviceName);
    EXPECT_STREQ(L"VQ-K710-LN", store.PrinterAt(2).deviceName);

    // Written back without the empty entries; sections left over are removed.
    EXPECT_EQ(2, store.WritePrinterList(folder));
    EXPECT_EQ(L"2", Key(L"INFO", L"COUNT"));
    EXPECT_EQ(L"VQ-K710-LN", Key(L"PORT_1", L"DeviceName"));
    EXPECT_EQ(L"PORT_2", Key(L"PORT_1", L"Dir"));
    EXPECT_EQ(L"<missing>", Key(L"PORT_2", L"DeviceName"));

    CPluginDataMgr again;
    EXPECT_EQ(2, again.ReadPrinterList(folder, folder));
    EXPECT_EQ(folder + L"\\PORT_2\\VQ-K710-LN_Setting.DAT", again.GetSettingFilePath(L"VQ-K710-LN", L"COM1"));
    // A new printer takes a subfolder that no listed printer has.
    again.AddPrinter(folder, L"VQ-K710-HX", L"COM3");
    EXPECT_STREQ(L"PORT_3", again.PrinterAt(2).dir);
}

TEST_F(PrinterList, CountsOutOfRange)
{
    struct Case { const char* count; int result; size_t printers; };
    const Case cases[] = {
        {"-1", PRINTER_LIST_DAMAGED, 0},
        {"256", 256, 256},
        {"257", PRINTER_LIST_DAMAGED, 256},
        {"x", PRINTER_LIST_DAMAGED, 0},
    };
    // Each list in a folder of its own: the profile functions keep a file they have read.
    int n = 0;
    for (const Case& c : cases) {
        std::wstring sub = folder + L"\\" + std::to_wstring(n++);
        CreateDirectoryW(sub.c_str(), nullptr);
        std::string text = std::string("[INFO]\r\nCOUNT=") + c.count + "\r\n";
        for (size_t i = 0; i < c.printers; ++i)  // every printer the count may name is there
            text += "[PORT_" + std::to_string(i) + "]\r\nDeviceName=P" + std::to_string(i) + "\r\nPortName=COM1\r\nDir=D" +
                    std::to_string(i) + "\r\n";
        WriteBytes(sub + L"\\PrinterSetting.INI", std::vector<uint8_t>(text.begin(), text.end()));
        CPluginDataMgr list;
        EXPECT_EQ(c.result, list.ReadPrinterList(sub, sub)) << c.count;
        EXPECT_EQ(c.printers, list.GetPrinterCount()) << c.count;
        if (c.printers == 256) {  // a full list takes no further printer
            EXPECT_EQ(PrinterNotListed::ListFull, list.AddPrinter(sub, L"VQ-K710-HX", L"USB001"));
            EXPECT_EQ(256u, list.GetPrinterCount());
        }
    }
}

// A count below the printers listed after it loses none of them: they are read, and the list
// counts as damaged, so it is kept beside the next one.
TEST_F(PrinterList, PrintersPastTheCountAreReadAndTheListIsKept)
{
    auto entry = [](int n, const std::string& device, const std::string& port) {
        return "[PORT_" + std::to_string(n) + "]\r\nDeviceName=" + device + "\r\nPortName=" + port + "\r\nDir=PORT_" +
               std::to_string(n) + "\r\n";
    };
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::pair<std::wstring, std::wstring>> printers;  // every whole entry, in order
    };
    const Case cases[] = {
        {"count 1 before three printers",
         "[INFO]\r\nCOUNT=1\r\n" + entry(0, "A", "USB001") + entry(1, "B", "USB002") + entry(2, "C", "COM1"),
         {{L"A", L"USB001"}, {L"B", L"USB002"}, {L"C", L"COM1"}}},
        {"count 0 before one printer", "[INFO]\r\nCOUNT=0\r\n" + entry(0, "A", "USB001"), {{L"A", L"USB001"}}},
        {"no count before two printers", entry(0, "A", "USB001") + entry(1, "B", "USB002"),
         {{L"A", L"USB001"}, {L"B", L"USB002"}}},
        {"a gap and sections in another case and order",
         "[INFO]\r\nCOUNT=1\r\n" + entry(0, "A", "USB001") + "[port_7]\r\nDeviceName=C\r\nPortName=COM1\r\nDir=PORT_7\r\n" +
             entry(3, "B", "USB002") + "[PORT_03x]\r\nDeviceName=X\r\nPortName=X\r\nDir=X\r\n",
         {{L"A", L"USB001"}, {L"B", L"USB002"}, {L"C", L"COM1"}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each list in a folder of its own: the profile functions keep a file they have read.
        const std::wstring sub = folder + L"\\" + std::to_wstring(n++);
        CreateDirectoryW(sub.c_str(), nullptr);
        const std::wstring list = sub + L"\\PrinterSetting.INI";
        const std::vector<uint8_t> bytes(c.text.begin(), c.text.end());
        WriteBytes(list, bytes);
        CPluginDataMgr store;
        EXPECT_EQ(PRINTER_LIST_DAMAGED, store.ReadPrinterList(sub, sub));
        ASSERT_EQ(c.printers.size(), store.GetPrinterCount());
        for (size_t i = 0; i < c.printers.size(); ++i) {
            EXPECT_EQ(c.printers[i].first, store.PrinterAt(i).deviceName);
            EXPECT_EQ(c.printers[i].second, store.PrinterAt(i).portName);
        }
        // The printer of this run is one of them: it keeps its folder and nothing is added.
        const std::wstring last = store.PrinterAt(c.printers.size() - 1).path;
        store.AddPrinter(sub, c.printers.back().first.c_str(), c.printers.back().second.c_str());
        EXPECT_EQ(c.printers.size(), store.GetPrinterCount());
        EXPECT_EQ(last, store.GetSettingFilePath(c.printers.back().first.c_str(), c.printers.back().second.c_str()));

        ASSERT_EQ((int)c.printers.size(), store.WritePrinterList(sub));
        EXPECT_EQ(bytes, ReadBytes(list + L".old"));
        CPluginDataMgr again;
        EXPECT_EQ((int)c.printers.size(), again.ReadPrinterList(sub, sub));
        for (const auto& printer : c.printers)
            EXPECT_LE(0, again.FindPrinter(printer.first.c_str(), printer.second.c_str()));
        EXPECT_EQ(last, again.GetSettingFilePath(c.printers.back().first.c_str(), c.printers.back().second.c_str()));
    }
}

// An entry that lost its printer name still names its port and folder: the printer found on
// that port again keeps the folder with its settings, when its setting file is there.
TEST_F(PrinterList, APrinterOnThePortOfADamagedEntryKeepsItsFolder)
{
    CreateDirectoryW((folder + L"\\PORT_1").c_str(), nullptr);
    WriteBytes(folder + L"\\PORT_1\\B_Setting.DAT", {1, 2, 3});
    CreateDirectoryW((folder + L"\\PORT_2").c_str(), nullptr);
    WriteList("[INFO]\r\nCOUNT=3\r\n"
              "[PORT_0]\r\nDeviceName=A\r\nPortName=USB001\r\nDir=PORT_0\r\n"
              "[PORT_1]\r\nPortName=USB002\r\nDir=PORT_1\r\n"
              "[PORT_2]\r\nPortName=COM1\r\nDir=PORT_2\r\n");
    EXPECT_EQ(PRINTER_LIST_DAMAGED, store.ReadPrinterList(folder, folder));
    store.AddPrinter(folder, L"B", L"USB002");
    EXPECT_EQ(folder + L"\\PORT_1\\B_Setting.DAT", store.GetSettingFilePath(L"B", L"USB002"));
    // Another port, or a folder without this printer's file: a folder of its own.
    store.AddPrinter(folder, L"B", L"USB003");
    EXPECT_EQ(folder + L"\\PORT_4\\B_Setting.DAT", store.GetSettingFilePath(L"B", L"USB003"));
    store.AddPrinter(folder, L"C", L"COM1");
    EXPECT_EQ(folder + L"\\PORT_5\\C_Setting.DAT", store.GetSettingFilePath(L"C", L"COM1"));
    ASSERT_EQ(4, store.WritePrinterList(folder));
    CPluginDataMgr again;
    EXPECT_EQ(4, again.ReadPrinterList(folder, folder));
    EXPECT_EQ(folder + L"\\PORT_1\\B_Setting.DAT", again.GetSettingFilePath(L"B", L"USB002"));
}

TEST_F(PrinterList, WithoutADataFolderNothingIsReadAddedOrWritten)
{
    WriteList("[INFO]\r\nCOUNT=1\r\n[PORT_0]\r\nDeviceName=A\r\nPortName=USB001\r\nDir=PORT_0\r\n");
    EXPECT_EQ(0, store.ReadPrinterList(L"", L""));
    EXPECT_EQ(PrinterNotListed::NoDataFolder, store.AddPrinter(L"", L"A", L"USB001"));
    EXPECT_EQ(0u, store.GetPrinterCount());
    EXPECT_EQ(L"", store.GetSettingFilePath(L"A", L"USB001"));
    store.AddPrinter(folder, L"A", L"USB001");
    EXPECT_EQ(0, store.WritePrinterList(L""));
}

// A list that was not read whole is reported, and what it held is never lost: the next list
// written takes its place only with the old one kept beside it.
TEST_F(PrinterList, ADamagedListIsKeptBesideTheNextOne)
{
    const std::string whole = "[INFO]\r\nCOUNT=2\r\n"
                              "[PORT_0]\r\nDeviceName=A\r\nPortName=USB001\r\nDir=PORT_0\r\n"
                              "[PORT_1]\r\nDeviceName=B\r\nPortName=COM1\r\nDir=PORT_1\r\n";
    struct Case {
        const char* what;
        std::string text;
        size_t printersRead;  // complete entries that stay known
    };
    const Case cases[] = {
        {"emptied", "", 0},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\xff\xfe=[]\x01", 16), 0},
        {"cut inside the second printer", whole.substr(0, whole.size() - 30), 1},
        {"cut after the count", whole.substr(0, 20), 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each list in a folder of its own: the profile functions keep a file they have read.
        const std::wstring sub = folder + L"\\" + std::to_wstring(n++);
        CreateDirectoryW(sub.c_str(), nullptr);
        const std::wstring list = sub + L"\\PrinterSetting.INI";
        const std::vector<uint8_t> bytes(c.text.begin(), c.text.end());
        WriteBytes(list, bytes);
        CPluginDataMgr store;
        EXPECT_EQ(PRINTER_LIST_DAMAGED, store.ReadPrinterList(sub, sub));
        size_t complete = 0;
        for (size_t i = 0; i < store.GetPrinterCount(); ++i)
            complete += store.PrinterAt(i).deviceName[0] != L'\0' && store.PrinterAt(i).dir[0] != L'\0';
        EXPECT_EQ(c.printersRead, complete);

        store.AddPrinter(sub, L"C", L"USB002");
        ASSERT_EQ((int)c.printersRead + 1, store.WritePrinterList(sub));
        EXPECT_EQ(bytes, ReadBytes(list + L".old"));
        EXPECT_FALSE(Exists(list + L".new"));
        CPluginDataMgr again;
        EXPECT_EQ((int)c.printersRead + 1, again.ReadPrinterList(sub, sub));
        EXPECT_LE(0, again.FindPrinter(L"C", L"USB002"));
        // Written whole once, the list is the store's own again: the next write replaces it.
        ASSERT_EQ((int)c.printersRead + 1, store.WritePrinterList(sub));
        EXPECT_FALSE(Exists(list + L".old2"));
    }
}

TEST_F(PrinterList, AListHeldByAnotherProgramIsNeitherUsedNorWritten)
{
    const std::string text = "[INFO]\r\nCOUNT=1\r\n[PORT_0]\r\nDeviceName=A\r\nPortName=USB001\r\nDir=PORT_0\r\n";
    WriteList(text);
    HANDLE held = CreateFileW(ListFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_EQ(PRINTER_LIST_UNREADABLE, store.ReadPrinterList(folder, folder));
    CloseHandle(held);
    EXPECT_EQ(0u, store.GetPrinterCount());
    // The printer of this run cannot be listed: it gets no folder and no setting file.
    EXPECT_EQ(PrinterNotListed::ListUnreadable, store.AddPrinter(folder, L"A", L"USB001"));
    EXPECT_EQ(0u, store.GetPrinterCount());
    EXPECT_EQ(L"", store.GetSettingFilePath(L"A", L"USB001"));
    EXPECT_EQ(0, store.WritePrinterList(folder));
    EXPECT_EQ(std::vector<uint8_t>(text.begin(), text.end()), ReadBytes(ListFile()));
}

TEST_F(PrinterList, ANewPrinterNeverTakesAFolderThatIsThere)
{
    // Another printer that a damaged list no longer names still has its folder and setting file.
    CreateDirectoryW((folder + L"\\PORT_0").c_str(), nullptr);
    WriteBytes(folder + L"\\PORT_0\\B_Setting.DAT", {1, 2, 3});
    CreateDirectoryW((folder + L"\\PORT_1").c_str(), nullptr);
    EXPECT_EQ(PrinterNotListed::None, store.AddPrinter(folder, L"A", L"USB001"));
    ASSERT_EQ(1u, store.GetPrinterCount());
    EXPECT_STREQ(L"PORT_2", store.PrinterAt(0).dir);
    EXPECT_EQ(folder + L"\\PORT_2\\A_Setting.DAT", store.GetSettingFilePath(L"A", L"USB001"));
}

// A list that was not written after a printer's setting file was (held, read-only, or the
// program ended in between) does not cost the printer its settings: the folder that holds its
// file and that no listed printer names is its folder.
TEST_F(PrinterList, APrinterKeepsTheFolderOfItsSettingFileThatTheListMissed)
{
    WriteList("[INFO]\r\nCOUNT=1\r\n[PORT_0]\r\nDeviceName=A\r\nPortName=USB001\r\nDir=PORT_0\r\n");
    CreateDirectoryW((folder + L"\\PORT_0").c_str(), nullptr);
    WriteBytes(folder + L"\\PORT_0\\A_Setting.DAT", {1});
    CreateDirectoryW((folder + L"\\PORT_1").c_str(), nullptr);
    WriteBytes(folder + L"\\PORT_1\\B_Setting.DAT", {2});
    ASSERT_EQ(1, store.ReadPrinterList(folder, folder));

    EXPECT_TRUE(store.AdoptPrinterFolder(folder, L"B", L"USB002"));
    EXPECT_EQ(folder + L"\\PORT_1\\B_Setting.DAT", store.GetSettingFilePath(L"B", L"USB002"));
    // A printer without such a file is not listed by it; listed, it gets a folder of its own.
    EXPECT_FALSE(store.AdoptPrinterFolder(folder, L"C", L"COM1"));
    EXPECT_EQ(2u, store.GetPrinterCount());
    EXPECT_EQ(PrinterNotListed::None, store.AddPrinter(folder, L"C", L"COM1"));
    EXPECT_EQ(folder + L"\\PORT_2\\C_Setting.DAT", store.GetSettingFilePath(L"C", L"COM1"));
    // The folder of a listed printer is never another's, whatever file it holds.
    EXPECT_EQ(PrinterNotListed::None, store.AddPrinter(folder, L"A", L"COM9"));
    EXPECT_EQ(folder + L"\\PORT_3\\A_Setting.DAT", store.GetSettingFilePath(L"A", L"COM9"));
}

// Two programs started side by side (/bM) each list a new printer: the list written last holds
// both, each in a folder of its own.
TEST_F(PrinterList, TwoProgramsKeepEachOthersNewPrinters)
{
    WriteList("[INFO]\r\nCOUNT=1\r\n[PORT_0]\r\nDeviceName=A\r\nPortName=USB001\r\nDir=PORT_0\r\n");
    CPluginDataMgr first, second;
    ASSERT_EQ(1, first.ReadPrinterList(folder, folder));
    ASSERT_EQ(1, second.ReadPrinterList(folder, folder));

    // The first ends: its printer's setting file, then the list.
    first.AddPrinter(folder, L"B", L"USB002");
    const std::wstring fileOfB = first.GetSettingFilePath(L"B", L"USB002");
    CreateDirectoryW(fileOfB.substr(0, fileOfB.find_last_of(L'\\')).c_str(), nullptr);
    WriteBytes(fileOfB, {1});
    ASSERT_EQ(2, first.WritePrinterList(folder));

    // Then the second, with another printer of the same name.
    second.AddPrinter(folder, L"B", L"COM1");
    const std::wstring fileOfOther = second.GetSettingFilePath(L"B", L"COM1");
    EXPECT_NE(fileOfB, fileOfOther);
    ASSERT_EQ(3, second.WritePrinterList(folder));

    CPluginDataMgr again;
    ASSERT_EQ(3, again.ReadPrinterList(folder, folder));
    EXPECT_LE(0, again.FindPrinter(L"A", L"USB001"));
    EXPECT_EQ(fileOfB, again.GetSettingFilePath(L"B", L"USB002"));
    EXPECT_EQ(fileOfOther, again.GetSettingFilePath(L"B", L"COM1"));
}

namespace {

// The profile functions' key lookups, counted: each looks through the list from its start.
int g_lookups = 0;
void* g_lookup = nullptr;
DWORD WINAPI CountedLookup(LPCWSTR section, LPCWSTR key, LPCWSTR fallback, LPWSTR out, DWORD size, LPCWSTR file)
{
    ++g_lookups;
    return reinterpret_cast<decltype(&GetPrivateProfileStringW)>(g_lookup)(section, key, fallback, out, size, file);
}

} // namespace

// However many entries a list holds, no more are looked at than the list may hold, and a file
// larger than any list of ours is not read at all: it is damaged, and kept beside the next one.
TEST_F(PrinterList, ReadingLooksAtNoMoreEntriesThanTheListMayHold)
{
    const std::string first = "[INFO]\r\nCOUNT=1\r\n[PORT_0]\r\nDeviceName=A\r\nPortName=USB001\r\nDir=PORT_0\r\n";
    std::string withoutFolders = first, whole = first, large = first;
    for (int n = 1; n <= 2000; ++n) {
        withoutFolders += "[PORT_" + std::to_string(n) + "]\r\nDeviceName=P" + std::to_string(n) + "\r\n";
        whole += "[PORT_" + std::to_string(n) + "]\r\nDeviceName=P" + std::to_string(n) +
                 "\r\nPortName=COM1\r\nDir=D" + std::to_string(n) + "\r\n";
    }
    large += "; " + std::string(static_cast<size_t>(kMaxListBytes), 'x') + "\r\n";
    struct Case {
        const char* what;
        std::string text;
        size_t printers;
    };
    const Case cases[] = {
        {"2000 entries past the count without their folders", withoutFolders, 1},
        {"2000 whole entries past the count", whole, static_cast<size_t>(kMaxListedPrinters)},
        {"larger than any list of ours", large, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each list in a folder of its own: the profile functions keep a file they have read.
        const std::wstring sub = folder + L"\\" + std::to_wstring(n++);
        CreateDirectoryW(sub.c_str(), nullptr);
        const std::wstring list = sub + L"\\PrinterSetting.INI";
        const std::vector<uint8_t> bytes(c.text.begin(), c.text.end());
        WriteBytes(list, bytes);
        CPluginDataMgr read;
        g_lookups = 0;
        {
            testkit::ImportPatch patch("kernel32.dll", "GetPrivateProfileStringW", reinterpret_cast<void*>(&CountedLookup));
            ASSERT_TRUE(patch.Patched());
            g_lookup = patch.Original();
            EXPECT_EQ(PRINTER_LIST_DAMAGED, read.ReadPrinterList(sub, sub));
        }
        EXPECT_LE(g_lookups, 1 + 3 * kMaxListedPrinters);
        EXPECT_EQ(c.printers, read.GetPrinterCount());
        read.AddPrinter(sub, L"VQ-K710-HX", L"USB009");
        EXPECT_LT(0, read.WritePrinterList(sub));
        EXPECT_EQ(bytes, ReadBytes(list + L".old"));
    }
}

TEST_F(PrinterList, AListThatCannotBeReplacedStaysWhole)
{
    WriteList("[INFO]\r\nCOUNT=1\r\n[PORT_0]\r\nDeviceName=A\r\nPortName=USB001\r\nDir=PORT_0\r\n");
    ASSERT_EQ(1, store.ReadPrinterList(folder, folder));
    store.AddPrinter(folder, L"B", L"USB002");
    const std::vector<uint8_t> before = ReadBytes(ListFile());
    // Another program reads the list while the new one is to take its place.
    HANDLE held = CreateFileW(ListFile().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_EQ(0, store.WritePrinterList(folder));
    CloseHandle(held);
    EXPECT_EQ(before, ReadBytes(ListFile()));
    EXPECT_FALSE(Exists(ListFile() + L".new"));
    EXPECT_EQ(2, store.WritePrinterList(folder));
}
