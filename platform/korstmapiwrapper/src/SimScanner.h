// The simulated check scanner behind KorStmApiWrapper.dll: one device, its settings
// structures, and a scan thread that feeds the documents of its script one by one.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ScanScript.h"
#include "korstm/KsApi.h"

namespace kssim {

class SimScanner {
 public:
  // The one device of the process (never destroyed, so a scan thread never outlives it).
  static SimScanner& Instance();

  int Open(int type, const char* names);
  int Close(int handle);
  int SetStatusCallback(int handle, KsStatusCallback callback);
  int CancelStatusCallback(int handle);
  int CancelError(int handle);
  int GetStatus(int handle, DWORD* status);
  int GetInkStatus(int handle, DWORD* status);
  int GetCapability(int handle, int id, DWORD* length, BYTE* buffer);
  int SelectScanUnit(int handle, BYTE media);
  int SetDocumentCount(int handle, int count);
  int ScanContinuous(int handle, void* structure, int mode);
  int CancelScan(int handle, int reserved);
  int SetImageType(int handle, BYTE type);
  int SelectScanFace(int handle, int face);
  int SetTransactionNumber(int handle, DWORD number);
  int MicrClearSpaces(int handle, BOOL clear);
  int MicrCleaning(int handle);
  int GetMicrText(int handle, DWORD transaction, KsMicrInfo* micr);
  int SetScanResultBehavior(int handle, void* behaviour);
  int SetImageQuality(int handle, BYTE bits, int threshold, char color, char mode);
  int SetImageFormat(int handle, int format);
  int GetScanImage(int handle, DWORD transaction, KsImageInfo* image);
  int SelectScanImage(int handle, int kind);

 private:
  struct Scanned {
    SimDocument document;
    bool card = false;
    bool micr = true;
    bool clearSpaces = false;
    BYTE imageType[2] = {0, 0};
  };

  SimScanner() = default;
  void Log(const char* format, ...);
  int Scripted(const char* name);    // a scripted failure of this call, or 0
  int Check(const char* name, int handle);  // handle and scripted failure, locked
  std::vector<uint8_t>* Group(int group);
  void ResetDevice();
  void Run(DWORD first, int count);
  void Raise(DWORD transaction, DWORD event, int error);
  void StopWorker(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::mutex callbackMutex_;
  KsStatusCallback callback_ = nullptr;
  std::thread worker_;
  std::string logPath_;

  int handle_ = 0;
  SimScript script_;
  size_t next_ = 0;  // next item of the queue
  bool scanning_ = false;
  bool cancel_ = false;
  bool closing_ = false;
  bool errorPending_ = false;
  bool gone_ = false;
  int coverHold_ = 0;
  int jamHold_ = 0;

  BYTE media_ = '0';
  int documentCount_ = 0;
  DWORD transaction_ = 1;
  bool micr_ = true;
  bool clearSpaces_ = false;
  int face_ = 0;
  int kind_ = 0;
  BYTE imageType_[2] = {0, 0};
  int bits_ = 24;
  int format_ = KS_FORMAT_BMP;
  std::map<int, std::vector<uint8_t>> structures_;
  std::map<DWORD, Scanned> scanned_;
};

}  // namespace kssim
