/*
 * Lists the images to fetch for one document, according to the configured channel. A small fixed
 * table per channel gives the previews and sides; depth and resolution come from the parameter
 * block.
 */
#include "imagebench/ImageRequests.h"

std::vector<PreviewImage> BuildImageRequests(const ScanConfig& config, const CProperty_1& block, DWORD transaction) {
  // face is 0 for front and 1 for back; kind is 0 for RGB and 1 for IR.
  struct Wanted {
    int preview, face, kind;
  };
  static const Wanted kRgb[] = {{0, 0, 0}, {1, 1, 0}};
  static const Wanted kIr[] = {{0, 0, 1}, {1, 1, 1}};
  static const Wanted kBoth[] = {{2, 0, 0}, {3, 1, 0}, {4, 0, 1}, {5, 1, 1}};
  // RGB also serves any channel value not tested below.
  const Wanted* first = kRgb;
  size_t count = 2;
  if (config.imageChannel == kChannelIr) {
    first = kIr;
  } else if (config.imageChannel == kChannelRgbIr) {
    first = kBoth;
    count = 4;
  }
  std::vector<PreviewImage> out;
  for (const Wanted* w = first; w != first + count; ++w) {
    PreviewImage p;
    p.preview = w->preview;
    p.request.face = w->face;
    p.request.kind = w->kind;
    p.request.resolution = block.resolution;
    p.request.bits = w->kind == 1 ? block.irBits : block.rgbBits;
    p.request.format = KS_FORMAT_BMP;
    p.request.transaction = transaction;
    out.push_back(p);
  }
  return out;
}

int SaveFormat(int bits) { return bits == 1 ? KS_FORMAT_TIFF : KS_FORMAT_JPEG; }
