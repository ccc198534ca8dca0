// Devicedesk.exe started as a user or another program starts it, against the simulated device.
#include "ProofpanelResource.h"
#include "dialogs/resource.h"
#include "panes/resource.h"
#include "statsboard_res.h"
#include "testkit/CommSandbox.h"
#include "testkit/OtherWindows.h"
#include "testkit/Screenshot.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

const wchar_t kFrameClass[] = L"VQUtilMainFrame";
const wchar_t kTitle[] = L"VQ-K710 Utility Ver.1.00";

std::wstring BinFile(const std::wstring& name)
{
    std::string bin = VQ_BIN_DIR;
    return std::wstring(bin.begin(), bin.end()) + L"\\" + name;
}

std::wstring TestDirFile(const std::wstring& name)
{
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path);
    return dir.substr(0, dir.find_last_of(L"\\/") + 1) + name;
}

// The items of a tree view of another process with their texts, depth first.
std::vector<std::pair<HTREEITEM, std::wstring>> RemoteTreeItems(HWND tree)
{
    std::vector<std::pair<HTREEITEM, std::wstring>> texts;
    DWORD pid = 0;
    ::GetWindowThreadProcessId(tree, &pid);
    HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process)
        return texts;
    const SIZE_T chars = 256;
    auto* remote = static_cast<char*>(
        ::VirtualAllocEx(process, nullptr, sizeof(TVITEMW) + chars * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE));
    std::vector<HTREEITEM> stack;
    HTREEITEM node = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    while (node && remote) {
        TVITEMW tv = {};
        tv.mask = TVIF_TEXT;
        tv.hItem = node;
        tv.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(TVITEMW));
        tv.cchTextMax = static_cast<int>(chars);
        ::WriteProcessMemory(process, remote, &tv, sizeof tv, nullptr);
        ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote));
        std::vector<wchar_t> text(chars + 1, 0);
        ::ReadProcessMemory(process, remote + sizeof(TVITEMW), text.data(), chars * sizeof(wchar_t), nullptr);
        texts.emplace_back(node, text.data());
        HTREEITEM child = reinterpret_cast<HTREEITEM>(
            ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(node)));
        HTREEITEM next = reinterpret_cast<HTREEITEM>(
            ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(node)));
        if (child) {
            if (next)
                stack.push_back(next);
            node = child;
        } else if (next) {
            node = next;
        } else if (!stack.empty()) {
            node = stack.back();
            stack.pop_back();
        } else {
            node = nullptr;
        }
    }
    if (remote)
        ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    ::CloseHandle(process);
    return texts;
}

// The texts of a tree view of another process, depth first.
std::vector<std::wstring> RemoteTreeTexts(HWND tree)
{
    std::vector<std::wstring> texts;
    for (const auto& item : RemoteTreeItems(tree))
        texts.push_back(item.second);
    return texts;
}

struct ClassSearch {
    const wchar_t* name;
    HWND found;
};

BOOL CALLBACK MatchClass(HWND hwnd, LPARAM param)
{
    auto* s = reinterpret_cast<ClassSearch*>(param);
    wchar_t name[64] = L"";
    ::GetClassNameW(hwnd, name, 64);
    if (std::wstring(name) == s->name) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindDescendantOfClass(HWND parent, const wchar_t* className)
{
    ClassSearch s = {className, nullptr};
    ::EnumChildWindows(parent, MatchClass, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

std::wstring LongestText(HWND box)
{
    std::wstring text;
    for (const std::wstring& t : testkit::ChildTexts(box))
        if (t.size() > text.size())
            text = t;
    return text;
}

// A message box of the program, its text, and a click on its OK button.
std::wstring AnswerMessageBox(DWORD pid)
{
    HWND box = testkit::WaitForWindow(L"#32770", nullptr, pid, 20000);
    if (!box)
        return L"(no message box)";
    std::wstring text;
    for (const std::wstring& t : testkit::ChildTexts(box))
        if (t.size() > text.size())
            text = t;
    testkit::ClickChildButton(box, IDOK);
    return text;
}

// Waits until a control of another program shows a text; the text it shows at the end.
std::wstring WaitForText(HWND window, int id, const std::wstring& wanted, DWORD timeoutMs = 20000)
{
    std::wstring text;
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < timeoutMs; ::Sleep(50)) {
        HWND control = testkit::FindDescendantWithId(window, id);
        wchar_t buffer[256] = L"";
        if (control)
            ::SendMessageTimeoutW(control, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL, 2000, nullptr);
        text = buffer;
        if (text == wanted)
            break;
    }
    return text;
}

void RemoveTree(const std::wstring& path)
{
    WIN32_FIND_DATAW entry;
    HANDLE find = ::FindFirstFileW((path + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..")
                continue;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path + L"\\" + name);
            else
                ::DeleteFileW((path + L"\\" + name).c_str());
        } while (::FindNextFileW(find, &entry));
        ::FindClose(find);
    }
    ::RemoveDirectoryW(path.c_str());
}

std::vector<uint8_t> ReadAll(const std::wstring& path)
{
    std::vector<uint8_t> bytes;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    DWORD size = ::GetFileSize(file, nullptr);
    bytes.resize(size);
    DWORD got = 0;
    ::ReadFile(file, bytes.data(), size, &got, nullptr);
    bytes.resize(got);
    ::CloseHandle(file);
    return bytes;
}

bool WriteAll(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
    return ok && written == bytes.size();
}

// An installed copy of the program whose data folder (AppInfo.ini's VQUTLFolderName) is its
// own: the printer list and the setting files it writes are this test's alone.
class Installation {
public:
    Installation()
    {
        std::string bin = VQ_BIN_DIR;
        std::wstring binDir(bin.begin(), bin.end());
        WIN32_FIND_DATAW entry;
        HANDLE find = ::FindFirstFileW((binDir + L"\\*").c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    ::CopyFileW((binDir + L"\\" + entry.cFileName).c_str(), File(entry.cFileName).c_str(), FALSE);
            } while (::FindNextFileW(find, &entry));
            ::FindClose(find);
        }
        ::CreateDirectoryW(File(L"LANG").c_str(), nullptr);
        ::CopyFileW((binDir + L"\\LANG\\0409.DAT").c_str(), File(L"LANG\\0409.DAT").c_str(), FALSE);
        static int counter = 0;
        SetDataFolderName(L"VQUTL_" + std::to_wstring(::GetCurrentProcessId()) + L"_" + std::to_wstring(++counter));
    }
    ~Installation() { RemoveTree(DataFolder()); }

    std::wstring File(const std::wstring& name) const { return folder_.File(name); }
    std::wstring WriteFile(const std::wstring& name, const std::string& bytes) const
    {
        return folder_.WriteFile(name, bytes);
    }
    std::wstring Exe() const { return File(L"Devicedesk.exe"); }
    void SetDataFolderName(const std::wstring& name)
    {
        dataName_ = name;
        ::WritePrivateProfileStringW(L"path", L"VQUTLFolderName", name.c_str(), File(L"AppInfo.ini").c_str());
    }
    std::wstring DataFolder() const { return L"C:\\ProgramData\\KORVA\\" + dataName_; }
    std::wstring ListFile() const { return DataFolder() + L"\\PrinterSetting.INI"; }

private:
    testkit::TempFolder folder_;
    std::wstring dataName_;
};

// Starts the program in start mode 0 and confirms the printer dialog.
void StartAndChoosePrinter(const Installation& install, testkit::Program& program)
{
    ASSERT_TRUE(program.Start(install.Exe(), L"/bM"));
    HWND dialog = testkit::WaitForWindow(L"#32770", kTitle, program.ProcessId(), 30000);
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(testkit::WaitUntilAnswering(dialog));
    ASSERT_TRUE(testkit::ClickChildButton(dialog, IDOK));
}

// Closes the main window; the program ends with 1.
void CloseAndWait(HWND frame, testkit::Program& program)
{
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    DWORD code = 0;
    ASSERT_TRUE(program.Wait(20000, &code));
    EXPECT_EQ(1u, code);
}

// Starts the program in start mode 0, confirms the printer dialog (answering a message of
// the start-up's printer read first, when `message` is given) and closes the main window.
void RunOnceAndClose(const Installation& install, std::wstring* message = nullptr)
{
    testkit::Program program;
    StartAndChoosePrinter(install, program);
    if (message)
        *message = AnswerMessageBox(program.ProcessId());
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), 30000);
    ASSERT_NE(nullptr, frame);
    CloseAndWait(frame, program);
}

// Starts the program in start mode 0 and runs it to its end as a user would: each message box
// is answered with OK (its text goes to `messages`), the printer dialog is confirmed and the
// main window closed. False when the program did not end that way.
bool RunAndClose(const Installation& install, std::vector<std::wstring>* messages)
{
    testkit::Program program;
    if (!program.Start(install.Exe(), L"/bM"))
        return false;
    const DWORD pid = program.ProcessId();
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < 60000;) {
        if (HWND box = testkit::WaitForWindow(L"#32770", L"VQ-K710 Utility", pid, 50)) {
            std::wstring text;
            for (const std::wstring& t : testkit::ChildTexts(box))
                if (t.size() > text.size())
                    text = t;
            messages->push_back(text);
            testkit::ClickChildButton(box, IDOK);
            testkit::WaitUntilGone(box);
        } else if (HWND dialog = testkit::WaitForWindow(L"#32770", kTitle, pid, 50)) {
            testkit::WaitUntilAnswering(dialog);
            testkit::ClickChildButton(dialog, IDOK);
            testkit::WaitUntilGone(dialog);
        } else if (HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, pid, 50)) {
            ::PostMessageW(frame, WM_CLOSE, 0, 0);
            // What the program says as it ends is answered too.
            DWORD code = 0;
            for (DWORD end = ::GetTickCount(); ::GetTickCount() - end < 20000;) {
                if (program.Wait(50, &code))
                    return code == 1;
                if (HWND box = testkit::WaitForWindow(L"#32770", L"VQ-K710 Utility", pid, 50)) {
                    messages->push_back(LongestText(box));
                    testkit::ClickChildButton(box, IDOK);
                    testkit::WaitUntilGone(box);
                }
            }
            return false;
        } else if (program.Wait(0)) {
            return false;
        }
    }
    return false;
}

// A file as a user may find it: damaged in some way, or whole but held by another program.
struct FileCase {
    const char* what;
    std::string bytes;
    bool held;
};

// Bytes that are no text file of ours (the start of a PNG image).
const std::string kGarbage("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe=[\x01", 21);

// A file held open without sharing by another program (this test) while it lives, when `hold`.
class HeldFile {
public:
    HeldFile(const std::wstring& path, bool hold)
        : handle_(hold ? ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                       : INVALID_HANDLE_VALUE)
    {
    }
    ~HeldFile() { Release(); }
    bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }
    void Release()
    {
        if (Held())
            ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

// A first run stores the printer's settings; a block that no page registers, added to the file
// as a logo table would be, shows whether that file is ever replaced. The setting file's path.
std::wstring StoreSettingsWithAnExtraBlock(const Installation& install)
{
    std::vector<std::wstring> messages;
    EXPECT_TRUE(RunAndClose(install, &messages));
    EXPECT_TRUE(messages.empty());
    wchar_t device[260] = L"";
    ::GetPrivateProfileStringW(L"PORT_0", L"DeviceName", L"", device, 260, install.ListFile().c_str());
    EXPECT_NE(L'\0', device[0]);
    const std::wstring file = install.DataFolder() + L"\\PORT_0\\" + device + L"_Setting.DAT";
    std::vector<uint8_t> bytes = ReadAll(file);
    EXPECT_LE(136u, bytes.size());
    if (bytes.size() < 136)
        return file;
    std::vector<uint32_t> block(4096 / 4, 0x5A5AA5A5u);
    block[0] = 0x00444E50;
    block[1] = 0x1007F;
    block[2] = 0x10000;
    block[3] = 4096;
    std::fill(block.begin() + 4, block.begin() + 8, 0);
    uint32_t blocks = 0;
    std::memcpy(&blocks, bytes.data() + 12, 4);
    ++blocks;
    std::memcpy(bytes.data() + 12, &blocks, 4);
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(block.data());
    bytes.insert(bytes.end(), raw, raw + 4096);
    EXPECT_TRUE(WriteAll(file, bytes));
    return file;
}

// Starts the program, which ends with the message of missing files before any printer dialog.
void ExpectStartUpEndsForMissingFiles(const Installation& install)
{
    testkit::Program program;
    ASSERT_TRUE(program.Start(install.Exe(), L"/bM"));
    EXPECT_EQ(L"Could not find the required files.\nPlease reinstall.", AnswerMessageBox(program.ProcessId()));
    DWORD code = 0;
    ASSERT_TRUE(program.Wait(20000, &code));
    EXPECT_EQ(1u, code);
}

class ProgramTest : public ::testing::Test {
protected:
    vqtest::CommSandbox sandbox_;
};

}  // namespace

TEST_F(ProgramTest, StartsOnTheCommandLinePortAndCloses)
{
    testkit::Program program;
    ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001 /bM"));
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), 30000);
    ASSERT_NE(nullptr, frame);
    EXPECT_NE(nullptr, ::GetPropW(frame, L"VQ_UTILITY_VQ-K710"));
    EXPECT_NE(nullptr, FindDescendantOfClass(frame, WC_TREEVIEWW));
    LONG style = ::GetWindowLongW(frame, GWL_STYLE);
    EXPECT_EQ(0, style & (WS_MAXIMIZEBOX | WS_THICKFRAME));
    // No splash is left behind once the main window shows.
    EXPECT_EQ(nullptr, testkit::WaitForWindow(L"VQUtilSplash", nullptr, program.ProcessId(), 500));
    // The port given without a host part is shown by its name.
    EXPECT_EQ(L"Port: USB001", WaitForText(frame, IDC_STATUS_PORT, L"Port: USB001"));
    testkit::TakeScreenshot(TestDirFile(L"remote_port_line.png"));

    // A page's question reaches the status pane; the main window has no page to apply.
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    DWORD code = 0;
    ASSERT_TRUE(program.Wait(20000, &code));
    EXPECT_EQ(1u, code);
}

