#pragma once
// The controller of the device-information library: one page, the printer setting data block
// (0x10001, 1172 bytes), and the printer-information handle of Tallykeep for the library's
// lifetime, handed to the page in the page value.
#include "exportlayer/PluginViewCtrl.h"

class PrinterInformationView;

class CPrinterInformationViewCtrl : public CPluginViewCtrl {
public:
    CPrinterInformationViewCtrl();
    ~CPrinterInformationViewCtrl() override;

    // 0x10001 only (else -1): the block with its header and defaults into the store.
    int SetDefaultPluginData(uint32_t id) override;
    // 6: 1; 48 and 49: the page reloads, 1; others -9995.
    int CallFunction(int code, void* argument) override;
    // Makes the information handle after the framework's own step: -4 when it cannot be made.
    int OnInitialize() override;
    void OnShow() override;
    void CreateViews() override;
    // Makes the handle from the block's communication object when there is none: 0, or -4.
    int InitializeEngine(HostDataBlock* host) override;
    // Releases the handle, then the pages.
    int FinalizeViews() override;

    void* InfoHandle() const { return handle_; }

private:
    bool MakeHandle(HostDataBlock* host);
    void ReleaseHandle();

    void* handle_ = nullptr;
};
