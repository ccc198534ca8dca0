// The user's scan configuration, as the configuration dialog edits it.
#pragma once

#include <cstdint>

struct ScanConfig {
  int32_t media = 0;             // 0 check, 1 card
  int32_t imageChannel = 0;      // 0 RGB, 1 IR, 2 RGB+IR
  int32_t rgbColorDepth = 0;     // 0 colour, 1 gray, 2 black and white
  int32_t irColorDepth = 0;      // 0 gray, 1 black and white
  int32_t resolutionIndex = 3;   // 0 to 5: 600, 300, 240, 200, 120, 100 dpi
  int32_t documentCount = 0;
  int32_t saveScanImage = 1;
  int32_t irCardCapability = 0;  // from the device
  int32_t micrFont = 0;          // 0 E13B, 1 CMC7
  int32_t clearMicrSpaces = 0;
  int32_t saveScanMicr = 0;
};
static_assert(sizeof(ScanConfig) == 44, "eleven 32-bit values");

enum { kMediaCheck = 0, kMediaCard = 1 };
enum { kChannelRgb = 0, kChannelIr = 1, kChannelRgbIr = 2 };
enum { kRgbColor = 0, kRgbGray = 1, kRgbBlackWhite = 2 };
enum { kIrGray = 0, kIrBlackWhite = 1 };

struct CProperty_1;

// Configuration to parameter block, and back; a value the block does not know leaves the
// configuration field as it is.
void ApplyConfig(const ScanConfig& config, CProperty_1& block);
void ReadConfig(const CProperty_1& block, ScanConfig& config);

// Dots per inch of a resolution index, 0 for an unknown index; and back (-1 when unknown).
int ResolutionDpi(int index);
int ResolutionIndexOfDpi(int dpi);
