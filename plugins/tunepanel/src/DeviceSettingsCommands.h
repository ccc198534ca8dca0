#pragma once
// The device command bytes of the device-settings page, asked piece by piece from the
// customize-value engine (set customize values, set SP values, set the print start position)
// and the memory-switch engine (set memory switches 1 and 8), for callers that write them to
// the device in one transfer.
#include "DeviceSettingsBlocks.h"

#include <cstdint>
#include <vector>

class ICustomizeValueManager;
class IMemorySwitchManager;

namespace tunepanel {

// Engine command types.
enum : uint8_t {
    CMD_SET_CUSTOMIZE_VALUE = 5,
    CMD_SET_SP_VALUE = 97,
    CMD_SET_START_POSITION = 210,
    CMD_SET_MEMORY_SWITCH = 3,
};

// The bytes of every setting of the current images, in the device's order: head-cleaning
// time (118), the printable areas (120 to 127), the power-saving time (128), SP values 1 and 2,
// then memory switches 1 and 8 in one command. `out` is cleared first; the first engine
// result other than 1 ends the build with that result (what was built so far stays).
// -5002 without a manager.
int BuildSettingCommands(ICustomizeValueManager* customize, IMemorySwitchManager* switches,
                         const DeviceSettingsBlocks& blocks, std::vector<uint8_t>& out);

// The print-start-position command from the customize-value engine. `out` is cleared first.
// -9995 for an unknown position (-1); -5002 without a manager; else the engine's result.
int BuildStartPositionCommand(ICustomizeValueManager* customize, int position, std::vector<uint8_t>& out);

// The print-start-position command as the page writes it itself: GS ( z 2 0 0xD2 position.
std::vector<uint8_t> StartPositionBytes(int position);

} // namespace tunepanel
