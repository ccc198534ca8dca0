#pragma once
// The bytes the device-settings page sends in a batch save, as the tests expect them on the
// wire.
#include <cstdint>
#include <vector>

namespace tunepaneltest {

using Bytes = std::vector<uint8_t>;

// The print-start-position command.
inline Bytes StartPositionCommand(uint8_t position)
{
    return {0x1D, 0x28, 0x7A, 0x02, 0x00, 0xD2, position};
}

// The setting commands of a block 0x1000D with the default printable areas, a cleaning time,
// value 128 and both SP values 0, then memory switches 1 and 8 with their bits as sent (bit 8
// first, '2' leaves a bit as it is).
inline Bytes SettingCommands(uint8_t hour, uint8_t minute, uint16_t power, const Bytes& switch1, const Bytes& switch8)
{
    Bytes bytes = {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 118, minute, hour};
    const int areas[8] = {0, 360, 0, 1523, 0, 360, 0, 1523};
    for (int n = 120; n <= 127; ++n)
        bytes.insert(bytes.end(), {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, uint8_t(n), uint8_t(areas[n - 120] & 0xFF),
                                   uint8_t(areas[n - 120] >> 8)});
    bytes.insert(bytes.end(), {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 128, uint8_t(power & 0xFF), uint8_t(power >> 8)});
    bytes.insert(bytes.end(), {0x1D, 0x28, 0x45, 0x04, 0x00, 0x61, 1, 0, 0});
    bytes.insert(bytes.end(), {0x1D, 0x28, 0x45, 0x04, 0x00, 0x61, 2, 0, 0});
    bytes.insert(bytes.end(), {0x1D, 0x28, 0x45, 0x13, 0x00, 0x03, 1});
    bytes.insert(bytes.end(), switch1.begin(), switch1.end());
    bytes.push_back(8);
    bytes.insert(bytes.end(), switch8.begin(), switch8.end());
    return bytes;
}

} // namespace tunepaneltest
