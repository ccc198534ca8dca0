/*
 * Ties windows to C++ objects through a window property that holds the object's pointer.
 * StaticWindowProc looks the object up for each message and calls WindowProc, which offers child
 * notifications to the child's object, then calls the handlers, then DefaultProc. Windows of a
 * class from RegisterClass are linked at WM_NCCREATE, other windows by Subclass, which swaps the
 * window procedure and keeps the old one in previous_. The link ends with Unhook, at the latest
 * when WM_NCDESTROY arrives.
 */
#include "winkit/Window.h"

#include "winkit/MessageLoop.h"
#include "winkit/Module.h"

#include <cwchar>
#include <vector>

namespace winkit {

namespace {

// The window property that holds this module's object of a window. The name carries the
// module handle, so another module's copy of this code never takes our object for its own.
const wchar_t* ObjectProperty()
{
    // Filled on the first call. The prefix takes 14 characters and a 64-bit pointer 16 digits, so
    // 64 is ample.
    static wchar_t name[64] = L"";
    if (!name[0])
        swprintf(name, 64, L"winkit.object.%p", static_cast<void*>(ThisModule()));
    return name;
}

// Marks a window that some module's winkit object handles (see PreTranslate).
const wchar_t kMarkProperty[] = L"winkit.window";

// Carries the object from Create to WM_NCCREATE. It lives on Create's stack, so the pointer holds
// only during CreateWindowExW.
struct CreateParams {
    Window* object;
};

} // namespace

Window::~Window()
{
    if (!hwnd_)
        return;
    HWND hwnd = hwnd_;
    bool destroy = created_ && ::IsWindow(hwnd);
    Unhook();  // no virtual calls into a half-destroyed object
    hwnd_ = nullptr;
    // With the link already removed, this destruction reaches neither OnDestroy nor
    // OnFinalMessage.
    if (destroy)
        ::DestroyWindow(hwnd);
}

void Window::Attach(HWND hwnd)
{
    Detach();
    hwnd_ = hwnd;
}

HWND Window::Detach()
{
    Unhook();
    HWND hwnd = hwnd_;
    hwnd_ = nullptr;
    // Ownership goes with the handle: the window no longer dies with this object.
    created_ = false;
    return hwnd;
}

bool Window::Subclass(HWND hwnd)
{
    // A window has at most one object per module. A refusal comes before Detach, so the window
    // held so far is kept.
    if (!hwnd || !::IsWindow(hwnd) || FromHandle(hwnd))
        return false;
    Detach();
    WNDPROC previous = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
    // The property must be set before the procedure is swapped: without it StaticWindowProc finds
    // no object and sends messages to DefWindowProcW, past the control's own procedure.
    Hook(hwnd, previous);
    ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::StaticWindowProc));
    return true;
}

// Records the link but does not touch the window procedure; a caller that needs it swapped does so
// itself.
void Window::Hook(HWND hwnd, WNDPROC previous)
{
    hwnd_ = hwnd;
    previous_ = previous;
    hooked_ = true;
    ::SetPropW(hwnd, ObjectProperty(), this);
    ::SetPropW(hwnd, kMarkProperty, reinterpret_cast<HANDLE>(1));
}

void Window::Unhook()
{
    if (!hooked_)
        return;
    hooked_ = false;
    if (!hwnd_ || !::IsWindow(hwnd_))
        return;
    ::RemovePropW(hwnd_, ObjectProperty());
    ::RemovePropW(hwnd_, kMarkProperty);
    // Null for windows of our own classes, which have no earlier procedure to restore.
    if (previous_) {
        // Put the previous procedure back only when nobody subclassed the window after us.
        if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd_, GWLP_WNDPROC)) == &Window::StaticWindowProc)
            ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    }
    previous_ = nullptr;
}

ATOM Window::RegisterClass(const wchar_t* className, UINT classStyle, HBRUSH background, HINSTANCE instance)
{
    if (!instance)
        instance = ThisModule();
    WNDCLASSEXW wc = {};
    // A class already registered under this name counts as success. The 1 is just a non-zero
    // result, not the atom, and the style and brush passed now are ignored.
    if (::GetClassInfoExW(instance, className, &wc))
        return static_cast<ATOM>(1);
    wc.cbSize = sizeof(wc);
    wc.style = classStyle;
    wc.lpfnWndProc = &Window::StaticWindowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    return ::RegisterClassExW(&wc);
}

