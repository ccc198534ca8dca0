/*
 * Claims a named mutex for the first instance; a later one brings forward the window that carries
 * a property of the same name.
 */
#include "imagebench/SingleInstance.h"

const wchar_t kInstanceName[] = L"Mutex KORVA Imagebench";

namespace {
BOOL CALLBACK FindProperty(HWND hwnd, LPARAM found) {
  if (GetPropW(hwnd, kInstanceName)) {
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
  }
  return TRUE;
}
}  // namespace

HWND FindInstanceWindow() {
  HWND found = nullptr;
  EnumWindows(FindProperty, reinterpret_cast<LPARAM>(&found));
  return found;
}

bool IsFirstInstance(HANDLE& mutex) {
  mutex = nullptr;
  // Default security and a handle that child processes do not inherit.
  HANDLE h = CreateMutexW(nullptr, TRUE, kInstanceName);
  // Read at once, before another call overwrites it: CreateMutexW also returns a handle when the
  // name already exists.
  const DWORD error = GetLastError();
  if (h && error != ERROR_ALREADY_EXISTS) {
    mutex = h;
    return true;
  }
  if (h || error == ERROR_ACCESS_DENIED) {
    if (HWND other = FindInstanceWindow()) {
      if (IsIconic(other)) ShowWindow(other, SW_RESTORE);
      SetForegroundWindow(GetLastActivePopup(other));
    }
  }
  if (h) {
    ReleaseMutex(h);
    CloseHandle(h);
  }
  return false;
}
