// Option functions of the scanner library: what the device does with each scan result.
#pragma once

#include "imagebench/CProperty_1.h"

class COption {
 public:
  explicit COption(CProperty_1& block) : block_(block) {}
  void Bind(HMODULE module);

  int Setup();  // the behaviour structure from the block's behaviour entries (checks)

 private:
  CProperty_1& block_;
  PFN_KsScanContinuous scanContinuous_ = nullptr;
  PFN_KsSetScanResultBehavior setScanResultBehavior_ = nullptr;  // bound, not used
};
