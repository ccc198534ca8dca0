#pragma once
// The engine objects of the maker's outside engine libraries whose managers call slots:
// Rapidcore (real-time commands), Gaugecore (printer status), Probecore (printer test)
// and Annexcore (peripheral equipment), and the barcode-reader device object of Annexcore.
// Slots 0 to 2 are the destructor and the callback pair; the operations start at slot 3.
#include "services/IEngineManager.h"

#include <cstdint>

class IOutsideEngineBase {
public:
    virtual ~IOutsideEngineBase() {}
    virtual int RegisterCallback(ENGINE_CALLBACK callback, void* context) = 0;
    virtual int UnregisterCallback() = 0;
};

// Real-time commands. Slot 4 (mode, 0) brackets a barcode-reader access (2 before, 1 after);
// slot 5 (0) cancels waits; slot 6 (0x66, buffer, size) reads the printer's name as UTF-8;
// slot 7 (status function, out byte, 0) reads one real-time status byte.
class IRapidcoreEngine : public IOutsideEngineBase {
public:
    virtual int Slot3(uintptr_t a) = 0;
    virtual int Slot4(uintptr_t a, uintptr_t b) = 0;
    virtual int Slot5(uintptr_t a) = 0;
    virtual int Slot6(uintptr_t a, uintptr_t b, uintptr_t c) = 0;
    virtual int Slot7(uintptr_t a, uintptr_t b, uintptr_t c) = 0;
};

class IGaugecoreEngine : public IOutsideEngineBase {
public:
    virtual int Slot3(uintptr_t a, uintptr_t b) = 0;
    virtual int Slot4(uintptr_t a, uintptr_t b) = 0;
};

// Printer test: a font print is slot 3 (begin), 9 (printable area, 64), 5 (bytes, count),
// 6 (1, 1), 11 (0), 7 (font, columns, 5 or 2: a sample of the font), 10 (end with a cut), then
// 4 (1) (end, the print's result); slot 12 (destination, 2) prints the test page.
class IProbecoreEngine : public IOutsideEngineBase {
public:
    virtual int Slot3() = 0;
    virtual int Slot4(uintptr_t a) = 0;
    virtual int Slot5(uintptr_t a, uintptr_t b) = 0;
    virtual int Slot6(uintptr_t a, uintptr_t b) = 0;
    virtual int Slot7(uintptr_t a, uintptr_t b, uintptr_t c) = 0;
    virtual int Slot8(uintptr_t a) = 0;
    virtual int Slot9(uintptr_t a, uintptr_t b) = 0;
    virtual int Slot10() = 0;
    virtual int Slot11(uintptr_t a) = 0;
    virtual int Slot12(uintptr_t a, uintptr_t b) = 0;
    virtual int Slot13(uintptr_t a, uintptr_t b) = 0;
    virtual int Slot14(uintptr_t a, uintptr_t b) = 0;
    virtual int Slot15(uintptr_t a) = 0;
};

// Peripheral equipment: slot 3 (1, IBarcodeReader** out) hands out the barcode reader,
// slot 4 (1) gives it back.
class IAnnexcoreEngine : public IOutsideEngineBase {
public:
    virtual int Slot3(uintptr_t a, uintptr_t b) = 0;
    virtual int Slot4(uintptr_t a) = 0;
    virtual int Slot5(uintptr_t a) = 0;
    virtual int Slot6(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e, uintptr_t f) = 0;
};

typedef void(__stdcall* BARCODE_STATUS_CALLBACK)(uint32_t status, void* context);

// The barcode reader on the device's peripheral port.
class IBarcodeReader {
public:
    virtual ~IBarcodeReader() {}
    virtual int RegisterStatusCallback(BARCODE_STATUS_CALLBACK callback, void* context) = 0; // 1
    virtual int UnregisterStatusCallback() = 0;                                            // 2
    virtual int Enable(int on) = 0;                                                        // 3
    virtual int Open() = 0;                                                                // 4
    // 1 with the bytes, or -5001 with the needed size in *count.
    virtual int Read(uint8_t* buffer, uint32_t size, uint32_t* count, uint32_t timeoutMs) = 0; // 5
    virtual int Close() = 0;                                                               // 6
    virtual bool IsDataWaiting(uint32_t status) = 0;                                       // 7
    virtual bool IsConnected(uint32_t status) = 0;                                         // 8
};

// The device-information engine's document (Identcore): GetJOSNParser(handle, 0, address of a
// document pointer) hands it out (1 success); the engine owns it. GetText reads the text at a
// key path ("Setting/Product/ModelName") into a buffer: 1, or -5001 with the needed size
// written back.
class IDeviceInfoDocument {
public:
    virtual ~IDeviceInfoDocument() {}
    virtual int Reserved1() = 0;
    virtual int Reserved2() = 0;
    virtual int Reserved3() = 0;
    virtual int GetText(const char* key, char* buffer, uint32_t* size) = 0;
};
