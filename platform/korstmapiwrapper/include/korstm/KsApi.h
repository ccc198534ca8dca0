// The scanner and status library KorStmApiWrapper.dll: its exported functions (stdcall, plain
// names), their result codes and the structures passed through them.
#pragma once

#include <windows.h>
#include <cstddef>
#include <cstdint>

// Results: 0 success, negative failures.
enum : int {
  KS_SUCCESS = 0,
  KS_ERR_TYPE = -10,
  KS_ERR_OPENED = -20,
  KS_ERR_NO_PRINTER = -30,
  KS_ERR_NO_TARGET = -40,
  KS_ERR_NO_MEMORY = -50,
  KS_ERR_HANDLE = -60,
  KS_ERR_TIMEOUT = -70,
  KS_ERR_ACCESS = -80,
  KS_ERR_PARAM = -90,
  KS_ERR_NOT_SUPPORT = -100,
  KS_ERR_OFFLINE = -110,
  KS_ERR_NOT_KORVA = -120,
  KS_ERR_WITHOUT_CB = -130,
  KS_ERR_NOT_FOUND = -220,
  KS_ERR_ABORT = -430,
  KS_ERR_NOT_EXEC = -470,
  KS_ERR_SIZE = -1000,
  KS_ERR_PAPER_PILED = -1010,
  KS_ERR_PAPER_JAM = -1020,
  KS_ERR_COVER_OPEN = -1030,
  KS_ERR_MICR_NODATA = -1040,
  KS_ERR_MICR_BADDATA = -1050,
  KS_ERR_PAPER_INSERT = -1100,
  KS_ERR_PRINT_DATA_UNRECEIVE = -1190,
  KS_ERR_EXEC_SCAN_CHECK_CONTINUOUS = -2000,
};

// Status events passed to the status callback.
enum : DWORD {
  KS_EVENT_ERROR = 201,        // error code in the third argument
  KS_EVENT_DOCUMENT = 203,     // the images and MICR text of a document are ready
  KS_EVENT_SCAN_END = 204,     // continuous scanning has stopped
};

// Status bits of KsGetStatus.
enum : DWORD {
  KS_STATUS_COVER_OPEN = 0x20,
  KS_STATUS_PATH_CLEAR = 0x40240000,  // all set when no paper is stuck in the path
};

// Structure modes of KsScanContinuous: 0x30 + group reads a structure, 0x10 + group writes it,
// 0x21 with the MICR structure turns MICR reading off for card scans, 0 with no structure starts.
enum : int {
  KS_GROUP_SCAN = 0,
  KS_GROUP_MICR = 1,
  KS_GROUP_FRONT_IMAGE = 2,
  KS_GROUP_BACK_IMAGE = 3,
  KS_GROUP_BEHAVIOUR = 5,
  KS_MODE_START = 0,
  KS_MODE_WRITE = 0x10,
  KS_MODE_CARD = 0x21,
  KS_MODE_READ = 0x30,
};

// Output formats of KsSetImageFormat.
enum : int {
  KS_FORMAT_TIFF = 1,  // 1-bit images
  KS_FORMAT_BMP = 3,
  KS_FORMAT_JPEG = 6,
};

// Capability asked with KsGetCapability: the first byte's bit 0x20 tells IR scanning of cards.
enum : int { KS_CAPABILITY_SCAN = 112 };
enum : BYTE { KS_CAPABILITY_IR_CARD = 0x20 };

// Device name list and open type used by the scanner test program.
enum : int { KS_OPEN_USB = 2 };

#pragma pack(push, 1)
// Image structure, one per face.
struct KsImageInfo {
  uint32_t size;        // 39
  uint32_t version;     // 0x100
  uint8_t reserved8[6];
  uint16_t resolution;  // dpi
  uint8_t reserved16[7];
  uint32_t width;
  uint32_t height;
  uint32_t dataSize;
  uint32_t data;        // HGLOBAL holding the encoded image; the caller frees it
};

struct KsMicrInfo {
  uint32_t size;        // 1891
  uint32_t version;     // 0x101
  int32_t result;
  uint8_t font;         // 0 E13B, 1 CMC7
  uint8_t reserved13;
  uint32_t saveMicr;
  uint8_t status;
  uint8_t detail;
  char text[1215];
  char fields[6][81];   // account, amount, bank, serial, EPC, transit
  int32_t checkType;
  int32_t countryCode;
  char onUs[81];
  char auxOnUs[81];
};
#pragma pack(pop)

