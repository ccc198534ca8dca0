#pragma once
// The base of every window object: it holds an HWND and, once it takes the window's
// messages (by creating the window, subclassing it or as a dialog), hands each message to
// the virtual WindowProc, which dispatches to the On* handlers below. Notifications that a
// child control sends its parent (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*, WM_DRAWITEM) are
// first offered to the child's object, when the child has one in this module.
//
// An object is found from its HWND only within the module that created it: each program
// and plug-in carries its own copy of this code, and only HWNDs cross between modules.
#include <windows.h>
#include <commctrl.h>
#include <string>

namespace winkit {

class Window {
public:
    Window() = default;
    // Attaches to an existing window without taking its messages.
    explicit Window(HWND hwnd) : hwnd_(hwnd) {}
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND Handle() const { return hwnd_; }
    bool IsWindow() const { return hwnd_ && ::IsWindow(hwnd_); }

    // Holds `hwnd` without taking its messages; Detach forgets it (and stops taking messages).
    void Attach(HWND hwnd);
    HWND Detach();
    // Takes the messages of an existing window of this thread (window subclassing).
    bool Subclass(HWND hwnd);
    bool SubclassDlgItem(HWND parent, int id) { return Subclass(::GetDlgItem(parent, id)); }

    // Registers a window class whose windows send their messages to their objects.
    static ATOM RegisterClass(const wchar_t* className, UINT classStyle = CS_DBLCLKS,
                              HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                              HINSTANCE instance = nullptr);
    // Creates a window of a class registered with RegisterClass, or of any other class
    // (a control class, say), whose messages are then taken by subclassing.
    bool Create(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle,
                const RECT& rect, HWND parent, UINT_PTR idOrMenu = 0, HINSTANCE instance = nullptr);
    // Destroys the window (this object stays).
    bool Destroy();

    // The object of this module that takes `hwnd`'s messages, or null.
    static Window* FromHandle(HWND hwnd);

    // Plain helpers over the window's messages.
    std::wstring GetText() const { return TextOf(hwnd_); }
    void SetText(const std::wstring& text) const { ::SetWindowTextW(hwnd_, text.c_str()); }
    static std::wstring TextOf(HWND hwnd);
    HWND Item(int id) const { return ::GetDlgItem(hwnd_, id); }
    std::wstring ItemText(int id) const { return TextOf(Item(id)); }
    void SetItemText(int id, const std::wstring& text) const { ::SetDlgItemTextW(hwnd_, id, text.c_str()); }
    HWND Parent() const { return ::GetParent(hwnd_); }
    bool IsVisible() const { return ::IsWindowVisible(hwnd_) != FALSE; }
    bool IsEnabled() const { return ::IsWindowEnabled(hwnd_) != FALSE; }
    void Show(int command = SW_SHOW) const { ::ShowWindow(hwnd_, command); }
    void Enable(bool enable) const { ::EnableWindow(hwnd_, enable ? TRUE : FALSE); }
    RECT ClientRect() const;
    RECT WindowRect() const;
    void Move(const RECT& rect, bool repaint = true) const;
    // Centres the window on its owner or parent (on the screen without one).
    void CenterOnParent() const;
    LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::SendMessageW(hwnd_, msg, wp, lp); }
    bool Post(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::PostMessageW(hwnd_, msg, wp, lp) != FALSE; }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs) const { return ::SetTimer(hwnd_, id, elapseMs, nullptr); }
    void KillTimer(UINT_PTR id) const { ::KillTimer(hwnd_, id); }
    HFONT GetFont() const { return reinterpret_cast<HFONT>(Send(WM_GETFONT)); }
    void SetFont(HFONT font, bool redraw = true) const { Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw); }

    // Every message of the window comes here. The default dispatches to the handlers
    // below and passes what they leave to DefaultProc.
    virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
    // The handling the window would get without this object.
    LRESULT DefaultProc(UINT msg, WPARAM wp, LPARAM lp);
    // Offered every message the message loop takes for this window or its descendants,
    // before it is translated and dispatched; true swallows it.
    virtual bool PreTranslateMessage(MSG* msg) { return false; }

protected:
    virtual int OnCreate(CREATESTRUCTW* create) { return 0; }  // -1 fails the creation
    // WM_COMMAND; true when handled.
    virtual bool OnCommand(UINT id, UINT code, HWND control) { return false; }
    // WM_NOTIFY; true when handled, with the result in *result.
    virtual bool OnNotify(NMHDR* header, LRESULT* result) { return false; }
    virtual void OnTimer(UINT_PTR id) {}
    virtual void OnSize(UINT type, int cx, int cy) {}
    virtual void OnMouseMove(UINT keys, POINT point) {}
    virtual void OnKillFocus(HWND next) {}
    // WM_PAINT; true when painted (BeginPaint/EndPaint done), false for the default painting.
    virtual bool OnPaint() { return false; }
    // WM_CLOSE; the default passes it on (a plain window is destroyed).
    virtual void OnClose() { DefaultProc(WM_CLOSE, 0, 0); }
    virtual void OnDestroy() {}
    // WM_CTLCOLOR* for `control`; a brush, or null for the default colours.
    virtual HBRUSH OnCtlColor(UINT msg, HDC dc, HWND control) { return nullptr; }

    // Notifications of this control that its parent received, offered here first.
    virtual bool OnReflectedCommand(UINT code, LRESULT* result) { return false; }
    virtual bool OnReflectedNotify(NMHDR* header, LRESULT* result) { return false; }
    virtual HBRUSH OnReflectedCtlColor(UINT msg, HDC dc) { return nullptr; }
    virtual bool OnReflectedDrawItem(DRAWITEMSTRUCT* item) { return false; }

    // After the window's last message (WM_NCDESTROY); the handle is already forgotten.
    // Objects that own themselves may delete themselves here.
    virtual void OnFinalMessage() {}

    // Starts taking `hwnd`'s messages; `previous` is the procedure to pass unhandled ones to
    // (null: DefWindowProc).
    void Hook(HWND hwnd, WNDPROC previous);
    // Stops taking messages; the window keeps living.
    void Unhook();
    // The window was created by this object and is destroyed with it.
    void MarkCreated() { created_ = true; }

    static LRESULT CALLBACK StaticWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

private:
    bool ReflectToChild(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

    HWND hwnd_ = nullptr;
    WNDPROC previous_ = nullptr;
    bool hooked_ = false;
    bool created_ = false;  // created by this object: destroyed with it
};

} // namespace winkit
