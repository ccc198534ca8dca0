/*
 * Asks for a settings file to open or save, starting in the program's own folder, and leaves the
 * caller's path unchanged when no file is chosen.
 */
#include "stripetuner/SettingsFile.h"

#include <windows.h>
#include <commdlg.h>

namespace stripetuner {

bool ChooseSettingsFile(std::wstring& path, bool open, void* owner) {
    wchar_t folder[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, folder, MAX_PATH);
    // Cutting at the last backslash leaves the folder: C:\App\tool.exe becomes C:\App.
    if (wchar_t* slash = wcsrchr(folder, L'\\')) *slash = 0;
    wchar_t file[MAX_PATH] = L"";
    static const wchar_t filter[] = L"Cardglyd Config Files.cfs2\0*.cfs2\0All Files (*.*)\0*.*\0\0";
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = static_cast<HWND>(owner);
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = folder;
    ofn.lpstrDefExt = L"cfs2";
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    BOOL ok = open ? GetOpenFileNameW(&ofn) : GetSaveFileNameW(&ofn);
    if (!ok) return false;
    path = file;
    return true;
}

}  // namespace stripetuner
