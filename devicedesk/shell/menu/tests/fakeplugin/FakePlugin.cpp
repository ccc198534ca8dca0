// A plug-in library for the host's tests. Each build variant (FAKE_* definitions) answers
// differently; every call is appended as "<name> <call> <argument>" to the file that
// FAKE_PLUGIN_LOG names. FAKE_PLUGIN_REFUSE_LEAVE (a file that exists) makes leaving refuse,
// FAKE_PLUGIN_REFUSE_CHECK the check before a page is shown.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>

#ifndef FAKE_NAME
// Must be a string literal, because it is joined to other literals below.
#define FAKE_NAME "FakePage"
#endif
#ifndef FAKE_DATA_ID
#define FAKE_DATA_ID 0x10077
#endif
#ifndef FAKE_DATA_SIZE
#define FAKE_DATA_SIZE 64
#endif

struct PluginDataInfo {
    uint32_t id;
    uint32_t version;
    uint32_t size;
};

namespace {

// Null until Initialize succeeds and again after Finalize, so users of the handle check it first.
HWND g_page = nullptr;

void Log(const char* call, long argument)
{
    char path[MAX_PATH];
    DWORD n = ::GetEnvironmentVariableA("FAKE_PLUGIN_LOG", path, MAX_PATH);
    // 0 means the variable is unset or empty; MAX_PATH or more means the path did not fit and the
    // buffer is unusable. Either way nothing is logged.
    if (n == 0 || n >= MAX_PATH)
        return;
    // Appending and closing on every call keeps the lines of several plug-ins in call order in one
    // file, readable by the test at once.
    FILE* f = std::fopen(path, "a");
    if (!f)
        return;
    std::fprintf(f, "%s %s %ld\n", FAKE_NAME, call, argument);
    std::fclose(f);
}

bool Flag(const char* variable)
{
    char path[MAX_PATH];
    DWORD n = ::GetEnvironmentVariableA(variable, path, MAX_PATH);
    // The file is looked up on each call, so a test can switch a refusal on or off while the
    // library stays loaded.
    return n > 0 && n < MAX_PATH && ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

extern "C" {

int __stdcall FORMVIEWDLL_Initialize(HWND mainFrame, HWND parent, void* host)
{
    Log("Initialize", host ? 1 : 0);
#ifdef FAKE_INIT_FAILS
    // The call is already logged here, but no page window exists.
    return -1;
#else
    // The empty wide literal makes the joined name wide. Without WS_VISIBLE the page stays hidden
    // until ChangeMenuState gets 2.
    g_page = ::CreateWindowExW(0, L"STATIC", L"" FAKE_NAME, WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    return 0;
#endif
}

int __stdcall FORMVIEWDLL_Finalize()
{
    Log("Finalize", 0);
    // Destroying the parent window also destroys this child, so the handle may already be dead.
    if (g_page && ::IsWindow(g_page))
        ::DestroyWindow(g_page);
    g_page = nullptr;
    return 0;
}

void* __stdcall FORMVIEWDLL_GetActiveView()
{
    return g_page;
}

int __stdcall FORMVIEWDLL_ChangeMenuState(int state)
{
    Log("ChangeMenuState", state);
    // Refusing comes before ShowWindow, so a page that refuses to be left stays visible.
    if (state == 1 && Flag("FAKE_PLUGIN_REFUSE_LEAVE"))
        return -5;
    if (g_page && ::IsWindow(g_page))
        ::ShowWindow(g_page, state == 2 ? SW_SHOW : SW_HIDE);
    return state == 1 ? 0 : 1;
}

int __stdcall FORMVIEWDLL_GetPluginInfo(PluginDataInfo* info)
{
    Log("GetPluginInfo", 0);
    if (!info)
        return -6;
    info->id = FAKE_DATA_ID;
    info->version = 0x00010000;
    info->size = FAKE_DATA_SIZE;
    return 0;
}

int __stdcall FORMVIEWDLL_ReadPrinterSettings()
{
    Log("ReadPrinterSettings", 0);
    return 1;
}

int __stdcall FORMVIEWDLL_SetDefaltDataToPluginDataMgr(uint32_t id)
{
    Log("SetDefaltDataToPluginDataMgr", static_cast<long>(id));
    return 1;
}

#ifndef FAKE_NO_DEPEND
int __stdcall FORMVIEWDLL_GetDependPluginData(PluginDataInfo* list, int* count)
{
    Log("GetDependPluginData", list ? 1 : 0);
#ifdef FAKE_DEPENDS
    // *count is the capacity on entry and the number of dependencies on return. A null list or a
    // capacity of 0 writes no entry but still reports 1, so the caller can ask for the size first.
    if (count && list && *count >= 1)
        list[0] = PluginDataInfo{0x10099, 0x00010000, 48};
    if (count)
        *count = 1;
#else
    if (count)
        *count = 0;
#endif
    return 1;
}
#endif

int __stdcall FORMVIEWDLL_CallFunction(int code, void* argument)
{
    Log("CallFunction", code);
#ifdef FAKE_UNAVAILABLE
    // Code 6 asks whether the page is available; this variant answers before the general 1 below
    // is reached.
    if (code == 6)
        return -8000;
#endif
    if (code == 6)
        return 1;
    if (code == 50)
        return 1;
    if (code == 49)
        return 1;
    return -9995;
}

#ifdef FAKE_HAS_MENU_NAME
int __stdcall FORMVIEWDLL_GetMenuName(const wchar_t* key, int keyLength, wchar_t* buffer, int bufferLength,
                                      int* needed)
{
    static const wchar_t name[] = L"Named by " FAKE_NAME;
    // Counts the terminator: with the default FAKE_NAME, "Named by FakePage" has 17 characters, so
    // length is 18 and a buffer of 17 gets -8 with 18 in *needed.
    int length = static_cast<int>(std::wcslen(name)) + 1;
    if (!buffer || bufferLength < length) {
        if (needed)
            *needed = length;
        return -8;
    }
    std::memcpy(buffer, name, length * sizeof(wchar_t));
    return 0;
}
#endif

int __stdcall FORMVIEWDLL_CheckMenuState()
{
    Log("CheckMenuState", 0);
    return Flag("FAKE_PLUGIN_REFUSE_CHECK") ? -5 : 0;
}

}  // extern "C"
