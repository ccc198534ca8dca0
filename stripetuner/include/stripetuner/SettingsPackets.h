#pragma once
// The "set" packets built from the settings model: basic (the reader's settings), full (basic
// plus the data-editing blocks; the advanced settings file) and data-edit (the blocks alone).
#include "stripetuner/ReaderConfig.h"

#include <cstddef>
#include <cstdint>

namespace stripetuner {

// Each fails with *inoutSize = 0 when a pointer is null or the capacity is 620 bytes or less.
// When the model does not fit the capacity, or a block or string is too long for its length
// byte, the builder fails without writing past the capacity; for a packet too large for the
// buffer *inoutSize is the size it needs, otherwise 0. On success *inoutSize is the length.
bool BuildBasicSettingsPacket(const ReaderConfig& config, uint8_t* out, size_t* inoutSize);
bool BuildFullSettingsPacket(const ReaderConfig& config, uint8_t* out, size_t* inoutSize);
bool BuildDataEditPacket(const ReaderConfig& config, uint8_t* out, size_t* inoutSize);

const size_t kMinSettingsCapacity = 621;

}  // namespace stripetuner
