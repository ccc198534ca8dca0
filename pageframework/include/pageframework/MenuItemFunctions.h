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

// Asked by the batch-save pane, before a save, of every plug-in that takes part in batch
// saves (function 35 answers 1): 1 when its page holds values that a save would write, 0 when
// it holds none (with a device, no read of it succeeded). A plug-in that does not know the
// function answers -9995 and counts as having values. When no page has any, the pane starts
// no save: the device is not touched.
enum : int {
    FN_HAS_VALUES_TO_SAVE = 36,
};

// Sent by the host on the window's thread to every plug-in once a read of the device has
// ended (at start, and each time the device comes back). The argument is an int*: 1 when the
// device was named as this program's model and the pages read it (each page's own read says
// whether it succeeded), 0 when it was not (its name could not be read, or it is another
// model): nothing a page read of an earlier device holds for the device there now. A page that
// shows what the device holds shows it again; the others answer -9995.
enum : int {
    FN_DEVICE_READ = 52,
};
enum : int {
    DEVICE_NOT_IDENTIFIED = 0,
    DEVICE_IDENTIFIED = 1,
};
