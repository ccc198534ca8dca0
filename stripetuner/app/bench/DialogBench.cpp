// Benchmark: how long Stripetuner.exe takes from a click on CHANGE BASIC (or ADVANCED) READER
// SETTINGS to a settled dialog: shown in the panel with its first page, and the program taking
// messages again. The program is started and clicked from outside, as a user would; the dialog
// waits 200 ms of its own (two steps of 100 ms), reported beside the figures. The first click
// also finds and reads the reader and is reported on its own. Not a test: it asserts nothing.
// It needs a reader the program finds by itself, so it runs in the HID reader's prefix:
//
//   scripts/run.sh --hid-reader ../bench/stripetuner_dialog_bench.exe [rounds]
#include "StripetunerDriver.h"
#include "testkit/BenchTiming.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace stdriver;
using testkit::NowMs;

namespace {

const double kOwnWaitsMs = 200.0;

BOOL CALLBACK FindVisiblePage(HWND child, LPARAM found) {
    wchar_t cls[16] = L"";
    GetClassNameW(child, cls, 16);
    if (wcscmp(cls, L"#32770") != 0 || !IsWindowVisible(child)) return TRUE;
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

// Clicks the button and answers the milliseconds until the dialog that holds `tabId` shows with
// a page and the program answers a message; the dialog through `dialog`. Negative when it does
// not settle within 30 s.
double ClickToSettled(HWND main, int button, int tabId, HWND* dialog) {
    const double start = NowMs();
    PostClick(main, button);
    for (;;) {
        if (NowMs() - start > 30000.0) return -1.0;
        HWND dlg = ChildDialogWith(main, tabId);
        bool page = false;
        if (dlg && IsWindowVisible(dlg)) EnumChildWindows(dlg, FindVisiblePage, reinterpret_cast<LPARAM>(&page));
        if (page) {
            DWORD_PTR answer = 0;
            if (SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer)) {
                *dialog = dlg;
                return NowMs() - start;
            }
        }
        Sleep(1);
    }
}

void CloseDialog(HWND dialog) {
    PostClick(dialog, IDOK);  // Close
    for (int i = 0; i < 200 && IsWindow(dialog) && IsWindowVisible(dialog); ++i) Sleep(25);
}

void Report(const char* what, std::vector<double> times) {
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    const double median = testkit::Median(times);
    std::printf("%-10s median %7.1f ms  min %7.1f  max %7.1f  own waits %5.1f ms  above them %7.1f ms  (%u rounds)\n",
                what, median, times.front(), times.back(), kOwnWaitsMs, median - kOwnWaitsMs,
                static_cast<unsigned>(n));
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    Program program;
    HWND main = StartFresh(program);
    if (!main) {
        std::fprintf(stderr, "Stripetuner.exe did not show its main window\n");
        return 1;
    }
    const struct {
        const char* name;
        int button, tabId;
    } dialogs[] = {{"basic", 1231, 1126}, {"advanced", 1232, 1237}};
    for (const auto& d : dialogs) {
        std::vector<double> times;
        for (int i = 0; i <= rounds; ++i) {
            HWND dialog = nullptr;
            const double ms = ClickToSettled(main, d.button, d.tabId, &dialog);
            if (ms < 0) {
                std::fprintf(stderr, "the %s dialog did not settle within 30 s (is a reader there?)\n", d.name);
                return 1;
            }
            if (i == 0)
                std::printf("%-10s first click %7.1f ms%s\n", d.name, ms,
                            d.button == 1231 ? " (with the reader's search and read)" : "");
            else
                times.push_back(ms);
            CloseDialog(dialog);
        }
        Report(d.name, times);
    }
    return ExitsCleanly(program, main) ? 0 : 1;
}
