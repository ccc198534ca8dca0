/*
 * Plays a scanner from a script, behind one process-wide object. Open loads the script and resets
 * the device; the setters then store what the next documents are scanned with, and ScanContinuous
 * starts a worker thread in Run. The worker feeds the queue, keeps each document in scanned_ under
 * its transaction number and reports it through the callback, after which GetMicrText and
 * GetScanImage fetch its contents by that number. mutex_ guards the device state and
 * callbackMutex_ the callback; where both are held, mutex_ is taken first, and the worker lets go
 * of mutex_ before it calls out.
 */
#include "SimScanner.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "ImageMaker.h"

namespace kssim {
namespace {

// An unset variable gives 0. A value that does not fit gives the size it would need, which is not
// below the buffer's, so it too reads as empty instead of cut short.
std::string EnvText(const char* name) {
  char buffer[MAX_PATH * 2];
  DWORD n = GetEnvironmentVariableA(name, buffer, sizeof buffer);
  return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

// The block starts with its own size and then its version, four bytes each, so size must be at
// least 8. ScanContinuous compares that leading size with the one the caller sends.
std::vector<uint8_t> NewStructure(uint32_t size, uint32_t version) {
  std::vector<uint8_t> s(size, 0);
  memcpy(s.data(), &size, 4);
  memcpy(s.data() + 4, &version, 4);
  return s;
}

// Goes through unsigned char so that bytes above 127 are not sign-extended: 0xE9 becomes 0x00E9,
// not 0xFFE9.
std::wstring Widen(const std::string& text) {
  std::wstring out;
  for (unsigned char c : text) out += static_cast<wchar_t>(c);
  return out;
}

// Leaves a terminated text: with size 8, a text of 7 characters is copied whole and one of 10 is
// cut to 7, the last byte staying zero from the memset. size must not be 0.
void CopyText(char* dst, size_t size, const std::string& text) {
  memset(dst, 0, size);
  memcpy(dst, text.data(), text.size() < size ? text.size() : size - 1);
}

// Said on the standard error of the program that loaded the library, besides the log: a
// script that cannot be used leaves the program without a scanner, and whoever started it
// learns why there.
void SayOnStandardError(const std::string& text) {
  // A program without a console may have no such handle; the message is then dropped.
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (!error || error == INVALID_HANDLE_VALUE) return;
  const std::string line = "KorStmApiWrapper (simulated scanner): " + text + "\n";
  DWORD written = 0;
  WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

// Type 1 holds infrared alone, 8 and 10 to 13 hold both kinds, and the others hold colour alone.
// GetScanImage uses this pair to refuse a kind the document was not scanned in.
bool HasIr(BYTE type) { return type == 1 || type == 8 || (type >= 10 && type <= 13); }
bool HasRgb(BYTE type) { return type != 1; }

}  // namespace

// The object is never deleted, so no destructor runs at exit; destroying a std::thread that is
// still joinable would end the process.
SimScanner& SimScanner::Instance() {
  static SimScanner* instance = new SimScanner;
  return *instance;
}

// Called with mutex_ held, which guards logPath_ and keeps lines from different threads apart.
// Opening and closing the file for each line leaves nothing in a buffer if the program dies.
void SimScanner::Log(const char* format, ...) {
  if (logPath_.empty()) return;
  FILE* f = fopen(logPath_.c_str(), "ab");
  if (!f) return;
  va_list args;
  va_start(args, format);
  vfprintf(f, format, args);
  va_end(args);
  fputc('\n', f);
  fclose(f);
}

// Answers the scripted code for a call, or 0 when there is none, and uses up one of its times.
// With times 2 the first two calls fail, the second one erasing the entry, and the third goes
// through. An entry with times 0 is not counted down and stays.
int SimScanner::Scripted(const char* name) {
  auto it = script_.failures.find(name);
  if (it == script_.failures.end()) return 0;
  int code = it->second.code;
  if (it->second.times > 0 && --it->second.times == 0) script_.failures.erase(it);
  return code;
}

// The handle is tested first, so a call with a wrong handle does not use up a scripted failure. A
// handle_ of 0 means closed. Open does not come through here; its scripted outcome is openResult.
int SimScanner::Check(const char* name, int handle) {
  if (handle_ <= 0 || handle != handle_) return KS_ERR_HANDLE;
  return Scripted(name);
}

std::vector<uint8_t>* SimScanner::Group(int group) {
  auto it = structures_.find(group);
  return it == structures_.end() ? nullptr : &it->second;
}

// Puts the device in its power-on state for Open. handle_, the callback and script_ are left
// alone, and the worker must not be running, since its position and flags are reset here.
void SimScanner::ResetDevice() {
  structures_.clear();
  structures_[KS_GROUP_SCAN] = NewStructure(KS_SCAN_STRUCT_SIZE, KS_VERSION_101);
  structures_[KS_GROUP_MICR] = NewStructure(KS_MICR_STRUCT_SIZE, KS_VERSION_101);
  for (int g : {KS_GROUP_FRONT_IMAGE, KS_GROUP_BACK_IMAGE}) {
    std::vector<uint8_t> s = NewStructure(KS_IMAGE_STRUCT_SIZE, KS_VERSION_100);
    // GetScanImage refuses a resolution of 0, so a caller who reads this block and hands it on has
    // a usable value.
    reinterpret_cast<KsImageInfo*>(s.data())->resolution = 200;
    structures_[g] = s;
  }
  structures_[KS_GROUP_BEHAVIOUR] = NewStructure(KS_BEHAVIOUR_STRUCT_SIZE, KS_VERSION_101);
  scanned_.clear();
  next_ = 0;
  scanning_ = cancel_ = errorPending_ = gone_ = false;
  coverHold_ = jamHold_ = 0;
  media_ = '0';
  documentCount_ = 0;
  transaction_ = 1;
  micr_ = true;
  clearSpaces_ = false;
  face_ = kind_ = 0;
  imageType_[0] = imageType_[1] = 0;
  bits_ = 24;
  format_ = KS_FORMAT_BMP;
}

int SimScanner::Open(int type, const char* names) {
  // The log path is read before anything else so that the opening call itself, even a refused one,
  // is logged.
  std::unique_lock<std::mutex> lock(mutex_);
  logPath_ = EnvText("KSSIM_LOG");
  Log("KsOpenDevice %d %s", type, names ? names : "(null)");
  if (handle_ > 0) return KS_ERR_OPENED;
  if (!names) return KS_ERR_PARAM;
  // Parsed into a local script, so a failed open leaves the device state as it was.
  SimScript script;
  std::string text = DefaultScanScript(), path = EnvText("KSSIM_SCRIPT");
  if (!path.empty()) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      Log("cannot read the script %s", path.c_str());
      SayOnStandardError("cannot read the script " + path + " (KSSIM_SCRIPT); no scanner is opened");
      return KS_ERR_NOT_FOUND;
    }
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
  }
  std::string error;
  if (!ParseScanScript(text, script, error)) {
    Log("bad script: %s", error.c_str());
    SayOnStandardError("the script " + path + " (KSSIM_SCRIPT) does not parse, " + error + "; no scanner is opened");
    return KS_ERR_PARAM;
  }
  ResetDevice();
  script_ = script;
  // Only a positive result opens the device. Any other value is handed back as the answer while
  // handle_ stays 0, and Check then refuses the calls that follow.
  if (script_.openResult > 0) handle_ = script_.openResult;
  return script_.openResult;
}

// Ends the worker and waits for it. The thread is moved out of worker_ under the lock, and the
// lock is let go for the join because Run needs mutex_ to finish. The caller gets the lock back,
// but state may have changed in between.
void SimScanner::StopWorker(std::unique_lock<std::mutex>& lock) {
  cancel_ = true;
  wake_.notify_all();
  if (worker_.joinable()) {
    std::thread worker = std::move(worker_);
    lock.unlock();
    worker.join();
    lock.lock();
  }
}

int SimScanner::Close(int handle) {
  std::unique_lock<std::mutex> lock(mutex_);
  Log("KsCloseDevice %d", handle);
  if (int r = Check("KsCloseDevice", handle)) return r;
  // Tells Run that this stop comes from closing, so it raises no abort error. The scan end event
  // is still raised, because the callback is cleared only after the join.
  closing_ = true;
  StopWorker(lock);
  closing_ = false;
  {
    std::lock_guard<std::mutex> cb(callbackMutex_);
    callback_ = nullptr;
  }
  scanned_.clear();
  handle_ = 0;
  return KS_SUCCESS;
}

int SimScanner::SetStatusCallback(int handle, KsStatusCallback callback) {
  std::lock_guard<std::mutex> lock(mutex_);
  Log("KsSetStatusCallback %d", handle);
  if (int r = Check("KsSetStatusCallback", handle)) return r;
  if (!callback) return KS_ERR_PARAM;
  std::lock_guard<std::mutex> cb(callbackMutex_);
  callback_ = callback;
  return KS_SUCCESS;
}

int SimScanner::CancelStatusCallback(int handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  Log("KsCancelStatusCallback %d", handle);
  if (int r = Check("KsCancelStatusCallback", handle)) return r;
  std::lock_guard<std::mutex> cb(callbackMutex_);  // waits for a callback in progress
  if (!callback_) return KS_ERR_WITHOUT_CB;
  callback_ = nullptr;
  return KS_SUCCESS;
}

int SimScanner::CancelError(int handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  Log("KsCancelError %d", handle);
  if (int r = Check("KsCancelError", handle)) return r;
  // Until this is called, ScanContinuous refuses to start after an error that stopped the scan.
  errorPending_ = false;
  return KS_SUCCESS;
}

int SimScanner::GetStatus(int handle, DWORD* status) {
  std::lock_guard<std::mutex> lock(mutex_);
  Log("KsGetStatus %d", handle);
  if (int r = Check("KsGetStatus", handle)) return r;
  if (!status) return KS_ERR_PARAM;
  // Comes before the hold counters, so reads from a device that is gone do not use them up. Only
  // the next Open brings it back.
  if (gone_) return KS_ERR_NO_PRINTER;
  DWORD s = script_.idleStatus;
  // Each read uses up one hold: after a cover error with hold=1, the first read shows the cover
  // open and the second the idle status. If both are held, the jam shows only once the cover's
  // reads are used up.
  if (coverHold_ > 0) {
    --coverHold_;
    s |= KS_STATUS_COVER_OPEN;
  } else if (jamHold_ > 0) {
    --jamHold_;
    s &= ~static_cast<DWORD>(KS_STATUS_PATH_CLEAR);
  }
  *status = s;
  return KS_SUCCESS;
}

int SimScanner::GetInkStatus(int handle, DWORD* status) {
  std::lock_guard<std::mutex> lock(mutex_);
  Log("KsGetInkStatus %d", handle);
  if (int r = Check("KsGetInkStatus", handle)) return r;
  if (!status) return KS_ERR_PARAM;
  *status = 0;
  return KS_SUCCESS;
}

int SimScanner::GetCapability(int handle, int id, DWORD* length, BYTE* buffer) {
  std::lock_guard<std::mutex> lock(mutex_);
  Log("KsGetCapability %d %d", handle, id);
  if (int r = Check("KsGetCapability", handle)) return r;
  if (!length || !buffer) return KS_ERR_PARAM;
  if (id != KS_CAPABILITY_SCAN) return KS_ERR_NOT_SUPPORT;
  if (*length < 4) return KS_ERR_PARAM;
  // Clears the caller's whole buffer, then reports that four bytes count.
  memset(buffer, 0, *length);
  buffer[0] = script_.irCard ? KS_CAPABILITY_IR_CARD : 0;
  buffer[1] = 0x01;  // continuous scanning
  *length = 4;
  return KS_SUCCESS;
}

int SimScanner::SelectScanUnit(int handle, BYTE media) {
  std::lock_guard<std::mutex> lock(mutex_);
  Log("KsSelectScanUnit %d %c", handle, media);
  if (int r = Check("KsSelectScanUnit", handle)) return r;
  if (media != '0' && media != '1') return KS_ERR_PARAM;
  if (scanning_) return KS_ERR_EXEC_SCAN_CHECK_CONTINUOUS;
  media_ = media;
  return KS_SUCCESS;
}

int SimScanner::SetDocumentCount(int handle, int count) {
  std::lock_guard<std::mutex> lock(mutex_);
  Log("KsSetDocumentCount %d %d", handle, count);
  if (int r = Check("KsSetDocumentCount", handle)) return r;
  if (count < 0) return KS_ERR_PARAM;
  documentCount_ = count;
  return KS_SUCCESS;
}

// One entry for several jobs, chosen by mode: start a scan, switch to cards, or read or write a
// settings block. None of them is allowed while a scan runs. Starting needs no structure, the
// others do.
int SimScanner::ScanContinuous(int handle, void* structure, int mode) {
  std::unique_lock<std::mutex> lock(mutex_);
  Log("KsScanContinuous %d %d", handle, mode);
  if (int r = Check("KsScanContinuous", handle)) return r;
  if (scanning_) return KS_ERR_EXEC_SCAN_CHECK_CONTINUOUS;
  if (mode == KS_MODE_START) {
    std::lock_guard<std::mutex> cb(callbackMutex_);
    if (!callback_) return KS_ERR_WITHOUT_CB;
  }
  if (mode == KS_MODE_START) {
    // The last error must be acknowledged through CancelError before feeding goes on.
    if (errorPending_) return KS_ERR_NOT_EXEC;
    // Run clears scanning_ before it raises its last events, so the previous thread may still be
    // inside the callback. It has to be joined before worker_ is assigned, as assigning over a
    // joinable thread ends the process; the lock is released because that callback may need it.
    if (worker_.joinable()) {
      std::thread old = std::move(worker_);
      lock.unlock();
      old.join();
      lock.lock();
    }
    // A hopper that the last run emptied gets the script's stack again, as an operator puts the
    // checks back in; one stopped by an error keeps what is left in it.
    if (next_ >= script_.queue.size()) next_ = 0;
    scanning_ = true;
    cancel_ = false;
    // The number and the count are passed by value, so changing them later does not touch the
    // running scan. The new thread waits for mutex_ until this call returns.
    worker_ = std::thread(&SimScanner::Run, this, transaction_, documentCount_);
    return KS_SUCCESS;
  }
  if (!structure) return KS_ERR_PARAM;
  uint32_t size = 0;
  memcpy(&size, structure, 4);
  if (mode == KS_MODE_CARD) {
    if (size != KS_MICR_STRUCT_SIZE) return KS_ERR_PARAM;
    // Turns MICR reading off for the documents to come; writing the MICR block turns it on again.
    micr_ = false;
    return KS_SUCCESS;
  }
  // The high half of the byte is the action and the low half the group: 0x23 splits into 0x20 and
  // 3.
  const int action = mode & 0xF0, group = mode & 0x0F;
  std::vector<uint8_t>* stored = Group(group);
  if (!stored || (action != KS_MODE_READ && action != KS_MODE_WRITE)) return KS_ERR_PARAM;
  // The sizes must match exactly. This bounds both copies below and keeps the size at the start of
  // a stored block unchanged by a write.
  if (size != stored->size()) return KS_ERR_PARAM;
  if (action == KS_MODE_READ) {
    memcpy(structure, stored->data(), stored->size());
  } else {
    memcpy(stored->data(), structure, stored->size());
    if (group == KS_GROUP_MICR) micr_ = true;
  }
  return KS_SUCCESS;
}

int SimScanner::CancelScan(int handle, int reserved) {
  std::lock_guard<std::mutex> lock(mutex_);
  Log("KsCancelScan %d %d", handle, reserved);
  if (int r = Check("KsCancelScan", handle)) return r;
  // Also refuses a second cancel while the first is still taking effect.
  if (!scanning_ || cancel_) return KS_ERR_WITHOUT_CB;
  // Only asks for the stop and returns at once. The worker wakes from its delay and reports the
  // end itself, with an abort error followed by the scan end.
  cancel_ = true;
  wake_.notify_all();
  return KS_SUCCESS;
}

int SimScanner::SetImageType(int handle, BYTE type) {
  std::lock_guard<std::mutex> lock(mutex_);
  Log("KsSetImageType %d %d", handle, type);
  if (int r = Check("KsSetImageType", handle)) return r;
  if (type > 13) return KS_ERR_PARAM;
  // Applies to the face chosen last, so SelectScanFace has to come first. Run copies both types
  // into each document, so a change does not reach documents already scanned.
  imageType_[face_] = type;
  return KS_SUCCESS;
}

int SimScanner::SelectScanFace(int handle, int face) {
  std::lock_guard<std::mutex> lock(mutex_);
  Log("KsSelectScanFace %d %d", handle, face);
  if (int r = Check("KsSelectScanFace", handle)) return r;
  if (face != 0 && face != 1) return KS_ERR_PARAM;
  face_ = face;
  return KS_SUCCESS;
}

int SimScanner::SetTransactionNumber(int handle, DWORD number) {
  std::lock_guard<std::mutex> lock(mutex_);
  Log("KsSetTransactionNumber %d %lu", handle, number);
  if (int r = Check("KsSetTransactionNumber", handle)) return r;
  transaction_ = number;
  return KS_SUCCESS;
}

int SimScanner::MicrClearSpaces(int handle, BOOL clear) {
  std::lock_guard<std::mutex> lock(mutex_);
  Log("KsMicrClearSpaces %d %d", handle, clear);
  if (int r = Check("KsMicrClearSpaces", handle)) return r;
  clearSpaces_ = clear != 0;
  return KS_SUCCESS;
}

int SimScanner::MicrCleaning(int handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  Log("KsMicrCleaning %d", handle);
  if (int r = Check("KsMicrCleaning", handle)) return r;
  if (scanning_) return KS_ERR_EXEC_SCAN_CHECK_CONTINUOUS;
  return KS_SUCCESS;
}

int SimScanner::GetMicrText(int handle, DWORD transaction, KsMicrInfo* micr) {
  std::lock_guard<std::mutex> lock(mutex_);
  Log("KsGetMicrText %d %lu", handle, transaction);
  if (int r = Check("KsGetMicrText", handle)) return r;
  if (!micr || micr->size != KS_MICR_STRUCT_SIZE) return KS_ERR_PARAM;
  auto it = scanned_.find(transaction);
  if (it == scanned_.end()) return KS_ERR_NOT_FOUND;
  const Scanned& s = it->second;
  // Cards, and documents scanned while MICR was off, have no text to give.
  if (!s.micr) return KS_ERR_NOT_EXEC;
  const SimDocument& d = s.document;
  // Not null here: Check passed, so the device is open, and ResetDevice made this group. Font and
  // save flag come from the current settings, whereas clearSpaces is the value from the time of
  // the scan.
  const KsMicrInfo* settings = reinterpret_cast<const KsMicrInfo*>(Group(KS_GROUP_MICR)->data());
  std::string text = d.micr;
  if (s.clearSpaces) {
    std::string packed;
    for (char c : text)
      if (c != ' ') packed += c;
    text = packed;
  }
  micr->result = d.result;
  micr->font = settings->font;
  micr->saveMicr = settings->saveMicr;
  micr->status = static_cast<uint8_t>(d.status);
  micr->detail = static_cast<uint8_t>(d.detail);
  CopyText(micr->text, sizeof micr->text, text);
  for (int f = 0; f < 6; ++f) CopyText(micr->fields[f], sizeof micr->fields[f], d.fields[f]);
  micr->checkType = d.checkType;
  micr->countryCode = d.countryCode;
  CopyText(micr->onUs, sizeof micr->onUs, d.onUs);
  CopyText(micr->auxOnUs, sizeof micr->auxOnUs, d.auxOnUs);
  return KS_SUCCESS;
}

int SimScanner::SetScanResultBehavior(int handle, void* behaviour) {
  std::lock_guard<std::mutex> lock(mutex_);
  Log("KsSetScanResultBehavior %d", handle);
  if (int r = Check("KsSetScanResultBehavior", handle)) return r;
  return behaviour ? KS_SUCCESS : KS_ERR_PARAM;
}

int SimScanner::SetImageQuality(int handle, BYTE bits, int threshold, char color, char mode) {
  std::lock_guard<std::mutex> lock(mutex_);
  Log("KsSetImageQuality %d %d %d %c %c", handle, bits, threshold, color, mode);
  if (int r = Check("KsSetImageQuality", handle)) return r;
  if (bits != 24 && bits != 8 && bits != 1) return KS_ERR_PARAM;
  // Colour '1' and 24 bits go together: '1' with 24 passes, '1' with 8 fails, and so does any
  // other colour with 24.
  if ((color == '1') != (bits == 24)) return KS_ERR_PARAM;
  bits_ = bits;
  return KS_SUCCESS;
}

int SimScanner::SetImageFormat(int handle, int format) {
  std::lock_guard<std::mutex> lock(mutex_);
  Log("KsSetImageFormat %d %d", handle, format);
  if (int r = Check("KsSetImageFormat", handle)) return r;
  if (format != KS_FORMAT_TIFF && format != KS_FORMAT_BMP && format != KS_FORMAT_JPEG) return KS_ERR_NOT_SUPPORT;
  format_ = format;
  return KS_SUCCESS;
}

int SimScanner::SelectScanImage(int handle, int kind) {
  std::lock_guard<std::mutex> lock(mutex_);
  Log("KsSelectScanImage %d %d", handle, kind);
  if (int r = Check("KsSelectScanImage", handle)) return r;
  if (kind != 0 && kind != 1) return KS_ERR_PARAM;
  kind_ = kind;
  return KS_SUCCESS;
}

// Draws the picture on request, from what was kept at the scan and the face, kind, depth and
// format selected now. These are copied to wanted under the lock, so the slow drawing runs without
// it and the worker can go on feeding.
int SimScanner::GetScanImage(int handle, DWORD transaction, KsImageInfo* image) {
  ImageDescription wanted;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Log("KsGetScanImage %d %lu face=%d kind=%d bits=%d format=%d dpi=%u", handle, transaction, face_, kind_, bits_,
        format_, image ? image->resolution : 0);
    if (int r = Check("KsGetScanImage", handle)) return r;
    if (!image || image->size != KS_IMAGE_STRUCT_SIZE || image->resolution == 0 || image->resolution > 1200)
      return KS_ERR_PARAM;
    auto it = scanned_.find(transaction);
    if (it == scanned_.end()) return KS_ERR_NOT_FOUND;
    const Scanned& s = it->second;
    const BYTE type = s.imageType[face_];
    if (kind_ == 1 ? !HasIr(type) : !HasRgb(type)) return KS_ERR_NOT_SUPPORT;
    // A check is 6 by 2.75 inches, a card 3.375 by 2.125.
    wanted.dpi = image->resolution;
    // At 200 dpi a check is 1200 by 550 pixels and a card 675 by 425.
    wanted.width = static_cast<int>((s.card ? 3.375 : 6.0) * image->resolution);
    wanted.height = static_cast<int>((s.card ? 2.125 : 2.75) * image->resolution);
    wanted.bits = bits_;
    wanted.format = format_;
    wanted.ir = kind_ == 1;
    wanted.back = face_ == 1;
    wanted.card = s.card;
    wanted.label = Widen(s.document.label);
    wanted.micr = Widen(s.document.micr);
  }
  std::vector<uint8_t> data;
  if (int r = MakeDocumentImage(wanted, data)) return r;
  // The block is not freed here; it passes to the caller. A moveable block has to be locked to get
  // an address to copy to.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, data.size());
  if (!memory) return KS_ERR_NO_MEMORY;
  void* p = GlobalLock(memory);
  memcpy(p, data.data(), data.size());
  GlobalUnlock(memory);
  image->width = static_cast<uint32_t>(wanted.width);
  image->height = static_cast<uint32_t>(wanted.height);
  image->dataSize = static_cast<uint32_t>(data.size());
  image->data = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(memory));
  return KS_SUCCESS;
}

