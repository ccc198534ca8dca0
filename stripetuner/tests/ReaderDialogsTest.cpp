#include "stripetuner/ReaderDialogs.h"
#include "stripetuner/ReaderUi.h"
#include "stripetuner/SerialLinkSettings.h"
#include "stripetuner/SerialPort.h"
#include "testkit/Screenshot.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

using namespace stripetuner;

namespace {

// What a thread timer saw of the dialog that was up while a modal call ran.
struct Seen {
    std::wstring text;
    RECT textRect = {};
    bool hadOk = false;
    bool clickOk = false;
} g_seen;

HWND FindOwnDialog() {
    struct Find {
        HWND found = nullptr;
        static BOOL CALLBACK Proc(HWND h, LPARAM lp) {
            wchar_t cls[32];
            ::GetClassNameW(h, cls, 32);
            if (wcscmp(cls, L"#32770") == 0 && ::IsWindowVisible(h)) {
                reinterpret_cast<Find*>(lp)->found = h;
                return FALSE;
            }
            return TRUE;
        }
    } f;
    ::EnumThreadWindows(::GetCurrentThreadId(), &Find::Proc, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

void CALLBACK Inspect(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dlg = FindOwnDialog();
    if (!dlg || !::GetDlgItem(dlg, IDOK)) return;
    ::KillTimer(nullptr, id);
    HWND text = ::GetDlgItem(dlg, 1238);
    wchar_t buf[4096] = L"";
    ::GetWindowTextW(text, buf, 4096);
    g_seen.text = buf;
    ::GetWindowRect(text, &g_seen.textRect);
    ::MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&g_seen.textRect), 2);
    g_seen.hadOk = ::GetDlgItem(dlg, IDOK) != nullptr;
    if (g_seen.clickOk) ::SendMessageW(::GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0);
}

void Watch(bool clickOk) {
    g_seen = Seen();
    g_seen.clickOk = clickOk;
    ::SetTimer(nullptr, 0, 50, Inspect);
}

}  // namespace

TEST(ReaderDialogs, TimedMessageClosesItselfAndShowsItsText) {
    Watch(false);
    DWORD start = ::GetTickCount();
    ShowTimedMessage("Could not open the device! Please make sure the device is connected.", 1500);
    DWORD elapsed = ::GetTickCount() - start;
    EXPECT_GE(elapsed, 1400u);
    EXPECT_LT(elapsed, 10000u);
    EXPECT_EQ(L"Could not open the device! Please make sure the device is connected.", g_seen.text);
    EXPECT_TRUE(g_seen.hadOk);
    RECT longTop = g_seen.textRect;

    Watch(false);
    ShowTimedMessage("ERROR Interface Type!", 1500);
    EXPECT_EQ(L"ERROR Interface Type!", g_seen.text);
    EXPECT_EQ(longTop.top + 10, g_seen.textRect.top) << "a short text sits 10 pixels lower";
}

TEST(ReaderDialogs, TimedMessageEndsWithOk) {
    Watch(true);
    DWORD start = ::GetTickCount();
    ShowTimedMessage("Please select an interface!", 60000);
    EXPECT_LT(::GetTickCount() - start, 10000u);
    EXPECT_EQ(L"Please select an interface!", g_seen.text);
}

