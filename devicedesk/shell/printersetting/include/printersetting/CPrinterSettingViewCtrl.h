#pragma once
// The controller of the host's hidden printer-setting page, kept by the status pane: owns the
// printer setting data block (0x10001) and makes the one page that reads it from the device.
#include "pageframework/FormViewCtrl.h"

class CPrinterSettingView;

class CPrinterSettingViewCtrl : public CFormViewCtrl {
public:
    CPrinterSettingViewCtrl();

    // Only 0x10001: a zero-filled block with this controller's header and the defaults goes
    // to the plug-in data store; the store's result. Any other id: -1, nothing stored.
    int SetDefaultPluginData(uint32_t id) override;
    // One CPrinterSettingView.
    void CreateViews() override;

    // The page, once made (null before CreateViews and after its window is gone).
    CPrinterSettingView* View() const;
};
