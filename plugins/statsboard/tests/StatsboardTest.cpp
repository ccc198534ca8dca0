// Statsboard.dll as the host drives it, against the simulated device behind VQComm.dll: its
// data block, the information handle, and the identity the page shows.
#include "CVQCEx.h"
#include "exportlayer/FunctionCodes.h"
#include "pageframework/FormViewCtrl.h"
#include "plugintest/PluginHost.h"
#include "plugintest/PluginLibrary.h"
#include "printersetting/PrinterSettingData.h"
#include "statsboard_res.h"
#include "testkit/CommSandbox.h"
#include "testkit/Gui.h"

#include <gtest/gtest.h>
#include <cwchar>

using plugintest::PluginHost;
using plugintest::PluginLibrary;

namespace {

// Loads the library and calls it through its exports, with a host and a communication object from
// this program. Init is left to each test, since some change the block or the port before it.
class StatsboardTest : public ::testing::Test {
protected:
    StatsboardTest() : lib(L"Statsboard.dll")
    {
        EXPECT_EQ(0u, comm.Load());
        EXPECT_EQ(0u, comm.Open(0));
        host.Block()->comm = &comm;
        host.SetPortKind(L"USB");
    }
    ~StatsboardTest() override
    {
        // Finalize comes before Close, because the library's handle was made from comm. Tests that
        // have finalized already are covered too, since a second call is accepted.
        if (lib.Bound())
            lib.Finalize();
        comm.Close();
    }
    int Init() { return lib.Initialize(host.frame.Handle(), host.frame.PageArea(), host.Block()); }
    HWND Page() { return static_cast<HWND>(lib.GetActiveView()); }
    std::wstring Shown(int id) { return winkit::Window::TextOf(::GetDlgItem(Page(), id)); }
    // The printer setting data block as the printer-setting page leaves it.
    void StoreIdentity(const wchar_t* name, const wchar_t* font, const wchar_t* firmware, const wchar_t* serial)
    {
        // Zeroed first, so the fields that are not set here, the model name among them, are empty.
        PrinterSettingData block{};
        block.header.magic = PLUGIN_DATA_MAGIC;
        block.header.id = PRINTER_SETTING_DATA_ID;
        block.header.version = PLUGIN_DATA_VERSION;
        std::wcscpy(block.printerName, name);
        std::wcscpy(block.font, font);
        std::wcscpy(block.firmwareVersion, firmware);
        std::wcscpy(block.serialNumber, serial);
        host.pluginData.SetData(PRINTER_SETTING_DATA_ID, &block, sizeof(block));
    }

