#pragma once
// The tree menu's items as the printer-setting page's read job sees them: in menu order, each
// item's bound FORMVIEWDLL_ReadPrinterSettings export, or null when its plug-in is not loaded.
typedef int(__stdcall* PFN_FORMVIEWDLL_ReadPrinterSettings)();

class IMenuItemReaders {
public:
    virtual ~IMenuItemReaders() {}
    virtual int ItemCount() const = 0;
    virtual PFN_FORMVIEWDLL_ReadPrinterSettings ItemReadPrinterSettings(int index) const = 0;
};
