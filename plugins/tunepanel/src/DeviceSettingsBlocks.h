#pragma once
// The two plug-in data blocks of the device-settings page: its own block (0x1000D) with the
// customize values, SP values and print start position, and the memory-switch block
// (0x1000B). Each is kept as a current image and a reference image; the page is modified when
// a current image differs from its reference in any byte. Fields are 32-bit signed integers at
// fixed byte offsets from the start of the block (header included).
#include <array>
#include <cstdint>

namespace tunepanel {

const uint32_t kSettingsBlockId = 0x1000D;
const uint32_t kSettingsBlockSize = 304;
const uint32_t kSwitchBlockId = 0x1000B;
const uint32_t kSwitchBlockSize = 196;

// Offsets in block 0x1000D.
enum SettingsOffset : uint32_t {
    OFS_CLEAN_HOUR = 76,          // head-cleaning time, hour 0..23
    OFS_CLEAN_MINUTE = 80,        // minute 0..59
    OFS_CV120 = 84,               // validation top margin (dots); 88, 92, 96: values 121 to 123
    OFS_CV124 = 100,              // slip top margin (dots); 104, 108, 112: values 125 to 127
    OFS_START_POSITION = 188,     // 0..5, -1 unknown
    OFS_POWER_SAVING = 272,       // customize value 128, units of 100 ms
    OFS_SP1 = 276,                // endorsement printing without MICR
    OFS_SP2 = 280,                // MICR detection position, tenths of a millimetre
};

// Offsets in block 0x1000B (0 or 1 each).
enum SwitchOffset : uint32_t {
    OFS_LINE_POWER_INFO = 40,     // memory switch 1, bit 1
    OFS_AUTO_LINE_FEED = 56,      // memory switch 1, bit 5
    OFS_REMOTE_WAKEUP = 140,      // memory switch 8, bit 1
};

// Offset of customize value `number` (120 to 127) in block 0x1000D.
inline uint32_t CustomizeOffset(int number)
{
    return OFS_CV120 + 4u * static_cast<uint32_t>(number - 120);
}

class DeviceSettingsBlocks {
public:
    using SettingsImage = std::array<uint8_t, kSettingsBlockSize>;
    using SwitchImage = std::array<uint8_t, kSwitchBlockSize>;

    DeviceSettingsBlocks();

    int32_t Setting(uint32_t offset) const;
    void SetSetting(uint32_t offset, int32_t value);
    // Sets the low 16 bits of a field, keeping its high bits.
    void SetSettingLow16(uint32_t offset, uint16_t value);
    int32_t Switch(uint32_t offset) const;
    void SetSwitch(uint32_t offset, int32_t value);

    // Copies the current images over the reference images.
    void CommitReference();
    // Whether either current image differs from its reference.
    bool IsModified() const;
    // After a read of the device: `read` (its current images) becomes what both images build
    // on, and the user's changes on top of `device` (the device's values these images were
    // made from) stay on top of it: those the reference images keep and those only the
    // current images hold. Values that the user sets together (the cleaning time, a printable
    // area, the MICR pair) are kept or replaced together, so that no unit is half the user's
    // and half the device's.
    void Rebase(const DeviceSettingsBlocks& device, const DeviceSettingsBlocks& read);

    SettingsImage& Settings() { return settings_; }
    SwitchImage& Switches() { return switches_; }
    const SettingsImage& Settings() const { return settings_; }
    const SwitchImage& Switches() const { return switches_; }
    const SettingsImage& ReferenceSettings() const { return settingsRef_; }
    const SwitchImage& ReferenceSwitches() const { return switchesRef_; }

private:
    SettingsImage settings_{};
    SettingsImage settingsRef_{};
    SwitchImage switches_{};
    SwitchImage switchesRef_{};
};

} // namespace tunepanel