    vqtest::CommSandbox sandbox;
    CVQCEx comm;
    PluginHost host;
    PluginLibrary lib;
};

TEST_F(StatsboardTest, KeepsThePrinterSettingData)
{
    ASSERT_TRUE(lib.Bound());
    ASSERT_EQ(0, Init());
    PluginDataInfo info{};
    ASSERT_EQ(0, lib.GetPluginInfo(&info));
    EXPECT_EQ(0x10001u, info.id);
    EXPECT_EQ(0x00010000u, info.version);
    EXPECT_EQ(1172u, info.size);

    // An id the library does not own is refused with -1; its own gives 1 and puts the block into
    // the store.
    EXPECT_EQ(-1, lib.SetDefaltDataToPluginDataMgr(0x10002));
    EXPECT_EQ(1, lib.SetDefaltDataToPluginDataMgr(0x10001));
    ASSERT_EQ(1u, host.pluginData.blocks.count(0x10001));
    const auto& block = host.pluginData.blocks[0x10001];
    ASSERT_EQ(1172u, block.size());
    // The stored bytes begin with the header, so they can be read through it directly.
    const PluginDataHeader* header = reinterpret_cast<const PluginDataHeader*>(block.data());
    EXPECT_EQ(PLUGIN_DATA_MAGIC, header->magic);
    EXPECT_EQ(0x10001u, header->id);
    EXPECT_EQ(1172u, header->size);

    EXPECT_EQ(1, lib.CallFunction(FN_IS_AVAILABLE, nullptr));
    // Codes the controller has no case for, which fall to its default.
    for (int code : {2, 33, 34, 35, 50, 51})
        EXPECT_EQ(-9995, lib.CallFunction(code, nullptr)) << code;
    EXPECT_EQ(0, lib.CheckMenuState());
}

TEST_F(StatsboardTest, WithoutACommunicationObjectThereIsNoHandle)
{
    host.Block()->comm = nullptr;
    // The framework's own step succeeds and the missing handle makes the call fail, so -4 is the
    // controller's code.
    EXPECT_EQ(-4, Init());
    EXPECT_EQ(-4, lib.InitializeEngine(host.Block()));
    // With the object back in the block the same library instance can go on: the failed start left
    // nothing that stands in the way.
    host.Block()->comm = &comm;
    EXPECT_EQ(0, lib.InitializeEngine(host.Block()));
    EXPECT_EQ(0, lib.InitializeEngine(host.Block()));  // the handle is kept
    EXPECT_EQ(0, Init());
    EXPECT_EQ(0, lib.Finalize());
    EXPECT_EQ(0, lib.Finalize());  // released already: accepted
}

TEST_F(StatsboardTest, ShowsTheIdentityOfTheBlock)
{
    ASSERT_EQ(0, Init());
    struct Case {
        const wchar_t* name;
        const wchar_t* font;
        const wchar_t* firmware;
        const wchar_t* shownName;
        const wchar_t* shownFont;
    } cases[] = {
        {L"VQ-K710-HX", L" ", L"1.02 POS-A", L"VQ-K710-HX (130DPM)", L"South Asia"},
        {L"VQ-K710-LN", L"ANK", L"1.02", L"VQ-K710-LN", L"ANK"},
        {L"", L"", L"1.02 ESC/POS", L"Unknown", L"Alphanumeric"},
    };
    for (const Case& c : cases) {
        StoreIdentity(c.name, c.font, c.firmware, L"X5T0012345");
        // Emptied before the page is shown, so that exactly one call, with 0, is expected from
        // this showing.
        host.frame.enableSave.clear();
        // State 2 shows the page, which reloads it from the block just stored; state 1 at the end
        // of the round leaves it again.
        ASSERT_EQ(1, lib.ChangeMenuState(2));
        EXPECT_EQ(c.shownName, Shown(IDC_INFO_NAME)) << c.name;
        EXPECT_EQ(c.shownFont, Shown(IDC_INFO_FONT)) << c.name;
        EXPECT_EQ(c.firmware, Shown(IDC_INFO_FIRMWARE));
        EXPECT_EQ(L"X5T0012345", Shown(IDC_INFO_SERIAL));
        ASSERT_EQ(1u, host.frame.enableSave.size());
        EXPECT_EQ(0u, host.frame.enableSave[0]);
        EXPECT_EQ(0, lib.ChangeMenuState(1));
    }
    // 49 reloads the page as well.
    StoreIdentity(L"VQ-K710-QZ", L"ANK", L"2.00", L"S2");
    EXPECT_EQ(1, lib.CallFunction(FN_REFRESH, nullptr));
    EXPECT_EQ(L"VQ-K710-QZ", Shown(IDC_INFO_NAME));
    EXPECT_EQ(L"S2", Shown(IDC_INFO_SERIAL));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(Page(), IDC_INFO_DIPSWITCH)));
    EXPECT_EQ(std::vector<std::wstring>(), testkit::ClippedTexts(Page()));
    // Showing and refreshing the identity must not raise a message box.
    EXPECT_TRUE(host.messageBox.calls.empty());
}

TEST_F(StatsboardTest, ItsGroupShowsThePageBackgroundFromTheFirstPaint)
{
    ASSERT_EQ(0, Init());
    // What lay in the page area before the page was first shown, in a colour of its own.
    const COLORREF kBefore = RGB(255, 0, 255);
    HWND area = host.frame.PageArea();
    RECT whole{};
    ::GetClientRect(area, &whole);
    HDC areaDc = ::GetDC(area);
    HBRUSH marker = ::CreateSolidBrush(kBefore);
    ::FillRect(areaDc, &whole, marker);
    ::DeleteObject(marker);
    ::ReleaseDC(area, areaDc);

    ASSERT_EQ(1, lib.ChangeMenuState(2));
    ::UpdateWindow(host.frame.Handle());
    // UpdateWindow paints the frame at once; the rest of the waiting messages are handled here,
    // before pixels are read.
    testkit::Pump();
    HWND group = ::GetDlgItem(Page(), IDC_INFO_GROUP);
    RECT inside{};
    ::GetClientRect(group, &inside);
    const COLORREF background = ::GetSysColor(COLOR_3DFACE);
    // If the system's background had the marker's colour, the pixel checks below would prove
    // nothing.
    ASSERT_NE(kBefore, background);
    HDC dc = ::GetDC(group);
    // Down the group's left side, between its frame and its labels, and across its bottom.
    for (int y = 24; y < inside.bottom - 6; y += 7)
        EXPECT_EQ(background, ::GetPixel(dc, 6, y)) << "at 6," << y;
    for (int x = 6; x < inside.right - 6; x += 23)
        EXPECT_EQ(background, ::GetPixel(dc, x, inside.bottom - 5)) << "at " << x;
    ::ReleaseDC(group, dc);
}

