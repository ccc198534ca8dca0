// Image functions of the scanner library: fetches one image of a scanned document.
#pragma once

#include "imagebench/CProperty_1.h"

// One image to fetch, and what came back. The caller frees data with GlobalFree.
struct CImageRequest {
  int face = 0;        // 0 front, 1 back
  int kind = 0;        // 0 RGB, 1 IR
  int resolution = 200;
  int bits = 24;
  int format = KS_FORMAT_BMP;
  DWORD transaction = 0;
  DWORD dataSize = 0;
  HGLOBAL data = nullptr;
  DWORD width = 0;
  DWORD height = 0;
};

class CImage_1 {
 public:
  explicit CImage_1(CProperty_1& block) : block_(block) {}
  void Bind(HMODULE module);

  int GetImage(CImageRequest* request);

 private:
  CProperty_1& block_;
  PFN_KsSelectScanFace selectScanFace_ = nullptr;
  PFN_KsSetImageQuality setImageQuality_ = nullptr;
  PFN_KsSetImageFormat setImageFormat_ = nullptr;
  PFN_KsGetScanImage getScanImage_ = nullptr;
  PFN_KsSelectScanImage selectScanImage_ = nullptr;
};
