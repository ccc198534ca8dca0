#include "AppTestKit.h"

#include "AppRegistry.h"
#include "testkit/OtherWindows.h"
#include "testkit/Screenshot.h"
#include "stripetuner/HidApi.h"
#include "stripetuner/InterfaceType.h"
#include "stripetuner/ReaderDialogs.h"
#include "stripetuner/ReaderList.h"
#include "stripetuner/ReaderTiming.h"
#include "stripetuner/SerialLinkSettings.h"
#include "winkit/MessageLoop.h"

#include <atomic>
#include <thread>

namespace apptest {

namespace {

Shown g_shown;

void TimedMessage(const std::string& text, unsigned) {
    g_shown.timed.push_back(text);
    if (g_shown.showNextTimed.empty()) return;
    std::wstring path = L"screens\\" + g_shown.showNextTimed + L".png";
    // Cleared before the message is shown, so one request gives one picture. The thread holds its
    // own copy of the path.
    g_shown.showNextTimed.clear();
    CreateDirectoryW(L"screens", nullptr);
    // The message's own loop draws the windows while the picture is taken; it ends itself.
    std::thread shot([path] {
        // Half a second lets the message appear, well inside the 1500 ms it stays up. The join
        // below keeps the thread from outliving this call.
        Sleep(500);
        testkit::TakeScreenshot(path);
    });
    stripetuner::CTimedMessageDlg::Show(text, 1500);
    shot.join();
}
void WarningBox(const std::string& text, const std::string& title) {
    g_shown.boxes.push_back(text);
    g_shown.captions.push_back(title);
}
bool AskYesNo(const std::string& text) {
    g_shown.boxes.push_back(text);
    // An empty caption keeps boxes and captions in step, so the same index finds both.
    g_shown.captions.push_back("");
    int answer = g_shown.answers.empty() ? IDYES : g_shown.answers.front();
    if (!g_shown.answers.empty()) g_shown.answers.pop_front();
    return answer == IDYES;
}
int MessageBoxRecorder(HWND, const std::string& text, const std::string& caption, UINT flags) {
    g_shown.boxes.push_back(text);
    g_shown.captions.push_back(caption);
    // Runs after the box is recorded and before an answer is taken, so the callback can look at
    // the record and still queue the answer.
    if (g_shown.duringBox) g_shown.duringBox();
    // The low four bits of the flags hold the button set. With no answer queued, a yes/no box gets
    // yes and other boxes get OK.
    if (g_shown.answers.empty()) return (flags & 0x0F) == MB_YESNO ? IDYES : IDOK;
    int answer = g_shown.answers.front();
    g_shown.answers.pop_front();
    return answer;
}
void Wait(unsigned ms) {
    // No time passes; the milliseconds are only added up for the test to check.
    g_shown.waited += ms;
    if (g_shown.duringWait) g_shown.duringWait(ms);
}
// The pause's time; the program dispatches the messages waiting after it, as it does after
// each of its real steps.
void PumpFor(unsigned ms) {
    g_shown.waited += ms;
    if (g_shown.duringPump) g_shown.duringPump();
}
bool ChooseFile(std::wstring& path, bool) {
    path = g_shown.chosenFile;
    // An empty chosenFile plays the user cancelling the dialog.
    return !path.empty();
}
void Report(const std::string& text, HWND) { g_shown.reports.push_back(text); }
void Help(HWND, unsigned context) { g_shown.helps.push_back(context); }
bool Shell(const std::wstring& path) {
    g_shown.opened.push_back(path);
    return g_shown.shellOpens;
}
bool Editor(const std::wstring& path) {
    g_shown.edited.push_back(path);
    return g_shown.editorStarts;
}
void ModalNotice(HWND, const std::string& text) { g_shown.notices.push_back(text); }
void NoSleep(unsigned) {}

// Readers on HID only: the machine's own serial ports and keyboard port stay out of the tests.
void HidOnly(int type, stripetuner::ReaderList& list) {
    if (type == stripetuner::kIfUsbHid || type == stripetuner::kIfUsbHidKb) stripetuner::EnumerateReaders(type, list);
}

}  // namespace

Shown& Record() { return g_shown; }

void AppTest::SetUp() {
    // A fresh record drops the answers, callbacks and texts of the previous test.
    g_shown = Shown();
    stripetuner::ReaderUiHandlers ui;
    ui.timedMessage = TimedMessage;
    ui.warningBox = WarningBox;
    ui.askYesNo = AskYesNo;
    stripetuner::SetReaderUiHandlers(&ui);
    stripetuner::AppUiHandlers app;
    app.messageBox = MessageBoxRecorder;
    app.wait = Wait;
    app.pump = PumpFor;
    app.chooseFile = ChooseFile;
    app.showReport = Report;
    app.openHelp = Help;
    app.openShell = Shell;
    app.openInEditor = Editor;
    app.modalNotice = ModalNotice;
    stripetuner::SetAppUiHandlers(&app);
    stripetuner::ReaderAccessHandlers access;
    access.enumerate = HidOnly;
    stripetuner::SetReaderAccess(&access);
    stripetuner::SetReaderSleep(NoSleep);
    stripetuner::SetHidApi(&api);
    stripetuner::SetLinkSettings(0, 0, 0, 0);
    // The key must be switched before ClearRegistry and before the test touches any settings.
    stripetuner::SetAppRegistryKey(TestKeyRoot() + L"\\Settings");
    ClearRegistry();
}

void AppTest::TearDown() {
    Pump();
    stripetuner::SetHidApi(nullptr);
    stripetuner::SetReaderSleep(nullptr);
    stripetuner::SetReaderAccess(nullptr);
    stripetuner::SetAppUiHandlers(nullptr);
    stripetuner::SetReaderUiHandlers(nullptr);
    for (zentra::ZentraHidDevice* d : devices) delete d;
    devices.clear();
    ClearRegistry();
    stripetuner::SetAppRegistryKey(L"");
}

zentra::ZentraHidDevice& AppTest::AddHidReader(zentra::ZentraReader& r, bool keyboard) {
    uint16_t product = keyboard ? 0x0211 : 0x0111;
    auto* device = new zentra::ZentraHidDevice(r, 0x2F4A, product, false);
    // The list owns the device until TearDown, so the returned reference is good for the length of
    // the test.
    devices.push_back(device);
    // The list's size after the push makes each path unique: the first keyboard reader ends in
    // pid_0211#1. The decimal 211 after the 0 spells the same digits as product 0x0211.
    std::wstring path = L"\\\\?\\hid#vid_2f4a&pid_0" + std::to_wstring(keyboard ? 211 : 111) + L"#" +
                        std::to_wstring(devices.size());
    api.Add(device, path);
    return *device;
}

void Click(HWND parent, int id) {
    // Just the parent's notification is sent. The control itself sees no click, so an automatic
    // check box does not change its mark.
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(parent, id)));
}

