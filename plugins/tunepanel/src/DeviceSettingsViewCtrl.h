#pragma once
// The controller of the device-settings plug-in: one page (the device settings), its plug-in
// data identity (block 0x1000D, 304 bytes), the default blocks it writes into the plug-in data
// store, and its answers to the host's function codes: the batch save (33, 34, 35, 48, 50),
// the refresh (49), and the settings report and command bytes for other callers (2, 3, 20, 21,
// 23, 24).
#include "exportlayer/PluginViewCtrl.h"

namespace tunepanel {

class CDeviceSettingsView;

class CDeviceSettingsViewCtrl : public CPluginViewCtrl {
public:
    CDeviceSettingsViewCtrl();

    // Writes block 0x1000D with its defaults (whatever id is asked) and, when the store does
    // not hold block 0x1000B yet, adds it and writes its defaults; the last write's result.
    int SetDefaultPluginData(uint32_t id) override;
    int CallFunction(int code, void* argument) override;
    void OnShow() override;
    void CreateViews() override;

    CDeviceSettingsView* Page() const;
};

} // namespace tunepanel
