// The scanner library binding of the main dialog: loads KorStmApiWrapper.dll, opens and closes
// the device, holds the parameter block and the bound function groups, and hands the library's
// status callbacks to the event handlers.
#pragma once

#include <atomic>
#include <string>

#include "imagebench/CImage_1.h"
#include "imagebench/CMicr.h"
#include "imagebench/COption.h"
#include "imagebench/CProperty_1.h"
#include "imagebench/CScan.h"
#include "imagebench/ScanConfig.h"

// Receives the library's events. Called on the library's own thread: an implementation only
// hands the event over to its user-interface thread.
class IScanEvents {
 public:
  virtual ~IScanEvents() = default;
  virtual void OnStatus(int code) = 0;
  virtual void OnImageReady(DWORD transaction) = 0;
  virtual void OnMicrReady(DWORD transaction) = 0;
  // Continuous scanning has stopped: its last document's events came before this one.
  virtual void OnScanEnd() = 0;
};

class CApp {
 public:
  explicit CApp(const wchar_t* library = L"KorStmApiWrapper.dll");
  ~CApp();
  CApp(const CApp&) = delete;
  CApp& operator=(const CApp&) = delete;

  // 0, -1 when the library cannot be loaded, or the library's error code.
  int Open();
  // Cancels the status callback and closes the device; answers the first failing call's code.
  int Close();
  bool IsOpen() const { return property_.device > 0; }

  void SetEventHandlers(IScanEvents* handlers) { handlers_ = handlers; }
  // 1 when the device scans cards in IR.
  int IrCardCapability();

  void ApplyConfig(const ScanConfig& config) { ::ApplyConfig(config, property_); }
  void ReadConfig(ScanConfig& config) const { ::ReadConfig(property_, config); }

  void SetCardScan(bool card) { cardScan_ = card; }
  bool CardScan() const { return cardScan_; }

  int CancelError();
  int GetStatus(DWORD& status);

  CProperty_1& Property() { return property_; }
  CScan& Scan() { return scan_; }
  CMicr& Micr() { return micr_; }
  COption& Option() { return option_; }
  CImage_1& Image() { return image_; }

 private:
  static int CALLBACK StatusCallback(DWORD transaction, DWORD event, int error, void* reserved);
  void Dispatch(DWORD transaction, DWORD event, int error);

  std::wstring library_;
  CProperty_1 property_;
  CScan scan_{property_};
  CMicr micr_{property_};
  COption option_{property_};
  CImage_1 image_{property_};
  std::atomic<IScanEvents*> handlers_{nullptr};
  std::atomic<bool> cardScan_{false};

  PFN_KsOpenDevice openDevice_ = nullptr;
  PFN_KsCloseDevice closeDevice_ = nullptr;
  PFN_KsSetStatusCallback setStatusCallback_ = nullptr;
  PFN_KsCancelStatusCallback cancelStatusCallback_ = nullptr;
  PFN_KsCancelError cancelError_ = nullptr;
  PFN_KsGetStatus getStatus_ = nullptr;
  PFN_KsGetInkStatus getInkStatus_ = nullptr;  // bound, not used
  PFN_KsGetCapability getCapability_ = nullptr;
};
