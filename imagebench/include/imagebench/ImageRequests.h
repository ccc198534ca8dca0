// The images to fetch for a scanned document and the preview each one goes to.
#pragma once

#include <vector>

#include "imagebench/CImage_1.h"
#include "imagebench/ScanConfig.h"

struct PreviewImage {
  int preview;  // 0 to 5: previews 1 to 6
  CImageRequest request;
};

// RGB or IR: front and back into previews 1 and 2; RGB+IR: front RGB, back RGB, front IR and
// back IR into previews 3 to 6. Resolution and bits from the block; output format BMP.
std::vector<PreviewImage> BuildImageRequests(const ScanConfig& config, const CProperty_1& block, DWORD transaction);

// Output format and file kind of a saved image: 1-bit images as TIFF, the others as JPEG.
int SaveFormat(int bits);
