/*
 * A top-level window that answers three WM_UTIL messages from its own fields and through host_,
 * counting each kind. A test can set commState or dialogCaption beforehand and read the counters
 * and lastRunResult afterwards.
 */
#include "testkit/TestFrame.h"

#include "pageframework/FrameMessages.h"

namespace testkit {

bool TestFrame::Create(const wchar_t* title)
{
    static const wchar_t kClass[] = L"VqTestFrame";
    RegisterClass(kClass);
    RECT rect = {40, 40, 40 + 640, 40 + 480};
    if (!Window::Create(kClass, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, rect, nullptr))
        return false;
    return true;
}

LRESULT TestFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_UTIL_GET_COMM_STATE:
        ++stateQueries;
        // wp carries the address to fill; a query with null is still counted.
        if (wp)
            *reinterpret_cast<int32_t*>(wp) = commState;
        return 0;
    case WM_UTIL_COMMDLG_CREATE:
        ++createRequests;
        return host_.Create(Handle(), reinterpret_cast<HWND>(wp), dialogCaption);
    case WM_UTIL_COMMDLG_RUN:
        ++runRequests;
        lastRunResult = host_.Run(Handle(), reinterpret_cast<const CommJobWaitInfo*>(wp), reinterpret_cast<HWND>(lp));
        return lastRunResult;
    default:
        return Window::WindowProc(msg, wp, lp);
    }
}

} // namespace testkit
