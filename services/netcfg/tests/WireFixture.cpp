/*
 * Prepares the client for each wire test and puts its settings back afterwards. Hooks take the
 * place of real pauses and of a visible progress bar: they append to two static lists, which a
 * test can read once it has run client calls. SetUp empties the lists before it installs the
 * hooks, so no test sees the values of an earlier one.
 */
#include "WireFixture.h"

#include <commctrl.h>

namespace ncftest {

// Static because the hook and the window procedure are plain functions that have no fixture object
// to reach.
std::vector<unsigned> WireTest::sleeps;
std::vector<int> WireTest::positions;

namespace {

void RecordSleep(unsigned ms)
{
    WireTest::sleeps.push_back(ms);
}

LRESULT CALLBACK ProgressProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // PBM_SETPOS carries the new position in wParam.
    if (msg == PBM_SETPOS) WireTest::positions.push_back(int(wp));
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

// Accessible to the recorders above.
void WireTest::SetUp()
{
    ASSERT_EQ(0, NCFStartup());
    NCFSetMaxTimeout(2);  // a ready interface answers at once; this leaves room on a busy machine
    NCFSetMaxRetry(2);
    sleeps.clear();
    positions.clear();
    ncf::SetSleepHook(RecordSleep);
    // A window class can be registered only once per process under one name, while SetUp runs for
    // each test.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ProgressProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"NcfTestProgress";
        RegisterClassW(&wc);
        registered = true;
    }
    // A child of HWND_MESSAGE receives messages but is never shown.
    progress = CreateWindowW(L"NcfTestProgress", L"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    ncf::SetProgressControl(progress);
}

void WireTest::TearDown()
{
    // Detached before the window is destroyed, so the client does not keep a dead handle.
    ncf::SetProgressControl(nullptr);
    if (progress) DestroyWindow(progress);
    ncf::SetSleepHook(nullptr);
    NCFSetMaxTimeout(0);
    NCFSetMaxRetry(0);
    NCFCleanup();
}

}  // namespace ncftest
