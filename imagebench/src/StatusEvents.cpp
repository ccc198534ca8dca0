/*
 * Turns a scanner status code into messages for the user and then cancels the error, except for
 * three codes that pass silently.
 */
#include "imagebench/StatusEvents.h"

#include "korstm/KsApi.h"

void HandleStatusEvent(int code, bool cardScan, IStatusUi& ui) {
  switch (code) {
    case KS_ERR_PRINT_DATA_UNRECEIVE:
    case KS_ERR_MICR_BADDATA:
    case KS_ERR_MICR_NODATA:
      return;
    case KS_ERR_COVER_OPEN: {
      DWORD status = 0;
      // The message precedes the first status read, so it shows at least once.
      do {
        ui.Message(L"Cover is open.\nClose the cover and then click OK.", L"Cover Open", MB_ICONERROR);
        if (ui.GetStatus(status) != 0) break;  // the device no longer answers
      } while (status & KS_STATUS_COVER_OPEN);
      break;
    }
    case KS_ERR_PAPER_JAM: {
      const wchar_t* text = L"Paper jam occurred.\nRemove jammed paper and then click OK.";
      if (cardScan) {
        ui.Message(text, L"Paper Jam Error", MB_ICONERROR);
        break;
      }
      DWORD status = 0;
      // Repeats until every bit of KS_STATUS_PATH_CLEAR is set; one of them is not enough.
      do {
        ui.Message(text, L"Paper Jam Error", MB_ICONERROR);
        if (ui.GetStatus(status) != 0) break;  // the device no longer answers
      } while ((status & KS_STATUS_PATH_CLEAR) != KS_STATUS_PATH_CLEAR);
      break;
    }
    default:
      ui.ShowError(code);
      break;
  }
  ui.CancelError();
}
