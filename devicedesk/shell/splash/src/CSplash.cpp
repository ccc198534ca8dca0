#include "shellsplash/CSplash.h"

#include "ShellResource.h"
#include "winkit/Module.h"

const wchar_t CSplashWnd::kClassName[] = L"VQUtilSplash";

namespace {

// Guards the owner's pointer and the splash object between End, which runs on the UI thread,
// and the splash thread, which deletes the object when its window goes (its own timer may
// close it at any moment): the object lives for as long as End uses it.
SRWLOCK g_splashLock = SRWLOCK_INIT;

class SplashLock {
public:
    SplashLock() { ::AcquireSRWLockExclusive(&g_splashLock); }
    ~SplashLock() { ::ReleaseSRWLockExclusive(&g_splashLock); }
    SplashLock(const SplashLock&) = delete;
    SplashLock& operator=(const SplashLock&) = delete;
};

}  // namespace

CSplashWnd::CSplashWnd(uint32_t timeoutMs, uint16_t flags, std::function<HWND()> mainWindow)
    : timeoutMs_(timeoutMs), flags_(flags), mainWindow_(std::move(mainWindow))
{
}

HWND CSplashWnd::MainWindow() const
{
    HWND w = mainWindow_ ? mainWindow_() : nullptr;
    return w && ::IsWindow(w) ? w : nullptr;
}

bool CSplashWnd::CreateSplash()
{
    RegisterClass(kClassName, 0, nullptr);
    // The class shows the wait cursor.
    HCURSOR wait = ::LoadCursorW(nullptr, IDC_WAIT);
    RECT r = {0, 0, 796, 523};
    if (!Create(kClassName, L"", WS_POPUP, 0, r, nullptr))
        return false;
    ::SetClassLongPtrW(Handle(), GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(wait));
    ::SetCursor(wait);
    Show(SW_SHOW);
    ::UpdateWindow(Handle());
    return true;
}

int CSplashWnd::OnCreate(CREATESTRUCTW*)
{
    CenterOnParent();
    ::UpdateWindow(Handle());
    ::SetForegroundWindow(Handle());
    if (timeoutMs_ != 0xFFFFFFFFu)
        SetTimer(1, timeoutMs_);
    return 0;
}

void CSplashWnd::OnTimer(UINT_PTR)
{
    if (flags_ & kFlagCloseOnTimer) {
        Post(WM_CLOSE);
        return;
    }
    if (!MainWindow())
        SetTimer(1, 100);
    else
        Post(WM_CLOSE);
}

bool CSplashWnd::PreTranslateMessage(MSG* msg)
{
    if (!(flags_ & kFlagCloseOnInput))
        return false;
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        Post(WM_CLOSE);
        return true;
    default:
        return false;
    }
}

bool CSplashWnd::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(Handle(), &ps);
    RECT client = ClientRect();
    ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    HBITMAP picture = static_cast<HBITMAP>(
        ::LoadImageW(winkit::ResourceModule(), MAKEINTRESOURCEW(IDB_SPLASH), IMAGE_BITMAP, 0, 0, 0));
    if (picture) {
        BITMAP info = {};
        ::GetObjectW(picture, sizeof info, &info);
        HDC memory = ::CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(memory, picture);
        ::BitBlt(dc, (client.right - info.bmWidth) / 2, (client.bottom - info.bmHeight) / 2, info.bmWidth,
                 info.bmHeight, memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        ::DeleteObject(picture);
    }
    ::EndPaint(Handle(), &ps);
    return true;
}

void CSplashWnd::OnDestroy()
{
    ::PostQuitMessage(0);  // the splash thread ends with its window
}

void CSplashWnd::OnFinalMessage()
{
    HWND main = MainWindow();
    if (main)
        ::SetForegroundWindow(main);
    delete this;
}

CSplash::CSplash(CSplash** owner, std::function<HWND()> mainWindow, uint32_t timeoutMs, uint16_t flags)
    : owner_(owner), timeoutMs_(timeoutMs), flags_(flags), mainWindow_(std::move(mainWindow))
{
    if (owner_) {
        SplashLock lock;
        *owner_ = this;
    }
    created_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Once started, the splash thread deletes this object when its window cannot be made or has
    // closed, maybe before Start returns: the wait below holds its own handle to the event and
    // reads nothing of the object.
    HANDLE created = nullptr;
    if (created_)
        ::DuplicateHandle(::GetCurrentProcess(), created_, ::GetCurrentProcess(), &created, 0, FALSE,
                          DUPLICATE_SAME_ACCESS);
    if (!Start()) {  // no thread: the object is still this constructor's
        if (created)
            ::CloseHandle(created);
        SplashLock lock;
        if (owner_ && *owner_ == this)
            *owner_ = nullptr;
        return;
    }
    // The window exists, or the thread gave up (it sets the event either way), before start-up
    // goes on.
    if (created) {
        ::WaitForSingleObject(created, 5000);
        ::CloseHandle(created);
    }
}

CSplash::~CSplash()
{
    {
        SplashLock lock;
        if (owner_ && *owner_ == this)
            *owner_ = nullptr;
    }
    if (created_)
        ::CloseHandle(created_);
}

bool CSplash::InitInstance()
{
    auto* window = new CSplashWnd(timeoutMs_, flags_, mainWindow_);
    if (!window->CreateSplash()) {
        delete window;
        ::SetEvent(created_);
        return false;
    }
    window_ = window->Handle();
    ::SetEvent(created_);
    return true;
}

int CSplash::ExitInstance(int code)
{
    window_ = nullptr;
    delete this;
    return code;
}

void CSplash::End(CSplash** owner)
{
    if (!owner)
        return;
    SplashLock lock;
    CSplash* splash = *owner;
    *owner = nullptr;
    if (!splash)
        return;
    splash->owner_ = nullptr;
    HWND window = splash->window_;
    if (window)
        ::PostMessageW(window, WM_CLOSE, 0, 0);
}
