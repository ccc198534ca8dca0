// The main dialog of the scanner test program: opens the scanner, runs continuous scanning of
// checks or cards, shows each document's images and MICR text, saves them to a folder per scan
// run, and handles the scanner's status events.
#pragma once

#include <deque>
#include <string>

#include "imagebench/CApp.h"
#include "imagebench/CImageBox.h"
#include "imagebench/ScanConfig.h"
#include "imagebench/StatusEvents.h"
#include "winkit/Dialog.h"

class CImagebenchDlg : public winkit::Dialog, private IScanEvents, private IStatusUi {
 public:
  CImagebenchDlg();
  ~CImagebenchDlg() override;

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(UINT id, UINT code, HWND control) override;
  bool OnPaint() override;
  void OnDestroy() override;
  // The program ends by Exit or the close box only: Enter (the dialog has no default button)
  // and Escape would otherwise end it with the user's folder and options, even mid-scan.
  void OnOK() override {}
  void OnCancel() override {}
  void OnClose() override { EndDialog(IDCANCEL); }
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  // Scanner events, posted from the library's thread to this dialog; WM_SCAN_RESUME takes up
  // the events that waited while a message was open.
  enum : UINT { WM_SCAN_STATUS = WM_APP + 1, WM_SCAN_IMAGE, WM_SCAN_MICR, WM_SCAN_RESUME, WM_SCAN_END };
  struct ScanEvent {
    UINT message;
    WPARAM value;
  };
  void OnStatus(int code) override;
  void OnImageReady(DWORD transaction) override;
  void OnMicrReady(DWORD transaction) override;
  void OnScanEnd() override;

  // IStatusUi
  void Message(const wchar_t* text, const wchar_t* caption, UINT icon) override;
  int GetStatus(DWORD& status) override;
  void ShowError(int code) override;
  void CancelError() override;

  void OnScan();
  void OnCancelScan();
  void OnConfiguration();
  void OnMicrCleaning();
  void OnBrowse();
  bool MakeRunFolder();
  // Saves one file of the run. The first file that cannot be written whole is said, and the
  // run saves nothing more.
  void SaveRunFile(const std::wstring& path, const void* data, size_t size, bool text);
  // While a scan runs, Scan and the controls that decide where and how it scans are disabled:
  // the run keeps its folder and its images from its start to its end.
  void SetScanning(bool scanning);
  // Handles the waiting events in order, unless one is being handled or a message is open.
  void RunEvents();
  void HandleEvent(const ScanEvent& event);
  // Every message box of the dialog: while one is open, scanner events wait.
  int Box(const wchar_t* text, const wchar_t* caption, UINT flags);
  void HandleImages(DWORD transaction);
  void HandleMicr(DWORD transaction);
  void ArrangePreviews();
  void ClearPreviews();
  bool IsChecked(int id) const;

  ScanConfig config_;
  CApp* app_ = nullptr;
  CImageBox previews_[6];
  // The folder of the current scan run, named when the run starts and made when it first
  // needs it (at the start when saving is on). A run whose folder cannot be made, or one of
  // whose files cannot be written, saves nothing more: it is said once per run.
  std::wstring runFolder_;
  enum class RunFolder { NotMade, Made, Failed } runFolderState_ = RunFolder::NotMade;
  // From a scan's start until the library reports its end.
  bool scanning_ = false;
  HICON icon_ = nullptr;
  HICON smallIcon_ = nullptr;
  bool errorFromCancelScan_ = false;
  std::deque<ScanEvent> events_;
  bool handlingEvent_ = false;
  int openBoxes_ = 0;
};
