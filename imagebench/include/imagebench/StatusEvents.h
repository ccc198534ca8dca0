// What the main dialog does with an error the scanner reports while scanning.
#pragma once

#include <windows.h>

// The dialog side of status handling.
class IStatusUi {
 public:
  virtual ~IStatusUi() = default;
  virtual void Message(const wchar_t* text, const wchar_t* caption, UINT icon) = 0;
  virtual int GetStatus(DWORD& status) = 0;
  virtual void ShowError(int code) = 0;
  virtual void CancelError() = 0;
};

// MICR warnings pass silently; cover open and paper jam wait until the condition is gone (or
// the status can no longer be read); every other code is shown. Then the error is cancelled.
void HandleStatusEvent(int code, bool cardScan, IStatusUi& ui);
