// Scan functions of the scanner library: scan unit, document count, scan settings, faces and
// image types, and the transaction counter.
#pragma once

#include "imagebench/CProperty_1.h"

class CScan {
 public:
  explicit CScan(CProperty_1& block) : block_(block) {}
  void Bind(HMODULE module);

  int Setup();        // scan unit, document count, scan structure, transaction number 1
  int SetupImages();  // resolution and image type of both faces
  int Start();
  int Cancel();

 private:
  CProperty_1& block_;
  PFN_KsSelectScanUnit selectScanUnit_ = nullptr;
  PFN_KsSetDocumentCount setDocumentCount_ = nullptr;
  PFN_KsScanContinuous scanContinuous_ = nullptr;
  PFN_KsCancelScan cancelScan_ = nullptr;
  PFN_KsSetImageType setImageType_ = nullptr;
  PFN_KsSelectScanFace selectScanFace_ = nullptr;
  PFN_KsSetTransactionNumber setTransactionNumber_ = nullptr;
};
