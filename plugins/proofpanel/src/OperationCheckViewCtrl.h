#pragma once
// The controller of the operation-check library: one page, no data block of its own.
#include "exportlayer/PluginViewCtrl.h"

class COperationCheckViewCtrl : public CPluginViewCtrl {
public:
    COperationCheckViewCtrl();
    void CreateViews() override;
    // The page reloads itself and switches the batch-save button off.
    void OnShow() override;

    static const uint32_t kDataId = 0x10008;
};