// For our own classes the link is made inside CreateWindowExW, so OnCreate runs. Any other class
// is linked after that call returns, when WM_CREATE has already passed, so OnCreate is not called.
bool Window::Create(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle,
                    const RECT& rect, HWND parent, UINT_PTR idOrMenu, HINSTANCE instance)
{
    Detach();
    if (!instance)
        instance = ThisModule();
    CreateParams params{this};
    HWND hwnd = ::CreateWindowExW(exStyle, className, title, style, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parent,
                                  reinterpret_cast<HMENU>(idOrMenu), instance, &params);
    // If OnCreate returned -1, WM_NCDESTROY has already run OnFinalMessage, where the object may
    // have deleted itself; hence no member is touched here.
    if (!hwnd)
        return false;
    if (hwnd_ != hwnd) {
        // Not one of our classes: take its messages from here on.
        Subclass(hwnd);
    }
    created_ = true;
    return true;
}

bool Window::Destroy()
{
    if (!hwnd_ || !::IsWindow(hwnd_))
        return false;
    // For a hooked window hwnd_ is cleared during this call, and the object may delete itself in
    // OnFinalMessage.
    return ::DestroyWindow(hwnd_) != FALSE;
}

Window* Window::FromHandle(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    return static_cast<Window*>(::GetPropW(hwnd, ObjectProperty()));
}

std::wstring Window::TextOf(HWND hwnd)
{
    if (!hwnd)
        return std::wstring();
    int length = static_cast<int>(::SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
    // One more for the terminator: a text of 5 characters needs 6. The reported length may exceed
    // the real one, so the string is built from `got`.
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    int got = static_cast<int>(::SendMessageW(hwnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data())));
    return std::wstring(buffer.data(), got < 0 ? 0 : static_cast<size_t>(got));
}

RECT Window::ClientRect() const
{
    RECT rc = {};
    ::GetClientRect(hwnd_, &rc);
    return rc;
}

RECT Window::WindowRect() const
{
    RECT rc = {};
    ::GetWindowRect(hwnd_, &rc);
    return rc;
}

void Window::Move(const RECT& rect, bool repaint) const
{
    ::MoveWindow(hwnd_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

void Window::CenterOnParent() const
{
    RECT self = WindowRect();
    // A child is centred on its parent, a top-level window on its owner.
    HWND around = (::GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD) ? ::GetParent(hwnd_) : ::GetWindow(hwnd_, GW_OWNER);
    RECT area;
    // A hidden or minimised window gives no useful place; the primary monitor's work area stands
    // in.
    if (around && ::IsWindowVisible(around) && !::IsIconic(around)) {
        ::GetWindowRect(around, &area);
    } else {
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    }
    int w = self.right - self.left;
    int h = self.bottom - self.top;
    // With an area from 100 to 900 and a window 300 wide, left is 100 + (800 - 300) / 2 = 350.
    POINT at = {area.left + (area.right - area.left - w) / 2, area.top + (area.bottom - area.top - h) / 2};
    // A child's position counts from its parent's client area, while `at` is in screen
    // coordinates.
    if (::GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD)
        ::ScreenToClient(::GetParent(hwnd_), &at);
    ::SetWindowPos(hwnd_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT Window::DefaultProc(UINT msg, WPARAM wp, LPARAM lp)
{
    // Called through CallWindowProcW because the stored value may be a special handle instead of a
    // plain address when ANSI and Unicode procedures mix.
    if (previous_)
        return ::CallWindowProcW(previous_, hwnd_, msg, wp, lp);
    return ::DefWindowProcW(hwnd_, msg, wp, lp);
}

// Works in two steps: find the control that the message is about, then call its object's handler.
// False leaves the message to the parent's own handlers.
bool Window::ReflectToChild(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    HWND from = nullptr;
    switch (msg) {
    // Null for menu and accelerator commands, which are therefore not reflected.
    case WM_COMMAND: from = reinterpret_cast<HWND>(lp); break;
    case WM_NOTIFY: from = reinterpret_cast<NMHDR*>(lp)->hwndFrom; break;
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        // For a menu hwndItem holds a menu handle, not a window.
        if (item->CtlType != ODT_MENU)
            from = item->hwndItem;
        break;
    }
    default:
        // The WM_CTLCOLOR* messages have consecutive numbers, so one range test covers them.
        if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC)
            from = reinterpret_cast<HWND>(lp);
        break;
    }
    // WM_CTLCOLORDLG names the dialog itself, which must not be treated as its own child.
    if (!from || from == hwnd_)
        return false;
    Window* child = FromHandle(from);
    if (!child)
        return false;
    *result = 0;
    switch (msg) {
    case WM_COMMAND: return child->OnReflectedCommand(HIWORD(wp), result);
    case WM_NOTIFY: return child->OnReflectedNotify(reinterpret_cast<NMHDR*>(lp), result);
    case WM_DRAWITEM:
        *result = TRUE;
        return child->OnReflectedDrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lp));
    default: {
        HBRUSH brush = child->OnReflectedCtlColor(msg, reinterpret_cast<HDC>(wp));
        *result = reinterpret_cast<LRESULT>(brush);
        return brush != nullptr;
    }
    }
}

