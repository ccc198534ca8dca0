// The exported Ks functions: each hands its call to the simulated scanner and never lets an
// exception leave the library.
#include "SimScanner.h"

using kssim::SimScanner;

namespace {
// Runs the callable and passes its result through. Whatever it throws becomes KS_ERR_NO_MEMORY,
// because callers reach these functions through a plain C interface and may be unable to handle a
// C++ exception.
template <class F>
int Guard(F f) {
  try {
    return f();
  } catch (...) {
    return KS_ERR_NO_MEMORY;
  }
}
}  // namespace

// The calling convention and parameters must agree with the PFN_ types in KsApi.h. Callers bind by
// name and cast the address, so the compiler cannot notice a mismatch.
#define KS_EXPORT extern "C" int WINAPI
// Contains the return statement, so it has to be the last thing in a function. Instance() is
// called inside the lambda, which means an exception while the scanner is first created is caught
// as well. Capturing by reference works because Guard runs the lambda before the parameters go
// away.
#define KS_CALL(expr) return Guard([&] { return SimScanner::Instance().expr; })

// Expands to a guarded call of SimScanner::Instance().Open(type, names); the other exports follow
// the same pattern.
KS_EXPORT KsOpenDevice(int type, LPCSTR names) { KS_CALL(Open(type, names)); }
KS_EXPORT KsCloseDevice(int handle) { KS_CALL(Close(handle)); }
KS_EXPORT KsSetStatusCallback(int handle, KsStatusCallback callback) { KS_CALL(SetStatusCallback(handle, callback)); }
KS_EXPORT KsCancelStatusCallback(int handle) { KS_CALL(CancelStatusCallback(handle)); }
KS_EXPORT KsCancelError(int handle) { KS_CALL(CancelError(handle)); }
// Pointers are handed on as given, null included, so checking them is up to the scanner's methods.
KS_EXPORT KsGetStatus(int handle, DWORD* status) { KS_CALL(GetStatus(handle, status)); }
KS_EXPORT KsGetInkStatus(int handle, DWORD* status) { KS_CALL(GetInkStatus(handle, status)); }
KS_EXPORT KsGetCapability(int handle, int id, DWORD* length, BYTE* buffer) {
  KS_CALL(GetCapability(handle, id, length, buffer));
}
KS_EXPORT KsSelectScanUnit(int handle, BYTE media) { KS_CALL(SelectScanUnit(handle, media)); }
KS_EXPORT KsSetDocumentCount(int handle, int count) { KS_CALL(SetDocumentCount(handle, count)); }
KS_EXPORT KsScanContinuous(int handle, void* structure, int mode) { KS_CALL(ScanContinuous(handle, structure, mode)); }
KS_EXPORT KsCancelScan(int handle, int reserved) { KS_CALL(CancelScan(handle, reserved)); }
KS_EXPORT KsSetImageType(int handle, BYTE type) { KS_CALL(SetImageType(handle, type)); }
KS_EXPORT KsSelectScanFace(int handle, int face) { KS_CALL(SelectScanFace(handle, face)); }
KS_EXPORT KsSetTransactionNumber(int handle, DWORD number) { KS_CALL(SetTransactionNumber(handle, number)); }
KS_EXPORT KsMicrClearSpaces(int handle, BOOL clear) { KS_CALL(MicrClearSpaces(handle, clear)); }
KS_EXPORT KsMicrCleaning(int handle) { KS_CALL(MicrCleaning(handle)); }
KS_EXPORT KsGetMicrText(int handle, DWORD transaction, KsMicrInfo* micr) {
  KS_CALL(GetMicrText(handle, transaction, micr));
}
KS_EXPORT KsSetScanResultBehavior(int handle, void* behaviour) { KS_CALL(SetScanResultBehavior(handle, behaviour)); }
KS_EXPORT KsSetImageQuality(int handle, BYTE bits, int threshold, char color, char mode) {
  KS_CALL(SetImageQuality(handle, bits, threshold, color, mode));
}
KS_EXPORT KsSetImageFormat(int handle, int format) { KS_CALL(SetImageFormat(handle, format)); }
KS_EXPORT KsGetScanImage(int handle, DWORD transaction, KsImageInfo* image) {
  KS_CALL(GetScanImage(handle, transaction, image));
}
KS_EXPORT KsSelectScanImage(int handle, int kind) { KS_CALL(SelectScanImage(handle, kind)); }
