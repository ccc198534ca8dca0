/*
 * Turns the current images into device command bytes by asking the engines for one piece at a time
 * and appending each to the caller's vector. A failed piece stops the build and leaves the earlier
 * ones in the vector, so the result must be checked before the bytes are sent. The start position
 * is not part of the settings sequence; it has its own command, built by the engine or directly
 * from fixed bytes.
 */
#include "DeviceSettingsCommands.h"

#include "services/ISettingManagers.h"

namespace tunepanel {

namespace {

const uint32_t kPieceSize = 64;
const int kUnknownPosition = -1;
const int kNotSupported = -9995;
// A memory-switch bit the command leaves as the device has it.
const uint8_t kKeepBit = 2;

int AppendCustomize(ICustomizeValueManager* customize, uint8_t type, uint8_t number, int32_t value,
                    std::vector<uint8_t>& out)
{
    uint8_t piece[kPieceSize] = {};
    uint32_t size = kPieceSize;
    int r = customize->GetCommand(type, number, static_cast<int16_t>(value), piece, &size);
    if (r != 1)
        return r;
    // Only the length the engine reports is appended, capped at the buffer's size so that the copy
    // stays inside piece.
    out.insert(out.end(), piece, piece + (size < kPieceSize ? size : kPieceSize));
    return 1;
}

} // namespace

int BuildSettingCommands(ICustomizeValueManager* customize, IMemorySwitchManager* switches,
                         const DeviceSettingsBlocks& blocks, std::vector<uint8_t>& out)
{
    out.clear();
    if (!customize || !switches)
        return ENGINE_ERR_UNAVAILABLE;

    // The hour goes in the high byte and the minute in the low one: 3:30 becomes 0x031E.
    const int32_t cleaning = (blocks.Setting(OFS_CLEAN_HOUR) << 8) | blocks.Setting(OFS_CLEAN_MINUTE);
    int r = AppendCustomize(customize, CMD_SET_CUSTOMIZE_VALUE, 118, cleaning, out);
    for (int number = 120; r == 1 && number <= 127; ++number)
        r = AppendCustomize(customize, CMD_SET_CUSTOMIZE_VALUE, static_cast<uint8_t>(number),
                            blocks.Setting(CustomizeOffset(number)), out);
    if (r == 1)
        r = AppendCustomize(customize, CMD_SET_CUSTOMIZE_VALUE, 128, blocks.Setting(OFS_POWER_SAVING), out);
    if (r == 1)
        r = AppendCustomize(customize, CMD_SET_SP_VALUE, 1, blocks.Setting(OFS_SP1), out);
    if (r == 1)
        r = AppendCustomize(customize, CMD_SET_SP_VALUE, 2, blocks.Setting(OFS_SP2), out);
    if (r != 1)
        return r;

    // Slot 0 stands for bit 1 of the switch, so the automatic line feed, bit 5, sits in slot 4.
    const MemorySwitchRecord records[2] = {
        {1, {static_cast<uint8_t>(blocks.Switch(OFS_LINE_POWER_INFO)), kKeepBit, kKeepBit, kKeepBit,
             static_cast<uint8_t>(blocks.Switch(OFS_AUTO_LINE_FEED)), kKeepBit, kKeepBit, kKeepBit}},
        {8, {static_cast<uint8_t>(blocks.Switch(OFS_REMOTE_WAKEUP)), kKeepBit, kKeepBit, kKeepBit, kKeepBit,
             kKeepBit, kKeepBit, kKeepBit}},
    };
    uint8_t piece[kPieceSize] = {};
    uint32_t size = kPieceSize;
    r = switches->GetCommand(CMD_SET_MEMORY_SWITCH, reinterpret_cast<const uint8_t*>(records), 2, piece, &size);
    if (r != 1)
        return r;
    out.insert(out.end(), piece, piece + (size < kPieceSize ? size : kPieceSize));
    return 1;
}

int BuildStartPositionCommand(ICustomizeValueManager* customize, int position, std::vector<uint8_t>& out)
{
    out.clear();
    // Tested before the manager, so an unknown position gives -9995 even when there is no engine.
    if (position == kUnknownPosition)
        return kNotSupported;
    if (!customize)
        return ENGINE_ERR_UNAVAILABLE;
    return AppendCustomize(customize, CMD_SET_START_POSITION, 0, position, out);
}

std::vector<uint8_t> StartPositionBytes(int position)
{
    // 0x02 0x00 is the count, low byte first, of the two bytes that follow: 0xD2 and the position.
    return {0x1D, 0x28, 0x7A, 0x02, 0x00, 0xD2, static_cast<uint8_t>(position)};
}

} // namespace tunepanel
