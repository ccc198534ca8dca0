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

void FillDefaultSettingsBlock(uint8_t* block)
{
    static const struct { uint32_t offset; int32_t value; } kFields[] = {
        {32, 6}, {36, 2}, {40, 100}, {44, 13}, {48, 1}, {52, 2}, {56, 6},
        {60, 0}, {64, 0}, {68, 0}, {72, 0},
        {76, 20}, {80, 0}, {84, 0}, {88, 360}, {92, 0}, {96, 1523}, {100, 0}, {104, 360}, {108, 0}, {112, 1523},
        {152, 1}, {156, 1}, {160, 2}, {164, 2}, {168, 1000}, {172, 0}, {176, 0}, {180, 1}, {184, 0}, {188, 0},
        {256, 1}, {260, 0}, {264, 0}, {268, 0}, {272, 3000}, {288, 0}, {292, 0}, {296, 0},
    };
    if (!block)
        return;
    for (const auto& f : kFields)
        WriteInt(block, f.offset, f.value);
    std::memset(block + 192, 2, 256 - 192);
}

void FillDefaultSwitchBlock(uint8_t* block)
{
    static const uint32_t kZero[] = {36, 40, 44, 48, 52, 56, 76, 80, 84, 92, 96, 100, 104, 116, 120, 124,
                                     132, 136, 140, 144, 148, 152, 156, 160, 164, 168, 172, 180, 184, 188, 192};
    static const uint32_t kOne[] = {64, 68, 88, 176};
    if (!block)
        return;
    WriteInt(block, 32, 6);
    for (uint32_t offset : kOne)
        WriteInt(block, offset, 1);
    for (uint32_t offset : kZero)
        WriteInt(block, offset, 0);
}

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