TEST_F(ProgramTest, TreeMenuOfTheMenuFileWithItsPlugIns)
{
    // An installed copy of its own with a menu that names the test plug-ins.
    Installation install;
    for (const wchar_t* dll : {L"FakePageA.dll", L"FakePageB.dll", L"FakeUnavailable.dll"})
        ASSERT_TRUE(::CopyFileW(TestDirFile(dll).c_str(), install.File(dll).c_str(), FALSE)) << dll;
    install.WriteFile(L"MENUITEM_REMOTE.DAT",
                      "[APP_SETTING]\r\nTITLE=Remote Utility\r\nTITLE_ADD_VERSION=1\r\n"
                      "[SETTINGS]\r\nDEFALT_FONT_SIZE=5\r\n"
                      "[MENUITEM_1]\r\nITEMID=1\r\nSELECTING=0\r\nSTRING=MENU_ITEM_STR_1\r\n"
                      "[MENUITEM_2]\r\nITEMID=2\r\nSELECTING=1\r\nPARENTITEMID=1\r\nUSE_DLL_NAME=FakePageA.dll\r\n"
                      "STRING=MENU_ITEM_STR_2\r\n"
                      "[MENUITEM_3]\r\nITEMID=3\r\nSELECTING=1\r\nPARENTITEMID=1\r\nUSE_DLL_NAME=FakeUnavailable.dll\r\n"
                      "STRING=MENU_ITEM_STR_4\r\n"
                      "[MENUITEM_4]\r\nITEMID=4\r\nSELECTING=0\r\nSTRING=MENU_ITEM_STR_5\r\n"
                      "[MENUITEM_9]\r\nITEMID=9\r\nSELECTING=1\r\nUSE_DLL_NAME=FakePageB.dll\r\nSTRING=MENU_ITEM_STR_9\r\n");
    std::wstring log = install.File(L"calls.log");
    ::SetEnvironmentVariableW(L"FAKE_PLUGIN_LOG", log.c_str());

    testkit::Program program;
    ASSERT_TRUE(program.Start(install.Exe(), L"/mR /rUSB001 /bM"));
    ::SetEnvironmentVariableW(L"FAKE_PLUGIN_LOG", nullptr);
    HWND frame = testkit::WaitForWindow(kFrameClass, L"Remote Utility 1.00", program.ProcessId(), 30000);
    ASSERT_NE(nullptr, frame);
    HWND tree = FindDescendantOfClass(frame, WC_TREEVIEWW);
    ASSERT_NE(nullptr, tree);
    // The unavailable page and the heading left without pages are not shown.
    EXPECT_EQ((std::vector<std::wstring>{L"Information", L"Printer Information", L"Printer Settings"}),
              RemoteTreeTexts(tree));
    // The current page applies its edits before a batch save (the first page was shown).
    EXPECT_EQ(1, ::SendMessageW(frame, 0x7EA, 0, 0));
    EXPECT_EQ(-9995, ::SendMessageW(frame, 0x5F4, 0x0942, 0));  // ITEMID 9, function 0x42
    EXPECT_EQ(-9995, ::SendMessageW(frame, 0x5F4, 0x2A01, 0));  // no ITEMID 42

    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    DWORD code = 0;
    ASSERT_TRUE(program.Wait(20000, &code));
    EXPECT_EQ(1u, code);

    std::ifstream in(log.c_str());
    std::vector<std::string> calls;
    std::string line;
    while (std::getline(in, line))
        calls.push_back(line);
    auto has = [&](const std::string& l) { return std::find(calls.begin(), calls.end(), l) != calls.end(); };
    EXPECT_TRUE(has("FakePageA ChangeMenuState 2"));
    EXPECT_TRUE(has("FakePageA CallFunction 50"));
    EXPECT_TRUE(has("FakePageA ChangeMenuState 1"));  // asked to leave on closing
    EXPECT_TRUE(has("FakePageA Finalize 0"));
    EXPECT_TRUE(has("FakeUnavailable Finalize 0"));
    EXPECT_TRUE(has("FakePageB Finalize 0"));
}

TEST_F(ProgramTest, StatusDriverPortOptionWithoutKsdprtEndsWithAMessage)
{
    testkit::Program program;
    ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), L"/pCOM1 /bM"));
    EXPECT_EQ(L"Cannot communicate with the printer.", AnswerMessageBox(program.ProcessId()));
    DWORD code = 0;
    ASSERT_TRUE(program.Wait(20000, &code));
    EXPECT_EQ(1u, code);
}

TEST_F(ProgramTest, UnansweredCommandLinePortStillStarts)
{
    testkit::Program program;
    ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), L"/mR /rXYZ /bM"));
    EXPECT_EQ(L"Cannot communicate with the printer.", AnswerMessageBox(program.ProcessId()));
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), 30000);
    ASSERT_NE(nullptr, frame);
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    DWORD code = 0;
    ASSERT_TRUE(program.Wait(20000, &code));
    EXPECT_EQ(1u, code);
}

TEST_F(ProgramTest, CommandLinePortInUseEndsAfterTheSplash)
{
    sandbox_.WriteIni("[Port1]\r\nKind=USB\r\nName=USB001\r\nPath=USB001\r\nHeld=1\r\n");
    testkit::Program program;
    ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001 /bM"));
    HWND box = testkit::WaitForWindow(L"#32770", nullptr, program.ProcessId(), 20000);
    ASSERT_NE(nullptr, box);
    // The splash was told to close before the message showed.
    EXPECT_TRUE(testkit::FindChildWithText(box,
        L"Cannot launch the printer because it is in use by another application.") != nullptr);
    EXPECT_TRUE(testkit::WaitForNoWindow(L"VQUtilSplash", nullptr, program.ProcessId()));
    testkit::ClickChildButton(box, IDOK);
    DWORD code = 0;
    ASSERT_TRUE(program.Wait(20000, &code));
    EXPECT_EQ(1u, code);
    EXPECT_EQ(nullptr, testkit::WaitForWindow(kFrameClass, nullptr, program.ProcessId(), 100));
}

TEST_F(ProgramTest, SecondStartForTheSameModelEndsAtOnce)
{
    testkit::Program first;
    ASSERT_TRUE(first.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001"));
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, first.ProcessId(), 30000);
    ASSERT_NE(nullptr, frame);

    testkit::Program second;
    ASSERT_TRUE(second.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001"));
    DWORD code = 0;
    ASSERT_TRUE(second.Wait(20000, &code));
    EXPECT_EQ(1u, code);

    // With b followed by M a second one runs beside it.
    testkit::Program third;
    ASSERT_TRUE(third.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001 /bM"));
    HWND thirdFrame = testkit::WaitForWindow(kFrameClass, kTitle, third.ProcessId(), 30000);
    EXPECT_NE(nullptr, thirdFrame);
    if (thirdFrame)
        ::PostMessageW(thirdFrame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(third.Wait(20000, &code));

    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(first.Wait(20000, &code));
}

// A window of this test program takes the foreground, as another program the user turned to.
// By default a small one; `size` makes it as large, from the screen's top left corner.
class OtherProgramWindow {
public:
    explicit OtherProgramWindow(SIZE size = {200, 100})
        : window_(::CreateWindowExW(0, L"STATIC", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                    size.cx, size.cy, nullptr, nullptr, nullptr, nullptr))
    {
        ::SetForegroundWindow(window_);
        // Painted now, as a program that has been running for a while is.
        ::UpdateWindow(window_);
    }
    ~OtherProgramWindow() { ::DestroyWindow(window_); }
    HWND Handle() const { return window_; }
    static void PumpFor(DWORD ms)
    {
        for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < ms; ::Sleep(10)) {
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageW(&msg);
        }
    }

private:
    HWND window_;
};

// Waits until `window` is the foreground window; the foreground window at the end.
HWND WaitForForeground(HWND window, DWORD timeoutMs = 5000)
{
    HWND at = nullptr;
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < timeoutMs; OtherProgramWindow::PumpFor(20)) {
        at = ::GetForegroundWindow();
        if (at == window)
            break;
    }
    return at;
}

// Whether top-level window `upper` lies above `lower`.
bool Above(HWND upper, HWND lower)
{
    for (HWND w = ::GetWindow(upper, GW_HWNDNEXT); w; w = ::GetWindow(w, GW_HWNDNEXT))
        if (w == lower)
            return true;
    return false;
}

// Presses a key as the user does, through the system's input queue (it goes to the foreground
// window).
void TypeKey(WORD key)
{
    INPUT input[2] = {};
    for (INPUT& in : input) {
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key;
    }
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, input, sizeof(INPUT));
}

// The colour of the line under the status pane, which no other window draws.
const COLORREF kStatusLineColor = RGB(16, 33, 139);

// A screen point of that line in `frame`, left of `dialog`.
POINT StatusLinePointBeside(HWND frame, HWND dialog)
{
    HWND pane = ::GetParent(testkit::FindDescendantWithId(frame, IDC_STATUS_STATE));
    RECT client = {};
    ::GetClientRect(pane, &client);
    POINT point = {client.left + 4, client.bottom - 3};
    ::ClientToScreen(pane, &point);
    RECT box = {};
    ::GetWindowRect(dialog, &box);
    EXPECT_LT(point.x, box.left);
    return point;
}

// Starts the program a second time, which ends at once.
void StartASecondTime()
{
    testkit::Program second;
    ASSERT_TRUE(second.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001"));
    DWORD code = 0;
    ASSERT_TRUE(second.Wait(20000, &code));
    EXPECT_EQ(1u, code);
}

// While the first instance has a dialog or a question open, its disabled window would take no
// click or key: a second start brings forward the window the user can use.
TEST_F(ProgramTest, ASecondStartBringsForwardTheDialogOrQuestionTheFirstHasOpen)
{
    {
        SCOPED_TRACE("counter details");
        testkit::Program first;
        ASSERT_TRUE(first.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001"));
        HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, first.ProcessId(), 30000);
        ASSERT_NE(nullptr, frame);
        HWND button = testkit::FindDescendantWithId(frame, IDC_INFO_COUNTERS);
        ASSERT_NE(nullptr, button);
        EXPECT_EQ(L"Online", WaitForText(frame, IDC_STATUS_STATE, L"Online"));
        ::PostMessageW(button, BM_CLICK, 0, 0);
        HWND details = testkit::WaitForWindow(L"#32770", L"Details", first.ProcessId(), 20000);
        ASSERT_NE(nullptr, details);
        EXPECT_FALSE(::IsWindowEnabled(frame));

        // The other program covers the whole screen: the main window shows only when it is
        // on top of it.
        OtherProgramWindow other({::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)});
        ASSERT_EQ(other.Handle(), WaitForForeground(other.Handle()));
        POINT line = StatusLinePointBeside(frame, details);
        COLORREF seen = 0;
        ASSERT_TRUE(testkit::ScreenPixel(line.x, line.y, &seen));
        ASSERT_NE(kStatusLineColor, seen);
        StartASecondTime();
        EXPECT_EQ(details, WaitForForeground(details));
        // The main window comes up with it, under it: in the window order, and on the screen.
        EXPECT_TRUE(Above(details, frame));
        EXPECT_TRUE(Above(frame, other.Handle()));
        OtherProgramWindow::PumpFor(200);
        ASSERT_TRUE(testkit::ScreenPixel(line.x, line.y, &seen));
        EXPECT_EQ(kStatusLineColor, seen);
        testkit::TakeScreenshot(TestDirFile(L"second_start_details.png"));
        // The keys go to it: Escape closes the details and the main window takes input again.
        TypeKey(VK_ESCAPE);
        EXPECT_TRUE(testkit::WaitUntilGone(details, 5000));
        EXPECT_TRUE(testkit::WaitUntilAnswering(frame));
        EXPECT_TRUE(::IsWindowEnabled(frame));
        CloseAndWait(frame, first);
    }
    {
        SCOPED_TRACE("the printer dialog's question");
        testkit::Program first;
        ASSERT_TRUE(first.Start(BinFile(L"Devicedesk.exe"), L""));
        HWND dialog = testkit::WaitForWindow(L"#32770", kTitle, first.ProcessId(), 30000);
        ASSERT_NE(nullptr, dialog);
        ASSERT_TRUE(testkit::WaitUntilAnswering(dialog));
        ASSERT_TRUE(testkit::ClickChildButton(dialog, IDC_DELETE_PORT));
        HWND question = testkit::WaitForWindow(L"#32770", L"VQ-K710 Utility", first.ProcessId(), 20000);
        ASSERT_NE(nullptr, question);

        OtherProgramWindow other;
        ASSERT_EQ(other.Handle(), WaitForForeground(other.Handle()));
        sandbox_.ClearWireLog();
        StartASecondTime();
        EXPECT_EQ(question, WaitForForeground(question));
        // Escape answers the question: nothing is deleted.
        TypeKey(VK_ESCAPE);
        EXPECT_TRUE(testkit::WaitUntilGone(question, 5000));
        EXPECT_TRUE(testkit::WaitUntilAnswering(dialog));
        EXPECT_TRUE(vqtest::Named(sandbox_.ReadWireLog(), "VQC_RemovePort").empty());
        ASSERT_TRUE(testkit::ClickChildButton(dialog, IDCANCEL));
        DWORD code = 0;
        ASSERT_TRUE(first.Wait(20000, &code));
    }
}

// The window that has the keyboard focus in the thread of another program's window.
HWND FocusOf(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

// Waits until the focus in the thread of `window` is on `wanted`; the focus at the end.
HWND WaitForFocus(HWND window, HWND wanted, DWORD timeoutMs = 5000)
{
    HWND at = nullptr;
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < timeoutMs; OtherProgramWindow::PumpFor(20)) {
        at = FocusOf(window);
        if (at == wanted)
            break;
    }
    return at;
}

// Presses Tab and waits until the focus in the thread of `window` has moved; the focus then.
HWND TabOnce(HWND window)
{
    HWND before = FocusOf(window);
    TypeKey(VK_TAB);
    HWND at = before;
    for (DWORD start = ::GetTickCount(); at == before && ::GetTickCount() - start < 2000;
         OtherProgramWindow::PumpFor(20))
        at = FocusOf(window);
    return at;
}

// After a dialog of a page closes, or the user comes back from another program, the control
// that had the focus has it again and Tab goes on from there.
TEST_F(ProgramTest, TheFocusReturnsToItsControlAfterADialogOrAnotherProgram)
{
    testkit::Program program;
    ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001 /bM"));
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), 30000);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(L"Online", WaitForText(frame, IDC_STATUS_STATE, L"Online"));
    HWND button = testkit::FindDescendantWithId(frame, IDC_INFO_COUNTERS);
    ASSERT_NE(nullptr, button);
    ::SetForegroundWindow(frame);
    ASSERT_EQ(frame, WaitForForeground(frame));
    // Tab reaches the button that opens the counter details.
    for (int i = 0; i < 30 && FocusOf(frame) != button; ++i)
        TabOnce(frame);
    ASSERT_EQ(button, FocusOf(frame));

    TypeKey(VK_SPACE);
    HWND details = testkit::WaitForWindow(L"#32770", L"Details", program.ProcessId(), 20000);
    ASSERT_NE(nullptr, details);
    ASSERT_TRUE(testkit::WaitUntilAnswering(details));
    TypeKey(VK_ESCAPE);
    ASSERT_TRUE(testkit::WaitUntilGone(details));
    EXPECT_EQ(button, WaitForFocus(frame, button));
    // Tab goes on to the next control of the window, not nowhere.
    HWND next = TabOnce(frame);
    EXPECT_NE(button, next);
    EXPECT_TRUE(next && ::IsChild(frame, next));

    {
        OtherProgramWindow other;
        ASSERT_EQ(other.Handle(), WaitForForeground(other.Handle()));
    }
    ::SetForegroundWindow(frame);
    ASSERT_EQ(frame, WaitForForeground(frame));
    EXPECT_EQ(next, WaitForFocus(frame, next));

    // A page's job and the message box it ends with: the operation check's test print.
    HWND tree = FindDescendantOfClass(frame, WC_TREEVIEWW);
    ASSERT_NE(nullptr, tree);
    HTREEITEM check = nullptr;
    for (const auto& item : RemoteTreeItems(tree))
        if (item.second == L"Operation Check")
            check = item.first;
    ASSERT_NE(nullptr, check);
    ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(check));
    HWND print = nullptr;
    for (DWORD start = ::GetTickCount(); !print && ::GetTickCount() - start < 10000; ::Sleep(50))
        print = testkit::FindDescendantWithId(frame, IDC_PRINT_TEST_1);
    ASSERT_NE(nullptr, print);
    ASSERT_TRUE(testkit::WaitUntilAnswering(frame));
    for (int i = 0; i < 40 && FocusOf(frame) != print; ++i)
        TabOnce(frame);
    ASSERT_EQ(print, FocusOf(frame));
    TypeKey(VK_SPACE);
    HWND box = testkit::WaitForWindow(L"#32770", L"VQ-K710 Utility", program.ProcessId(), 30000);
    ASSERT_NE(nullptr, box);
    ASSERT_TRUE(testkit::WaitUntilAnswering(box));
    ASSERT_EQ(box, WaitForForeground(box));
    TypeKey(VK_RETURN);
    ASSERT_TRUE(testkit::WaitUntilGone(box));
    EXPECT_EQ(print, WaitForFocus(frame, print));
    CloseAndWait(frame, program);
}

