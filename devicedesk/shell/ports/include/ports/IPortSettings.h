#pragma once
// One kind of interface in the add-port dialog: a child page that lists the ports of its kind
// and hands the chosen one back. Slot order is part of the contract: keep declaration order.
#include "services/PortRecord.h"

class IPortSettings {
public:
    virtual ~IPortSettings() {}
    // The chosen port's record; all zero without a choice.
    virtual void GetSelectedPort(PortRecord* out) = 0;
    virtual void Show(int showCommand) = 0;
    // Looks for the ports of the page's kind again; true when there is at least one.
    virtual bool Refresh() = 0;
    virtual bool HasPorts() = 0;
    // Keeps the parameter (the add-port dialog's IAppInfo) and returns it.
    virtual void* SetParam(void* parameter) = 0;
};
