// Imagebench, the scanner test program: one instance at a time, running its main dialog.
#include <windows.h>
#include <commctrl.h>

#include "CImagebenchDlg.h"
#include "imagebench/SingleInstance.h"
#include "winkit/MessageBox.h"

namespace {

class CImagebench {
 public:
  ~CImagebench() {
    if (mutex_) {
      ReleaseMutex(mutex_);
      CloseHandle(mutex_);
    }
  }

  void InitInstance() {
    INITCOMMONCONTROLSEX controls = {sizeof controls, 0x0000FFFF};  // every common-control class
    InitCommonControlsEx(&controls);
    if (IsFirstInstance(mutex_)) {
      CImagebenchDlg dialog;
      dialog.DoModal(nullptr);
    } else {
      winkit::FittedMessageBox(nullptr, L"Already launched the application.", L"Duplicate Running", MB_OK | MB_ICONWARNING);
    }
  }

 private:
  HANDLE mutex_ = nullptr;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  CImagebench app;
  app.InitInstance();
  return 0;
}