TEST_F(ProgramTest, PrinterChosenInTheDialogOpensTheMainWindow)
{
    testkit::Program program;
    ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), L"/bM"));
    HWND dialog = testkit::WaitForWindow(L"#32770", kTitle, program.ProcessId(), 30000);
    ASSERT_NE(nullptr, dialog);
    EXPECT_NE(nullptr, ::GetPropW(dialog, L"VQ_UTILITY_VQ-K710"));
    EXPECT_EQ(nullptr, testkit::WaitForWindow(L"VQUtilSplash", nullptr, program.ProcessId(), 100));
    ASSERT_TRUE(testkit::WaitUntilAnswering(dialog));
    ASSERT_TRUE(testkit::ClickChildButton(dialog, IDOK));
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), 30000);
    ASSERT_NE(nullptr, frame);
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    DWORD code = 0;
    ASSERT_TRUE(program.Wait(20000, &code));
    EXPECT_EQ(1u, code);
}

TEST_F(ProgramTest, CancelledPrinterDialogEndsTheProgram)
{
    testkit::Program program;
    ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), L"/bM"));
    HWND dialog = testkit::WaitForWindow(L"#32770", kTitle, program.ProcessId(), 30000);
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(testkit::WaitUntilAnswering(dialog));
    ASSERT_TRUE(testkit::ClickChildButton(dialog, IDCANCEL));
    DWORD code = 0;
    ASSERT_TRUE(program.Wait(20000, &code));
    EXPECT_EQ(1u, code);
    EXPECT_EQ(nullptr, testkit::WaitForWindow(kFrameClass, nullptr, program.ProcessId(), 100));
}

TEST_F(ProgramTest, CouponModeExitsWithZero)
{
    testkit::Program program;
    ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001 /bM /mCTEXT"));
    // The last m option counts: the coupon mode shows the printer dialog.
    HWND dialog = testkit::WaitForWindow(L"#32770", kTitle, program.ProcessId(), 30000);
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(testkit::WaitUntilAnswering(dialog));
    ASSERT_TRUE(testkit::ClickChildButton(dialog, IDCANCEL));
    DWORD code = 1;
    ASSERT_TRUE(program.Wait(20000, &code));
    EXPECT_EQ(0u, code);
}

TEST_F(ProgramTest, TemporaryFolderIsRemovedUnlessBWithM)
{
    const std::wstring tmp = L"C:\\ProgramData\\KORVA\\VQUTL\\TMP";
    for (bool keep : {true, false}) {
        testkit::Program program;
        ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), keep ? L"/mR /rUSB001 /bM" : L"/mR /rUSB001"));
        HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), 30000);
        ASSERT_NE(nullptr, frame);
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(tmp.c_str()));
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        ASSERT_TRUE(program.Wait(20000));
        EXPECT_EQ(keep, ::GetFileAttributesW(tmp.c_str()) != INVALID_FILE_ATTRIBUTES) << keep;
    }
}

TEST_F(ProgramTest, SaveFileModeStartsWithoutAPort)
{
    wchar_t name[64];
    std::swprintf(name, 64, L"SaveFileDevice%lu", ::GetTickCount());
    testkit::Program program;
    ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), std::wstring(L"/mF /bM /nM") + name));
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), 30000);
    ASSERT_NE(nullptr, frame);
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    DWORD code = 0;
    ASSERT_TRUE(program.Wait(20000, &code));
    EXPECT_EQ(1u, code);
    // The simulated device saw no open.
    for (const auto& entry : sandbox_.ReadWireLog())
        EXPECT_EQ(std::string::npos, entry.name.find("VQC_Open")) << entry.line;
    // The printer of the n option joined the printer list.
    wchar_t device[260] = L"";
    bool listed = false;
    for (int i = 0; i < 200 && !listed; ++i) {
        wchar_t section[32];
        std::swprintf(section, 32, L"PORT_%d", i);
        ::GetPrivateProfileStringW(section, L"DeviceName", L"", device, 260,
                                   L"C:\\ProgramData\\KORVA\\VQUTL\\PrinterSetting.INI");
        listed = std::wstring(device) == name;
    }
    EXPECT_TRUE(listed);
}

namespace {

const wchar_t kJobDialogTitle[] = L"Communicating with the printer";

// How a user or another program asks the main window to close.
enum class CloseRoute { Message, SystemMenu, AltF4 };

void AskToClose(HWND frame, CloseRoute route)
{
    switch (route) {
    case CloseRoute::Message:
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        break;
    case CloseRoute::SystemMenu:
        ::PostMessageW(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case CloseRoute::AltF4:
        // The context code (bit 29) says Alt is down.
        ::PostMessageW(frame, WM_SYSKEYDOWN, VK_F4, (1 << 29) | 1);
        break;
    }
}

}  // namespace

TEST_F(ProgramTest, ClosingWhileAJobRunsWaitsForTheJob)
{
    // Every reply comes late, so the job that rereads the printer runs for a while.
    sandbox_.WriteIni("[Port1]\r\nKind=USB\r\nName=USB001\r\nPath=USB001\r\nReplyDelayMs=100\r\n");
    for (CloseRoute route : {CloseRoute::Message, CloseRoute::SystemMenu, CloseRoute::AltF4}) {
        SCOPED_TRACE(static_cast<int>(route));
        testkit::Program program;
        ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001 /bM"));
        HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), 30000);
        ASSERT_NE(nullptr, frame);
        // Let start-up's own exchanges end before the job starts.
        ASSERT_EQ(nullptr, testkit::WaitForWindow(L"#32770", kJobDialogTitle, program.ProcessId(), 1000));

        ::PostMessageW(frame, 0x4CA, 0, 0);  // reread the printer: a job
        HWND job = testkit::WaitForWindow(L"#32770", kJobDialogTitle, program.ProcessId(), 20000);
        ASSERT_NE(nullptr, job);
        AskToClose(frame, route);

        // The window stays while the job runs and goes once it has ended; nothing crashes.
        bool frameGoneDuringJob = false;
        DWORD code = 0;
        while (!program.Wait(50, &code)) {
            if (::IsWindow(job) && !::IsWindow(frame))
                frameGoneDuringJob = true;
        }
        EXPECT_FALSE(frameGoneDuringJob);
        EXPECT_EQ(1u, code) << std::hex << code;
        EXPECT_FALSE(::IsWindow(frame));
    }
}

// The printer-driver modes (m WDR5, m WDR5_LOGO) offer the driver's printer queues, which
// this machine has none of; their menu files are chosen like the others.
TEST_F(ProgramTest, MenuFileOfEachStartMode)
{
    struct Case {
        const wchar_t* arguments;
        bool printerDialog;
        std::vector<std::wstring> tree;
    };
    const std::vector<std::wstring> normal = {L"Information", L"Printer Information", L"Settings",
                                              L"Printer Settings", L"Maintenance", L"Operation Check"};
    // The web-configuration page offers itself only on a network port: none of these.
    const std::vector<Case> cases = {
        {L"/bM", true, normal},
        {L"/bM /mL", true, {L"Information", L"Printer Information", L"Maintenance", L"Operation Check"}},
        {L"/bM /mS", true, {L"Information", L"Printer Information", L"Settings", L"Printer Settings"}},
        {L"/bM /mR /rUSB001", false, normal},
        {L"/bM /mF /nMDevice", false, {L"Settings", L"Printer Settings"}},
        {L"/bM /mCTEXT", true, {L"Information", L"Printer Information"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arguments, c.arguments + std::wcslen(c.arguments)));
        testkit::Program program;
        ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), c.arguments));
        if (c.printerDialog) {
            HWND dialog = testkit::WaitForWindow(L"#32770", kTitle, program.ProcessId(), 30000);
            ASSERT_NE(nullptr, dialog);
            ASSERT_TRUE(testkit::WaitUntilAnswering(dialog));
            ASSERT_TRUE(testkit::ClickChildButton(dialog, IDOK));
        }
        HWND frame = testkit::WaitForWindow(kFrameClass, nullptr, program.ProcessId(), 30000);
        ASSERT_NE(nullptr, frame);
        HWND tree = FindDescendantOfClass(frame, WC_TREEVIEWW);
        ASSERT_NE(nullptr, tree);
        EXPECT_EQ(c.tree, RemoteTreeTexts(tree));
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        ASSERT_TRUE(program.Wait(20000));
    }
}

TEST_F(ProgramTest, TheSecondOfTwoPrintersChosenIsTheOneOpened)
{
    sandbox_.WriteIni("[Port1]\r\nKind=USB\r\nName=USB001\r\n[Port2]\r\nKind=COM\r\nName=COM3\r\n");
    testkit::Program program;
    ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), L"/bM"));
    HWND dialog = testkit::WaitForWindow(L"#32770", kTitle, program.ProcessId(), 30000);
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(testkit::WaitUntilAnswering(dialog));
    HWND list = ::GetDlgItem(dialog, IDC_PRINTER_LIST);
    auto rows = testkit::RemoteListViewRows(list);
    ASSERT_LE(2u, rows.size());
    ASSERT_EQ(L"USB001", rows[0].at(2));
    ASSERT_EQ(L"COM3", rows[1].at(2));
    ASSERT_TRUE(testkit::SelectRemoteListViewRow(list, 1));
    testkit::TakeScreenshot(TestDirFile(L"printer_dialog.png"));
    sandbox_.ClearWireLog();
    ASSERT_TRUE(testkit::ClickChildButton(dialog, IDOK));
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), 30000);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(L"Port: COM3", WaitForText(frame, IDC_STATUS_PORT, L"Port: COM3"));
    EXPECT_EQ(L"Online", WaitForText(frame, IDC_STATUS_STATE, L"Online"));
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    DWORD code = 0;
    ASSERT_TRUE(program.Wait(20000, &code));
    // Every port the program gave the library after the choice is the chosen one.
    auto selections = vqtest::Named(sandbox_.ReadWireLog(), "VQC_SetPort");
    ASSERT_FALSE(selections.empty());
    for (const auto& entry : selections)
        EXPECT_EQ("record=COM:COM3", entry.args);
}

TEST_F(ProgramTest, PrinterInformationShowsTheScannerSpeedAndTheCounters)
{
    sandbox_.SetState("counter.22=1000\ncounter.150=100000\ncounter.50=7\ncounter.178=12\n"
                      "counter.62=6\ncounter.190=60\nident.printerinfo=08\n");
    testkit::Program program;
    ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001 /bM"));
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), 30000);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(L"VQ-K710-HX (130DPM)", WaitForText(frame, IDC_INFO_NAME, L"VQ-K710-HX (130DPM)"));
    EXPECT_EQ(L"Online", WaitForText(frame, IDC_STATUS_STATE, L"Online"));

    HWND button = testkit::FindDescendantWithId(frame, IDC_INFO_COUNTERS);
    ASSERT_NE(nullptr, button);
    ::PostMessageW(button, BM_CLICK, 0, 0);
    HWND details = testkit::WaitForWindow(L"#32770", L"Details", program.ProcessId(), 20000);
    ASSERT_NE(nullptr, details);
    // Counter 22 in km at 180 dpi; the others as counted.
    EXPECT_EQ(L"0.004", WaitForText(details, IDC_MC_FEED_RESETTABLE, L"0.004", 5000));
    EXPECT_EQ(L"0.423", WaitForText(details, IDC_MC_FEED_TOTAL, L"0.423", 5000));
    EXPECT_EQ(L"7", WaitForText(details, IDC_MC_CUT_RESETTABLE, L"7", 5000));
    EXPECT_EQ(L"12", WaitForText(details, IDC_MC_CUT_TOTAL, L"12", 5000));
    EXPECT_EQ(L"6", WaitForText(details, IDC_MC_CARD_RESETTABLE, L"6", 5000));
    EXPECT_EQ(L"60", WaitForText(details, IDC_MC_CARD_TOTAL, L"60", 5000));
    testkit::TakeScreenshot(TestDirFile(L"counters_dialog.png"));
    ASSERT_TRUE(testkit::ClickChildButton(details, IDOK));
    ASSERT_TRUE(testkit::WaitUntilGone(details));
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    DWORD code = 0;
    ASSERT_TRUE(program.Wait(20000, &code));
}

TEST_F(ProgramTest, StartUpWithoutItsFilesEndsWithAMessage)
{
    for (const wchar_t* missing : {L"ModelInfo_VQ-K710.json", L"LANG\\0409.DAT"}) {
        SCOPED_TRACE(std::string(missing, missing + std::wcslen(missing)));
        Installation install;
        ASSERT_TRUE(::DeleteFileW(install.File(missing).c_str()));
        ExpectStartUpEndsForMissingFiles(install);
    }
    // A language file that is there but does not give the program its texts (emptied,
    // damaged, held by another program, or without the program's own section) is as good as
    // none.
    std::vector<uint8_t> shipped = ReadAll(BinFile(L"LANG\\0409.DAT"));
    ASSERT_FALSE(shipped.empty());
    std::string withoutApp(shipped.begin(), shipped.end());
    const size_t at = withoutApp.find("[VQ_UTILITY_APP_MSG]");
    ASSERT_NE(std::string::npos, at);
    withoutApp.replace(at, 20, "[SOMETHING_ELSE_MSG]");
    // Cut after its first sections, it lacks the texts of the panes and pages further on (the
    // status pane's states, the device settings' combo boxes).
    const std::string whole(shipped.begin(), shipped.end());
    const size_t status = whole.find("[PRT_STATUS_CAP]");
    const size_t combos = whole.find("[TUNEPANEL_DLL_CMB]");
    ASSERT_NE(std::string::npos, status);
    ASSERT_NE(std::string::npos, combos);
    const FileCase cases[] = {
        {"emptied", "", false},
        {"garbage", kGarbage, false},
        {"held by another program", whole, true},
        {"without VQ_UTILITY_APP", withoutApp, false},
        {"cut before the status pane's texts", whole.substr(0, status), false},
        {"cut before the device settings' combo boxes", whole.substr(0, combos), false},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        Installation install;
        ASSERT_TRUE(WriteAll(install.File(L"LANG\\0409.DAT"), std::vector<uint8_t>(c.bytes.begin(), c.bytes.end())));
        HeldFile hold(install.File(L"LANG\\0409.DAT"), c.held);
        ASSERT_EQ(c.held, hold.Held());
        ExpectStartUpEndsForMissingFiles(install);
    }
    for (const auto& entry : sandbox_.ReadWireLog())
        EXPECT_EQ(std::string::npos, entry.name.find("VQC_Open")) << entry.line;
}

