#include "CImagebenchDlg.h"

#include <shlobj.h>

#include <algorithm>

#include "CConfigureDlg.h"
#include "SelectFolder.h"
#include "imagebench/ErrorTable.h"
#include "imagebench/ImageRequests.h"
#include "imagebench/OutputFiles.h"
#include "imagebench/SingleInstance.h"
#include "resource.h"
#include "winkit/MessageBox.h"

namespace {
const int kPreviewIds[6] = {IDC_PREVIEW1, IDC_PREVIEW2, IDC_PREVIEW3, IDC_PREVIEW4, IDC_PREVIEW5, IDC_PREVIEW6};
// What a running scan keeps from its start: the folder its files go to and the images it
// scans; MICR Cleaning cannot run beside it.
const int kIdleOnlyIds[] = {IDC_SCAN, IDC_CONFIGURATION, IDC_MICR_CLEANING, IDC_OUTPUT_FOLDER, IDC_BROWSE};

// The system's words for an error, without the line end.
std::wstring SystemErrorText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring out = n && text ? std::wstring(text, n) : L"Error " + std::to_wstring(error) + L".";
  if (text) LocalFree(text);
  while (!out.empty() && (out.back() == L'\n' || out.back() == L'\r' || out.back() == L' ')) out.pop_back();
  return out;
}

std::wstring DocumentsFolder() {
  wchar_t path[MAX_PATH] = L"";
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path))) return std::wstring();
  std::wstring folder = path;
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  return folder;
}
}  // namespace

CImagebenchDlg::CImagebenchDlg() : winkit::Dialog(IDD_IMAGEBENCH), app_(new CApp) {}

CImagebenchDlg::~CImagebenchDlg() { delete app_; }

BOOL CImagebenchDlg::OnInitDialog() {
  HINSTANCE module = GetModuleHandleW(nullptr);
  icon_ = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                        GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  smallIcon_ = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  Send(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  Send(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
  SetPropW(Handle(), kInstanceName, reinterpret_cast<HANDLE>(1));

  const int opened = app_->Open();
  if (opened != 0) {
    if (opened == -1)
      Box(L"Failed to load a module.\r\nPlease make sure the driver is installed.", L"Fail to Load Module",
          MB_OK | MB_ICONERROR);
    else
      Box(L"Cannot communicate with the scanner.\nMake sure the scanner is connected and is powered on.",
          ErrorName(opened).c_str(), MB_OK | MB_ICONERROR);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  app_->SetEventHandlers(this);
  config_.irCardCapability = app_->IrCardCapability();
  app_->ReadConfig(config_);

  SetText(L"Test Scanning");
  SetItemText(IDC_SCAN, L"Scan");
  SetItemText(IDC_CANCEL_SCAN, L"Cancel");
  SetItemText(IDC_EXIT, L"Exit");
  SetItemText(IDC_CONFIGURATION, L"Configuration");
  SetItemText(IDC_MICR_CLEANING, L"MICR Cleaning");
  for (int i = 0; i < 6; ++i) previews_[i].Attach(Item(kPreviewIds[i]));
  ArrangePreviews();
  CheckDlgButton(Handle(), IDC_SAVE_MICR, config_.saveScanMicr ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(Handle(), IDC_SAVE_IMAGE, config_.saveScanImage ? BST_CHECKED : BST_UNCHECKED);
  config_.saveScanMicr = IsChecked(IDC_SAVE_MICR);
  config_.saveScanImage = IsChecked(IDC_SAVE_IMAGE);
  SetItemText(IDC_OUTPUT_FOLDER, DocumentsFolder());
  return TRUE;
}

bool CImagebenchDlg::IsChecked(int id) const { return IsDlgButtonChecked(Handle(), id) == BST_CHECKED; }

bool CImagebenchDlg::OnCommand(UINT id, UINT code, HWND control) {
  if (code != BN_CLICKED) return Dialog::OnCommand(id, code, control);
  switch (id) {
    case IDC_SCAN:
      OnScan();
      return true;
    case IDC_CANCEL_SCAN:
      OnCancelScan();
      return true;
    case IDC_CONFIGURATION:
      OnConfiguration();
      return true;
    case IDC_MICR_CLEANING:
      OnMicrCleaning();
      return true;
    case IDC_BROWSE:
      OnBrowse();
      return true;
    case IDC_SAVE_MICR:
      config_.saveScanMicr = IsChecked(IDC_SAVE_MICR);
      app_->ApplyConfig(config_);
      return true;
    case IDC_SAVE_IMAGE:
      config_.saveScanImage = IsChecked(IDC_SAVE_IMAGE);
      return true;
    case IDC_EXIT:
      EndDialog(IDCANCEL);
      return true;
    default:
      return Dialog::OnCommand(id, code, control);
  }
}

LRESULT CImagebenchDlg::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SCAN_EVENT:
      RunEvent();
      return 0;
    case WM_TIMER:
      if (wp != kEventTimer) break;
      KillTimer(kEventTimer);
      RunEvent();
      return 0;
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      for (int i = 0; i < 6; ++i) {
        if (item->hwndItem == previews_[i].Control()) {
          FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_BTNFACE));
          previews_[i].Paint(item->hDC);
          return TRUE;
        }
      }
      break;
    }
    default:
      break;
  }
  return Dialog::WindowProc(msg, wp, lp);
}

