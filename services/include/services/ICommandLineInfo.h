#pragma once
// What the program's command line said: the start mode and the texts that other programs of
// the maker pass. One object for the whole run; callers never free it.
// Slot order is part of the contract with the plug-ins: keep declaration order.

// Start modes.
enum {
    START_MODE_NORMAL    = 0,
    START_MODE_LOGO      = 1,   // m L
    START_MODE_PRNCTRL   = 2,   // m S
    START_MODE_REMOTE    = 3,   // m R
    START_MODE_SAVEFILE  = 4,   // m F<path>
    START_MODE_COUPON    = 5,   // m C<text>
    START_MODE_WDR5      = 100, // m WDR5
    START_MODE_WDR5_LOGO = 110, // m WDR5_LOGO
};

// Caller kinds (the d option).
enum {
    CALLER_NONE       = 0,
    CALLER_WDR        = 1,
    CALLER_OPOS       = 2,
    CALLER_GLANCEVIEW = 3,
    CALLER_AUTORELOAD = 4,
};

// GetParam ids.
enum {
    PARAM_SAVE_FILE_PATH = 101, // the F path
    PARAM_PORT           = 200, // p
    PARAM_QUEUE          = 300, // q
    PARAM_DEVICE_NAME    = 700, // n
};

class ICommandLineInfo {
public:
    virtual ~ICommandLineInfo() {}
    // *inoutLen is the buffer's size in characters. The text is copied with its NUL when it is
    // shorter; either way *inoutLen becomes its length + 1 (ask with a null buffer for the size).
    // Unknown ids and empty texts: false, *inoutLen unchanged.
    virtual bool GetParam(int id, wchar_t* buffer, unsigned long* inoutLen) = 0;
    virtual int GetMode() = 0;
};