void Select(HWND parent, int id, int index, UINT notification) {
    HWND control = GetDlgItem(parent, id);
    wchar_t cls[32] = L"";
    GetClassNameW(control, cls, 32);
    bool combo = _wcsicmp(cls, L"ComboBox") == 0;
    // Setting the selection by message does not notify the parent, so the next line sends the
    // notification a user's choice would cause.
    SendMessageW(control, combo ? CB_SETCURSEL : LB_SETCURSEL, index, 0);
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, notification), reinterpret_cast<LPARAM>(control));
}

bool Checked(HWND parent, int id) { return SendMessageW(GetDlgItem(parent, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

bool Enabled(HWND parent, int id) { return IsWindowEnabled(GetDlgItem(parent, id)) != FALSE; }

std::wstring Text(HWND parent, int id) {
    wchar_t buffer[4096] = L"";
    GetDlgItemTextW(parent, id, buffer, 4096);
    return buffer;
}

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A quit message is dropped, so a closing dialog can't end the test's later pumping.
        if (msg.message == WM_QUIT) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void PressKey(HWND control, UINT key) {
    SetFocus(control);
    MSG msg = {};
    msg.hwnd = control;
    msg.message = WM_KEYDOWN;
    msg.wParam = key;
    // The dialog's key handling gets the message first, as in the real loop. A character made by
    // TranslateMessage is posted and waits for the next Pump.
    if (!winkit::PreTranslate(&msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void UserClick(HWND window) {
    testkit::ClickAsTheUser(window);
    // The input travels through the server's queue: give it a moment to arrive.
    for (int i = 0; i < 10; ++i) {
        Sleep(20);
        Pump();
    }
}

namespace {

// Measures with the control's font in the control's DC.
template <typename F>
auto WithFont(HWND control, F measure) {
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    // The measuring must finish before the old font goes back and the DC is released.
    auto result = measure(dc);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return result;
}

}  // namespace

int TextWidth(HWND control) {
    wchar_t text[256] = L"";
    int n = GetWindowTextW(control, text, 256);
    return WithFont(control, [&](HDC dc) {
        SIZE size = {};
        GetTextExtentPoint32W(dc, text, n, &size);
        return static_cast<int>(size.cx);
    });
}

bool WrappedTextFits(HWND control, int margin) {
    wchar_t text[256] = L"";
    GetWindowTextW(control, text, 256);
    RECT client;
    GetClientRect(control, &client);
    int width = client.right - margin, height = client.bottom - margin;
    return WithFont(control, [&](HDC dc) {
        std::wstring all = text;
        size_t start = 0;
        while (start < all.size()) {
            // Each word is measured alone first, because DT_WORDBREAK does not split a word that
            // is too wide; it would widen the measured rectangle and the height could still pass.
            size_t end = all.find(L' ', start);
            if (end == std::wstring::npos) end = all.size();
            SIZE size = {};
            GetTextExtentPoint32W(dc, all.c_str() + start, static_cast<int>(end - start), &size);
            if (size.cx > width) return false;
            start = end + 1;
        }
        RECT r = {0, 0, width, 0};
        DrawTextW(dc, text, -1, &r, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
        return r.bottom <= height;
    });
}

void Screenshot(const wchar_t* name) {
    CreateDirectoryW(L"screens", nullptr);
    std::wstring path = std::wstring(L"screens\\") + name + L".png";
    std::atomic<bool> taken{false};
    std::thread shot([&] {
        Sleep(200);
        testkit::TakeScreenshot(path);
        taken = true;
    });
    // The picture is taken on another thread so that this one can keep painting its windows. The
    // atomic flag tells the loop when to stop.
    while (!taken) {
        Pump();
        Sleep(20);
    }
    shot.join();
}

std::wstring ListLine(HWND parent, int id, int index) {
    HWND list = GetDlgItem(parent, id);
    LRESULT n = SendMessageW(list, LB_GETTEXTLEN, index, 0);
    if (n == LB_ERR) return std::wstring();
    // LB_GETTEXT also writes a terminating null, so the buffer has one extra character, cut off
    // again below. An invalid index has already returned an empty string.
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(n));
    return text;
}

HWND ChildWithText(HWND parent, const wchar_t* text) {
    // Looks at direct children in z-order and returns the first exact match, case included.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t buffer[256] = L"";
        GetWindowTextW(child, buffer, 256);
        if (wcscmp(buffer, text) == 0) return child;
    }
    return nullptr;
}

// The process id gives test programs running at the same time separate keys.
std::wstring TestKeyRoot() { return L"Software\\StripetunerTest" + std::to_wstring(GetCurrentProcessId()); }

void ClearRegistry() { RegDeleteTreeW(HKEY_CURRENT_USER, TestKeyRoot().c_str()); }

}  // namespace apptest