TEST_F(StatsboardTest, CountersOfADeviceThatIsNotReadyGiveTheWarning)
{
    ASSERT_EQ(0, Init());
    // The host now reports a device that is not ready, so the click must end in the warning. If a
    // counters dialog opened instead, nothing here would close it.
    host.frame.ready = false;
    HWND page = Page();
    ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_INFO_COUNTERS, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(page, IDC_INFO_COUNTERS)));
    ASSERT_EQ(1u, host.messageBox.calls.size());
    EXPECT_EQ(0x20000, host.messageBox.calls[0].type);
    EXPECT_EQ(L"The printer is not ready.\r\nCheck the printer and the connection, then try again.",
              host.messageBox.calls[0].text);
}

// What the timer saw of the counters dialog, kept after the dialog has gone.
struct SeenDialog {
    std::wstring title;
    std::wstring cutCounter;
    bool closed = false;
};
// Global because a timer procedure gets no pointer from its caller. It is reset before each click,
// as an earlier closed flag would make the timer ignore the new dialog.
SeenDialog g_seen;

BOOL CALLBACK FindCutCounter(HWND child, LPARAM)
{
    // EnumChildWindows also visits children of children, so it reaches the field, which lies in a
    // page inside the dialog.
    if (::GetDlgCtrlID(child) == IDC_MC_CUT_RESETTABLE)
        g_seen.cutCounter = winkit::Window::TextOf(child);
    return TRUE;
}

void CALLBACK LookAtTheDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    // The timer may fire before the dialog exists; it then does nothing and tries again at the
    // next tick.
    HWND dialog = ::FindWindowW(nullptr, L"Details");
    if (!dialog || g_seen.closed)
        return;
    g_seen.title = winkit::Window::TextOf(dialog);
    ::EnumChildWindows(dialog, &FindCutCounter, 0);
    // Set before the dialog is told to close, so that a further tick does not read or close it
    // again.
    g_seen.closed = true;
    ::KillTimer(nullptr, timer);
    ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

TEST_F(StatsboardTest, CountersButtonOpensTheCountersOfTheDevice)
{
    sandbox.SetState("counter.50=9\n");
    // The device must be initialized for its counters to be read.
    ASSERT_EQ(0, comm.Functions().VQC_Initialize());
    ASSERT_EQ(0, Init());
    g_seen = SeenDialog();
    // Set before the click, because SendMessage does not return until the modal dialog has closed.
    // The dialog's own message loop runs the timer, which reads the fields and then posts OK.
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &LookAtTheDialog);
    HWND page = Page();
    ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_INFO_COUNTERS, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(page, IDC_INFO_COUNTERS)));
    ::KillTimer(nullptr, timer);
    EXPECT_TRUE(g_seen.closed);
    EXPECT_EQ(L"Details", g_seen.title);
    EXPECT_EQ(L"9", g_seen.cutCounter);
    EXPECT_TRUE(host.messageBox.calls.empty());
}

} // namespace

namespace {

// The counters button clicked, and any counters dialog that opens closed again.
bool ClickCounters(HWND page)
{
    // Forgets the last dialog, so the returned flag speaks of this click alone.
    g_seen = SeenDialog();
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &LookAtTheDialog);
    ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_INFO_COUNTERS, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(page, IDC_INFO_COUNTERS)));
    ::KillTimer(nullptr, timer);
    // False means that no counters dialog was seen, for instance because a warning came instead.
    return g_seen.closed;
}

}  // namespace