TEST_F(ProgramTest, StatusDriverPortOptionOpensTheListedPortOrAsks)
{
    sandbox_.WriteIni("[Port1]\r\nKind=USB\r\nName=USB001\r\nPath=KSDPRT1\r\n");
    Installation install;
    {
        // Listed: opened without the printer dialog.
        testkit::Program program;
        ASSERT_TRUE(program.Start(install.Exe(), L"/pKSDPRT1 /bM"));
        HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), 30000);
        ASSERT_NE(nullptr, frame);
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        ASSERT_TRUE(program.Wait(20000));
    }
    {
        // Not listed: the printer dialog asks.
        testkit::Program program;
        ASSERT_TRUE(program.Start(install.Exe(), L"/pKSDPRT9 /bM"));
        HWND dialog = testkit::WaitForWindow(L"#32770", kTitle, program.ProcessId(), 30000);
        ASSERT_NE(nullptr, dialog);
        ASSERT_TRUE(testkit::WaitUntilAnswering(dialog));
        ASSERT_TRUE(testkit::ClickChildButton(dialog, IDCANCEL));
        DWORD code = 0;
        ASSERT_TRUE(program.Wait(20000, &code));
        EXPECT_EQ(1u, code);
    }
}

TEST_F(ProgramTest, SettingFileOfThePrinterIsWrittenAtExitAndReadAtTheNextStart)
{
    Installation install;
    RunOnceAndClose(install);
    wchar_t count[16] = L"", device[260] = L"", dir[260] = L"";
    ::GetPrivateProfileStringW(L"INFO", L"COUNT", L"", count, 16, install.ListFile().c_str());
    ::GetPrivateProfileStringW(L"PORT_0", L"DeviceName", L"", device, 260, install.ListFile().c_str());
    ::GetPrivateProfileStringW(L"PORT_0", L"Dir", L"", dir, 260, install.ListFile().c_str());
    EXPECT_STREQ(L"1", count);
    EXPECT_STREQ(L"PORT_0", dir);
    ASSERT_NE(L'\0', device[0]);
    const std::wstring file = install.DataFolder() + L"\\PORT_0\\" + device + L"_Setting.DAT";
    std::vector<uint8_t> bytes = ReadAll(file);
    ASSERT_GE(bytes.size(), 136u);
    EXPECT_EQ(0, std::memcmp(bytes.data(), "PSD", 4));

    // A block that no page registers stays only when the next start reads the file.
    const uint32_t block[10] = {0x00444E50, 0x1007F, 0x10000, 40, 0, 0, 0, 0, 0x11223344, 0x55667788};
    const uint8_t* blockBytes = reinterpret_cast<const uint8_t*>(block);
    uint32_t blocks = 0;
    std::memcpy(&blocks, bytes.data() + 12, 4);
    ++blocks;
    std::memcpy(bytes.data() + 12, &blocks, 4);
    bytes.insert(bytes.end(), blockBytes, blockBytes + sizeof block);
    ASSERT_TRUE(WriteAll(file, bytes));

    RunOnceAndClose(install);
    std::vector<uint8_t> again = ReadAll(file);
    EXPECT_NE(again.end(), std::search(again.begin(), again.end(), blockBytes, blockBytes + sizeof block));
}

TEST_F(ProgramTest, PrinterListIsLeftAloneWhenNoSettingFileIsWritten)
{
    Installation install;
    ::CreateDirectoryW(L"C:\\ProgramData\\KORVA", nullptr);
    ASSERT_TRUE(::CreateDirectoryW(install.DataFolder().c_str(), nullptr));
    const std::string text = "[INFO]\r\nCOUNT=1\r\n[PORT_0]\r\nDeviceName=Other\r\nPortName=COM7\r\nDir=PORT_0\r\n";
    const std::vector<uint8_t> list(text.begin(), text.end());
    ASSERT_TRUE(WriteAll(install.ListFile(), list));
    // The port of the p option opens but its printer never answers: its settings are not read,
    // so nothing is stored for it.
    sandbox_.WriteIni("[Port1]\r\nKind=USB\r\nName=USB001\r\nPath=KSDPRT1\r\nSilent=1\r\n");
    testkit::Program program;
    ASSERT_TRUE(program.Start(install.Exe(), L"/pKSDPRT1 /bM"));
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), 30000);
    ASSERT_NE(nullptr, frame);
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    DWORD code = 0;
    ASSERT_TRUE(program.Wait(20000, &code));
    EXPECT_EQ(1u, code);
    EXPECT_EQ(list, ReadAll(install.ListFile()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((install.DataFolder() + L"\\PORT_1").c_str()));
}

TEST_F(ProgramTest, ADamagedPrinterListIsReportedAndStartUpGoesOn)
{
    Installation install;
    ::CreateDirectoryW(L"C:\\ProgramData\\KORVA", nullptr);
    ASSERT_TRUE(::CreateDirectoryW(install.DataFolder().c_str(), nullptr));
    std::string fixture = VQ_SOURCE_DIR "/services/plugindata/tests/fixtures/PrinterSetting_HostileCount.INI";
    ASSERT_TRUE(::CopyFileW(std::wstring(fixture.begin(), fixture.end()).c_str(), install.ListFile().c_str(), FALSE));
    testkit::Program program;
    ASSERT_TRUE(program.Start(install.Exe(), L"/bM"));
    EXPECT_EQ(L"The printer list " + install.ListFile() + L" is damaged. Only the printers that could be read are used.",
              AnswerMessageBox(program.ProcessId()));
    HWND dialog = testkit::WaitForWindow(L"#32770", kTitle, program.ProcessId(), 30000);
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(testkit::WaitUntilAnswering(dialog));
    ASSERT_TRUE(testkit::ClickChildButton(dialog, IDCANCEL));
    DWORD code = 0;
    ASSERT_TRUE(program.Wait(20000, &code));
    EXPECT_EQ(1u, code);
}

TEST_F(ProgramTest, WithoutItsDataFolderNothingLandsAtTheDriveRoot)
{
    Installation install;
    // One level below a folder that does not exist: the data folder cannot be made.
    install.SetDataFolderName(L"Missing_" + std::to_wstring(::GetCurrentProcessId()) + L"\\Deeper");
    // The program runs on drive C:, whose root is the prefix's own.
    wchar_t previous[MAX_PATH];
    ::GetCurrentDirectoryW(MAX_PATH, previous);
    ::SetCurrentDirectoryW(install.File(L"").c_str());
    std::vector<std::wstring> messages;
    EXPECT_TRUE(RunAndClose(install, &messages));
    ::SetCurrentDirectoryW(previous);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(L"C:\\PrinterSetting.INI"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(L"C:\\PORT_0"));
    // The settings read in this run had nowhere to go, and the end says so.
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(0u, messages[0].find(L"No setting file could be given to the printer "));
    EXPECT_NE(std::wstring::npos, messages[0].find(L"\r\nThe program's data folder could not be made."));
}


TEST_F(ProgramTest, PrinterNameOfTheStoredSettingsBecomesThePortsDeviceNameAtExit)
{
    // A first run on the port of the p option stores the printer's settings.
    sandbox_.WriteIni("[Port1]\r\nKind=USB\r\nName=USB001\r\nPath=KSDPRT1\r\n");
    Installation install;
    auto runAndClose = [&install]() {
        testkit::Program program;
        ASSERT_TRUE(program.Start(install.Exe(), L"/pKSDPRT1 /bM"));
        HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), 30000);
        ASSERT_NE(nullptr, frame);
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        ASSERT_TRUE(program.Wait(20000));
    };
    runAndClose();
    wchar_t device[260] = L"";
    ::GetPrivateProfileStringW(L"PORT_0", L"DeviceName", L"", device, 260, install.ListFile().c_str());
    ASSERT_NE(L'\0', device[0]);
    const std::wstring file = install.DataFolder() + L"\\PORT_0\\" + device + L"_Setting.DAT";

    // Later the printer does not answer, so the stored printer name (the printer-setting
    // block's text at byte 212, 90 units) is not read again: the port's own device name leaves
    // the port alone, another one is written to it.
    sandbox_.WriteIni("[Port1]\r\nKind=USB\r\nName=USB001\r\nPath=KSDPRT1\r\nSilent=1\r\n");
    const size_t kNameOffset = 212, kNameUnits = 90;
    const uint32_t kBlockStart[2] = {0x00444E50, 0x10001};
    for (const std::wstring& name : {std::wstring(device), std::wstring(L"Counter2")}) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        std::vector<uint8_t> bytes = ReadAll(file);
        const uint8_t* start = reinterpret_cast<const uint8_t*>(kBlockStart);
        auto block = std::search(bytes.begin(), bytes.end(), start, start + sizeof kBlockStart);
        ASSERT_NE(bytes.end(), block);
        const size_t at = static_cast<size_t>(block - bytes.begin()) + kNameOffset;
        ASSERT_LE(at + kNameUnits * 2, bytes.size());
        std::fill(bytes.begin() + at, bytes.begin() + at + kNameUnits * 2, 0);
        std::memcpy(bytes.data() + at, name.c_str(), name.size() * 2);
        ASSERT_TRUE(WriteAll(file, bytes));

        sandbox_.ClearWireLog();
        runAndClose();
        // From the last look at the port to the library's end: the port is closed first, then
        // the renamed record is set.
        std::vector<std::string> calls;
        std::string setDevice;
        for (const auto& entry : sandbox_.ReadWireLog()) {
            if (entry.name == "VQC_GetPort")
                calls.clear();
            if (entry.name == "VQC_GetPort" || entry.name == "VQC_Close" || entry.name == "VQC_SetPort" ||
                entry.name == "VQC_Terminate")
                calls.push_back(entry.name);
            if (entry.name == "VQC_SetPort")
                setDevice = entry.Value("device");
        }
        if (name == device) {
            EXPECT_EQ((std::vector<std::string>{"VQC_GetPort", "VQC_Terminate"}), calls);
        } else {
            EXPECT_EQ((std::vector<std::string>{"VQC_GetPort", "VQC_Close", "VQC_SetPort", "VQC_Terminate"}), calls);
            EXPECT_EQ("Counter2", setDevice);
        }
    }
}

// A printer list that cannot be read whole is reported; it costs neither the setting file of a
// printer it no longer names nor the printers it still names.
TEST_F(ProgramTest, ADamagedOrHeldPrinterListCostsNoSettingFile)
{
    Installation install;
    const std::wstring file = StoreSettingsWithAnExtraBlock(install);
    const std::vector<uint8_t> settings = ReadAll(file);
    ASSERT_LE(136u + 4096u, settings.size());
    const std::vector<uint8_t> list = ReadAll(install.ListFile());
    wchar_t device[260] = L"";
    ::GetPrivateProfileStringW(L"PORT_0", L"DeviceName", L"", device, 260, install.ListFile().c_str());
    const std::string name(device, device + std::wcslen(device));

    const std::wstring damaged =
        L"The printer list " + install.ListFile() + L" is damaged. Only the printers that could be read are used.";
    const FileCase cases[] = {
        {"emptied", "", false},
        {"garbage", kGarbage, false},
        // Another printer is named before the cut, this one only in part.
        {"truncated", "[INFO]\r\nCOUNT=2\r\n[PORT_0]\r\nDeviceName=Other\r\nPortName=COM7\r\nDir=PORT_7\r\n"
                      "[PORT_1]\r\nDeviceName=" + name + "\r\nPort", false},
        {"held by another program", std::string(list.begin(), list.end()), true},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        ASSERT_TRUE(WriteAll(install.ListFile(), bytes));
        HeldFile hold(install.ListFile(), c.held);
        ASSERT_EQ(c.held, hold.Held());
        std::vector<std::wstring> messages;
        ASSERT_TRUE(RunAndClose(install, &messages));
        hold.Release();

        // The good setting file is where it was, as it was.
        EXPECT_EQ(settings, ReadAll(file));
        if (c.held) {
            // The end says that the settings read in this run were not kept.
            EXPECT_EQ((std::vector<std::wstring>{
                          L"The printer list " + install.ListFile() +
                              L" could not be read. It is left as it is, and no printer is added to it in this run.",
                          L"No setting file could be given to the printer " + std::wstring(device) +
                              L", so its settings could not be written.\r\nThe printer list " + install.ListFile() +
                              L" could not be read at start."}),
                      messages);
            EXPECT_EQ(bytes, ReadAll(install.ListFile()));
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((install.DataFolder() + L"\\PORT_1").c_str()));
        } else {
            EXPECT_EQ(std::vector<std::wstring>{damaged}, messages);
            // The damaged list is kept beside the new one, which names this printer in the folder
            // of its settings and still names every printer that could be read.
            EXPECT_EQ(bytes, ReadAll(install.ListFile() + L".old"));
            wchar_t dir[260] = L"";
            for (int n = 0; n < 2; ++n) {
                wchar_t listed[260] = L"";
                std::wstring section = L"PORT_" + std::to_wstring(n);
                ::GetPrivateProfileStringW(section.c_str(), L"DeviceName", L"", listed, 260, install.ListFile().c_str());
                if (std::wstring(listed) == device)
                    ::GetPrivateProfileStringW(section.c_str(), L"Dir", L"", dir, 260, install.ListFile().c_str());
            }
            EXPECT_EQ(L"PORT_0", std::wstring(dir));
            if (std::string(c.what) == "truncated") {
                wchar_t other[260] = L"";
                ::GetPrivateProfileStringW(L"PORT_0", L"DeviceName", L"", other, 260, install.ListFile().c_str());
                EXPECT_STREQ(L"Other", other);
            }
            ::DeleteFileW((install.ListFile() + L".old").c_str());
        }
    }
}

// A setting file that is there but could not be read is said at start and never replaced
// without being kept.
TEST_F(ProgramTest, ASettingFileThatCouldNotBeReadIsKept)
{
    Installation install;
    const std::wstring file = StoreSettingsWithAnExtraBlock(install);
    const std::vector<uint8_t> settings = ReadAll(file);
    ASSERT_LE(136u + 4096u, settings.size());
    const std::wstring told =
        L"The setting file " + file + L" could not be read. The settings stored in it are not used, and the file is kept.";

    // A block count above the blocks, and one below them (the last block would be lost).
    const struct {
        const char* what;
        int change;
        const wchar_t* kept;
    } counts[] = {{"block count above the blocks", +1, L".old"}, {"block count below the blocks", -1, L".old2"}};
    for (const auto& count : counts) {
        SCOPED_TRACE(count.what);
        std::vector<uint8_t> wrongCount = settings;
        wrongCount[12] = static_cast<uint8_t>(wrongCount[12] + count.change);
        ASSERT_TRUE(WriteAll(file, wrongCount));
        std::vector<std::wstring> messages;
        ASSERT_TRUE(RunAndClose(install, &messages));
        EXPECT_EQ((std::vector<std::wstring>{told, L"The file " + file + L" could not be read at start, so it is kept as\r\n" +
                                                       file + count.kept + L"\r\nand a new file takes its place."}),
                  messages);
        EXPECT_EQ(wrongCount, ReadAll(file + count.kept));
        // The new file is a good one: the next start reads it without a word.
        std::vector<uint8_t> written = ReadAll(file);
        ASSERT_LE(136u, written.size());
        EXPECT_EQ(0, std::memcmp(written.data(), "PSD", 4));
        messages.clear();
        ASSERT_TRUE(RunAndClose(install, &messages));
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((file + L".old3").c_str()));
    }
    {
        SCOPED_TRACE("held by another program from start to exit");
        ASSERT_TRUE(WriteAll(file, settings));
        const std::vector<uint8_t> list = ReadAll(install.ListFile());
        HeldFile hold(file, true);
        ASSERT_TRUE(hold.Held());
        std::vector<std::wstring> messages;
        ASSERT_TRUE(RunAndClose(install, &messages));
        hold.Release();
        // The write at exit cannot keep the held file beside itself: nothing is written, and
        // the user is told so.
        EXPECT_EQ((std::vector<std::wstring>{told, L"The settings could not be written to the file " + file +
                                                       L".\r\nThe folder may be full or read-only, or another "
                                                       L"program may hold the file."}),
                  messages);
        EXPECT_EQ(settings, ReadAll(file));
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((file + L".old3").c_str()));
        EXPECT_EQ(list, ReadAll(install.ListFile()));
    }
}