static_assert(sizeof(KsImageInfo) == 39, "image structure size");
static_assert(offsetof(KsImageInfo, resolution) == 14, "image resolution");
static_assert(offsetof(KsImageInfo, width) == 23, "image width");
static_assert(offsetof(KsImageInfo, height) == 27, "image height");
static_assert(offsetof(KsImageInfo, dataSize) == 31, "image data size");
static_assert(offsetof(KsImageInfo, data) == 35, "image data handle");

static_assert(sizeof(KsMicrInfo) == 1891, "MICR structure size");
static_assert(offsetof(KsMicrInfo, result) == 8, "MICR result");
static_assert(offsetof(KsMicrInfo, font) == 12, "MICR font");
static_assert(offsetof(KsMicrInfo, saveMicr) == 14, "MICR save flag");
static_assert(offsetof(KsMicrInfo, status) == 18, "MICR status");
static_assert(offsetof(KsMicrInfo, detail) == 19, "MICR detail");
static_assert(offsetof(KsMicrInfo, text) == 20, "MICR text");
static_assert(offsetof(KsMicrInfo, fields) == 1235, "MICR fields");
static_assert(offsetof(KsMicrInfo, checkType) == 1721, "MICR check type");
static_assert(offsetof(KsMicrInfo, countryCode) == 1725, "MICR country code");
static_assert(offsetof(KsMicrInfo, onUs) == 1729, "MICR on-us");
static_assert(offsetof(KsMicrInfo, auxOnUs) == 1810, "MICR auxiliary on-us");

enum : uint32_t {
  KS_SCAN_STRUCT_SIZE = 295,
  KS_MICR_STRUCT_SIZE = 1891,
  KS_IMAGE_STRUCT_SIZE = 39,
  KS_BEHAVIOUR_STRUCT_SIZE = 43,
  KS_VERSION_100 = 0x100,
  KS_VERSION_101 = 0x101,
};

// Status callback: transaction number, event, error code, reserved. Returns 0.
typedef int(CALLBACK* KsStatusCallback)(DWORD transaction, DWORD event, int error, void* reserved);

typedef int(WINAPI* PFN_KsOpenDevice)(int type, LPCSTR names);
typedef int(WINAPI* PFN_KsCloseDevice)(int handle);
typedef int(WINAPI* PFN_KsSetStatusCallback)(int handle, KsStatusCallback callback);
typedef int(WINAPI* PFN_KsCancelStatusCallback)(int handle);
typedef int(WINAPI* PFN_KsCancelError)(int handle);
typedef int(WINAPI* PFN_KsGetStatus)(int handle, DWORD* status);
typedef int(WINAPI* PFN_KsGetInkStatus)(int handle, DWORD* status);
typedef int(WINAPI* PFN_KsGetCapability)(int handle, int id, DWORD* length, BYTE* buffer);
typedef int(WINAPI* PFN_KsSelectScanUnit)(int handle, BYTE media);
typedef int(WINAPI* PFN_KsSetDocumentCount)(int handle, int count);
typedef int(WINAPI* PFN_KsScanContinuous)(int handle, void* structure, int mode);
typedef int(WINAPI* PFN_KsCancelScan)(int handle, int reserved);
typedef int(WINAPI* PFN_KsSetImageType)(int handle, BYTE type);
typedef int(WINAPI* PFN_KsSelectScanFace)(int handle, int face);
typedef int(WINAPI* PFN_KsSetTransactionNumber)(int handle, DWORD number);
typedef int(WINAPI* PFN_KsMicrClearSpaces)(int handle, BOOL clear);
typedef int(WINAPI* PFN_KsMicrCleaning)(int handle);
typedef int(WINAPI* PFN_KsGetMicrText)(int handle, DWORD transaction, KsMicrInfo* micr);
typedef int(WINAPI* PFN_KsSetScanResultBehavior)(int handle, void* behaviour);
typedef int(WINAPI* PFN_KsSetImageQuality)(int handle, BYTE bits, int threshold, char color, char mode);
typedef int(WINAPI* PFN_KsSetImageFormat)(int handle, int format);
typedef int(WINAPI* PFN_KsGetScanImage)(int handle, DWORD transaction, KsImageInfo* image);
typedef int(WINAPI* PFN_KsSelectScanImage)(int handle, int kind);

// Binds one export by name; null when the library lacks it.
template <class F>
inline F KsBind(HMODULE module, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
