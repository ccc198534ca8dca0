/*
 * Fetches one scanned image from the library into a request. The face, kind, quality and format
 * are set in turn before the fetch, and the first nonzero code ends the call. The front or back
 * structure in block_ carries the result across.
 */
#include "imagebench/CImage_1.h"

#include "imagebench/KsCall.h"

void CImage_1::Bind(HMODULE m) {
  selectScanFace_ = KsBind<PFN_KsSelectScanFace>(m, "KsSelectScanFace");
  setImageQuality_ = KsBind<PFN_KsSetImageQuality>(m, "KsSetImageQuality");
  setImageFormat_ = KsBind<PFN_KsSetImageFormat>(m, "KsSetImageFormat");
  getScanImage_ = KsBind<PFN_KsGetScanImage>(m, "KsGetScanImage");
  selectScanImage_ = KsBind<PFN_KsSelectScanImage>(m, "KsSelectScanImage");
}

int CImage_1::GetImage(CImageRequest* q) {
  if (!q) return kKsNotBound;
  const int h = block_.device;
  const bool colour = q->bits == 24;
  int r = KsCall(selectScanFace_, h, q->face);
  if (!r) r = KsCall(selectScanImage_, h, q->kind);
  if (!r) r = KsCall(setImageQuality_, h, static_cast<BYTE>(q->bits), 0, colour ? '1' : '0', colour ? '1' : '2');
  if (!r) r = KsCall(setImageFormat_, h, q->format);
  if (r) return r;
  KsImageInfo& image = q->face == 1 ? block_.back : block_.front;
  image.resolution = static_cast<uint16_t>(q->resolution);
  r = KsCall(getScanImage_, h, q->transaction, &image);
  if (r) return r;
  q->width = image.width;
  q->height = image.height;
  q->dataSize = image.dataSize;
  // The old buffer goes only after a successful fetch; the request then owns the new one, and
  // clearing image.data leaves a single owner.
  if (q->data) GlobalFree(q->data);
  q->data = reinterpret_cast<HGLOBAL>(static_cast<uintptr_t>(image.data));
  image.dataSize = 0;
  image.data = 0;
  return 0;
}
