#pragma once
// The printer-information library Tallykeep.dll: its request record and the types of its
// exports (all stdcall, 1 is success). Callers load it by name or import it by ordinal.
#include <cstddef>
#include <cstdint>

class CVQCEx;

// The identity request: the caller zero-fills it and sets the mask; the library fills the
// text pointers of the bits asked (NUL-terminated, OEM code page, owned by the library).
struct PrinterInformationRequest {
    const char* serialNumber;     // mask bit 0x01
    const char* printerName;      // 0x02
    const char* thirdText;        // 0x04
    const char* firmwareVersion;  // 0x08
    const char* font;             // 0x10
    uint32_t zero0;
    uint32_t mask;
    uint8_t zero1[44];
};
static_assert(sizeof(void*) == 4, "a 32-bit record");
static_assert(sizeof(PrinterInformationRequest) == 72, "PrinterInformationRequest size");
static_assert(offsetof(PrinterInformationRequest, font) == 16, "font");
static_assert(offsetof(PrinterInformationRequest, mask) == 24, "mask");
static_assert(offsetof(PrinterInformationRequest, zero1) == 28, "zero1");

const uint32_t TK_MASK_ALL = 0x1F;
const uint32_t TK_MASK_WITHOUT_NAME = 0x1D;

typedef void*(__stdcall* PFN_TK_Initialize)(CVQCEx* comm);
typedef void(__stdcall* PFN_TK_Finalize)(void** handle);
typedef int(__stdcall* PFN_TK_RegisterCallback)(void* handle, void* callback, void* context);
typedef int(__stdcall* PFN_TK_UnregisterCallback)(void* handle);
typedef int(__stdcall* PFN_TK_GetPrinterInformation)(void* handle, PrinterInformationRequest* request, int reserved);
typedef int(__stdcall* PFN_TK_GetPrinterName)(void* handle, char* out, uint32_t size);
typedef int(__stdcall* PFN_TK_GetDeviceID)(void* handle, int* id);
typedef int(__stdcall* PFN_TK_GetPrinterInfo)(void* handle, int code, uint8_t* buffer, int size, int* length);
// Ordinals 30 and 31: kind 0 the resettable value, 1 the cumulative one.
typedef int(__stdcall* PFN_TK_GetMaintenanceCounter)(void* handle, int counter, int kind, uint32_t* value);
typedef int(__stdcall* PFN_TK_ResetMaintenanceCounter)(void* handle, int counter);
