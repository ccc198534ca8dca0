#include "winkit/MessageBox.h"

#include "testkit/Gui.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const wchar_t kLongCaption[] = L"ERR_IMAGE_UNKNOWNFORMAT(-240) from a long caption of this box";

// A narrow dialog window under the same long caption, which no fitting may widen; `made` is
// its place before it first shows.
HWND NarrowDialog(HWND owner, int x, RECT& made)
{
    HWND window = CreateWindowExW(WS_EX_DLGMODALFRAME, L"#32770", kLongCaption, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                  x, 40, 140, 90, owner, nullptr, nullptr, nullptr);
    GetWindowRect(window, &made);
    ShowWindow(window, SW_SHOW);
    SetActiveWindow(window);
    return window;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::wstring Describe(const RECT& r)
{
    return std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L" " + std::to_wstring(r.right - r.left) +
           L"x" + std::to_wstring(r.bottom - r.top);
}

// What the timer saw inside the box's loop.
struct Seen {
    HWND box = nullptr;
    bool captionWhole = false;
    RECT visitorBefore = {}, visitorAfter = {};
    bool visited = false;
};
Seen g_seen;

// Runs in the box's loop: a window opened while the box is up comes and goes, the box is
// activated again, measured and answered.
void CALLBACK InspectBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND box = nullptr;
    for (HWND w = FindWindowW(L"#32770", kLongCaption); w; w = FindWindowExW(nullptr, w, L"#32770", kLongCaption)) {
        DWORD process = 0;
        GetWindowThreadProcessId(w, &process);
        if (process == GetCurrentProcessId() && IsWindowVisible(w) && GetDlgItem(w, IDOK)) box = w;
    }
    if (!box)
        return;
    KillTimer(nullptr, timer);
    if (!g_seen.visited) {
        g_seen.visited = true;
        HWND visitor = NarrowDialog(box, 300, g_seen.visitorBefore);
        SetActiveWindow(box);
        SetActiveWindow(visitor);
        GetWindowRect(visitor, &g_seen.visitorAfter);
        DestroyWindow(visitor);
        SetActiveWindow(box);
    }
    g_seen.box = box;
    g_seen.captionWhole = testkit::CaptionShowsWhole(box);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

} // namespace

// A short message under a long title: the box is widened for the whole title, and nothing
// else is, neither its owner, activated again as the box closes, nor a window opened meanwhile.
TEST(MessageBoxTest, OnlyTheBoxIsWidenedForItsWholeCaption)
{
    RECT ownerBefore;
    HWND owner = NarrowDialog(nullptr, 20, ownerBefore);
    ASSERT_NE(nullptr, owner);
    ASSERT_FALSE(testkit::CaptionShowsWhole(owner)) << "the test needs a caption that is cut";

    g_seen = Seen();
    SetTimer(nullptr, 0, 50, InspectBox);
    EXPECT_EQ(IDOK, winkit::FittedMessageBox(owner, L"Short.", kLongCaption, MB_OK | MB_ICONWARNING));

    ASSERT_NE(nullptr, g_seen.box);
    EXPECT_TRUE(g_seen.captionWhole) << "the caption is cut";
    EXPECT_TRUE(g_seen.visited);
    EXPECT_TRUE(SameRect(g_seen.visitorBefore, g_seen.visitorAfter))
        << "a window opened from the box was resized: " << Describe(g_seen.visitorAfter).c_str();
    RECT ownerAfter;
    GetWindowRect(owner, &ownerAfter);
    EXPECT_TRUE(SameRect(ownerBefore, ownerAfter)) << "the owner was resized: " << Describe(ownerAfter).c_str();
    DestroyWindow(owner);
}

namespace {

const wchar_t kInnerCaption[] = L"ERR_PAPER_INSERT(-1100) from a box shown while another is up";

// This process's visible message box under a caption, or null.
HWND OwnBox(const wchar_t* caption)
{
    for (HWND w = FindWindowW(L"#32770", caption); w; w = FindWindowExW(nullptr, w, L"#32770", caption)) {
        DWORD process = 0;
        GetWindowThreadProcessId(w, &process);
        if (process == GetCurrentProcessId() && IsWindowVisible(w) && GetDlgItem(w, IDOK))
            return w;
    }
    return nullptr;
}

bool g_innerWhole = false;
bool g_innerShown = false;

void CALLBACK AnswerInner(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND inner = OwnBox(kInnerCaption);
    if (!inner)
        return;
    KillTimer(nullptr, timer);
    g_innerWhole = testkit::CaptionShowsWhole(inner);
    PostMessageW(inner, WM_COMMAND, IDOK, 0);
}

// Inside the outer box's loop: a second box, answered from its own loop; then the outer one.
void CALLBACK ShowInner(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND outer = OwnBox(kLongCaption);
    if (!outer)
        return;
    KillTimer(nullptr, timer);
    SetTimer(nullptr, 0, 50, AnswerInner);
    g_innerShown = winkit::FittedMessageBox(outer, L"Short.", kInnerCaption, MB_OK) == IDOK;
    PostMessageW(outer, WM_COMMAND, IDOK, 0);
}

} // namespace

TEST(MessageBoxTest, ABoxShownWhileAnotherIsUpGetsItsWholeCaptionToo)
{
    g_innerWhole = g_innerShown = false;
    SetTimer(nullptr, 0, 50, ShowInner);
    EXPECT_EQ(IDOK, winkit::FittedMessageBox(nullptr, L"Short.", kLongCaption, MB_OK));
    EXPECT_TRUE(g_innerShown);
    EXPECT_TRUE(g_innerWhole) << "the inner box's caption is cut";
}
