/*
 * Checks how window objects attach to real windows, receive their messages and let go of them.
 * Recorder stores what its handlers were given, and the tests send messages directly, then compare
 * the stored values; only the timer needs the queue pumped. Both directions of lifetime are
 * covered: an object destroys a window it created, but hands a subclassed control back alive.
 */
#include "winkit/Gdi.h"
#include "winkit/MessageLoop.h"
#include "winkit/Static.h"
#include "winkit/Window.h"

#include <gtest/gtest.h>

using winkit::Window;

namespace {

const wchar_t kClass[] = L"WinkitTestWindow";

class Recorder : public Window {
public:
    UINT commandId = 0;
    UINT commandCode = 0;
    UINT_PTR timerId = 0;
    // No size sent here is negative, so -1 shows that OnSize has not run.
    int width = -1, height = -1;
    bool created = false;
    bool finalMessage = false;
    bool destroyed = false;

protected:
    int OnCreate(CREATESTRUCTW*) override
    {
        created = true;
        // Zero lets the creation go on; -1 would make it fail.
        return 0;
    }
    bool OnCommand(UINT id, UINT code, HWND) override
    {
        commandId = id;
        commandCode = code;
        return true;
    }
    void OnTimer(UINT_PTR id) override { timerId = id; }
    void OnSize(UINT, int cx, int cy) override
    {
        width = cx;
        height = cy;
    }
    void OnDestroy() override { destroyed = true; }
    void OnFinalMessage() override { finalMessage = true; }
};

// A static text that colours itself through the colour request its parent receives.
class ColouredStatic : public winkit::Static {
public:
    // A member, so the brush outlives the call that returns its handle.
    winkit::Brush brush{::CreateSolidBrush(RGB(1, 2, 3))};
    UINT seenMessage = 0;

protected:
    HBRUSH OnReflectedCtlColor(UINT msg, HDC dc) override
    {
        seenMessage = msg;
        return brush.Get();
    }
};

// Turns a position and size into edges: Rect(10, 5, 50, 20) gives right 60 and bottom 25.
RECT Rect(int x, int y, int w, int h) { return RECT{x, y, x + w, y + h}; }

class WindowTest : public ::testing::Test {
protected:
    // Runs before each test in the same process, so registering a class that already exists has to
    // succeed as well.
    void SetUp() override { ASSERT_NE(0, Window::RegisterClass(kClass)); }
};

TEST_F(WindowTest, CreateDispatchesToHandlers)
{
    Recorder w;
    ASSERT_TRUE(w.Create(kClass, L"t", WS_OVERLAPPEDWINDOW, 0, Rect(0, 0, 200, 100), nullptr));
    EXPECT_TRUE(w.created);
    EXPECT_EQ(&w, Window::FromHandle(w.Handle()));

    // The low word carries the id, 42, and the high word the code, 7.
    w.Send(WM_COMMAND, MAKEWPARAM(42, 7), 0);
    EXPECT_EQ(42u, w.commandId);
    EXPECT_EQ(7u, w.commandCode);

    w.Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 80));
    EXPECT_EQ(120, w.width);
    EXPECT_EQ(80, w.height);

    w.SetTimer(5, 1);
    // Sleeps first to let the 1 ms timer fall due, and gives up after 200 rounds, about a second
    // at least.
    for (int i = 0; i < 200 && w.timerId == 0; ++i) {
        ::Sleep(5);
        winkit::PumpWaitingMessages();
    }
    EXPECT_EQ(5u, w.timerId);

    w.SetText(L"caption");
    EXPECT_EQ(L"caption", w.GetText());

    // Kept aside because the object's own handle is null after Destroy.
    HWND hwnd = w.Handle();
    ASSERT_TRUE(w.Destroy());
    EXPECT_TRUE(w.destroyed);
    EXPECT_TRUE(w.finalMessage);
    EXPECT_EQ(nullptr, w.Handle());
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST_F(WindowTest, ObjectDestroysTheWindowItCreated)
{
    HWND hwnd;
    {
        Recorder w;
        ASSERT_TRUE(w.Create(kClass, L"t", WS_OVERLAPPEDWINDOW, 0, Rect(0, 0, 100, 100), nullptr));
        hwnd = w.Handle();
    }
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST_F(WindowTest, SubclassTakesAndGivesBackAControl)
{
    Recorder parent;
    ASSERT_TRUE(parent.Create(kClass, L"p", WS_OVERLAPPEDWINDOW, 0, Rect(0, 0, 200, 100), nullptr));
    HWND edit = ::CreateWindowExW(0, L"EDIT", L"abc", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, parent.Handle(),
                                  reinterpret_cast<HMENU>(10), nullptr, nullptr);
    // Remembered to prove below that the subclass put back exactly this procedure.
    LONG_PTR original = ::GetWindowLongPtrW(edit, GWLP_WNDPROC);
    {
        Recorder sub;
        ASSERT_TRUE(sub.SubclassDlgItem(parent.Handle(), 10));
        EXPECT_EQ(&sub, Window::FromHandle(edit));
        sub.Send(WM_SIZE, 0, MAKELPARAM(33, 44));
        EXPECT_EQ(33, sub.width);
        // The control still works through its own procedure.
        EXPECT_EQ(L"abc", sub.GetText());
        // The edit already belongs to sub, so a second object is refused.
        Recorder again;
        EXPECT_FALSE(again.Subclass(edit));
    }
    // The object is gone; the control lives on with its own procedure.
    EXPECT_TRUE(::IsWindow(edit));
    EXPECT_EQ(original, ::GetWindowLongPtrW(edit, GWLP_WNDPROC));
    EXPECT_EQ(nullptr, Window::FromHandle(edit));
}

TEST_F(WindowTest, ParentOffersNotificationsToTheChildFirst)
{
    Recorder parent;
    ASSERT_TRUE(parent.Create(kClass, L"p", WS_OVERLAPPEDWINDOW, 0, Rect(0, 0, 200, 100), nullptr));
    // Declared after the parent, so it is destroyed first, while its parent window still exists.
    ColouredStatic label;
    ASSERT_TRUE(label.Create(L"STATIC", L"x", WS_CHILD | WS_VISIBLE, 0, Rect(0, 0, 50, 20), parent.Handle(), 11));

    HDC dc = ::GetDC(label.Handle());
    // The message goes to the parent, but lParam names the label. The parent passes the request to
    // that object, and the brush it returns comes back as the result.
    LRESULT brush = parent.Send(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label.Handle()));
    ::ReleaseDC(label.Handle(), dc);
    EXPECT_EQ(reinterpret_cast<LRESULT>(label.brush.Get()), brush);
    EXPECT_EQ(static_cast<UINT>(WM_CTLCOLORSTATIC), label.seenMessage);

    // A command from a child without an object goes to the parent's own handler.
    parent.Send(WM_COMMAND, MAKEWPARAM(12, BN_CLICKED), reinterpret_cast<LPARAM>(parent.Handle()));
    EXPECT_EQ(12u, parent.commandId);
}

TEST_F(WindowTest, TextOfReadsAnyWindow)
{
    Recorder w;
    ASSERT_TRUE(w.Create(kClass, L"some title", WS_OVERLAPPEDWINDOW, 0, Rect(0, 0, 100, 100), nullptr));
    EXPECT_EQ(L"some title", Window::TextOf(w.Handle()));
    // A null handle yields an empty text, not a failure.
    EXPECT_EQ(L"", Window::TextOf(nullptr));
}

} // namespace