// Starts the installed program, takes the printer that its dialog offers, checks the message on
// the menu file that then shows (its picture saved as `screenshot`) and answers it; the main
// window then, or null.
HWND StartPastTheMenuFileMessage(const Installation& install, testkit::Program& program, const std::wstring& message,
                                 const wchar_t* screenshot)
{
    if (!program.Start(install.Exe(), L"/bM")) {
        ADD_FAILURE() << "the program did not start";
        return nullptr;
    }
    HWND dialog = testkit::WaitForWindow(L"#32770", kTitle, program.ProcessId(), 30000);
    if (!dialog || !testkit::WaitUntilAnswering(dialog) || !testkit::ClickChildButton(dialog, IDOK)) {
        ADD_FAILURE() << "no printer dialog to answer";
        return nullptr;
    }
    HWND box = testkit::WaitForWindow(L"#32770", L"VQ-K710 Utility", program.ProcessId(), 30000);
    if (!box) {
        ADD_FAILURE() << "no message on the menu file";
        return nullptr;
    }
    EXPECT_NE(nullptr, testkit::FindChildWithText(box, message.c_str()));
    testkit::TakeScreenshot(TestDirFile(screenshot));
    if (!testkit::ClickChildButton(box, IDOK)) {
        ADD_FAILURE() << "the message could not be answered";
        return nullptr;
    }
    return testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), 30000);
}

// A menu file that gives no items (missing, emptied, cut before its items, garbage, or held by
// another program) is reported, and the program stays usable: an empty tree beside the page
// area, the status pane above and the Save pane below.
TEST_F(ProgramTest, AMenuFileThatCannotBeReadIsReportedAndThePanesStay)
{
    std::vector<uint8_t> shipped = ReadAll(BinFile(L"MENUITEM.DAT"));
    const std::string whole(shipped.begin(), shipped.end());
    const size_t firstItem = whole.find("[MENUITEM_");
    ASSERT_NE(std::string::npos, firstItem);
    const struct {
        const char* what;
        bool missing;
        std::string bytes;
        bool held;
    } cases[] = {
        {"missing", true, "", false},
        {"emptied", false, "", false},
        {"cut before its first item", false, whole.substr(0, firstItem), false},
        {"cut inside its first item's name", false, whole.substr(0, firstItem + 6), false},
        {"garbage", false, kGarbage, false},
        {"held by another program", false, whole, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Installation install;
        if (c.missing)
            ASSERT_TRUE(::DeleteFileW(install.File(L"MENUITEM.DAT").c_str()));
        else
            ASSERT_TRUE(WriteAll(install.File(L"MENUITEM.DAT"), std::vector<uint8_t>(c.bytes.begin(), c.bytes.end())));
        HeldFile hold(install.File(L"MENUITEM.DAT"), c.held);
        ASSERT_EQ(c.held, hold.Held());
        testkit::Program program;
        HWND frame = StartPastTheMenuFileMessage(install, program,
            L"The menu file MENUITEM.DAT could not be read, so no page can be shown.\r\nPlease reinstall the program.",
            L"menu_file_unreadable.png");
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ(L"Online", WaitForText(frame, IDC_STATUS_STATE, L"Online"));
        HWND tree = FindDescendantOfClass(frame, WC_TREEVIEWW);
        ASSERT_NE(nullptr, tree);
        EXPECT_TRUE(RemoteTreeTexts(tree).empty());
        // The panes of a control of each (the Save button itself shows only beside a page that
        // takes part in the batch save, which an empty menu has none of).
        for (int id : {IDC_STATUS_STATE, IDC_BATCH_SAVE}) {
            HWND control = testkit::FindDescendantWithId(frame, id);
            ASSERT_NE(nullptr, control) << id;
            HWND pane = ::GetParent(control);
            RECT r = {};
            ::GetWindowRect(pane, &r);
            EXPECT_TRUE(::IsWindowVisible(pane)) << id;
            EXPECT_LT(40, r.bottom - r.top) << id;
            EXPECT_LT(600, r.right - r.left) << id;
        }
        testkit::TakeScreenshot(TestDirFile(L"empty_menu.png"));
        CloseAndWait(frame, program);
    }
    // A whole menu file says nothing.
    Installation install;
    std::vector<std::wstring> messages;
    EXPECT_TRUE(RunAndClose(install, &messages));
    EXPECT_TRUE(messages.empty());
}

// A menu file cut inside an item is said as the unreadable one is; a page library that does not
// load (damaged, or named by a whole menu file but not installed) is named on its own, and the
// menu file is not blamed. The program goes on with the items it has.
TEST_F(ProgramTest, AMenuFileReadInPartOrAPageLibraryNotLoadedIsReported)
{
    std::vector<uint8_t> shipped = ReadAll(BinFile(L"MENUITEM.DAT"));
    const std::string whole(shipped.begin(), shipped.end());
    const size_t settings = whole.find("[MENUITEM_03]");
    const size_t library = whole.find("USE_DLL_NAME=Tunepanel.dll");
    const size_t proofpanel = whole.find("Proofpanel.dll");
    ASSERT_NE(std::string::npos, settings);
    ASSERT_NE(std::string::npos, library);
    ASSERT_NE(std::string::npos, proofpanel);
    std::string missingPlugin = whole;
    missingPlugin.replace(proofpanel, 14, "Proofpanel2.dll");
    const std::wstring inPart =
        L"The menu file MENUITEM.DAT could not be read whole, so some pages are missing.\r\nPlease reinstall the program.";
    const struct {
        const char* what;
        std::string bytes;
        const wchar_t* damaged;
        std::wstring message;
        std::vector<std::wstring> tree;
        const wchar_t* screenshot;
    } cases[] = {
        {"cut inside the header of the Settings heading", whole.substr(0, settings + 8), nullptr, inPart,
         {L"Information", L"Printer Information"}, L"menu_file_in_part.png"},
        {"cut inside the Settings heading's name", whole.substr(0, whole.find("STRING=", settings) + 12), nullptr, inPart,
         {L"Information", L"Printer Information"}, L"menu_file_in_part.png"},
        {"cut inside a page's library name", whole.substr(0, library + 18), nullptr, inPart,
         {L"Information", L"Printer Information"}, L"menu_file_in_part.png"},
        {"a page's library named but not installed", missingPlugin, nullptr,
         L"The page library Proofpanel2.dll could not be loaded, so its pages are missing.\r\nPlease reinstall the "
         L"program.",
         {L"Information", L"Printer Information", L"Settings", L"Printer Settings"},  // web pages: network only
         L"page_library_not_installed.png"},
        // (one moved away would be found on the test's path)
        {"a page's library damaged", whole, L"Tunepanel.dll",
         L"The page library Tunepanel.dll could not be loaded, so its pages are missing.\r\nPlease reinstall the "
         L"program.",
         {L"Information", L"Printer Information", L"Maintenance", L"Operation Check"}, L"page_library_damaged.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Installation install;
        ASSERT_TRUE(WriteAll(install.File(L"MENUITEM.DAT"), std::vector<uint8_t>(c.bytes.begin(), c.bytes.end())));
        if (c.damaged)
            ASSERT_TRUE(WriteAll(install.File(c.damaged), std::vector<uint8_t>(kGarbage.begin(), kGarbage.end())));
        testkit::Program program;
        HWND frame = StartPastTheMenuFileMessage(install, program, c.message, c.screenshot);
        ASSERT_NE(nullptr, frame);
        HWND tree = FindDescendantOfClass(frame, WC_TREEVIEWW);
        ASSERT_NE(nullptr, tree);
        EXPECT_EQ(c.tree, RemoteTreeTexts(tree));
        CloseAndWait(frame, program);
    }
}

namespace {

const char kPortOpenedLate[] = "[Port1]\r\nKind=USB\r\nName=USB001\r\nPath=USB001\r\n";

// Starts the program in start mode 0 on a port whose device answers its test but that does not
// open, and waits for the main window and the message that says so; a failure without them.
void StartUntilThePortMessage(const Installation& install, testkit::Program& program, HWND* frame, HWND* box)
{
    StartAndChoosePrinter(install, program);
    *frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), 30000);
    ASSERT_NE(nullptr, *frame);
    // The program's message box carries the utility's name.
    *box = testkit::WaitForWindow(L"#32770", L"VQ-K710 Utility", program.ProcessId(), 30000);
    ASSERT_NE(nullptr, *box);
    EXPECT_NE(nullptr, testkit::FindChildWithText(*box, L"Communication error."));
}

}  // namespace

TEST_F(ProgramTest, APortThatCannotBeOpenedAtStartIsShownOfflineAndTheUserIsTold)
{
    // The port opens only after twelve failed tries.
    sandbox_.WriteIni(std::string(kPortOpenedLate) + "OpenFailures=12\r\n");
    Installation install;
    testkit::Program program;
    HWND frame = nullptr, box = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartUntilThePortMessage(install, program, &frame, &box));
    testkit::TakeScreenshot(TestDirFile(L"startup_open_failure.png"));
    ASSERT_TRUE(testkit::ClickChildButton(box, IDOK));
    EXPECT_EQ(L"Offline", WaitForText(frame, IDC_STATUS_STATE, L"Offline", 2000));
    // The pane goes on trying the port, a few seconds apart; once it opens the device is read
    // and shown, with no further word.
    EXPECT_EQ(L"Online", WaitForText(frame, IDC_STATUS_STATE, L"Online", 60000));
    HWND printer = testkit::FindDescendantWithId(frame, IDC_STATUS_PRINTER);
    ASSERT_NE(nullptr, printer);
    EXPECT_EQ(L"Printer: VQ-K710-HX", WaitForText(frame, IDC_STATUS_PRINTER, L"Printer: VQ-K710-HX", 20000));
    testkit::TakeScreenshot(TestDirFile(L"startup_open_late.png"));
    EXPECT_EQ(nullptr, testkit::WaitForWindow(L"#32770", L"VQ-K710 Utility", program.ProcessId(), 0));
    CloseAndWait(frame, program);
}

// The pane goes on trying the port while the user reads that it could not be opened: the port
// opens behind the message, the pane shows the device online, and the device is read once the
// message is closed.
TEST_F(ProgramTest, ThePortIsTriedOnWhileItsMessageIsOpen)
{
    sandbox_.WriteIni(std::string(kPortOpenedLate) + "OpenFailures=1000\r\n");
    Installation install;
    testkit::Program program;
    HWND frame = nullptr, box = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartUntilThePortMessage(install, program, &frame, &box));
    EXPECT_EQ(L"Offline", WaitForText(frame, IDC_STATUS_STATE, L"Offline", 2000));

    sandbox_.WriteIni(kPortOpenedLate);  // the port is free now
    EXPECT_EQ(L"Online", WaitForText(frame, IDC_STATUS_STATE, L"Online", 30000));
    testkit::TakeScreenshot(TestDirFile(L"port_opened_behind_its_message.png"));
    EXPECT_TRUE(::IsWindowVisible(box));
    ASSERT_TRUE(testkit::ClickChildButton(box, IDOK));
    EXPECT_EQ(L"Printer: VQ-K710-HX", WaitForText(frame, IDC_STATUS_PRINTER, L"Printer: VQ-K710-HX", 20000));
    EXPECT_EQ(L"Online", WaitForText(frame, IDC_STATUS_STATE, L"Online", 2000));
    EXPECT_EQ(nullptr, testkit::WaitForWindow(L"#32770", L"VQ-K710 Utility", program.ProcessId(), 0));
    CloseAndWait(frame, program);
}

namespace {

// The device-settings page's power-saving minutes and their spin control.
const int kPowerSaving = 8040;
const int kPowerSavingSpin = 8041;
const char kDeviceValues[] = "cv.118=1581\ncv.120=90\ncv.122=180\ncv.124=36\ncv.126=18\ncv.128=36000\n"
                             "msw.1=00010001\nmsw.8=00000001\npsp=3\n";

// Waits until the program has shown no dialog (a job's, a message box) for a second.
bool WaitQuiet(DWORD pid, DWORD timeoutMs = 60000)
{
    int quiet = 0;
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < timeoutMs; ::Sleep(100)) {
        HWND dialog = testkit::WaitForWindow(L"#32770", nullptr, pid, 1);
        quiet = dialog && ::IsWindowVisible(dialog) ? 0 : quiet + 1;
        if (quiet >= 10)
            return true;
    }
    return false;
}

// Shows the device-settings page, the child `child` of the top-level item `top` of the tree
// menu; its power-saving edit once it shows, or null.
HWND ShowDevicePage(HWND frame, int top, int child)
{
    HWND tree = FindDescendantOfClass(frame, WC_TREEVIEWW);
    auto item = reinterpret_cast<LPARAM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    for (int i = 0; i < top; ++i)
        item = reinterpret_cast<LPARAM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, item));
    item = reinterpret_cast<LPARAM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, item));
    for (int i = 0; i < child; ++i)
        item = reinterpret_cast<LPARAM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, item));
    ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, item);
    for (int i = 0; i < 100; ++i, ::Sleep(50)) {
        HWND power = testkit::FindDescendantWithId(frame, kPowerSaving);
        if (power && ::IsWindowVisible(power))
            return power;
    }
    return nullptr;
}

// Sets the power-saving minutes as the spin control's arrows do.
void SetPowerSaving(HWND frame, int minutes)
{
    ::SendMessageW(testkit::FindDescendantWithId(frame, kPowerSavingSpin), UDM_SETPOS32, 0, minutes);
}

std::wstring TextOf(HWND window)
{
    wchar_t text[256] = L"";
    ::SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, nullptr);
    return text;
}

// A block of a setting file by its id (the first), or nothing.
std::vector<uint8_t> SettingBlock(const std::vector<uint8_t>& file, uint32_t id)
{
    for (size_t at = 136; at + 32 <= file.size();) {
        uint32_t blockId = 0, size = 0;
        std::memcpy(&blockId, file.data() + at + 4, 4);
        std::memcpy(&size, file.data() + at + 12, 4);
        if (size < 32 || at + size > file.size())
            break;
        if (blockId == id)
            return std::vector<uint8_t>(file.begin() + at, file.begin() + at + size);
        at += size;
    }
    return {};
}

// The setting file of the first printer of the list.
std::wstring FirstListedSettingFile(const Installation& install)
{
    wchar_t device[260] = L"", dir[260] = L"";
    ::GetPrivateProfileStringW(L"PORT_0", L"DeviceName", L"", device, 260, install.ListFile().c_str());
    ::GetPrivateProfileStringW(L"PORT_0", L"Dir", L"", dir, 260, install.ListFile().c_str());
    return install.DataFolder() + L"\\" + dir + L"\\" + device + L"_Setting.DAT";
}

