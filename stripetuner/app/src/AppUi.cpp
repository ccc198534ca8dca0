#include "AppUi.h"

#include "NoticeDlg.h"
#include "stripetuner/ReaderDialogs.h"
#include "stripetuner/ReaderUi.h"
#include "stripetuner/SettingsFile.h"

#include <shellapi.h>

namespace stripetuner {

namespace {

AppUiHandlers g_handlers;

typedef HWND(WINAPI* HtmlHelpFn)(HWND, LPCWSTR, UINT, DWORD_PTR);
const UINT kHelpContext = 0x000F;  // HH_HELP_CONTEXT
const wchar_t kHelpFile[] = L"Stripetuner.chm";

}  // namespace

void SetAppUiHandlers(const AppUiHandlers* handlers) { g_handlers = handlers ? *handlers : AppUiHandlers(); }

std::string ProgramTitle() { return Narrow(kMessageTitle); }

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = L"";
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, n);
    size_t slash = folder.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
}

int AppMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags) {
    if (g_handlers.messageBox) return g_handlers.messageBox(owner, text, caption, flags);
    return ShowMessageBox(owner, Wide(text), Wide(caption), flags);
}

void AppWait(unsigned milliseconds) {
    if (g_handlers.wait) g_handlers.wait(milliseconds);
    else Sleep(milliseconds);
}

namespace {

// Whether a message is the user's input, keys or mouse, to `root` or a window inside it.
bool IsInputTo(const MSG& msg, HWND root) {
    bool input = (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
                 (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST);
    return input && root && msg.hwnd && (msg.hwnd == root || IsChild(root, msg.hwnd));
}

// Dispatches the waiting messages, dropping the user's input to `root`; false once WM_QUIT came
// (it is posted again for the program's own loop).
bool DispatchHeldOff(HWND root) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (IsInputTo(msg, root)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

}  // namespace

void PumpMessages(HWND window, unsigned milliseconds) {
    // As under a modal dialog, the user's input is kept from the window's top-level window for
    // the pause: a click on Close or EXIT must not delete a dialog whose handler is still running.
    // A disabled window still gets the keys typed into the control that has the focus, so the
    // pause drops them itself: what is typed then does not reach the page either.
    HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
    HWND focus = GetFocus();
    bool held = root && !EnableWindow(root, FALSE);
    if (g_handlers.pump) {
        g_handlers.pump(milliseconds);
        DispatchHeldOff(root);
    } else {
        DWORD start = GetTickCount();
        while (GetTickCount() - start < milliseconds && DispatchHeldOff(root)) Sleep(10);
    }
    if (held && IsWindow(root)) {
        EnableWindow(root, TRUE);
        if (focus && IsWindow(focus)) SetFocus(focus);
    }
}

bool AppChooseFile(std::wstring& path, bool open) {
    if (g_handlers.chooseFile) return g_handlers.chooseFile(path, open);
    return ChooseSettingsFile(path, open, GetActiveWindow());
}

void AppShowReport(const std::string& text, HWND owner) {
    if (g_handlers.showReport) g_handlers.showReport(text, owner);
    else CSettingsReportDlg::Show(text, owner);
}

namespace {

// True when the file is beside the program; otherwise the user is told which one is missing.
bool ProgramFilePresent(const std::wstring& name) {
    if (GetFileAttributesW((ProgramFolder() + name).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    ShowTimedMessage("Cannot find the help file \"" + Narrow(name) + "\" beside the program.");
    return false;
}

}  // namespace

void AppOpenHelp(HWND owner, unsigned context) {
    if (!ProgramFilePresent(kHelpFile)) return;
    if (g_handlers.openHelp) {
        g_handlers.openHelp(owner, context);
        return;
    }
    static HMODULE module = LoadLibraryW(L"hhctrl.ocx");
    if (!module) return;
    HtmlHelpFn help = reinterpret_cast<HtmlHelpFn>(GetProcAddress(module, "HtmlHelpW"));
    if (!help) return;
    std::wstring file = ProgramFolder() + kHelpFile;
    help(owner, file.c_str(), kHelpContext, context);
}

namespace {

// ShellExecute answers a value above 32 when it started something.
const INT_PTR kShellStarted = 32;

bool ShellOpen(const std::wstring& path) {
    return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"Open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) >
           kShellStarted;
}

// Notepad comes with every Windows in the system folder.
bool OpenInTextEditor(const std::wstring& path) {
    wchar_t system[MAX_PATH] = L"";
    UINT n = GetSystemDirectoryW(system, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return false;
    std::wstring editor = std::wstring(system) + L"\\notepad.exe";
    std::wstring file = L"\"" + path + L"\"";
    return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"Open", editor.c_str(), file.c_str(), nullptr,
                                                   SW_SHOWNORMAL)) > kShellStarted;
}

}  // namespace

void AppOpenDocument(const std::wstring& name) {
    if (!ProgramFilePresent(name)) return;
    std::wstring path = ProgramFolder() + name;
    if (g_handlers.openShell ? g_handlers.openShell(path) : ShellOpen(path)) return;
    // Without a program for its type (no association for .txt), the text editor still reads it.
    if (g_handlers.openInEditor ? g_handlers.openInEditor(path) : OpenInTextEditor(path)) return;
    ShowTimedMessage("Could not open \"" + Narrow(name) + "\". Please open it from the program's folder: " +
                     Narrow(ProgramFolder()));
}

void AppModalNotice(HWND owner, const std::string& text) {
    if (g_handlers.modalNotice) g_handlers.modalNotice(owner, text);
    else CNoticeDlg::RunModal(owner, text);
}

}  // namespace stripetuner
