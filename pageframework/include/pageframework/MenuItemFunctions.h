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

// A plug-in's answer to the batch save's build and write functions while its page holds none
// of the device's values (the page's read of the device failed): it built and wrote nothing.
// The save goes on with the other pages and ends with this result when nothing else failed,
// so that nobody is told the page was saved.
enum : int {
    PAGE_VALUES_UNREAD = -6002,
};
