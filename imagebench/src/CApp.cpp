/*
 * Loads the scanner library at run time, binds its functions, opens the USB device and passes the
 * library's status events on to a handler. Open loads, binds, opens the device and registers the
 * callback last; Close cancels the callback, closes the device and frees the library. The module
 * and device handles kept in property_ show how far opening got, so either call can resume after a
 * partial failure.
 */
#include "imagebench/CApp.h"

#include <cstring>

#include "imagebench/KsCall.h"

namespace {
// The live binding, for the library's status callback.
std::atomic<CApp*> g_app{nullptr};
const char kDeviceNames[] = "VQ-K700R,VQ-K300R";
}  // namespace

CApp::CApp(const wchar_t* library) : library_(library) {}

CApp::~CApp() {
  CApp* self = this;
  g_app.compare_exchange_strong(self, nullptr);
}

int CApp::Open() {
  // A reference, so the loaded module is stored in property_ even when a later step fails; the
  // next Open then skips loading.
  HMODULE& m = property_.module;
  if (!m) {
    m = LoadLibraryW(library_.c_str());
    if (!m) return -1;
  }
  openDevice_ = KsBind<PFN_KsOpenDevice>(m, "KsOpenDevice");
  closeDevice_ = KsBind<PFN_KsCloseDevice>(m, "KsCloseDevice");
  setStatusCallback_ = KsBind<PFN_KsSetStatusCallback>(m, "KsSetStatusCallback");
  cancelStatusCallback_ = KsBind<PFN_KsCancelStatusCallback>(m, "KsCancelStatusCallback");
  cancelError_ = KsBind<PFN_KsCancelError>(m, "KsCancelError");
  getStatus_ = KsBind<PFN_KsGetStatus>(m, "KsGetStatus");
  getInkStatus_ = KsBind<PFN_KsGetInkStatus>(m, "KsGetInkStatus");
  getCapability_ = KsBind<PFN_KsGetCapability>(m, "KsGetCapability");
  if (property_.device <= 0) {
    int handle = KsCall(openDevice_, static_cast<int>(KS_OPEN_USB), kDeviceNames);
    // No handle is a failure too: 0 would otherwise pass for an open device.
    if (handle < 1) return handle == 0 ? KS_ERR_NO_PRINTER : handle;
    property_.device = handle;
  }
  scan_.Bind(m);
  micr_.Bind(m);
  option_.Bind(m);
  image_.Bind(m);
  // Set before the callback is registered, so an event that comes at once already finds its
  // object.
  g_app = this;
  return KsCall(setStatusCallback_, property_.device, &CApp::StatusCallback);
}

int CApp::Close() {
  int result = 0;
  if (property_.device > 0) {
    result = KsCall(cancelStatusCallback_, property_.device);
    // The device is closed even when the callback could not be cancelled: closing stops the
    // library's scan thread before the library is freed.
    int closed = KsCall(closeDevice_, property_.device);
    // A failed close keeps the handle, which also keeps the library loaded below and lets a later
    // Close try again.
    if (closed == 0) property_.device = 0;
    if (!result) result = closed;
  }
  CApp* self = this;
  g_app.compare_exchange_strong(self, nullptr);
  if (property_.module && property_.device <= 0) {
    FreeLibrary(property_.module);
    property_.module = nullptr;
  }
  return result;
}

int CApp::IrCardCapability() {
  BYTE buffer[80];
  memset(buffer, 0, sizeof buffer);
  DWORD length = sizeof buffer;
  int r = KsCall(getCapability_, property_.device, static_cast<int>(KS_CAPABILITY_SCAN), &length, buffer);
  // An unbound function answers -9999, so it counts as no capability.
  return r == 0 && length != 0 && (buffer[0] & KS_CAPABILITY_IR_CARD) ? 1 : 0;
}

int CApp::CancelError() { return KsCall(cancelError_, property_.device); }

int CApp::GetStatus(DWORD& status) { return KsCall(getStatus_, property_.device, &status); }

int CALLBACK CApp::StatusCallback(DWORD transaction, DWORD event, int error, void*) {
  // No exception may leave through the library's own stack frames.
  try {
    if (CApp* app = g_app.load()) app->Dispatch(transaction, event, error);
  } catch (...) {
  }
  return 0;
}

void CApp::Dispatch(DWORD transaction, DWORD event, int error) {
  IScanEvents* h = handlers_.load();
  if (!h) return;
  // Not exclusive with the events below: one call can report an error and also deliver a document
  // or the scan end.
  if (error & 0xFFFF) h->OnStatus(error);
  if (event == KS_EVENT_DOCUMENT) {
    property_.transaction = transaction;
    h->OnImageReady(transaction);
    if (!cardScan_) h->OnMicrReady(transaction);
  }
  if (event == KS_EVENT_SCAN_END) h->OnScanEnd();
}
