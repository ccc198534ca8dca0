#include "SelectFolder.h"

#include <shlobj.h>

namespace {
int CALLBACK OnBrowseEvent(HWND hwnd, UINT msg, LPARAM, LPARAM start) {
  if (msg == BFFM_INITIALIZED) SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, start);
  return 0;
}
}  // namespace

bool BrowseForFolder(HWND owner, const std::wstring& startFolder, std::wstring& chosenFolder) {
  std::wstring start = startFolder;
  while (start.size() > 3 && start.back() == L'\\') start.pop_back();
  wchar_t display[MAX_PATH] = L"";
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.pidlRoot = nullptr;  // the desktop
  info.pszDisplayName = display;
  info.lpszTitle = L"Select Folder";
  // File-system folders, an edit box, the new dialog style. Not "browse for computer": with it
  // only computers could be chosen and OK stays disabled for every folder.
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
  info.lpfn = OnBrowseEvent;
  info.lParam = reinterpret_cast<LPARAM>(start.c_str());
  const HRESULT com = OleInitialize(nullptr);
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  bool ok = false;
  if (chosen) {
    wchar_t path[MAX_PATH] = L"";
    ok = SHGetPathFromIDListW(chosen, path) && path[0];
    if (ok) {
      chosenFolder = path;
      if (chosenFolder.back() != L'\\') chosenFolder += L'\\';
    }
    CoTaskMemFree(chosen);
  }
  if (SUCCEEDED(com)) OleUninitialize();
  return ok;
}
