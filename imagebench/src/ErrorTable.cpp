/*
 * Translates the scanner library's error codes into names and message box contents. ErrorName and
 * ErrorMessage both look a code up through Find, and each has its own fallback for a code the
 * table lacks. Nothing here changes at run time: the table is constant, and the returned strings
 * are copies the caller owns.
 */
#include "imagebench/ErrorTable.h"

namespace {

// Each name already contains its code, so callers need not add the number. The names also serve as
// message box captions and are written into the MICR result file, so changing one changes that
// file's text. Line breaks inside a message show as separate lines in the box.
const ErrorEntry kErrors[] = {
    {-10, L"ERR_TYPE (-10)", L"Undefined parameter."},
    {-20, L"ERR_OPENED (-20)", L"The device is already open."},
    {-30, L"ERR_NO_PRINTER (-30)", L"Device is powered off or is not connected..\n Check the device status."},
    {-40, L"ERR_NO_TARGET(-40)", L"The target device is not found."},
    {-50, L"ERR_NO_MEMORY (-50)", L"Not enough memory."},
    {-60, L"ERR_HANDLE (-60)",
     L"The handle parameter is incorrect.\n Ensure the handle parameter is the return value of KsOpenDevice."},
    {-70, L"ERR_TIMEOUT (-70)", L"The operation timed out."},
    {-80, L"ERR_ACCESS (-80)", L"The device cannot be accessed."},
    {-90, L"ERR_PARAM (-90)", L"A parameter is incorrect."},
    {-100, L"ERR_NOT_SUPPORT (-100)", L"The function is not supported."},
    {-110, L"ERR_OFFLINE (-110)", L"The device is offline."},
    {-120, L"ERR_NOT_KORVA (-120)", L"The device is not KORVA product."},
    {-130, L"ERR_WITHOUT_CB (-130)", L"The callback is not registered."},
    {-140, L"ERR_BUFFER_OVER_FLOW (-140)", L"The buffer is too small."},
    {-150, L"ERR_REGISTRY (-150)", L"The registry cannot be accessed."},
    {-220, L"ERR_NOT_FOUND (-220)", L"The requested data is not found."},
    {-230, L"ERR_IMAGE_FILEOPEN(-230)", L"The image file cannot be opened."},
    {-240, L"ERR_IMAGE_UNKNOWNFORMAT(-240)", L"The image format is unknown."},
    {-290, L"ERR_IMAGE_FILEREAD(-290)", L"The image file cannot be read."},
    {-300, L"ERR_PAPERINSERT_TIMEOUT (-300)", L"Paper was not inserted in time."},
    {-310, L"ERR_EXEC_FUNCTION (-310)", L"Cannot execute because another function is in progress."},
    {-320, L"ERR_EXEC_MICR (-320)", L"Cannot execute because MICR reading is in progress."},
    {-330, L"ERR_EXEC_SCAN (-330)", L"Cannot execute because scanning is in progress."},
    {-400, L"ERR_RESET(-400)", L"The device is being reset."},
    {-420, L"ERR_THREAD (-420)", L"A thread cannot be created."},
    {-430, L"ERR_ABORT (-430)", L"Reading operation is canceled."},
    {-440, L"ERR_MICR (-440)", L"A MICR reading error occurred."},
    {-450, L"ERR_SCAN (-450)", L"A scanning error occurred."},
    {-460, L"ERR_LINE_OVERFLOW (-460)", L"The line is too long."},
    {-470, L"ERR_NOT_EXEC (-470)", L"The function cannot be executed."},
    {-1000, L"ERR_SIZE(-1000)", L"The paper size is incorrect."},
    {-1010, L"ERR_PAPER_PILED(-1010)", L"Double feed is detected."},
    {-1020, L"ERR_PAPER_JAM(-1020)", L"Paper jam occurred.\n Operation is canceled."},
    {-1030, L"ERR_COVER_OPEN(-1030)", L"Cover open.\n Operation is canceled."},
    {-1040, L"ERR_MICR_NODATA(-1040)", L"No MICR data."},
    {-1050, L"ERR_MICR_BADDATA(-1050)", L"MICR data is incorrect."},
    {-1060, L"ERR_MICR_PARSE(-1060)", L"MICR data cannot be parsed."},
    {-1070, L"ERR_MICR_NOISE(-1070)", L"Noise was detected while reading MICR."},
    {-1080, L"ERR_SCN_COMPRESS(-1080)", L"The image cannot be compressed."},
    {-1090, L"ERR_PAPER_EXIST(-1090)", L"Paper remains in the paper path.\n Remove the paper."},
    {-1100, L"ERR_PAPER_INSERT(-1100)", L"No paper is inserted.\n Insert paper."},
    {-1120, L"ERR_SCN_IQA(-1120)", L"The image quality check failed."},
    {-1130, L"ERR_BARCODE_NODATA(-1130)", L"No barcode data."},
    {-1180, L"ERR_PRINT_DATA_LENGTH_EXCEED(-1180)", L"Printing data is too long."},
    {-1190, L"ERR_PRINT_DATA_UNRECEIVE(-1190)", L"Printing data is not received."},
    {-1200, L"ERR_INK_STATUS(-1200)", L"The ink status cannot be read."},
    {-2000, L"ERR_EXEC_SCAN_CHECK_CONTINUOUS (-2000)",
     L"Cannot execute because continuous scanning is in progress.\n Try again when it is completed."},
    {-2010, L"ERR_EXEC_SCAN_CHECK_ONEBYONE (-2010)",
     L"Cannot execute because check scanning is in progress.\n Try again when it is completed."},
    {-2020, L"ERR_EXEC_SCAN_IDCARD (-2020)",
     L"Cannot execute because card scanning is in progress.\n Try again when it is completed."},
    {-2030, L"ERR_EXEC_PRINT_ROLLPAPER (-2030)",
     L"Cannot execute because roll paper printing is in progress.\n Try again when it is completed."},
    {-2040, L"ERR_EXEC_PRINT_VALIDATION (-2040)",
     L"Cannot execute because validation printing is in progress.\n Try again when it is completed."},
};

// Replaces the table's text for -130 when the code comes from cancelling a scan; the caption
// remains the table's name.
const wchar_t kNotScanning[] = L"The scanner is not in operation.\n Call it while the scanner is scanning.";

// Searches from the top, so a new entry works at any position, though the header promises
// descending order. Were a code listed twice, the first entry would win. Null means unknown, and
// callers must check for it.
const ErrorEntry* Find(int code) {
  for (const ErrorEntry& e : kErrors)
    if (e.code == code) return &e;
  return nullptr;
}

}  // namespace