LRESULT Window::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    LRESULT result = 0;
    if (ReflectToChild(msg, wp, lp, &result))
        return result;
    // The number is known only at run time, so it cannot be a case label.
    if (msg == PreTranslateMessageId())
        return PreTranslateMessage(reinterpret_cast<MSG*>(lp)) ? 1 : 0;
    switch (msg) {
    case WM_CREATE: {
        int r = OnCreate(reinterpret_cast<CREATESTRUCTW*>(lp));
        if (r == -1)
            return -1;
        return DefaultProc(msg, wp, lp);
    }
    case WM_COMMAND:
        // A wp of 0x00030065 gives id 101 and code 3.
        if (OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp)))
            return 0;
        break;
    case WM_NOTIFY:
        if (OnNotify(reinterpret_cast<NMHDR*>(lp), &result))
            return result;
        break;
    case WM_TIMER:
        // WM_TIMER ends here; the previous procedure sees it only if OnTimer passes it on.
        OnTimer(static_cast<UINT_PTR>(wp));
        return 0;
    case WM_SIZE:
        OnSize(static_cast<UINT>(wp), static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
        break;
    case WM_MOUSEMOVE:
        // The casts keep the sign: with the mouse captured, a low word of 0xFFFB means x = -5,
        // left of the client area.
        OnMouseMove(static_cast<UINT>(wp), POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
        break;
    case WM_KILLFOCUS:
        OnKillFocus(reinterpret_cast<HWND>(wp));
        break;
    case WM_PAINT:
        if (OnPaint())
            return 0;
        break;
    case WM_CLOSE:
        // The default OnClose calls DefaultProc itself, so an override that does nothing keeps the
        // window open.
        OnClose();
        return 0;
    case WM_DESTROY:
        OnDestroy();
        break;
    default:
        if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
            HBRUSH brush = OnCtlColor(msg, reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
            if (brush)
                return reinterpret_cast<LRESULT>(brush);
        }
        break;
    }
    return DefaultProc(msg, wp, lp);
}

LRESULT CALLBACK Window::StaticWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    Window* self = FromHandle(hwnd);
    if (!self && msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        auto* params = static_cast<CreateParams*>(create->lpCreateParams);
        // Only windows of our own classes carry CreateParams; a subclassed control's
        // creation data belongs to the control.
        if (params && reinterpret_cast<WNDPROC>(::GetClassLongPtrW(hwnd, GCLP_WNDPROC)) == &Window::StaticWindowProc) {
            self = params->object;
            self->Hook(hwnd, nullptr);
        }
    }
    // Reached by messages sent before WM_NCCREATE, such as WM_GETMINMAXINFO, and by those that
    // come after Unhook.
    if (!self)
        return ::DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        // The handlers run while the handle is still held. OnFinalMessage comes last because it
        // may delete the object; after it only the local `r` is used.
        LRESULT r = self->WindowProc(msg, wp, lp);
        self->Unhook();
        self->hwnd_ = nullptr;
        self->created_ = false;
        self->OnFinalMessage();
        return r;
    }
    return self->WindowProc(msg, wp, lp);
}

} // namespace winkit
