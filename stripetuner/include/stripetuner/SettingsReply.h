#pragma once
// Turns a review-all-settings reply (or the packet of a settings file) into the settings model.
#include "stripetuner/ReaderConfig.h"

#include <cstddef>
#include <cstdint>

namespace stripetuner {

// Resets the model to its defaults, then stores every item of the reply. The reply may begin
// with 0x06 or 0xFA; then STX is required. At ETX the LRC (the last byte of the reply) is
// checked over STX up to the byte before it, and that check is the result. A reply that ends
// without ETX, or in the middle of an item, ends the walk with success. Never reads outside
// reply[0 .. length-1].
bool ParseSettingsReply(const uint8_t* reply, size_t length, ReaderConfig* config);

// A settings packet that must be whole, as a settings file carries it: as ParseSettingsReply,
// but the walk must end at an ETX item that stands right before the LRC, the last byte; a
// packet that ends before its settings do, or goes on past its LRC, fails.
bool ParseSettingsPacket(const uint8_t* packet, size_t length, ReaderConfig* config);

}  // namespace stripetuner