// Hands out the array itself, not a copy; it lives as long as the program, so the caller must not
// free it.
const ErrorEntry* ErrorTable(size_t& count) {
  // Counted from the array, so it follows when entries are added.
  count = sizeof kErrors / sizeof kErrors[0];
  return kErrors;
}

std::wstring ErrorName(int code) {
  // Zero has no table entry, so it is answered before the search.
  if (code == 0) return L"SUCCESS";
  const ErrorEntry* e = Find(code);
  // An unbound library function's -9999 is not in the table and comes out as "-9999".
  return e ? e->name : std::to_wstring(code);
}

ErrorBox ErrorMessage(int code, bool fromCancelScan) {
  const ErrorEntry* e = Find(code);
  // Also taken for 0, which would show a warning box with the text "0"; success has to be sorted
  // out before calling this.
  if (!e) return {std::to_wstring(code), L"ERR", MB_ICONWARNING};
  std::wstring text = code == -130 && fromCancelScan ? kNotScanning : e->message;
  // A cancelled reading (-430) is shown as information, since it is no malfunction; every other
  // known code is a warning. The casts make both branches UINT, because brace initialization
  // refuses to narrow a value that is not constant.
  return {text, e->name, code == -430 ? static_cast<UINT>(MB_ICONINFORMATION) : static_cast<UINT>(MB_ICONWARNING)};
}
