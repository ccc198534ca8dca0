// Devicedesk.exe with its plug-ins started against the simulated device and driven from
// outside: the device-information page, on screen while the program reads the device, shows
// what each read found.
#include "panes/resource.h"
#include "statsboard_res.h"
#include "testkit/CommSandbox.h"
#include "testkit/OtherWindows.h"
#include "testkit/Screenshot.h"
#include "winkit/Window.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

const wchar_t kFrameClass[] = L"VQUtilMainFrame";
const wchar_t kTitle[] = L"VQ-K710 Utility Ver.1.00";
const DWORD kStartMs = 30000;
// A port that opens late is tried again every five seconds.
const DWORD kLateOpenMs = 90000;

std::wstring BinFile(const std::wstring& name)
{
    std::string bin = VQ_BIN_DIR;
    return std::wstring(bin.begin(), bin.end()) + L"\\" + name;
}

std::wstring Text(HWND frame, int id)
{
    return winkit::Window::TextOf(testkit::FindDescendantWithId(frame, id));
}

// Waits until control `id` of the main window shows `text`, clicking away the program's
// message boxes meanwhile (a port that does not open is said once).
bool WaitForText(DWORD pid, HWND frame, int id, const std::wstring& text, DWORD timeoutMs)
{
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < timeoutMs; ::Sleep(100)) {
        if (Text(frame, id) == text)
            return true;
        if (HWND box = testkit::WaitForWindow(L"#32770", L"VQ-K710 Utility", pid, 0))
            testkit::ClickChildButton(box, IDOK);
    }
    return false;
}

void SetPort(vqtest::CommSandbox& sandbox, const std::string& faults)
{
    sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n[Port1]\r\nKind=USB\r\nName=USB001\r\n" + faults);
}

}  // namespace

// The port opens only after the program is up: the status pane opens it and reads the device
// while the device-information page, the first one, is on screen, and the page shows the
// device read. Later the device goes away and comes back with another serial number and
// firmware: the page, on screen all along, shows those.
TEST(StatsboardProgram, ThePageOnScreenShowsEachReadOfTheDevice)
{
    vqtest::CommSandbox sandbox;
    SetPort(sandbox, "OpenFailures=5\r\n");
    sandbox.SetState("ident.serial=K710LATE0001\nident.firmware=2.00 VQ\n");

    testkit::Program program;
    ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001 /bM"));
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), kStartMs);
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(WaitForText(program.ProcessId(), frame, IDC_STATUS_STATE, L"Online", kLateOpenMs));
    EXPECT_TRUE(WaitForText(program.ProcessId(), frame, IDC_INFO_SERIAL, L"K710LATE0001", kStartMs));
    EXPECT_EQ(L"VQ-K710-HX (130DPM)", Text(frame, IDC_INFO_NAME));
    EXPECT_EQ(L"2.00 VQ", Text(frame, IDC_INFO_FIRMWARE));
    EXPECT_EQ(L"Printer: VQ-K710-HX", Text(frame, IDC_STATUS_PRINTER));
    testkit::TakeScreenshot(testkit::BesideTheTest(L"information_after_late_open.png"));

    SetPort(sandbox, "Silent=1\r\n");
    ASSERT_TRUE(WaitForText(program.ProcessId(), frame, IDC_STATUS_STATE, L"Offline", kStartMs));
    sandbox.SetState("ident.serial=K710BACK0002\nident.firmware=2.01 VQ\n");
    SetPort(sandbox, "");
    ASSERT_TRUE(WaitForText(program.ProcessId(), frame, IDC_STATUS_STATE, L"Online", kStartMs));
    EXPECT_TRUE(WaitForText(program.ProcessId(), frame, IDC_INFO_SERIAL, L"K710BACK0002", kStartMs));
    EXPECT_EQ(L"2.01 VQ", Text(frame, IDC_INFO_FIRMWARE));
    EXPECT_EQ(L"VQ-K710-HX (130DPM)", Text(frame, IDC_INFO_NAME));
    testkit::TakeScreenshot(testkit::BesideTheTest(L"information_after_return.png"));

    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.Wait(kStartMs));
}
