/*
 * Reads and writes 32-bit fields in two byte images, detects edits by comparing each image with
 * its reference, and merges those edits onto a fresh device read. The setters touch only the
 * current images, and CommitReference then makes these the new reference. Rebase merges each block
 * in two steps: first the edits already in the reference, then those held only by the current
 * image.
 */
#include "DeviceSettingsBlocks.h"

#include <cstring>

namespace tunepanel {

namespace {

// memcpy avoids an unaligned or wrongly typed access into the byte array. The offset is not
// checked, so all four bytes from it must lie inside the block.
int32_t ReadInt(const uint8_t* block, uint32_t offset)
{
    int32_t v;
    std::memcpy(&v, block + offset, sizeof v);
    return v;
}

void WriteInt(uint8_t* block, uint32_t offset, int32_t value)
{
    std::memcpy(block + offset, &value, sizeof value);
}

const uint32_t kWord = 4;

// Fields of a block that only make sense together, as the user sets them together; unused
// places hold 0 (the header's offset, never part of a unit).
using Unit = std::array<uint32_t, 4>;
const Unit kSettingUnits[] = {
    {OFS_CLEAN_HOUR, OFS_CLEAN_MINUTE, 0, 0},
    {CustomizeOffset(120), CustomizeOffset(121), CustomizeOffset(122), CustomizeOffset(123)},
    {OFS_CV124, CustomizeOffset(125), CustomizeOffset(126), CustomizeOffset(127)},
    {OFS_SP1, OFS_SP2, 0, 0},
};

bool WordDiffers(const uint8_t* a, const uint8_t* b, uint32_t offset)
{
    return std::memcmp(a + offset, b + offset, kWord) != 0;
}

// Copies into `target` every unit (else every 32-bit field) in which `changed` differs from
// `base`; the rest of `target` stays.
template <size_t N>
void KeepChanges(std::array<uint8_t, N>& target, const std::array<uint8_t, N>& changed,
                 const std::array<uint8_t, N>& base, const Unit* units, size_t unitCount)
{
    static_assert(N % kWord == 0, "blocks are made of 32-bit fields");
    std::array<bool, N / kWord> inUnit{};
    for (size_t u = 0; u < unitCount; ++u) {
        bool differs = false;
        for (uint32_t offset : units[u]) {
            if (offset == 0)
                continue;
            // Marked even when the unit is unchanged, so that the word-by-word pass below never
            // copies one of its fields alone.
            inUnit[offset / kWord] = true;
            differs = differs || WordDiffers(changed.data(), base.data(), offset);
        }
        // One changed field carries the whole unit over: with base 2:30, changed 2:45 and target
        // 5:10, the result is 2:45, not 5:45.
        for (uint32_t offset : units[u])
            if (differs && offset != 0)
                std::memcpy(target.data() + offset, changed.data() + offset, kWord);
    }
    for (uint32_t offset = 0; offset < N; offset += kWord)
        if (!inUnit[offset / kWord] && WordDiffers(changed.data(), base.data(), offset))
            std::memcpy(target.data() + offset, changed.data() + offset, kWord);
}

const size_t kSettingUnitCount = sizeof kSettingUnits / sizeof kSettingUnits[0];

} // namespace

DeviceSettingsBlocks::DeviceSettingsBlocks() = default;

int32_t DeviceSettingsBlocks::Setting(uint32_t offset) const
{
    return ReadInt(settings_.data(), offset);
}

void DeviceSettingsBlocks::SetSetting(uint32_t offset, int32_t value)
{
    WriteInt(settings_.data(), offset, value);
}

void DeviceSettingsBlocks::SetSettingLow16(uint32_t offset, uint16_t value)
{
    uint32_t field = static_cast<uint32_t>(Setting(offset));
    // A field of 0x00010005 given 0x0012 becomes 0x00010012.
    field = (field & 0xFFFF0000u) | value;
    SetSetting(offset, static_cast<int32_t>(field));
}

int32_t DeviceSettingsBlocks::Switch(uint32_t offset) const
{
    return ReadInt(switches_.data(), offset);
}

void DeviceSettingsBlocks::SetSwitch(uint32_t offset, int32_t value)
{
    WriteInt(switches_.data(), offset, value);
}

void DeviceSettingsBlocks::CommitReference()
{
    settingsRef_ = settings_;
    switchesRef_ = switches_;
}

// Contents are compared, so an edit set back to its old value no longer counts.
bool DeviceSettingsBlocks::IsModified() const
{
    return settings_ != settingsRef_ || switches_ != switchesRef_;
}

void DeviceSettingsBlocks::Rebase(const DeviceSettingsBlocks& device, const DeviceSettingsBlocks& read)
{
    // The results are built in locals because the second merge still needs the old settingsRef_ as
    // its base. If the member were replaced first, differences between the old and new reference
    // would pass for user edits.
    SettingsImage settingsRef = read.settings_;
    KeepChanges(settingsRef, settingsRef_, device.settings_, kSettingUnits, kSettingUnitCount);
    SettingsImage settings = settingsRef;
    KeepChanges(settings, settings_, settingsRef_, kSettingUnits, kSettingUnitCount);
    SwitchImage switchesRef = read.switches_;
    // No units are passed, so each switch word is merged on its own.
    KeepChanges(switchesRef, switchesRef_, device.switches_, nullptr, 0);
    SwitchImage switches = switchesRef;
    KeepChanges(switches, switches_, switchesRef_, nullptr, 0);
    settingsRef_ = settingsRef;
    settings_ = settings;
    switchesRef_ = switchesRef;
    switches_ = switches;
}

} // namespace tunepanel
