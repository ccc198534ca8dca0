/*
 * Frames commands for the reader as STX, a letter, the function id, counted data where the command
 * carries it, ETX and an XOR check byte.
 */
#include "stripetuner/ReaderPacket.h"

namespace stripetuner {

uint8_t ComputeLrc(const uint8_t* bytes, size_t count) {
    uint8_t lrc = 0;
    for (size_t i = 0; i < count; ++i) lrc ^= bytes[i];
    return lrc;
}

bool BuildCommandPacket(uint8_t id, size_t count, const uint8_t* data, uint8_t* out, size_t* inoutSize) {
    if (!inoutSize) return false;
    size_t capacity = *inoutSize;
    *inoutSize = 0;
    // Six bytes surround the data (STX, letter, id, count, ETX, check byte), so 3 data bytes need
    // a capacity of 9.
    if (!out || capacity < count + 6 || count > 255 || (count && !data)) return false;
    size_t n = 0;
    out[n++] = kStx;
    if (id == kFuncReadAll || id == kFuncFirmwareVersion || id == kFuncFactoryDefault) {
        out[n++] = id == kFuncFactoryDefault ? kLetterSet : kLetterRead;
        out[n++] = id;
    } else {
        out[n++] = kLetterSet;
        out[n++] = id;
        out[n++] = static_cast<uint8_t>(count);
        for (size_t i = 0; i < count; ++i) out[n++] = data[i];
    }
    out[n++] = kEtx;
    out[n] = ComputeLrc(out, n);
    *inoutSize = n + 1;
    return true;
}

}  // namespace stripetuner
