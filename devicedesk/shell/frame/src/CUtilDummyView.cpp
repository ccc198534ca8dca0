/*
 * Creates the page area as a one-pixel child form and passes its later sizes on to the windows
 * inside it.
 */
#include "shellframe/CUtilDummyView.h"

#include "ShellResource.h"

namespace {

struct SizeMessage {
    HWND self;
    WPARAM type;
    LPARAM size;
};

// EnumChildWindows also visits nested children, so controls inside a page receive the pane's size
// too. Returning TRUE keeps the enumeration going.
BOOL CALLBACK SendSize(HWND child, LPARAM param)
{
    auto* m = reinterpret_cast<SizeMessage*>(param);
    ::SendMessageW(child, WM_SIZE, m->type, m->size);
    return TRUE;
}

}  // namespace

CUtilDummyView::CUtilDummyView() : winkit::FormView(IDD_UTIL_DUMMY_VIEW) {}

bool CUtilDummyView::CreatePane(HWND parent, UINT id)
{
    RECT r = {0, 0, 1, 1};
    if (!CreateChild(parent, r, static_cast<int>(id)))
        return false;
    Show(SW_SHOW);
    return true;
}

void CUtilDummyView::OnSize(UINT type, int cx, int cy)
{
    winkit::FormView::OnSize(type, cx, cy);
    SizeMessage m = {Handle(), type, MAKELPARAM(cx, cy)};
    ::EnumChildWindows(Handle(), SendSize, reinterpret_cast<LPARAM>(&m));
}
