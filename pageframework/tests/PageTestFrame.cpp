/*
 * Answers page messages from the tables and counters that a test sets, notes what it was asked,
 * and leaves other messages to TestFrame.
 */
#include "PageTestFrame.h"

#include "pageframework/FrameMessages.h"

#include <cstdint>

namespace pagetest {

namespace {
const wchar_t kAreaClass[] = L"PageTestArea";
} // namespace

PageTestFrame::PageTestFrame()
{
    Create(L"Page test frame");
    RegisterClass(kAreaClass);
    RECT area{10, 10, 410, 310};
    area_.Create(kAreaClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, area, Handle());
}

PageTestFrame::~PageTestFrame()
{
    // Done here because in the base destructor area_ and this WindowProc would already be gone.
    Destroy();
}

LRESULT PageTestFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_UTIL_REQUEST_INTERFACE: {
        int id = static_cast<int>(wp);
        requests.push_back(id);
        auto it = services.find(id);
        // An unknown id leaves the caller's pointer untouched.
        if (lp && it != services.end())
            *reinterpret_cast<void**>(lp) = it->second;
        return 0;
    }
    case WM_UTIL_IS_READY: {
        // Calls count from 0: with readyAfter 2 the answers are 0, 0, 1.
        int call = readyCalls++;
        if (lp)
            *reinterpret_cast<uint8_t*>(lp) = (readyAfter >= 0 && call >= readyAfter) ? 1 : 0;
        return 0;
    }
    case WM_UTIL_ENABLE_SAVE:
        enableSave.push_back(wp);
        return 1;
    case WM_CLOSE:
        ++closeRequests;
        return 0;
    case WM_UTIL_PORT_NOT_OPENED:
        ++portNotOpened;
        return 0;
    }
    return TestFrame::WindowProc(msg, wp, lp);
}

} // namespace pagetest
