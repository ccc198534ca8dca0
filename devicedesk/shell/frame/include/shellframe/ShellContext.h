#pragma once
// What the main frame and its panes take from the application object: its request
// interface, its host data block and the result of the start-up port test.
#include "services/HostDataBlock.h"
#include "services/IRequestApp.h"

#include <windows.h>

#include <cstdint>
#include <functional>

struct ShellContext {
    IRequestApp* app = nullptr;
    HostDataBlock* host = nullptr;
    uint32_t startupPortResult = 0x80000000u;  // 0: the port answered at start-up
    // Save-file mode: writes the settings when the main window closes (owner: the frame, for
    // the questions it may ask); false keeps the program open. Empty: nothing is written then.
    std::function<bool(HWND owner)> writeOnClose;
};