TEST_F(StatsboardTest, TheNameOfAScannerModelCarriesItsSpeed)
{
    ASSERT_EQ(0, comm.Functions().VQC_Initialize());
    ASSERT_EQ(0, Init());
    struct Case {
        const wchar_t* name;
        // For VQ-K710-HX, 08 adds the speed while 00 and 18 add nothing; VQ-K310-HX gets its own
        // speed with 10.
        const char* info;  // the device's printer information block
        const wchar_t* shown;
    } cases[] = {
        {L"VQ-K710-HX", "08", L"VQ-K710-HX (130DPM)"},
        {L"VQ-K310-HX", "10", L"VQ-K310-HX (225DPM)"},
        {L"VQ-K710-HX", "18", L"VQ-K710-HX"},
        {L"VQ-K710-HX", "00", L"VQ-K710-HX"},
        {L"VQ-K710-LN", "08", L"VQ-K710-LN"},  // a model without the scanner speed
    };
    for (const Case& c : cases) {
        // Written before the page is shown, because the suffix is made from what the device
        // answers at that moment.
        sandbox.SetState(std::string("ident.printerinfo=") + c.info + "\n");
        StoreIdentity(c.name, L"ANK", L"1.02", L"S1");
        ASSERT_EQ(1, lib.ChangeMenuState(2));
        EXPECT_EQ(c.shown, Shown(IDC_INFO_NAME)) << c.info;
        EXPECT_EQ(0, lib.ChangeMenuState(1));
    }
    // A device that does not answer: no suffix.
    sandbox.WriteIni("[Port1]\nKind=USB\nName=USB001\nSilent=1\n");
    StoreIdentity(L"VQ-K710-HX", L"ANK", L"1.02", L"S1");
    ASSERT_EQ(1, lib.ChangeMenuState(2));
    EXPECT_EQ(L"VQ-K710-HX", Shown(IDC_INFO_NAME));
}

TEST_F(StatsboardTest, CountersOnANetworkPortReconnectFirst)
{
    sandbox.SetState("counter.50=9\n");
    sandbox.WriteIni("[Port1]\nKind=NET\nName=127.0.0.7\n");
    // The port starts closed, so the counters can be read only if the click opens it again.
    comm.Close();
    std::wcscpy(host.Block()->port.portName, L"127.0.0.7");
    host.SetPortKind(L"NET");
    ASSERT_EQ(0u, comm.Functions().VQC_SetPort(&host.Block()->port));
    // Succeeds with the port closed: the handle needs the communication object, not an open port.
    ASSERT_EQ(0, Init());
    // The order matters: the round with 1 leaves the port closed, while the round with 0 opens it.
    for (int given : {1, 0}) {  // 1: a port given on the command line is left as it is
        SCOPED_TRACE(given);
        host.Block()->port.cmdLineC = given;
        sandbox.ClearWireLog();
        EXPECT_TRUE(ClickCounters(Page()));
        std::vector<std::string> calls;
        // Events and the raw reads, writes and purges are left out, which leaves the order of the
        // control calls. VQC_Open keeps its arguments, so its mode is compared too.
        for (const auto& e : sandbox.ReadWireLog())
            if (!e.isEvent && e.name != "VQC_Read" && e.name != "VQC_Write" && e.name != "VQC_Purge")
                calls.push_back(e.name + (e.name == "VQC_Open" ? " " + e.args : std::string()));
        ASSERT_FALSE(calls.empty());
        if (given == 0) {
            // Checked first, because the range of six calls compared below must lie inside the
            // list.
            ASSERT_LE(6u, calls.size());
            EXPECT_EQ((std::vector<std::string>{"VQC_Close", "VQC_SetPort", "VQC_GetPort", "VQC_Open mode=0",
                                                 "VQC_Initialize", "VQC_GetDeviceName"}),
                      std::vector<std::string>(calls.begin(), calls.begin() + 6));
            EXPECT_EQ(L"9", g_seen.cutCounter);  // read over the reopened port
        } else {
            // No close and no open before the name is asked for. The dialog still appears, with an
            // empty field.
            EXPECT_EQ("VQC_GetDeviceName", calls[0]);
            EXPECT_EQ(L"", g_seen.cutCounter);  // the port stays closed: nothing is read
        }
    }
    EXPECT_TRUE(host.messageBox.calls.empty());
}

TEST_F(StatsboardTest, ADeviceThatDoesNotGiveItsNameGetsTheWarningAndNoCounters)
{
    ASSERT_EQ(0, Init());
    // Silent only after Init, so the handle exists and the failure comes from the click itself.
    sandbox.WriteIni("[Port1]\nKind=USB\nName=USB001\nSilent=1\n");
    EXPECT_FALSE(ClickCounters(Page()));
    ASSERT_EQ(1u, host.messageBox.calls.size());
    EXPECT_EQ(0x20000, host.messageBox.calls[0].type);
    EXPECT_EQ(L"The printer is not ready.\r\nCheck the printer and the connection, then try again.",
              host.messageBox.calls[0].text);
    // The name is asked for once, without a second attempt before the warning.
    EXPECT_EQ(1u, vqtest::Named(sandbox.ReadWireLog(), "VQC_GetDeviceName").size());
}
