/*
 * Queries the two engines value by value and stores the answers in the current images, leaving the
 * references alone. Customize and SP values replace only the low half of their fields, so the
 * caller's blocks should already hold valid contents.
 */
#include "DeviceSettingsReader.h"

#include "services/ISettingManagers.h"

namespace tunepanel {

int ReadDeviceSettings(ICustomizeValueManager* customize, IMemorySwitchManager* switches,
                       DeviceSettingsBlocks& blocks)
{
    if (!customize || !switches)
        return ENGINE_ERR_UNAVAILABLE;

    uint16_t value = 0;
    int r = customize->Get(118, &value);
    if (r != 1)
        return r;
    // Held back until values 120 to 128 are read, so a failure among them leaves the stored
    // cleaning time untouched.
    const uint16_t cleaning = value;
    for (int number = 120; number <= 128; ++number) {
        value = 0;
        r = customize->Get(static_cast<uint8_t>(number), &value);
        if (r != 1)
            return r;
        blocks.SetSettingLow16(number == 128 ? uint32_t(OFS_POWER_SAVING) : CustomizeOffset(number), value);
    }
    // The inverse of the packing used for writing: 0x031E gives hour 3 and minute 30.
    blocks.SetSetting(OFS_CLEAN_HOUR, cleaning >> 8);
    blocks.SetSetting(OFS_CLEAN_MINUTE, cleaning & 0xFF);

    value = 0;
    r = customize->GetSP(1, &value);
    if (r != 1)
        return r;
    blocks.SetSettingLow16(OFS_SP1, value);
    value = 0;
    r = customize->GetSP(2, &value);
    if (r != 1)
        return r;
    blocks.SetSettingLow16(OFS_SP2, value);

    uint8_t bits[8] = {};
    r = switches->Get(1, bits);
    if (r != 1)
        return r;
    // Index 0 is bit 1 and index 4 is bit 5.
    blocks.SetSwitch(OFS_LINE_POWER_INFO, bits[0]);
    blocks.SetSwitch(OFS_AUTO_LINE_FEED, bits[4]);
    uint8_t bits8[8] = {};
    r = switches->Get(8, bits8);
    if (r != 1)
        return r;
    blocks.SetSwitch(OFS_REMOTE_WAKEUP, bits8[0]);

    int position = -1;
    r = customize->GetPrintStartPosition(&position);
    if (r == 1)
        blocks.SetSetting(OFS_START_POSITION, position);
    return r;
}

} // namespace tunepanel
