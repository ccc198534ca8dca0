#pragma once
// The device-information page: the printer's name, font, serial number and firmware version
// from the printer setting data block, and the button that opens the maintenance counters.
#include "pageframework/CommonFormView.h"

#include <string>

class IDeviceInfoManager;
class IEngineManager;

class PrinterInformationView : public CCommonFormView {
public:
    PrinterInformationView();
    ~PrinterInformationView() override;

    void OnInitialUpdate() override;
    // Reloads the shown values; the batch-save button does not apply to this page.
    int NotifyPageShown() override;

    // Reloads the shown values from the block (and the device's model name and speed).
    void Refresh();
    // Opens the maintenance counters, or warns that the device is not ready.
    void OpenMaintenanceCounters();

protected:
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnDestroy() override;

private:
    // The model name from the device information ("Setting/Product/ModelName"); empty without.
    std::wstring ReadModelName();
    // The speed suffix of the printer-information answer 112; empty when it cannot be read.
    std::wstring ReadDpmSuffix();
    void ShowWarning1();

    IEngineManager* engines_ = nullptr;
    IDeviceInfoManager* deviceInfo_ = nullptr;
};
