#pragma once
// The tree menu's items as the printer-setting page's read job sees them: in menu order, each
// item's bound FORMVIEWDLL_ReadPrinterSettings export, or null when its plug-in is not loaded,
// and (as the batch save sees them) its FORMVIEWDLL_CallFunction export.
#include "pageframework/MenuItemFunctions.h"

typedef int(__stdcall* PFN_FORMVIEWDLL_ReadPrinterSettings)();

class IMenuItemReaders : public IMenuItemFunctions {
public:
    virtual PFN_FORMVIEWDLL_ReadPrinterSettings ItemReadPrinterSettings(int index) const = 0;
};