// The program's message box (its caption is the utility's name), or null.
HWND WaitForProgramMessage(DWORD pid, DWORD timeoutMs = 20000)
{
    return testkit::WaitForWindow(L"#32770", L"VQ-K710 Utility", pid, timeoutMs);
}

// Escape pressed in a message box, as the keyboard gives it to the box's focused button.
void PressEscape(HWND box)
{
    HWND focus = ::GetDlgItem(box, IDYES);
    ::PostMessageW(focus ? focus : box, WM_KEYDOWN, VK_ESCAPE, 0);
    ::PostMessageW(focus ? focus : box, WM_KEYUP, VK_ESCAPE, 0);
}

bool WaitGone(HWND window, DWORD timeoutMs = 10000)
{
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < timeoutMs; ::Sleep(50))
        if (!::IsWindow(window) || !::IsWindowVisible(window))
            return true;
    return false;
}

struct DescendantSearch {
    const wchar_t* className;
    HWND after;
    bool passed;
    HWND found;
};

BOOL CALLBACK MatchDescendant(HWND hwnd, LPARAM param)
{
    auto* search = reinterpret_cast<DescendantSearch*>(param);
    if (!search->passed) {
        search->passed = hwnd == search->after;
        return TRUE;
    }
    wchar_t name[64] = L"";
    ::GetClassNameW(hwnd, name, 64);
    if (std::wstring(name) != search->className)
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

// The next descendant of a class after `after` (null: the first), in window order.
HWND FindDescendantAfter(HWND parent, HWND after, const wchar_t* className)
{
    DescendantSearch search{className, after, after == nullptr, nullptr};
    ::EnumChildWindows(parent, MatchDescendant, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Answers the program's Save As dialog, which offers the file `offered`, with `path`; a
// screenshot of it first when `screenshot` names one.
bool SaveAs(DWORD pid, const std::wstring& path, const std::wstring& offered, const wchar_t* screenshot = nullptr)
{
    HWND saveAs = testkit::WaitForWindow(L"#32770", L"Save As", pid, 20000);
    if (!saveAs || !testkit::WaitUntilAnswering(saveAs))
        return false;
    if (screenshot)
        testkit::TakeScreenshot(TestDirFile(screenshot));
    // The file name field, which offers the file.
    const std::wstring offeredName = offered.substr(offered.find_last_of(L'\\') + 1);
    HWND name = nullptr;
    for (HWND edit = nullptr; !name && (edit = FindDescendantAfter(saveAs, edit, L"Edit"));)
        if (TextOf(edit).find(offeredName) != std::wstring::npos)
            name = edit;
    if (!name)
        return false;
    ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    return testkit::ClickChildButton(saveAs, IDOK);
}

// Whether a message box of the program shows `line` (a line of its text up to the end of a
// path in it) on one line: its text control is as wide as the line in the message font.
bool ShowsOnOneLine(HWND box, const std::wstring& line)
{
    HWND text = ::GetDlgItem(box, 0xFFFF);
    RECT client = {};
    if (!text || !::GetClientRect(text, &client))
        return false;
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = ::CreateFontIndirectW(&metrics.lfMessageFont);
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    RECT needed = {};
    ::DrawTextW(dc, line.c_str(), -1, &needed, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    ::DeleteObject(font);
    return needed.right <= client.right;
}

// The power-saving minutes shown, changed to another value as the user would: the new value.
std::wstring ChangePowerSaving(HWND frame, HWND power)
{
    const int edit = TextOf(power) == L"10" ? 11 : 10;
    SetPowerSaving(frame, edit);
    return TextOf(power);
}

// A file made read-only for the test's time.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::wstring& path) : path_(path)
    {
        made_ = ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY) != FALSE;
    }
    ~ReadOnlyFile() { ::SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL); }
    bool Made() const { return made_; }
    bool StillReadOnly() const
    {
        DWORD attributes = ::GetFileAttributesW(path_.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    }

private:
    std::wstring path_;
    bool made_ = false;
};

}  // namespace

// An edit the user throws away at closing never reaches the setting file: the file keeps what
// the device holds. Until then only Yes closes: Escape and No keep the program and the edit.
TEST_F(ProgramTest, EditsThrownAwayAtClosingAreNotKeptInTheSettingFile)
{
    sandbox_.WriteIni("[Device]\r\nOfflineMs=300\r\n");
    sandbox_.SetState(kDeviceValues);
    Installation install;
    std::vector<std::wstring> messages;
    ASSERT_TRUE(RunAndClose(install, &messages));
    EXPECT_TRUE(messages.empty());
    const std::wstring file = FirstListedSettingFile(install);
    const std::vector<uint8_t> stored = ReadAll(file);
    ASSERT_FALSE(SettingBlock(stored, 0x1000D).empty());

    // The edit goes to the store as the page is left: for another page, or for closing.
    for (bool otherPageFirst : {false, true}) {
        SCOPED_TRACE(otherPageFirst ? "another page shown before closing" : "closed from the page");
        testkit::Program program;
        StartAndChoosePrinter(install, program);
        const DWORD pid = program.ProcessId();
        HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, pid, 30000);
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ(L"Online", WaitForText(frame, IDC_STATUS_STATE, L"Online"));
        ASSERT_TRUE(WaitQuiet(pid));
        HWND power = ShowDevicePage(frame, 1, 0);
        ASSERT_NE(nullptr, power);
        ASSERT_EQ(L"60", TextOf(power));
        SetPowerSaving(frame, 10);
        ASSERT_EQ(L"10", TextOf(power));
        if (otherPageFirst) {
            HWND tree = FindDescendantOfClass(frame, WC_TREEVIEWW);
            auto root = reinterpret_cast<LPARAM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
            ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET,
                           ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, root));
            ASSERT_TRUE(WaitGone(power));
            power = ShowDevicePage(frame, 1, 0);
            ASSERT_NE(nullptr, power);
            ASSERT_EQ(L"10", TextOf(power));
        }

        for (const char* answer : {"Escape", "No"}) {
            SCOPED_TRACE(answer);
            ::PostMessageW(frame, WM_CLOSE, 0, 0);
            HWND question = WaitForProgramMessage(pid);
            ASSERT_NE(nullptr, question);
            EXPECT_NE(std::wstring::npos, LongestText(question).find(L"without saving"));
            if (std::string(answer) == "Escape")
                PressEscape(question);
            else
                testkit::ClickChildButton(question, IDNO);
            ASSERT_TRUE(WaitGone(question));
            EXPECT_FALSE(program.Wait(500));
            EXPECT_EQ(L"10", WaitForText(frame, kPowerSaving, L"10", 5000));
        }

        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        HWND question = WaitForProgramMessage(pid);
        ASSERT_NE(nullptr, question);
        testkit::ClickChildButton(question, IDYES);
        DWORD code = 0;
        ASSERT_TRUE(program.Wait(20000, &code));
        EXPECT_EQ(1u, code);
        EXPECT_EQ("36000", sandbox_.StateValue("cv.128"));
        const std::vector<uint8_t> after = ReadAll(file);
        EXPECT_EQ(SettingBlock(stored, 0x1000B), SettingBlock(after, 0x1000B));
        EXPECT_EQ(SettingBlock(stored, 0x1000D), SettingBlock(after, 0x1000D));
    }
}

// An edit that a save took to the device is what the setting file keeps.
TEST_F(ProgramTest, SavedEditsAreKeptInTheSettingFile)
{
    sandbox_.WriteIni("[Device]\r\nOfflineMs=300\r\n");
    sandbox_.SetState(kDeviceValues);
    Installation install;
    std::vector<std::wstring> messages;
    ASSERT_TRUE(RunAndClose(install, &messages));
    const std::wstring file = FirstListedSettingFile(install);
    const std::vector<uint8_t> stored = ReadAll(file);
    ASSERT_FALSE(SettingBlock(stored, 0x1000D).empty());

    testkit::Program program;
    StartAndChoosePrinter(install, program);
    const DWORD pid = program.ProcessId();
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, pid, 30000);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(L"Online", WaitForText(frame, IDC_STATUS_STATE, L"Online"));
    ASSERT_TRUE(WaitQuiet(pid));
    HWND power = ShowDevicePage(frame, 1, 0);
    ASSERT_NE(nullptr, power);
    SetPowerSaving(frame, 10);
    ASSERT_EQ(L"10", TextOf(power));

    // Save, as its button's click does; the job's dialog comes and goes without a message.
    HWND save = testkit::FindDescendantWithId(frame, IDC_BATCH_SAVE);
    ASSERT_NE(nullptr, save);
    ::PostMessageW(::GetParent(save), WM_COMMAND, MAKEWPARAM(IDC_BATCH_SAVE, BN_CLICKED), reinterpret_cast<LPARAM>(save));
    ASSERT_NE(nullptr, testkit::WaitForWindow(L"#32770", nullptr, pid, 20000));
    ASSERT_TRUE(WaitQuiet(pid, 120000));
    EXPECT_EQ("6000", sandbox_.StateValue("cv.128"));
    EXPECT_EQ(0, ::SendMessageW(frame, 0xBD3, 0, 0));  // nothing unsaved

    CloseAndWait(frame, program);
    const std::vector<uint8_t> after = ReadAll(file);
    EXPECT_NE(SettingBlock(stored, 0x1000D), SettingBlock(after, 0x1000D));
    // It is what the printer holds: a run that only reads it writes the same block.
    messages.clear();
    ASSERT_TRUE(RunAndClose(install, &messages));
    EXPECT_EQ(SettingBlock(after, 0x1000D), SettingBlock(ReadAll(file), 0x1000D));
}

namespace {

const char kSilentPort[] = "[Device]\r\nOfflineMs=300\r\n[Port1]\r\nKind=USB\r\nName=USB001\r\nSilent=1\r\n";
const char kQuietPort[] = "[Device]\r\nOfflineMs=300\r\n";

int32_t BlockField(const std::vector<uint8_t>& block, size_t offset)
{
    int32_t value = -1;
    if (block.size() >= offset + 4)
        std::memcpy(&value, block.data() + offset, 4);
    return value;
}

// The device-settings block's head-cleaning time ("hh:mm") and power-saving value of a setting
// file.
std::string StoredTimeAndPower(const std::wstring& file)
{
    const std::vector<uint8_t> block = SettingBlock(ReadAll(file), 0x1000D);
    char text[40];
    std::snprintf(text, sizeof text, "%02d:%02d %d", static_cast<int>(BlockField(block, 76)),
                  static_cast<int>(BlockField(block, 80)), static_cast<int>(BlockField(block, 272)));
    return text;
}

// Closes the main window as the user does; a question that closing asks is answered with Yes
// and its text returned. The program ends with 1.
std::wstring CloseAnsweringYes(HWND frame, testkit::Program& program)
{
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    std::wstring question;
    DWORD code = 0;
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < 20000;) {
        if (program.Wait(50, &code))
            break;
        if (HWND box = WaitForProgramMessage(program.ProcessId(), 50)) {
            question = LongestText(box);
            testkit::ClickChildButton(box, IDYES);
            WaitGone(box);
        }
    }
    EXPECT_TRUE(program.Wait(0, &code));
    EXPECT_EQ(1u, code);
    return question;
}

// Starts the installed program on the device, shows the device-settings page once the start-up
// read is over and changes the power-saving time to 10 minutes there; the main window.
HWND StartAndEditThePowerSaving(const Installation& install, testkit::Program& program)
{
    StartAndChoosePrinter(install, program);
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), 30000);
    if (!frame || WaitForText(frame, IDC_STATUS_STATE, L"Online") != L"Online" || !WaitQuiet(program.ProcessId()))
        return nullptr;
    HWND power = ShowDevicePage(frame, 1, 0);
    if (!power || TextOf(power) != L"60")
        return nullptr;
    SetPowerSaving(frame, 10);
    return TextOf(power) == L"10" ? frame : nullptr;
}

// A printer whose settings a first run stored: 06:45 and 60 minutes of power saving.
class ProgramEditTest : public ProgramTest {
protected:
    void SetUp() override
    {
        sandbox_.WriteIni(kQuietPort);
        sandbox_.SetState(kDeviceValues);
        std::vector<std::wstring> messages;
        ASSERT_TRUE(RunAndClose(install, &messages));
        file = FirstListedSettingFile(install);
        ASSERT_EQ("06:45 36000", StoredTimeAndPower(file));
    }

    Installation install;
    std::wstring file;
};

}  // namespace

// The settings reached the device, but the device did not answer again within the save's wait
// (it stays silent after its restart): the message says so, and what was sent counts as saved.
// Closing asks nothing, and the setting file keeps what the device holds.
TEST_F(ProgramEditTest, ASaveWhoseDeviceAnswersTooLateCountsAsWritten)
{
    testkit::Program program;
    HWND frame = StartAndEditThePowerSaving(install, program);
    ASSERT_NE(nullptr, frame);
    const DWORD pid = program.ProcessId();
    sandbox_.ClearWireLog();
    HWND save = testkit::FindDescendantWithId(frame, IDC_BATCH_SAVE);
    ASSERT_NE(nullptr, save);
    ::PostMessageW(::GetParent(save), WM_COMMAND, MAKEWPARAM(IDC_BATCH_SAVE, BN_CLICKED), reinterpret_cast<LPARAM>(save));
    // The device restarts after its setting mode, and from then on answers nothing.
    bool restarted = false;
    for (DWORD start = ::GetTickCount(); !restarted && ::GetTickCount() - start < 60000; ::Sleep(20))
        restarted = !vqtest::Named(sandbox_.ReadWireLog(), "Restart").empty();
    ASSERT_TRUE(restarted);
    sandbox_.WriteIni(kSilentPort);

    HWND message = WaitForProgramMessage(pid, 200000);
    ASSERT_NE(nullptr, message);
    EXPECT_NE(std::wstring::npos, LongestText(message).find(L"did not answer after the settings were saved"));
    EXPECT_EQ("6000", sandbox_.StateValue("cv.128"));
    sandbox_.WriteIni(kQuietPort);
    testkit::ClickChildButton(message, IDOK);
    ASSERT_TRUE(WaitGone(message));
    EXPECT_EQ(0, ::SendMessageW(frame, 0xBD3, 0, 0));  // nothing unsaved
    EXPECT_EQ(L"Online", WaitForText(frame, IDC_STATUS_STATE, L"Online", 30000));
    ASSERT_TRUE(WaitQuiet(pid));

    EXPECT_EQ(L"", CloseAnsweringYes(frame, program));
    EXPECT_EQ("06:45 6000", StoredTimeAndPower(file));
}

