#pragma once
// The tree menu's items as the batch save sees them: in menu order, each item's bound
// FORMVIEWDLL_CallFunction export, or null when the item's plug-in is not loaded or does not
// export it. The tree menu offers its item list through this interface.

typedef int(__stdcall* PFN_FORMVIEWDLL_CallFunction)(int code, void* argument);

class IMenuItemFunctions {
public:
    virtual ~IMenuItemFunctions() {}
    virtual int ItemCount() const = 0;
    virtual PFN_FORMVIEWDLL_CallFunction ItemCallFunction(int index) const = 0;
};
