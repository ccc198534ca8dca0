/*
 * Translates between the ScanConfig choices and the CProperty_1 block, and between resolution
 * indexes and dots per inch. ApplyConfig fills the block from the choices and ReadConfig goes the
 * other way. For media, colour depths and resolution, a block value without a matching choice
 * leaves the caller's earlier choice in place.
 */
#include "imagebench/ScanConfig.h"

#include "imagebench/CProperty_1.h"

namespace {
const int kDpi[6] = {600, 300, 240, 200, 120, 100};
}

int ResolutionDpi(int index) { return index >= 0 && index < 6 ? kDpi[index] : 0; }

// A miss is -1 here, since 0 is the valid index of 600 dpi.
int ResolutionIndexOfDpi(int dpi) {
  for (int i = 0; i < 6; ++i)
    if (kDpi[i] == dpi) return i;
  return -1;
}

void ApplyConfig(const ScanConfig& c, CProperty_1& b) {
  b.media = c.media == kMediaCard ? '1' : '0';
  switch (c.imageChannel) {
    case kChannelIr:
      b.imageType = 1;
      break;
    case kChannelRgbIr:
      b.imageType = c.rgbColorDepth == kRgbColor ? 8 : 10;
      break;
    default:
      b.imageType = c.rgbColorDepth == kRgbColor ? 0 : 9;
      break;
  }
  b.rgbBits = c.rgbColorDepth == kRgbColor ? 24 : c.rgbColorDepth == kRgbGray ? 8 : 1;
  b.irBits = c.irColorDepth == kIrBlackWhite ? 1 : 8;
  // An index outside 0 to 5 gives 0, and the block then keeps its earlier resolution.
  if (int dpi = ResolutionDpi(c.resolutionIndex)) b.resolution = static_cast<uint16_t>(dpi);
  b.documents = static_cast<uint8_t>(c.documentCount);
  b.micrFont = c.micrFont == 1;
  b.saveMicr = c.saveScanMicr == 1;
  b.clearSpaces = c.clearMicrSpaces == 1;
}

void ReadConfig(const CProperty_1& b, ScanConfig& c) {
  if (b.media == '0') c.media = kMediaCheck;
  else if (b.media == '1') c.media = kMediaCard;
  const int t = b.imageType;
  // Types 8 and 10 to 13 mean both channels; 9, written above for RGB without colour, falls
  // through to RGB alone.
  c.imageChannel = t == 1 ? kChannelIr : (t == 8 || (t >= 10 && t <= 13)) ? kChannelRgbIr : kChannelRgb;
  if (b.rgbBits == 24) c.rgbColorDepth = kRgbColor;
  else if (b.rgbBits == 8) c.rgbColorDepth = kRgbGray;
  else if (b.rgbBits == 1) c.rgbColorDepth = kRgbBlackWhite;
  if (b.irBits == 8) c.irColorDepth = kIrGray;
  else if (b.irBits == 1) c.irColorDepth = kIrBlackWhite;
  int index = ResolutionIndexOfDpi(b.resolution);
  if (index >= 0) c.resolutionIndex = index;
  c.micrFont = b.micrFont ? 1 : 0;
  c.clearMicrSpaces = b.clearSpaces ? 1 : 0;
}