// Call it without mutex_, so that the callback can fetch the document it is told about.
// callbackMutex_ stays held during the callback, which is what makes clearing the callback wait
// for it.
void SimScanner::Raise(DWORD transaction, DWORD event, int error) {
  std::lock_guard<std::mutex> cb(callbackMutex_);
  if (callback_) callback_(transaction, event, error, nullptr);
}

// The worker thread's body. It holds mutex_ except while waiting and while raising events, and
// state is set before the event that tells of it. Starting at 1 with two documents and then a
// stopping error, it raises documents 1 and 2 and the error with number 2, and leaves 3 for the
// next scan.
void SimScanner::Run(DWORD transaction, int count) {
  std::unique_lock<std::mutex> lock(mutex_);
  int done = 0;
  DWORD last = transaction;
  const bool noPaper = script_.queue.empty();
  if (noPaper) {
    // Nothing in the hopper: the scanner reports that no paper is inserted and stops.
    errorPending_ = true;
    Log("event %lu %d %d", last, KS_EVENT_ERROR, KS_ERR_PAPER_INSERT);
    lock.unlock();
    Raise(last, KS_EVENT_ERROR, KS_ERR_PAPER_INSERT);
    lock.lock();
  }
  while (!cancel_ && !noPaper) {
    // A count of 0 means no limit. Errors that let the scan go on are not counted.
    if (count > 0 && done >= count) break;
    if (next_ >= script_.queue.size()) break;  // the hopper is empty
    // Answers true only on a cancel, and then the next item has not been taken and stays in the
    // hopper. Waiting also frees mutex_ for other calls.
    if (wake_.wait_for(lock, std::chrono::milliseconds(script_.delayMs), [this] { return cancel_; })) break;
    // A copy, because the item is still read after the lock has been released for the callback.
    const SimItem item = script_.queue[next_++];
    if (item.isError) {
      const SimError& e = item.error;
      if (e.code == KS_ERR_COVER_OPEN) coverHold_ = e.hold;
      if (e.code == KS_ERR_PAPER_JAM) jamHold_ = e.hold;
      if (e.gone) gone_ = true;
      // Set before the event goes out, so that the callback itself can acknowledge it with
      // CancelError.
      if (e.stop) errorPending_ = true;
      Log("event %lu %d %d", last, KS_EVENT_ERROR, e.code);
      lock.unlock();
      Raise(last, KS_EVENT_ERROR, e.code);
      lock.lock();
      if (e.stop) break;
      continue;
    }
    // Takes the settings along with the document, so that later changes do not alter it. It must
    // be in scanned_ before the event, as the callback may ask for it at once.
    Scanned s;
    s.document = item.document;
    s.card = media_ == '1';
    s.micr = micr_ && !s.card;
    s.clearSpaces = clearSpaces_;
    s.imageType[0] = imageType_[0];
    s.imageType[1] = imageType_[1];
    scanned_[transaction] = s;
    last = transaction;
    ++done;
    Log("event %lu %d 0", transaction, KS_EVENT_DOCUMENT);
    lock.unlock();
    Raise(transaction, KS_EVENT_DOCUMENT, 0);
    lock.lock();
    ++transaction;
  }
  // Worked out under the lock together with the final state. By the time the last events are
  // raised scanning_ is false, so calls that are refused during a scan are accepted from the scan
  // end callback.
  const bool aborted = cancel_ && !closing_;
  transaction_ = transaction;
  scanning_ = false;
  if (aborted) Log("event %lu %d %d", last, KS_EVENT_ERROR, KS_ERR_ABORT);
  Log("event %lu %d 0", last, KS_EVENT_SCAN_END);
  lock.unlock();
  if (aborted) Raise(last, KS_EVENT_ERROR, KS_ERR_ABORT);
  Raise(last, KS_EVENT_SCAN_END, 0);
}

}  // namespace kssim
