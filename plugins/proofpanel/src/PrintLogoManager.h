#pragma once
// The NV-graphics test-print library PIXELCORE.dll, loaded for one logo print: binds its ten
// exports, initialises it with the communication object, prints logo entries and cuts.
#include "pageframework/EngineCommCtrl.h"
#include "pixelcore/PixelcoreApi.h"

#include <windows.h>
#include <cstdint>

class CPrintLogoManager {
public:
    CPrintLogoManager() = default;
    ~CPrintLogoManager();
    CPrintLogoManager(const CPrintLogoManager&) = delete;
    CPrintLogoManager& operator=(const CPrintLogoManager&) = delete;

    void SetComm(CVQCEx* comm) { comm_ = comm; }
    void SetProgressCallback(CommProgressFn callback, CEngineCommCtrl* context)
    {
        callback_ = callback;
        context_ = context;
    }
    void SetDestination(int32_t destination) { destination_ = destination; }

    // Loads the library (a loaded one is unloaded first), binds all ten exports and initialises
    // it; registers the progress callback when one is set. 1, or -9999 when an export is
    // missing, the library is absent or gives no handle (nothing stays loaded).
    int Load();
    // Prints at most 999 of `count` 16-byte entries; off the receipt a form feed follows each
    // logo, on the receipt one partial cut ends the print. The last print's result (the
    // first that fails ends the print); -60 when a form feed is not written whole, the cut's
    // result when it fails; -5000 without entries, -5002 when not loaded.
    int Print(const uint8_t* entries, int32_t count);
    // Unregisters the callback, finalises and frees the library.
    void Unload();
    bool IsLoaded() const { return handle_ != nullptr; }

    static const int32_t kMaxLogos = 999;

private:
    void Clear();

    HMODULE module_ = nullptr;
    PFN_PIXEL_Initialize initialize_ = nullptr;
    PFN_PIXEL_Finalize finalize_ = nullptr;
    PFN_PIXEL_RegisterCallback registerCallback_ = nullptr;
    PFN_PIXEL_UnregisterCallback unregisterCallback_ = nullptr;
    PFN_PIXEL_TestPrintNVG testPrintNVG_ = nullptr;
    PFN_PIXEL_SendPartialCut sendPartialCut_ = nullptr;
    PFN_PIXEL_TestPrintNVBI testPrintNVBI_ = nullptr;
    PFN_PIXEL_ExTestPrintNVG exTestPrintNVG_ = nullptr;
    PFN_PIXEL_ExSendPartialCut exSendPartialCut_ = nullptr;
    PFN_PIXEL_ExSelectSheet exSelectSheet_ = nullptr;
    void* handle_ = nullptr;
    CVQCEx* comm_ = nullptr;
    CommProgressFn callback_ = nullptr;
    CEngineCommCtrl* context_ = nullptr;
    int32_t destination_ = 1;
};
