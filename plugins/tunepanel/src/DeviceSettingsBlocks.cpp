#include "DeviceSettingsBlocks.h"

#include <cstring>

namespace tunepanel {

namespace {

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

bool DeviceSettingsBlocks::IsModified() const
{
    return settings_ != settingsRef_ || switches_ != switchesRef_;
}

} // namespace tunepanel