namespace {

// A serial port whose probes take a moment each and find the reader only at the given probe
// (0: never), as at an unplugged reader or one on a line far down the scan.
class ScannedPort : public SerialPort {
public:
    explicit ScannedPort(int answerAt) : SerialPort(1), m_answerAt(answerAt) {}
    bool Find() { return FindLine(); }
    std::atomic<int> probes{0};

protected:
    bool Probe(const SerialLinkSettings&) override {
        ::Sleep(10);
        return ++probes == m_answerAt;
    }

private:
    int m_answerAt;
};

// What a thread timer saw of the scan and did to it.
struct ScanSeen {
    ScannedPort* port = nullptr;
    HWND owner = nullptr;
    std::atomic<bool> shot{false};  // the screenshot is taken
    int ticks = 0;
    std::wstring text;
    bool stopEnabled = false, ownerHeld = false;
    int probesAtStop = -1;
} g_scan;

void CALLBACK StopScan(HWND, UINT, UINT_PTR id, DWORD) {
    ++g_scan.ticks;
    HWND dlg = FindOwnDialog();
    if (!dlg || !g_scan.shot) return;
    ::KillTimer(nullptr, id);
    wchar_t buf[128] = L"";
    ::GetDlgItemTextW(dlg, IDC_CONNECTING_TEXT, buf, 128);
    g_scan.text = buf;
    HWND stop = ::GetDlgItem(dlg, IDCANCEL);
    g_scan.stopEnabled = stop && ::IsWindowEnabled(stop);
    g_scan.ownerHeld = !::IsWindowEnabled(g_scan.owner);
    if (stop) ::SendMessageW(stop, BM_CLICK, 0, 0);
    g_scan.probesAtStop = g_scan.port->probes;  // counted once a probe is over: one may be under way
}

// A top-level window of this thread, active, as the program's main window is.
HWND MakeOwner() {
    HWND owner = ::CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                   nullptr, nullptr, nullptr, nullptr);
    ::SetActiveWindow(owner);
    return owner;
}

}  // namespace

// A reader that answers nowhere: the scan runs behind the connecting dialog while this thread
// keeps taking its messages (the timer below runs, the display is painted), the owner takes no
// input meanwhile, and Stop ends the scan after the probe under way.
TEST(ReaderDialogs, TheScanKeepsTheWindowAnsweringAndStops) {
    SetLinkSettings(9600, 8, 0, 0);
    ScannedPort port(0);
    g_scan.port = &port;
    g_scan.owner = MakeOwner();
    g_scan.shot = false;
    std::thread shot([] {
        ::Sleep(400);
        ::CreateDirectoryW(L"screens", nullptr);
        testkit::TakeScreenshot(L"screens\\stripetuner_connecting.png");  // for a person to look at
        g_scan.shot = true;
    });
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, StopScan);
    EXPECT_FALSE(port.Find());
    ::KillTimer(nullptr, timer);
    shot.join();
    EXPECT_GT(g_scan.ticks, 0) << "no message was taken during the scan";
    EXPECT_EQ(L"Connecting RS232 port... please wait.", g_scan.text);
    EXPECT_TRUE(g_scan.stopEnabled);
    EXPECT_TRUE(g_scan.ownerHeld) << "the owner took input during the scan";
    ASSERT_GT(g_scan.probesAtStop, 0);
    EXPECT_LE(port.probes, g_scan.probesAtStop + 1) << "the scan went on after Stop";
    EXPECT_LT(port.probes, 101);
    EXPECT_EQ(nullptr, FindOwnDialog()) << "the dialog went with the scan";
    EXPECT_TRUE(::IsWindowEnabled(g_scan.owner));
    EXPECT_EQ(9600, LinkSettings().baudRate) << "a stopped scan remembers nothing";
    ::DestroyWindow(g_scan.owner);
}

// A reader found by the scan ends it and its dialog; its line is remembered.
TEST(ReaderDialogs, TheScanEndsWhereTheReaderAnswers) {
    SetLinkSettings(9600, 8, 0, 0);
    ScannedPort port(22);  // the remembered line, then the 20 lines at 9600 baud: 38400 8N1
    EXPECT_TRUE(port.Find());
    EXPECT_EQ(22, port.probes);
    EXPECT_EQ(38400, LinkSettings().baudRate);
    EXPECT_EQ(8, LinkSettings().dataBits);
    EXPECT_EQ(0, LinkSettings().parity);
    EXPECT_EQ(0, LinkSettings().stopBits);
    EXPECT_EQ(nullptr, FindOwnDialog());
    SetLinkSettings(0, 0, 0, 0);
}

TEST(ReaderDialogs, SettingsReportShowsTheText) {
    Watch(true);
    CSettingsReportDlg::Show("=============Check Current Cardglyd Settings===============\r\nBeep Volume: HIGH\r\n");
    EXPECT_NE(std::wstring::npos, g_seen.text.find(L"Beep Volume: HIGH"));
    EXPECT_TRUE(g_seen.hadOk);
}
