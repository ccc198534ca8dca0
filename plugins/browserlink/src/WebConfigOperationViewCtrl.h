#pragma once
// The controller of the web-configuration library: one page, offered only on a network port;
// no data block of its own.
#include "exportlayer/PluginViewCtrl.h"

class CWebConfigOperationViewCtrl : public CPluginViewCtrl {
public:
    CWebConfigOperationViewCtrl();

    // 6: 1 when the current port's kind is exactly "NET", else -8000; every other code -9995.
    int CallFunction(int code, void* argument) override;
    void OnShow() override;
    void CreateViews() override;
};
