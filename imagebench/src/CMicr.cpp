/*
 * Configures MICR reading and copies a document's MICR result out of the library's structure.
 * Setup, PrepareCard and GetResult all work on the one structure block_.micr, so each call may
 * change what the next one finds there.
 */
#include "imagebench/CMicr.h"

#include <cstring>

#include "imagebench/KsCall.h"

namespace {
// A text field of the library's structure, up to its NUL or its end.
template <size_t N>
std::string Field(const char (&text)[N]) {
  // A text that fills the whole array has no NUL, so the search stops at N.
  return std::string(text, strnlen(text, N));
}
}  // namespace

void CMicr::Bind(HMODULE m) {
  scanContinuous_ = KsBind<PFN_KsScanContinuous>(m, "KsScanContinuous");
  clearSpaces_ = KsBind<PFN_KsMicrClearSpaces>(m, "KsMicrClearSpaces");
  cleaning_ = KsBind<PFN_KsMicrCleaning>(m, "KsMicrCleaning");
  getMicrText_ = KsBind<PFN_KsGetMicrText>(m, "KsGetMicrText");
}

int CMicr::Setup() {
  const int h = block_.device;
  // Reads the current settings first, so that the write below changes just the font and the save
  // flag.
  int r = KsCall(scanContinuous_, h, static_cast<void*>(&block_.micr), KS_MODE_READ | KS_GROUP_MICR);
  if (r) return r;
  block_.micr.font = block_.micrFont;
  block_.micr.saveMicr = block_.saveMicr != 0;
  r = KsCall(scanContinuous_, h, static_cast<void*>(&block_.micr), KS_MODE_WRITE | KS_GROUP_MICR);
  if (!r) r = KsCall(clearSpaces_, h, static_cast<BOOL>(block_.clearSpaces != 0));
  return r;
}

int CMicr::PrepareCard() {
  return KsCall(scanContinuous_, block_.device, static_cast<void*>(&block_.micr), static_cast<int>(KS_MODE_CARD));
}

int CMicr::Cleaning() { return KsCall(cleaning_, block_.device); }

int CMicr::GetResult(DWORD transaction, CMicrResult& out) {
  KsMicrInfo& m = block_.micr;
  int r = KsCall(getMicrText_, block_.device, transaction, &m);
  // On failure out keeps its earlier contents.
  if (r) return r;
  out.transaction = transaction;
  // The outcome of the reading itself, separate from r, which tells whether the text could be
  // fetched.
  out.result = m.result;
  out.status = m.status;
  out.detail = m.detail;
  out.micr = Field(m.text);
  out.accountNumber = Field(m.fields[0]);
  out.amount = Field(m.fields[1]);
  out.bankNumber = Field(m.fields[2]);
  out.serialNumber = Field(m.fields[3]);
  out.epc = Field(m.fields[4]);
  out.transitNumber = Field(m.fields[5]);
  out.checkType = m.checkType;
  out.countryCode = m.countryCode;
  out.onUs = Field(m.onUs);
  out.auxOnUs = Field(m.auxOnUs);
  return 0;
}
