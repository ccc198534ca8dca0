#pragma once
// The default contents of every plug-in data block id the host and the plug-ins share
// (0x10001 to 0x10012): the one table behind the host's printer-setting page, the
// device-information page and the device-settings page. The caller writes the header and
// passes a zero-filled block large enough for the id; bytes the defaults do not name keep the
// caller's values.
#include <cstdint>

enum : int {
    PDD_OK = 0,
    PDD_E_UNKNOWN_ID = -1,
    PDD_E_NULL_BLOCK = -5,
};

// 0 done, -1 an id without defaults, -5 a null block.
int FillDefaultPluginData(uint32_t id, void* block);