bool CImagebenchDlg::OnPaint() {
  if (!IsIconic(Handle())) return false;  // the previews draw themselves
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(Handle(), &ps);
  Send(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  RECT r = ClientRect();
  DrawIcon(dc, (r.right - r.left - GetSystemMetrics(SM_CXICON) + 1) / 2,
           (r.bottom - r.top - GetSystemMetrics(SM_CYICON) + 1) / 2, icon_);
  EndPaint(Handle(), &ps);
  return true;
}

void CImagebenchDlg::OnDestroy() {
  RemovePropW(Handle(), kInstanceName);
  if (!app_) {
    ShowError(-50);
    return;
  }
  app_->SetEventHandlers(nullptr);
  if (int r = app_->Close()) {
    ErrorBox box = ErrorMessage(r, false);
    winkit::FittedMessageBox(nullptr, box.text.c_str(), box.caption.c_str(), MB_OK | box.icon);
  }
  if (icon_) DestroyIcon(icon_);
  if (smallIcon_) DestroyIcon(smallIcon_);
  icon_ = smallIcon_ = nullptr;
}

// A message box runs a message loop, which would hand the next scanner event to this dialog
// while the box is still open: boxes would open inside boxes and one document's previews mix
// with the next one's. So an event waits until the event before it is done and no box is open.
void CImagebenchDlg::RunEvent() {
  ScanEvent event{};
  {
    std::lock_guard<std::mutex> lock(eventsMutex_);
    turnAsked_ = false;
    if (handlingEvent_ || openBoxes_ > 0 || events_.empty()) return;  // the event or box asks again
    event = events_.front();
    events_.pop_front();
  }
  handlingEvent_ = true;
  HandleEvent(event);
  handlingEvent_ = false;
  AskTurn();
}

void CImagebenchDlg::AskTurn() {
  if (!::IsWindow(Handle())) return;
  std::lock_guard<std::mutex> lock(eventsMutex_);
  if (turnAsked_ || events_.empty()) return;
  turnAsked_ = true;
  if (HIWORD(GetQueueStatus(QS_INPUT | QS_PAINT)) != 0)
    SetTimer(kEventTimer, USER_TIMER_MINIMUM);
  else
    PostMessageW(Handle(), WM_SCAN_EVENT, 0, 0);
}

void CImagebenchDlg::Queue(Event kind, DWORD value) {
  std::lock_guard<std::mutex> lock(eventsMutex_);
  events_.push_back({kind, value});
  if (turnAsked_) return;
  turnAsked_ = true;
  PostMessageW(Handle(), WM_SCAN_EVENT, 0, 0);
}

void CImagebenchDlg::HandleEvent(const ScanEvent& event) {
  switch (event.kind) {
    case Event::Status:
      HandleStatusEvent(static_cast<int>(event.value), app_->CardScan(), *this);
      break;
    case Event::Image:
      HandleImages(event.value);
      break;
    case Event::Micr:
      HandleMicr(event.value);
      break;
    case Event::End:
      RemoveEmptyRunFolder();
      SetScanning(false);
      break;
  }
}

int CImagebenchDlg::Box(const wchar_t* text, const wchar_t* caption, UINT flags) {
  ++openBoxes_;
  const int answer = winkit::FittedMessageBox(Handle(), text, caption, flags);
  --openBoxes_;
  // Events that came while a box of a button's action was open go on after it.
  if (openBoxes_ == 0 && !handlingEvent_) AskTurn();
  return answer;
}

// Library thread: hand the events to the dialog.
void CImagebenchDlg::OnStatus(int code) { Queue(Event::Status, static_cast<DWORD>(code)); }
void CImagebenchDlg::OnImageReady(DWORD transaction) { Queue(Event::Image, transaction); }
void CImagebenchDlg::OnMicrReady(DWORD transaction) { Queue(Event::Micr, transaction); }
void CImagebenchDlg::OnScanEnd() { Queue(Event::End, 0); }

void CImagebenchDlg::Message(const wchar_t* text, const wchar_t* caption, UINT icon) {
  Box(text, caption, MB_OK | icon);
}

int CImagebenchDlg::GetStatus(DWORD& status) { return app_->GetStatus(status); }

void CImagebenchDlg::ShowError(int code) {
  ErrorBox box = ErrorMessage(code, errorFromCancelScan_);
  if (code == -130) errorFromCancelScan_ = false;
  Box(box.text.c_str(), box.caption.c_str(), MB_OK | box.icon);
}

void CImagebenchDlg::CancelError() { app_->CancelError(); }

void CImagebenchDlg::ArrangePreviews() {
  const bool both = config_.imageChannel == kChannelRgbIr;
  for (int i = 0; i < 6; ++i) ShowWindow(previews_[i].Control(), (i < 2) != both ? SW_SHOW : SW_HIDE);
}

void CImagebenchDlg::ClearPreviews() {
  for (CImageBox& p : previews_) {
    p.Clear();
    InvalidateRect(p.Control(), nullptr, TRUE);
  }
  UpdateWindow(Handle());
}

void CImagebenchDlg::OnScan() {
  // A press that reached the dialog before the button was disabled starts nothing.
  if (scanning_) return;
  const bool saving = config_.saveScanImage || config_.saveScanMicr;
  std::wstring output = ItemText(IDC_OUTPUT_FOLDER);
  const bool noFolder = output.find_first_not_of(L" \t") == std::wstring::npos;
  // No folder would put the run into the working folder, where nobody looks for it: the user
  // picks one, or nothing starts.
  if (noFolder && saving) {
    if (!BrowseForFolder(Handle(), DocumentsFolder(), output)) return;
    SetItemText(IDC_OUTPUT_FOLDER, output);
  }
  DWORD status = 0;
  app_->GetStatus(status);
  ClearPreviews();
  SetItemText(IDC_MICR_TEXT, L"");

  SYSTEMTIME now;
  GetLocalTime(&now);
  runFolder_ = noFolder && !saving ? std::wstring() : RunFolderName(output, now);
  runFolderState_ = RunFolder::NotMade;
  runFolderIsNew_ = false;
  runCancelled_ = false;
  // A run whose files could not be saved does not start: one message, and nothing scanned.
  if (saving && !MakeRunFolder(true)) return;

  int r = 0;
  if (config_.media == kMediaCard) {
    app_->SetCardScan(true);
    r = app_->Micr().PrepareCard();
    if (!r) r = app_->Scan().Setup();
    if (!r) r = app_->Scan().SetupImages();
  } else {
    app_->SetCardScan(false);
    r = app_->Scan().Setup();
    if (!r) r = app_->Scan().SetupImages();
    if (!r) r = app_->Micr().Setup();
    if (!r) r = app_->Option().Setup();
  }
  if (!r) r = app_->Scan().Start();
  if (r) {
    RemoveEmptyRunFolder();
    ShowError(r);
    return;
  }
  SetScanning(true);
}

void CImagebenchDlg::SetScanning(bool scanning) {
  scanning_ = scanning;
  HWND focus = GetFocus();
  bool focusLost = false;
  for (int id : kIdleOnlyIds) {
    HWND control = Item(id);
    if (scanning && focus == control) focusLost = true;
    EnableWindow(control, scanning ? FALSE : TRUE);
  }
  // The keyboard keeps a place where a repeated Space or Enter does nothing while the scan
  // runs: the read-only MICR field, from which Tab reaches Cancel. Scan has it again after.
  HWND parking = Item(IDC_MICR_TEXT);
  if (focusLost)
    Send(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(parking), TRUE);
  else if (!scanning && (focus == parking || focus == Item(IDC_CANCEL_SCAN)))
    Send(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_SCAN)), TRUE);
}

