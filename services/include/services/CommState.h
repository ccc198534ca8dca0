#pragma once
// The communication states: what the communication library's VQC_GetStatus answers and what
// the status pane keeps for the job admission. Both come from the device's automatic status
// (four bytes, byte 0 in the low byte of the word).
#include <cstdint>

enum : int32_t {
    COMM_STATE_NONE = -1,          // no status written (the status pane before its first update)
    COMM_STATE_ONLINE = 0,
    COMM_STATE_UNRECOVERABLE = 3,
    COMM_STATE_MECHANICAL = 4,
    COMM_STATE_RECOVERABLE = 5,
    COMM_STATE_COVER_OPEN = 6,
    COMM_STATE_PAPER_END = 7,
    COMM_STATE_AUTOCUTTER = 9,
    COMM_STATE_PAPER_FEED = 14,
    COMM_STATE_OFFLINE = 16,       // offline, or no status yet
    COMM_STATE_NEAR_END = 18,
};

// The state an automatic status word stands for: the first condition that holds, in this
// order (an autocutter error wins over an unrecoverable one, and so on). A word whose byte 0
// is 0 carries no status: offline.
inline int32_t CommStateOfStatusWord(uint32_t word)
{
    const uint8_t b0 = word & 0xFF, b1 = (word >> 8) & 0xFF, b2 = (word >> 16) & 0xFF;
    if (b0 == 0)
        return COMM_STATE_OFFLINE;
    if (b1 & 0x08)
        return COMM_STATE_AUTOCUTTER;
    if (b1 & 0x20)
        return COMM_STATE_UNRECOVERABLE;
    if (b1 & 0x04)
        return COMM_STATE_MECHANICAL;
    if (b0 & 0x20)
        return COMM_STATE_COVER_OPEN;
    if (b2 & 0x08)
        return COMM_STATE_PAPER_END;
    if (b1 & 0x40)
        return COMM_STATE_RECOVERABLE;
    if (b0 & 0x40)
        return COMM_STATE_PAPER_FEED;
    if (b0 & 0x08)
        return COMM_STATE_OFFLINE;
    return (b2 & 0x02) ? COMM_STATE_NEAR_END : COMM_STATE_ONLINE;
}
