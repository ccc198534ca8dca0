// Draws the picture of a scanned document and encodes it as the scanner delivers it:
// JPEG, TIFF or BMP data at 24, 8 or 1 bits per pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kssim {

struct ImageDescription {
  int width = 0;
  int height = 0;
  int dpi = 200;     // the scan's resolution, carried by the encoded file
  int bits = 24;     // 24 colour, 8 gray, 1 black and white
  int format = 3;    // KS_FORMAT_*
  bool ir = false;   // infrared: no colour inks, only carbon print
  bool back = false;
  bool card = false;
  std::wstring label;
  std::wstring micr;
};

// Answers 0 with the encoded file image in data, or a KS_ERR_* code.
int MakeDocumentImage(const ImageDescription& wanted, std::vector<uint8_t>& data);

}  // namespace kssim