// An edit is left unsaved; then the device is set at its panel (10:30), goes away and comes
// back, and is read again. Thrown away at closing, the edit gives way to what the device holds
// now, not to what it held when the edit was made.
TEST_F(ProgramEditTest, EditsThrownAwayGiveWayToWhatTheLastReadFound)
{
    testkit::Program program;
    HWND frame = StartAndEditThePowerSaving(install, program);
    ASSERT_NE(nullptr, frame);
    const DWORD pid = program.ProcessId();
    // Another page: the edit goes into the store.
    HWND tree = FindDescendantOfClass(frame, WC_TREEVIEWW);
    auto root = reinterpret_cast<LPARAM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, root));
    ASSERT_TRUE(WaitGone(testkit::FindDescendantWithId(frame, kPowerSaving)));

    sandbox_.WriteIni(kSilentPort);
    ASSERT_EQ(L"Offline", WaitForText(frame, IDC_STATUS_STATE, L"Offline", 30000));
    sandbox_.SetState("cv.118=2590\n");  // 10:30
    sandbox_.WriteIni(kQuietPort);
    ASSERT_EQ(L"Online", WaitForText(frame, IDC_STATUS_STATE, L"Online", 30000));
    ASSERT_TRUE(WaitQuiet(pid));
    HWND power = ShowDevicePage(frame, 1, 0);
    ASSERT_NE(nullptr, power);
    EXPECT_EQ(L"10", TextOf(power));  // the edit, kept over the read

    EXPECT_NE(std::wstring::npos, CloseAnsweringYes(frame, program).find(L"without saving"));
    EXPECT_EQ("36000", sandbox_.StateValue("cv.128"));
    EXPECT_EQ("10:30 36000", StoredTimeAndPower(file));
}

// A printer list whose count is below the printers it lists keeps every one of them: the
// printer of this run keeps its folder, and the list is kept beside the new one.
TEST_F(ProgramTest, PrintersListedPastTheCountAreKept)
{
    Installation install;
    std::vector<std::wstring> messages;
    ASSERT_TRUE(RunAndClose(install, &messages));
    wchar_t device[260] = L"", port[260] = L"";
    ::GetPrivateProfileStringW(L"PORT_0", L"DeviceName", L"", device, 260, install.ListFile().c_str());
    ::GetPrivateProfileStringW(L"PORT_0", L"PortName", L"", port, 260, install.ListFile().c_str());
    const std::wstring file = FirstListedSettingFile(install);
    const std::string name(device, device + std::wcslen(device)), portName(port, port + std::wcslen(port));
    const std::string text = "[INFO]\r\nCOUNT=1\r\n"
                             "[PORT_0]\r\nDeviceName=Other\r\nPortName=COM7\r\nDir=PORT_7\r\n"
                             "[PORT_1]\r\nDeviceName=" + name + "\r\nPortName=" + portName + "\r\nDir=PORT_0\r\n"
                             "[PORT_2]\r\nDeviceName=Third\r\nPortName=USB002\r\nDir=PORT_2\r\n";
    const std::vector<uint8_t> list(text.begin(), text.end());
    ASSERT_TRUE(WriteAll(install.ListFile(), list));

    messages.clear();
    ASSERT_TRUE(RunAndClose(install, &messages));
    EXPECT_EQ(std::vector<std::wstring>{L"The printer list " + install.ListFile() +
                                        L" is damaged. Only the printers that could be read are used."},
              messages);
    EXPECT_EQ(list, ReadAll(install.ListFile() + L".old"));
    std::vector<std::wstring> listed;
    for (int n = 0; n < 4; ++n) {
        wchar_t entry[260] = L"", dir[260] = L"";
        const std::wstring section = L"PORT_" + std::to_wstring(n);
        ::GetPrivateProfileStringW(section.c_str(), L"DeviceName", L"", entry, 260, install.ListFile().c_str());
        ::GetPrivateProfileStringW(section.c_str(), L"Dir", L"", dir, 260, install.ListFile().c_str());
        if (entry[0])
            listed.push_back(std::wstring(entry) + L" " + dir);
    }
    EXPECT_EQ((std::vector<std::wstring>{L"Other PORT_7", std::wstring(device) + L" PORT_0", L"Third PORT_2"}), listed);
    EXPECT_LE(136u, ReadAll(file).size());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((install.DataFolder() + L"\\PORT_1").c_str()));
}

// A setting file or printer list that cannot be written at exit is said before the program
// ends, and what is there stays as it was.
TEST_F(ProgramTest, AnExitWriteThatFailsIsSaid)
{
    Installation install;
    std::vector<std::wstring> messages;
    ASSERT_TRUE(RunAndClose(install, &messages));
    ASSERT_TRUE(messages.empty());
    const std::wstring file = FirstListedSettingFile(install);
    const std::vector<uint8_t> stored = ReadAll(file);
    const std::vector<uint8_t> list = ReadAll(install.ListFile());
    ASSERT_LE(136u, stored.size());

    {
        SCOPED_TRACE("read-only setting file");
        ReadOnlyFile readOnly(file);
        ASSERT_TRUE(readOnly.Made());
        messages.clear();
        ASSERT_TRUE(RunAndClose(install, &messages));
        EXPECT_EQ(std::vector<std::wstring>{L"The settings could not be written to the file " + file +
                                            L".\r\nThe file is read-only."},
                  messages);
        EXPECT_EQ(stored, ReadAll(file));
        EXPECT_TRUE(readOnly.StillReadOnly());
    }
    {
        // A file that could not be read is kept beside itself before it is replaced; with
        // every name for a kept copy taken, nothing is written, and the user is told why.
        SCOPED_TRACE("no name left for a kept copy");
        std::vector<uint8_t> wrongCount = stored;
        wrongCount[12] = static_cast<uint8_t>(wrongCount[12] + 1);
        ASSERT_TRUE(WriteAll(file, wrongCount));
        for (int n = 1; n <= 99; ++n)
            ASSERT_TRUE(WriteAll(file + L".old" + (n == 1 ? std::wstring() : std::to_wstring(n)), {1}));
        messages.clear();
        ASSERT_TRUE(RunAndClose(install, &messages));
        EXPECT_EQ((std::vector<std::wstring>{
                      L"The setting file " + file +
                          L" could not be read. The settings stored in it are not used, and the file is kept.",
                      L"The settings could not be written to the file " + file +
                          L".\r\nIt could not be read at start, so it is kept beside itself before it is replaced, "
                          L"but every name for a kept copy (.old to .old99) is taken."}),
                  messages);
        EXPECT_EQ(wrongCount, ReadAll(file));
        for (int n = 1; n <= 99; ++n)
            ::DeleteFileW((file + L".old" + (n == 1 ? std::wstring() : std::to_wstring(n))).c_str());
        ASSERT_TRUE(WriteAll(file, stored));
    }
    {
        SCOPED_TRACE("read-only printer list");
        ReadOnlyFile readOnly(install.ListFile());
        ASSERT_TRUE(readOnly.Made());
        messages.clear();
        ASSERT_TRUE(RunAndClose(install, &messages));
        EXPECT_EQ(std::vector<std::wstring>{L"The printer list " + install.ListFile() +
                                            L" could not be written.\r\nThe file is read-only."},
                  messages);
        EXPECT_EQ(list, ReadAll(install.ListFile()));
        EXPECT_TRUE(readOnly.StillReadOnly());
    }
    {
        SCOPED_TRACE("printer list held by another program");
        HANDLE held = ::CreateFileW(install.ListFile().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
        messages.clear();
        ASSERT_TRUE(RunAndClose(install, &messages));
        ::CloseHandle(held);
        EXPECT_EQ(std::vector<std::wstring>{L"The printer list " + install.ListFile() +
                                            L" could not be written.\r\nThe folder may be full or read-only, or "
                                            L"another program may hold the file."},
                  messages);
        EXPECT_EQ(list, ReadAll(install.ListFile()));
    }
}

// In save-file mode the settings are what the user works on: a write that fails at closing
// lets the user go back to them, or write them to a file of their choice.
TEST_F(ProgramTest, InSaveFileModeAFailedWriteLetsTheUserGoBackOrSaveElsewhere)
{
    Installation install;
    {
        testkit::Program first;
        ASSERT_TRUE(first.Start(install.Exe(), L"/mF /bM"));
        HWND frame = testkit::WaitForWindow(kFrameClass, nullptr, first.ProcessId(), 30000);
        ASSERT_NE(nullptr, frame);
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        ASSERT_TRUE(first.Wait(20000));
    }
    const std::wstring file = FirstListedSettingFile(install);
    const std::vector<uint8_t> stored = ReadAll(file);
    ASSERT_FALSE(SettingBlock(stored, 0x1000D).empty());
    ReadOnlyFile readOnly(file);
    ASSERT_TRUE(readOnly.Made());

    testkit::Program program;
    ASSERT_TRUE(program.Start(install.Exe(), L"/mF /bM"));
    const DWORD pid = program.ProcessId();
    HWND frame = testkit::WaitForWindow(kFrameClass, nullptr, pid, 30000);
    ASSERT_NE(nullptr, frame);
    HWND power = ShowDevicePage(frame, 0, 0);
    ASSERT_NE(nullptr, power);
    const std::wstring before = TextOf(power);
    const int edit = before == L"10" ? 11 : 10;
    SetPowerSaving(frame, edit);
    ASSERT_EQ(std::to_wstring(edit), TextOf(power));

    // Escape, and Cancel, go back to the program with the edit.
    for (const char* answer : {"Escape", "Cancel"}) {
        SCOPED_TRACE(answer);
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        HWND question = WaitForProgramMessage(pid);
        ASSERT_NE(nullptr, question);
        EXPECT_EQ(L"The settings could not be written to the file " + file +
                      L".\r\nThe file is read-only.\r\n\r\nYes: save them in a file you choose (the same file again, "
                      L"or another).\r\nNo: close without saving them.\r\nCancel: go back to the program.",
                  LongestText(question));
        EXPECT_TRUE(ShowsOnOneLine(question, L"The settings could not be written to the file " + file + L"."));
        if (std::string(answer) == "Escape") {
            testkit::TakeScreenshot(TestDirFile(L"save_file_not_written.png"));
            PressEscape(question);
        } else {
            testkit::ClickChildButton(question, IDCANCEL);
        }
        ASSERT_TRUE(WaitGone(question));
        EXPECT_FALSE(program.Wait(500));
        EXPECT_TRUE(::IsWindowVisible(frame));
        EXPECT_EQ(std::to_wstring(edit), WaitForText(frame, kPowerSaving, std::to_wstring(edit), 5000));
    }

    // Yes: the settings go to another file.
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    HWND question = WaitForProgramMessage(pid);
    ASSERT_NE(nullptr, question);
    testkit::ClickChildButton(question, IDYES);
    const std::wstring elsewhere = install.DataFolder() + L"\\Elsewhere_Setting.DAT";
    ASSERT_TRUE(SaveAs(pid, elsewhere, file, L"save_elsewhere.png"));
    DWORD code = 0;
    ASSERT_TRUE(program.Wait(20000, &code));
    EXPECT_EQ(1u, code);

    EXPECT_EQ(stored, ReadAll(file));
    EXPECT_TRUE(readOnly.StillReadOnly());
    // The device-settings block holds the edit.
    const std::vector<uint8_t> saved = ReadAll(elsewhere);
    ASSERT_FALSE(SettingBlock(saved, 0x1000D).empty());
    EXPECT_NE(SettingBlock(stored, 0x1000D), SettingBlock(saved, 0x1000D));
    EXPECT_EQ(stored.size(), saved.size());
}

TEST_F(ProgramTest, AFailedStartUpReadIsShownOnce)
{
    // The device answers, but one of its settings cannot be read.
    sandbox_.SetState("cv.118=\n");
    Installation install;
    testkit::Program program;
    StartAndChoosePrinter(install, program);
    HWND box = testkit::WaitForWindow(L"#32770", L"VQ-K710 Utility", program.ProcessId(), 60000);
    ASSERT_NE(nullptr, box);
    EXPECT_NE(nullptr, testkit::FindChildWithText(box, L"Failed to read the printer settings."));
    ASSERT_TRUE(testkit::ClickChildButton(box, IDOK));
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), 30000);
    ASSERT_NE(nullptr, frame);
    // The pane's first status report: the device is online, as it was when it was read.
    ASSERT_EQ(L"Online", WaitForText(frame, IDC_STATUS_STATE, L"Online", 30000));

    // Closed now, the program ends without a second read and its message.
    std::vector<std::wstring> messages;
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    DWORD code = 0;
    for (DWORD start = ::GetTickCount(); !program.Wait(50, &code) && ::GetTickCount() - start < 60000;) {
        if (HWND late = testkit::WaitForWindow(L"#32770", L"VQ-K710 Utility", program.ProcessId(), 50)) {
            std::wstring text;
            for (const std::wstring& t : testkit::ChildTexts(late))
                if (t.size() > text.size())
                    text = t;
            messages.push_back(text);
            testkit::ClickChildButton(late, IDOK);
        }
    }
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : std::string(messages[0].begin(), messages[0].end()));
    ASSERT_TRUE(program.Wait(0, &code));
    EXPECT_EQ(1u, code);
}

// A printer that no list can take has no setting file: in save-file mode closing asks what to do
// with the settings, as a failed write does, and Save As keeps them; in start mode 0 the end says
// that the settings read in the run were not kept.
TEST_F(ProgramTest, SettingsWithoutASettingFileAreNotLostWithoutAWord)
{
    Installation install;
    std::vector<std::wstring> messages;
    ASSERT_TRUE(RunAndClose(install, &messages));
    const std::vector<uint8_t> list = ReadAll(install.ListFile());
    wchar_t device[260] = L"";
    ::GetPrivateProfileStringW(L"PORT_0", L"DeviceName", L"", device, 260, install.ListFile().c_str());
    HeldFile hold(install.ListFile(), true);
    ASSERT_TRUE(hold.Held());
    const std::wstring unreadable = L"The printer list " + install.ListFile() +
                                    L" could not be read. It is left as it is, and no printer is added to it in this run.";
    const std::wstring noFile = L" could not be read at start.";
    {
        SCOPED_TRACE("save-file mode");
        testkit::Program program;
        ASSERT_TRUE(program.Start(install.Exe(), L"/mF /bM"));
        const DWORD pid = program.ProcessId();
        EXPECT_EQ(unreadable, AnswerMessageBox(pid));
        HWND frame = testkit::WaitForWindow(kFrameClass, nullptr, pid, 30000);
        ASSERT_NE(nullptr, frame);
        HWND power = ShowDevicePage(frame, 0, 0);
        ASSERT_NE(nullptr, power);
        const std::wstring edit = ChangePowerSaving(frame, power);

        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        HWND question = WaitForProgramMessage(pid);
        ASSERT_NE(nullptr, question);
        EXPECT_EQ(L"No setting file could be given to the printer VQ-K710, so its settings could not be written.\r\n"
                  L"The printer list " + install.ListFile() + noFile +
                      L"\r\n\r\nYes: save them in a file you choose (the same file again, or another).\r\nNo: close "
                      L"without saving them.\r\nCancel: go back to the program.",
                  LongestText(question));
        EXPECT_TRUE(ShowsOnOneLine(question, L"The printer list " + install.ListFile()));
        testkit::TakeScreenshot(TestDirFile(L"save_file_without_a_file.png"));
        testkit::ClickChildButton(question, IDCANCEL);
        ASSERT_TRUE(WaitGone(question));
        EXPECT_FALSE(program.Wait(500));
        EXPECT_EQ(edit, WaitForText(frame, kPowerSaving, edit, 5000));

        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        question = WaitForProgramMessage(pid);
        ASSERT_NE(nullptr, question);
        testkit::ClickChildButton(question, IDYES);
        const std::wstring chosen = install.File(L"Kept_Setting.DAT");
        ASSERT_TRUE(SaveAs(pid, chosen, L"VQ-K710_Setting.DAT"));
        DWORD code = 0;
        ASSERT_TRUE(program.Wait(20000, &code));
        EXPECT_EQ(1u, code);
        const std::vector<uint8_t> kept = ReadAll(chosen);
        ASSERT_LE(136u, kept.size());
        EXPECT_EQ(0, std::memcmp(kept.data(), "PSD", 4));
        EXPECT_FALSE(SettingBlock(kept, 0x1000D).empty());
    }
    {
        SCOPED_TRACE("start mode 0");
        messages.clear();
        ASSERT_TRUE(RunAndClose(install, &messages));
        EXPECT_EQ((std::vector<std::wstring>{unreadable, L"No setting file could be given to the printer " +
                                                             std::wstring(device) +
                                                             L", so its settings could not be written.\r\nThe printer list " +
                                                             install.ListFile() + noFile}),
                  messages);
    }
    hold.Release();
    EXPECT_EQ(list, ReadAll(install.ListFile()));
}

