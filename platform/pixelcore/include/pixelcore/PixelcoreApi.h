#pragma once
// The exports of the NV-graphics test-print library PIXELCORE.dll, as its callers bind them by
// name. The library prints through the communication object it is initialised with; every
// operation takes the handle that Initialize returned. Results: 1 success, else an error.
#include <cstdint>

class CVQCEx;

// One entry of the logo table (16 bytes): the NV graphics key codes in bytes 0 and 1; the
// other bytes are kept as they are stored and not read by the library.
struct PixelLogoEntry {
    uint8_t keyCode1;
    uint8_t keyCode2;
    uint8_t rest[14];
};
static_assert(sizeof(PixelLogoEntry) == 16, "a logo entry is 16 bytes");

// Progress callback (percent, context), called on the printing thread: each print, cut or
// sheet selection reports 0 when it starts and 100 once the device has taken its command.
typedef void(__stdcall* PIXEL_CALLBACK)(uint32_t percent, void* context);

enum : int {
    PIXEL_OK = 1,
    PIXEL_E_ARGUMENT = -5000,
    PIXEL_E_COMM = -60,
    PIXEL_E_NO_HANDLE = -9998,
};

typedef void*(__stdcall* PFN_PIXEL_Initialize)(CVQCEx* comm);
typedef void(__stdcall* PFN_PIXEL_Finalize)(void** handle);
typedef int(__stdcall* PFN_PIXEL_RegisterCallback)(void* handle, PIXEL_CALLBACK callback, void* context);
typedef int(__stdcall* PFN_PIXEL_UnregisterCallback)(void* handle);
// (handle, 0, entry, horizontal scale, 0, vertical scale, 0)
typedef int(__stdcall* PFN_PIXEL_TestPrintNVG)(void* handle, uint32_t mode, const PixelLogoEntry* entry,
                                                uint32_t scaleX, uint32_t reserved1, uint32_t scaleY,
                                                uint32_t reserved2);
typedef int(__stdcall* PFN_PIXEL_SendPartialCut)(void* handle);
// (handle, image number 1 to 255, mode 0 to 3)
typedef int(__stdcall* PFN_PIXEL_TestPrintNVBI)(void* handle, uint32_t number, uint32_t mode);
// (handle, entry, horizontal scale, vertical scale)
typedef int(__stdcall* PFN_PIXEL_ExTestPrintNVG)(void* handle, const PixelLogoEntry* entry, uint32_t scaleX,
                                                  uint32_t scaleY);
// (handle, feed in dots before the cut)
typedef int(__stdcall* PFN_PIXEL_ExSendPartialCut)(void* handle, uint32_t feed);
// (handle, sheet bits)
typedef int(__stdcall* PFN_PIXEL_ExSelectSheet)(void* handle, uint32_t sheet);
