#pragma once
// The printer-setting page's binding of the printer-information library Tallykeep.dll: loaded
// by name, eight functions looked up, a handle made from the communication object. The module
// stays loaded until the binding ends, also when binding failed after loading.
#include "tallykeep/TallykeepApi.h"

#include <windows.h>

class CTallykeepBinding {
public:
    CTallykeepBinding() = default;
    ~CTallykeepBinding();
    CTallykeepBinding(const CTallykeepBinding&) = delete;
    CTallykeepBinding& operator=(const CTallykeepBinding&) = delete;

    // 0 bound; -24 the library, one of the seven required functions or the handle is missing.
    int Bind(CVQCEx* comm);
    // Finalize with the handle's address (when bound) and free the module.
    void Unbind();

    bool HasGetPrinterInformation() const { return getPrinterInformation_ != nullptr; }
    // GetPrinterInformation(handle, request, 0); -24 when the function is not bound.
    int GetPrinterInformation(PrinterInformationRequest* request);
    void* Handle() const { return handle_; }

private:
    HMODULE module_ = nullptr;
    void* handle_ = nullptr;
    PFN_TK_Initialize initialize_ = nullptr;
    PFN_TK_Finalize finalize_ = nullptr;
    PFN_TK_RegisterCallback registerCallback_ = nullptr;
    PFN_TK_UnregisterCallback unregisterCallback_ = nullptr;
    PFN_TK_GetPrinterInformation getPrinterInformation_ = nullptr;
    PFN_TK_GetPrinterName getPrinterName_ = nullptr;
    PFN_TK_GetDeviceID getDeviceId_ = nullptr;
    PFN_TK_GetPrinterInfo getPrinterInfo_ = nullptr;
};
