#pragma once
// Reads the device-settings page's settings from the device into the current images: the
// customize values 118 and 120 to 128, the SP values 1 and 2, memory switches 1 and 8 and the
// print start position.
#include "DeviceSettingsBlocks.h"

class ICustomizeValueManager;
class IMemorySwitchManager;

namespace tunepanel {

// 1 when every setting was read; otherwise the first engine result other than 1, returned at
// once (the fields read so far keep their new values). The print start position is stored
// only when its read answers 1 (-1 when the device gave none). -5002 without a manager.
int ReadDeviceSettings(ICustomizeValueManager* customize, IMemorySwitchManager* switches,
                       DeviceSettingsBlocks& blocks);

} // namespace tunepanel
