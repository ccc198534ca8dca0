// The main dialog of the scanner test program: opens the scanner, runs continuous scanning of
// checks or cards, shows each document's images and MICR text, saves them to a folder per scan
// run, and handles the scanner's status events.
#pragma once

#include <deque>
#include <mutex>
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
  // Scanner events wait in a queue of their own and are handled one per turn: a turn is a
  // posted WM_SCAN_EVENT when nothing else waits, or the event timer when input or painting
  // does (posted messages come before those, a timer after them). So the window answers and
  // draws between a scan's documents however fast they come.
  enum : UINT { WM_SCAN_EVENT = WM_APP + 1 };
  enum : UINT_PTR { kEventTimer = 1 };
  enum class Event { Status, Image, Micr, End };
  struct ScanEvent {
    Event kind;
    DWORD value;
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
  // Makes the run's folder the first time the run needs it; `atStart` when the scan waits for it.
  bool MakeRunFolder(bool atStart);
  // Removes the run's folder when this run made it and left it empty.
  void RemoveEmptyRunFolder();
  // Saves one file of the run. The first file that cannot be written whole is said, and the
  // run saves nothing more.
  void SaveRunFile(const std::wstring& path, const void* data, size_t size, bool text);
  // While a scan runs, Scan and the controls that decide where and how it scans are disabled:
  // the run keeps its folder and its images from its start to its end.
  void SetScanning(bool scanning);
  // Library thread: queues an event and asks for a turn when none is asked yet.
  void Queue(Event kind, DWORD value);
  // Handles the next waiting event, unless one is being handled or a message is open, and asks
  // for the next turn.
  void RunEvent();
  void AskTurn();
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
  bool runFolderIsNew_ = false;  // made by this run, not found
  // From a scan's start until the library reports its end.
  bool scanning_ = false;
  // Cancel was taken for this run: a further press changes nothing.
  bool runCancelled_ = false;
  DWORD shownTransaction_ = 0;  // the document whose images were taken up last
  HICON icon_ = nullptr;
  HICON smallIcon_ = nullptr;
  bool errorFromCancelScan_ = false;
  std::mutex eventsMutex_;  // guards events_ and turnAsked_
  std::deque<ScanEvent> events_;
  bool turnAsked_ = false;
  bool handlingEvent_ = false;
  int openBoxes_ = 0;
};
