/*
 * Sends the scan settings to the device and starts or cancels scanning. Setup handles the unit,
 * document count and scan structure, SetupImages the two image structures. Both read a structure
 * before writing it back, which preserves fields they do not set, and both stop at the first
 * nonzero code.
 */
#include "imagebench/CScan.h"

#include "imagebench/KsCall.h"

void CScan::Bind(HMODULE m) {
  selectScanUnit_ = KsBind<PFN_KsSelectScanUnit>(m, "KsSelectScanUnit");
  setDocumentCount_ = KsBind<PFN_KsSetDocumentCount>(m, "KsSetDocumentCount");
  scanContinuous_ = KsBind<PFN_KsScanContinuous>(m, "KsScanContinuous");
  cancelScan_ = KsBind<PFN_KsCancelScan>(m, "KsCancelScan");
  setImageType_ = KsBind<PFN_KsSetImageType>(m, "KsSetImageType");
  selectScanFace_ = KsBind<PFN_KsSelectScanFace>(m, "KsSelectScanFace");
  setTransactionNumber_ = KsBind<PFN_KsSetTransactionNumber>(m, "KsSetTransactionNumber");
}

int CScan::Setup() {
  const int h = block_.device;
  int r = KsCall(selectScanUnit_, h, static_cast<BYTE>(block_.media));
  if (!r) r = KsCall(setDocumentCount_, h, static_cast<int>(block_.documents));
  if (!r) r = KsCall(scanContinuous_, h, static_cast<void*>(block_.scan), KS_MODE_READ | KS_GROUP_SCAN);
  if (r) return r;
  block_.scan[28] = 0;
  block_.scan[33] = block_.scan[34] = block_.scan[35] = 0;
  r = KsCall(scanContinuous_, h, static_cast<void*>(block_.scan), KS_MODE_WRITE | KS_GROUP_SCAN);
  // Restarts the numbering at 1; file names and image requests carry this number.
  if (!r) r = KsCall(setTransactionNumber_, h, static_cast<DWORD>(1));
  return r;
}

int CScan::SetupImages() {
  const int h = block_.device;
  // Holds references, so the library reads and writes the structures in block_ and not copies.
  struct Face {
    KsImageInfo& image;
    int group;
    int face;
  } faces[2] = {{block_.front, KS_GROUP_FRONT_IMAGE, 0}, {block_.back, KS_GROUP_BACK_IMAGE, 1}};
  for (const Face& f : faces) {
    int r = KsCall(scanContinuous_, h, static_cast<void*>(&f.image), KS_MODE_READ | f.group);
    if (r) return r;
    f.image.resolution = block_.resolution;
    r = KsCall(scanContinuous_, h, static_cast<void*>(&f.image), KS_MODE_WRITE | f.group);
    // The face is selected before the image type is set, once for the front and once for the back.
    if (!r) r = KsCall(selectScanFace_, h, f.face);
    if (!r) r = KsCall(setImageType_, h, static_cast<BYTE>(block_.imageType));
    if (r) return r;
  }
  return 0;
}

// Starting passes no structure, only the mode.
int CScan::Start() { return KsCall(scanContinuous_, block_.device, static_cast<void*>(nullptr), KS_MODE_START); }

int CScan::Cancel() { return KsCall(cancelScan_, block_.device, 0); }