// A folder that cannot be made is reported once per run; the run's later files are then left
// unsaved without a message each.
bool CImagebenchDlg::MakeRunFolder(bool atStart) {
  if (runFolderState_ == RunFolder::NotMade && runFolder_.empty()) {
    // Saving switched on during a run that started with no folder.
    runFolderState_ = RunFolder::Failed;
    Box(L"No output folder is given, so this scan saves no files.", L"Fail to Create Folder", MB_OK | MB_ICONERROR);
  }
  if (runFolderState_ == RunFolder::NotMade) {
    runFolderIsNew_ = CreateDirectoryW(runFolder_.c_str(), nullptr) != FALSE;
    bool made = runFolderIsNew_;
    const DWORD error = made ? ERROR_SUCCESS : GetLastError();
    if (!made && error == ERROR_ALREADY_EXISTS) {
      const DWORD attributes = GetFileAttributesW(runFolder_.c_str());
      made = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    runFolderState_ = made ? RunFolder::Made : RunFolder::Failed;
    if (!made) {
      const std::wstring message = L"Cannot create a folder.\n" + runFolder_ + L"\n" + SystemErrorText(error) +
                                   (atStart ? L"\nThe scan is not started." : L"\nThis scan saves no files.");
      Box(message.c_str(), L"Fail to Create Folder", MB_OK | MB_ICONERROR);
    }
  }
  return runFolderState_ == RunFolder::Made;
}

void CImagebenchDlg::RemoveEmptyRunFolder() {
  if (runFolderIsNew_) RemoveDirectoryW(runFolder_.c_str());  // fails, as it should, on any file in it
  runFolderIsNew_ = false;
}

void CImagebenchDlg::OnCancelScan() {
  if (scanning_ && runCancelled_) return;  // this run's stop is on its way
  const int r = app_->Scan().Cancel();
  if (scanning_ && (r == 0 || r == KS_ERR_WITHOUT_CB)) {
    // The run ends where the user stopped it: the documents the program has not shown yet are
    // neither shown nor saved (the MICR text of the one whose images are shown still comes);
    // the device's status and its end still come.
    runCancelled_ = true;
    const DWORD shown = shownTransaction_;
    {
      std::lock_guard<std::mutex> lock(eventsMutex_);
      events_.erase(std::remove_if(events_.begin(), events_.end(),
                                   [shown](const ScanEvent& e) {
                                     return e.kind == Event::Image || (e.kind == Event::Micr && e.value != shown);
                                   }),
                    events_.end());
    }
    // -130: the device had fed its last document before the press; the stop is the program's.
    if (r) ShowError(KS_ERR_ABORT);
    return;
  }
  if (!r) return;
  errorFromCancelScan_ = true;
  ShowError(r);
  errorFromCancelScan_ = false;
  app_->CancelError();
}

void CImagebenchDlg::OnMicrCleaning() {
  if (scanning_) return;
  int r = app_->Micr().Cleaning();
  if (!r) return;
  ShowError(r);
  app_->CancelError();
}

void CImagebenchDlg::OnConfiguration() {
  if (scanning_) return;
  CConfigureDlg dialog(config_);
  if (dialog.DoModal(Handle()) != IDOK) return;
  config_ = dialog.Config();
  app_->ApplyConfig(config_);
  ArrangePreviews();
}

void CImagebenchDlg::OnBrowse() {
  if (scanning_) return;
  std::wstring chosen;
  if (BrowseForFolder(Handle(), ItemText(IDC_OUTPUT_FOLDER), chosen)) SetItemText(IDC_OUTPUT_FOLDER, chosen);
}

void CImagebenchDlg::HandleImages(DWORD transaction) {
  shownTransaction_ = transaction;
  for (PreviewImage& p : BuildImageRequests(config_, app_->Property(), transaction)) {
    CImageRequest& q = p.request;
    int r = app_->Image().GetImage(&q);
    if (r) {
      ShowError(r);
      continue;
    }
    const void* data = GlobalLock(q.data);
    const bool shown = previews_[p.preview].SetImage(data, q.dataSize, q.width, q.height);
    GlobalUnlock(q.data);
    InvalidateRect(previews_[p.preview].Control(), nullptr, TRUE);
    if (!shown) ShowError(-9999);

    if (config_.saveScanImage && MakeRunFolder(false)) {
      q.format = SaveFormat(q.bits);
      r = app_->Image().GetImage(&q);
      if (r) {
        ShowError(r);
      } else {
        std::wstring path = ImageFileName(runFolder_, transaction, q.kind == 1, q.face == 1, q.bits == 1);
        const void* bytes = GlobalLock(q.data);
        SaveRunFile(path, bytes, q.dataSize, false);
        GlobalUnlock(q.data);
      }
    }
    if (q.data) GlobalFree(q.data);
    q.data = nullptr;
  }
}

void CImagebenchDlg::HandleMicr(DWORD transaction) {
  CMicrResult result;
  int r = app_->Micr().GetResult(transaction, result);
  SetItemText(IDC_MICR_TEXT, r ? ErrorName(r) : FromUtf8(result.micr));
  if (r || !config_.saveScanMicr || !MakeRunFolder(false)) return;
  std::string text = MicrFileText(result);
  SaveRunFile(MicrFileName(runFolder_, transaction), text.data(), text.size(), true);
}

void CImagebenchDlg::SaveRunFile(const std::wstring& path, const void* data, size_t size, bool text) {
  DWORD error = 0;
  if (WriteWholeFile(path, data, size, text, &error)) return;
  runFolderState_ = RunFolder::Failed;
  const std::wstring message = L"Cannot create a file.\n" + path + L"\n" + SystemErrorText(error) +
                               L"\nNo more files of this scan are saved.";
  Box(message.c_str(), L"Fail to Create File", MB_OK | MB_ICONERROR);
}
