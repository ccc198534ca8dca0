// MICR functions of the scanner library: MICR settings, space clearing, head cleaning and the
// MICR result of a document.
#pragma once

#include <string>

#include "imagebench/CProperty_1.h"

// The MICR result of one document.
struct CMicrResult {
  DWORD transaction = 0;
  int result = 0;   // the library's result code for the reading
  int status = 0;
  int detail = 0;
  std::string micr;
  std::string accountNumber, amount, bankNumber, serialNumber, epc, transitNumber;
  int checkType = 0;
  int countryCode = 0;
  std::string onUs, auxOnUs;
};

class CMicr {
 public:
  explicit CMicr(CProperty_1& block) : block_(block) {}
  void Bind(HMODULE module);

  int Setup();         // font, save flag and space clearing (checks)
  int PrepareCard();   // MICR reading off for a card scan
  int Cleaning();
  int GetResult(DWORD transaction, CMicrResult& result);

 private:
  CProperty_1& block_;
  PFN_KsScanContinuous scanContinuous_ = nullptr;
  PFN_KsMicrClearSpaces clearSpaces_ = nullptr;
  PFN_KsMicrCleaning cleaning_ = nullptr;
  PFN_KsGetMicrText getMicrText_ = nullptr;
};