// Save-file mode with a file on the command line reads that file at start and writes it at
// close, damaged-file handling included; the printer list is left alone.
TEST_F(ProgramTest, SaveFileModeKeepsTheSettingsInTheFileOfTheCommandLine)
{
    Installation install;
    const std::wstring file = install.File(L"my.DAT");
    const std::wstring commandLine = L"/mF" + file + L" /bM";
    auto start = [&](testkit::Program& program) -> HWND {
        if (!program.Start(install.Exe(), commandLine))
            return nullptr;
        return testkit::WaitForWindow(kFrameClass, nullptr, program.ProcessId(), 30000);
    };
    std::wstring edit;
    {
        SCOPED_TRACE("first run");
        testkit::Program program;
        HWND frame = start(program);
        ASSERT_NE(nullptr, frame);
        HWND power = ShowDevicePage(frame, 0, 0);
        ASSERT_NE(nullptr, power);
        edit = ChangePowerSaving(frame, power);
        CloseAndWait(frame, program);
        const std::vector<uint8_t> written = ReadAll(file);
        ASSERT_LE(136u, written.size());
        EXPECT_FALSE(SettingBlock(written, 0x1000D).empty());
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(install.ListFile().c_str()));
    }
    {
        SCOPED_TRACE("the next run shows what the file holds");
        testkit::Program program;
        HWND frame = start(program);
        ASSERT_NE(nullptr, frame);
        HWND power = ShowDevicePage(frame, 0, 0);
        ASSERT_NE(nullptr, power);
        EXPECT_EQ(edit, TextOf(power));
        CloseAndWait(frame, program);
    }
    {
        SCOPED_TRACE("a damaged file is said and kept");
        std::vector<uint8_t> damaged = ReadAll(file);
        ASSERT_LE(136u, damaged.size());
        damaged[12] = static_cast<uint8_t>(damaged[12] + 1);
        ASSERT_TRUE(WriteAll(file, damaged));
        testkit::Program program;
        ASSERT_TRUE(program.Start(install.Exe(), commandLine));
        EXPECT_EQ(L"The setting file " + file +
                      L" could not be read. The settings stored in it are not used, and the file is kept.",
                  AnswerMessageBox(program.ProcessId()));
        HWND frame = testkit::WaitForWindow(kFrameClass, nullptr, program.ProcessId(), 30000);
        ASSERT_NE(nullptr, frame);
        // The close says where the file went.
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        HWND box = WaitForProgramMessage(program.ProcessId());
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(L"The file " + file + L" could not be read at start, so it is kept as\r\n" + file +
                      L".old\r\nand a new file takes its place.",
                  LongestText(box));
        EXPECT_TRUE(ShowsOnOneLine(box, L"The file " + file));
        testkit::TakeScreenshot(TestDirFile(L"unread_file_kept.png"));
        testkit::ClickChildButton(box, IDOK);
        DWORD code = 0;
        ASSERT_TRUE(program.Wait(20000, &code));
        EXPECT_EQ(1u, code);
        EXPECT_EQ(damaged, ReadAll(file + L".old"));
        const std::vector<uint8_t> written = ReadAll(file);
        ASSERT_LE(136u, written.size());
        EXPECT_EQ(0, std::memcmp(written.data(), "PSD", 4));
    }
}

// A save-file path that names a folder, or one longer than the command line keeps, is no setting
// file: the start says so, nothing is moved or written there (nor to the path cut short), and
// the close asks where the settings go, as it does when they have no file.
TEST_F(ProgramTest, SaveFileModeRefusesAFolderOrAnOverlongPath)
{
    Installation install;
    const std::wstring folder = install.File(L"scratch");
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring inside = folder + L"\\notes.txt";
    ASSERT_TRUE(WriteAll(inside, {'n', 'o', 't', 'e', 's'}));
    // Folders that are there, so that the path cut short is one that could be written.
    std::wstring deep = folder;
    while (deep.size() < 230) {
        deep += L"\\Settings of the printers";
        ASSERT_TRUE(::CreateDirectoryW(deep.c_str(), nullptr));
    }
    const std::wstring longPath = deep + L"\\The settings of the receipt printer at the desk.DAT";
    ASSERT_LT(257u, longPath.size());
    const std::wstring cut = longPath.substr(0, 257);
    ASSERT_LT(deep.size(), cut.size());
    const std::wstring notRead = L" No settings are read from it, and none are written to it.";
    const std::wstring question = L"\r\n\r\nYes: save them in a file you choose (the same file again, or "
                                  L"another).\r\nNo: close without saving them.\r\nCancel: go back to the program.";
    const struct {
        const char* what;
        std::wstring path;
        std::wstring atStart;
        std::wstring atClose;
        const wchar_t* screenshot;
    } cases[] = {
        {"a folder", folder,
         L"The setting file " + folder + L" named on the command line is a folder, not a file." + notRead,
         L"The settings could not be written: the setting file " + folder +
             L" named on the command line is a folder, not a file.",
         L"save_file_is_a_folder.png"},
        {"a path longer than the command line keeps", longPath,
         L"The path of the setting file named on the command line is longer than 257 characters, the most the "
         L"program takes:\r\n" + longPath + L"\r\n" + notRead.substr(1),
         L"The settings could not be written: the path of the setting file named on the command line is longer "
         L"than 257 characters:\r\n" + longPath,
         L"save_file_too_long.png"},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::Program program;
        ASSERT_TRUE(program.Start(install.Exe(), L"\"/mF" + c.path + L"\" /bM"));
        const DWORD pid = program.ProcessId();
        HWND box = WaitForProgramMessage(pid);
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(c.atStart, LongestText(box));
        testkit::TakeScreenshot(TestDirFile(std::wstring(L"start_") + c.screenshot));
        testkit::ClickChildButton(box, IDOK);
        HWND frame = testkit::WaitForWindow(kFrameClass, nullptr, pid, 30000);
        ASSERT_NE(nullptr, frame);

        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        box = WaitForProgramMessage(pid);
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(c.atClose + question, LongestText(box));
        testkit::TakeScreenshot(TestDirFile(std::wstring(L"close_") + c.screenshot));
        testkit::ClickChildButton(box, IDYES);
        const std::wstring chosen = install.File(L"Chosen" + std::to_wstring(++run) + L".DAT");
        ASSERT_TRUE(SaveAs(pid, chosen, L"VQ-K710_Setting.DAT"));
        DWORD code = 0;
        ASSERT_TRUE(program.Wait(20000, &code));
        EXPECT_EQ(1u, code);
        const std::vector<uint8_t> kept = ReadAll(chosen);
        ASSERT_LE(136u, kept.size());
        EXPECT_EQ(0, std::memcmp(kept.data(), "PSD", 4));

        const DWORD attributes = ::GetFileAttributesW(folder.c_str());
        EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
        EXPECT_EQ((std::vector<uint8_t>{'n', 'o', 't', 'e', 's'}), ReadAll(inside));
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((folder + L".old").c_str()));
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(cut.c_str()));
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(install.ListFile().c_str()));
    }
}

// A save-file path whose folder is missing two levels deep: the close says that the folder could
// not be made, not that it is full or held.
TEST_F(ProgramTest, SaveFileModeSaysWhenTheFolderOfItsFileCannotBeMade)
{
    Installation install;
    const std::wstring folder = install.File(L"missing\\too");
    const std::wstring file = folder + L"\\my.DAT";
    testkit::Program program;
    ASSERT_TRUE(program.Start(install.Exe(), L"\"/mF" + file + L"\" /bM"));
    HWND frame = testkit::WaitForWindow(kFrameClass, nullptr, program.ProcessId(), 30000);
    ASSERT_NE(nullptr, frame);
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    HWND box = WaitForProgramMessage(program.ProcessId());
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(L"The settings could not be written to the file " + file + L".\r\nThe folder " + folder +
                  L" could not be made.\r\n\r\nYes: save them in a file you choose (the same file again, or "
                  L"another).\r\nNo: close without saving them.\r\nCancel: go back to the program.",
              LongestText(box));
    testkit::TakeScreenshot(TestDirFile(L"save_file_folder_not_made.png"));
    testkit::ClickChildButton(box, IDNO);
    DWORD code = 0;
    ASSERT_TRUE(program.Wait(20000, &code));
    EXPECT_EQ(1u, code);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(install.File(L"missing").c_str()));
}

// In save-file mode a printer list that cannot be written costs the settings nothing when the
// next start finds them all the same (it takes the printer's folder that no list names): the
// close says so and asks nothing. Only where that start would not look does it ask, with answers
// that say what each does.
TEST_F(ProgramTest, InSaveFileModeAListThatCannotBeWrittenIsSaidAndAskedOnlyWhenTheSettingsWouldBeLost)
{
    const std::wstring question = L"\r\n\r\nYes: save them in a file you choose as well.\r\nNo: close, and leave them "
                                  L"in that file only.\r\nCancel: go back to the program.";
    // Starts in save-file mode, changes a setting and asks to close: the message then, and the
    // value set in `edit`.
    auto editAndClose = [](const Installation& install, testkit::Program& program, std::wstring* edit) -> HWND {
        if (!program.Start(install.Exe(), L"/mF /bM"))
            return nullptr;
        HWND frame = testkit::WaitForWindow(kFrameClass, nullptr, program.ProcessId(), 30000);
        HWND power = frame ? ShowDevicePage(frame, 0, 0) : nullptr;
        if (!power)
            return nullptr;
        *edit = ChangePowerSaving(frame, power);
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        return WaitForProgramMessage(program.ProcessId());
    };
    {
        SCOPED_TRACE("the next start finds the settings");
        Installation install;
        std::vector<std::wstring> messages;
        ASSERT_TRUE(RunAndClose(install, &messages));
        const std::vector<uint8_t> list = ReadAll(install.ListFile());
        ReadOnlyFile readOnly(install.ListFile());
        ASSERT_TRUE(readOnly.Made());
        std::wstring edit;
        testkit::Program program;
        HWND box = editAndClose(install, program, &edit);
        ASSERT_NE(nullptr, box);
        const std::wstring text = LongestText(box);
        EXPECT_EQ(0u, text.find(L"The settings are in the file " + install.DataFolder() + L"\\PORT_1\\"));
        EXPECT_NE(std::wstring::npos, text.find(L", and the program finds them there at its next start.\r\nBut the "
                                                L"printer list " + install.ListFile() +
                                                L" could not be written.\r\nThe file is read-only."));
        EXPECT_EQ(nullptr, ::GetDlgItem(box, IDNO));
        EXPECT_TRUE(ShowsOnOneLine(box, L"But the printer list " + install.ListFile()));
        testkit::TakeScreenshot(TestDirFile(L"save_file_not_listed.png"));
        testkit::ClickChildButton(box, IDOK);
        DWORD code = 0;
        ASSERT_TRUE(program.Wait(20000, &code));
        EXPECT_EQ(1u, code);
        EXPECT_EQ(list, ReadAll(install.ListFile()));

        // The list is still read-only: the next start finds the settings of the run before.
        testkit::Program next;
        ASSERT_TRUE(next.Start(install.Exe(), L"/mF /bM"));
        HWND frame = testkit::WaitForWindow(kFrameClass, nullptr, next.ProcessId(), 30000);
        ASSERT_NE(nullptr, frame);
        HWND power = ShowDevicePage(frame, 0, 0);
        ASSERT_NE(nullptr, power);
        EXPECT_EQ(edit, TextOf(power));
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        box = WaitForProgramMessage(next.ProcessId());
        ASSERT_NE(nullptr, box);
        testkit::ClickChildButton(box, IDOK);
        ASSERT_TRUE(next.Wait(20000, &code));
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((install.DataFolder() + L"\\PORT_2").c_str()));
    }
    {
        SCOPED_TRACE("the settings go where the next start does not look");
        Installation install;
        std::vector<std::wstring> messages;
        ASSERT_TRUE(RunAndClose(install, &messages));
        // Folders of printers long gone take every name the start looks in for an unlisted one.
        for (int n = 1; n < 512; ++n)
            ASSERT_TRUE(::CreateDirectoryW((install.DataFolder() + L"\\PORT_" + std::to_wstring(n)).c_str(), nullptr));
        ReadOnlyFile readOnly(install.ListFile());
        ASSERT_TRUE(readOnly.Made());
        std::wstring edit;
        testkit::Program program;
        HWND box = editAndClose(install, program, &edit);
        ASSERT_NE(nullptr, box);
        const std::wstring file = install.DataFolder() + L"\\PORT_512\\VQ-K710_Setting.DAT";
        EXPECT_EQ(L"The settings are in the file " + file + L".\r\nBut the printer list " + install.ListFile() +
                      L" could not be written, so the program will not find them there at its next start.\r\nThe "
                      L"file is read-only." + question,
                  LongestText(box));
        testkit::TakeScreenshot(TestDirFile(L"save_file_not_found.png"));
        testkit::ClickChildButton(box, IDNO);
        DWORD code = 0;
        ASSERT_TRUE(program.Wait(20000, &code));
        EXPECT_EQ(1u, code);
        EXPECT_FALSE(SettingBlock(ReadAll(file), 0x1000D).empty());
    }
}

// A write that ended between its two renames (the program killed there) leaves the setting file
// and the printer list missing beside their new copies: the next start takes the copies back and
// says so, and nothing they held is lost.
TEST_F(ProgramTest, AFileLeftBetweenTheRenamesOfAWriteIsTakenBackAtStart)
{
    Installation install;
    const std::wstring file = StoreSettingsWithAnExtraBlock(install);
    const std::vector<uint8_t> settings = ReadAll(file);
    const std::vector<uint8_t> list = ReadAll(install.ListFile());
    ASSERT_TRUE(::MoveFileW(file.c_str(), (file + L".new").c_str()));
    ASSERT_TRUE(::MoveFileW(install.ListFile().c_str(), (install.ListFile() + L".new").c_str()));

    std::vector<std::wstring> messages;
    ASSERT_TRUE(RunAndClose(install, &messages));
    const std::wstring taken =
        L" was missing, as a write that was cut short leaves it.\r\n";
    EXPECT_EQ((std::vector<std::wstring>{
                  L"The file " + install.ListFile() + taken + install.ListFile() +
                      L".new, the whole new file that the write left beside it, takes its place.",
                  L"The file " + file + taken + file + L".new, the whole new file that the write left beside it, takes its place."}),
              messages);
    EXPECT_EQ(SettingBlock(settings, 0x1007F), SettingBlock(ReadAll(file), 0x1007F));
    EXPECT_FALSE(SettingBlock(ReadAll(file), 0x1007F).empty());
    EXPECT_EQ(list, ReadAll(install.ListFile()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((file + L".new").c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((install.DataFolder() + L"\\PORT_1").c_str()));
}
