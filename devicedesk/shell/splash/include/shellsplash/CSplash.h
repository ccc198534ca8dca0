#pragma once
// The splash window and the thread it runs on while start-up opens a port that the command
// line named. The thread object stores itself in the owner's pointer, deletes itself when
// its window is gone and clears the pointer then.
#include "winkit/UiThread.h"
#include "winkit/Window.h"

#include <functional>

class CSplashWnd : public winkit::Window {
public:
    static const wchar_t kClassName[];
    // Flag 1: a key or mouse-button press closes the window. Flag 4: the first timer closes
    // it even before the main window exists.
    static const uint16_t kFlagCloseOnInput = 1;
    static const uint16_t kFlagCloseOnTimer = 4;

    CSplashWnd(uint32_t timeoutMs, uint16_t flags, std::function<HWND()> mainWindow);
    bool CreateSplash();

    bool PreTranslateMessage(MSG* msg) override;

protected:
    int OnCreate(CREATESTRUCTW* create) override;
    void OnTimer(UINT_PTR id) override;
    bool OnPaint() override;
    void OnDestroy() override;
    void OnFinalMessage() override;

private:
    HWND MainWindow() const;

    uint32_t timeoutMs_;
    uint16_t flags_;
    std::function<HWND()> mainWindow_;
};

class CSplash : public winkit::UiThread {
public:
    static const uint32_t kTimeoutMs = 10000;

    // Stores itself in *owner and starts the thread with its window at once. `mainWindow`
    // answers the application's main window (null while it does not exist). `timeoutMs` and
    // `flags` are the window's (CSplashWnd).
    CSplash(CSplash** owner, std::function<HWND()> mainWindow, uint32_t timeoutMs = kTimeoutMs, uint16_t flags = 0);
    ~CSplash() override;

    // Posts WM_CLOSE to the splash of *owner, when one runs, and forgets it there. Safe while
    // the splash closes itself on its own thread.
    static void End(CSplash** owner);

    HWND SplashWindow() const { return window_; }

protected:
    bool InitInstance() override;
    int ExitInstance(int code) override;

private:
    CSplash** owner_;
    UINT bitmapId_ = 144;
    uint32_t timeoutMs_;
    uint16_t flags_;
    std::function<HWND()> mainWindow_;
    HANDLE created_ = nullptr;
    volatile HWND window_ = nullptr;
};
