#pragma once
// Turns a review-all-settings reply (or the packet of a settings file) into the settings model.
#include "stripetuner/ReaderConfig.h"

#include <cstddef>
#include <cstdint>

namespace stripetuner {

// Resets the model to its defaults, then stores every item of the reply. The reply may begin
// with 0x06 or 0xFA; then STX is required. It counts only when it holds its whole packet: the
// walk must reach an ETX item, and the byte after it must be the LRC of STX through ETX; bytes
// after that (the padding of a HID reply) are allowed. A reply cut anywhere before its check
// byte fails (the model then holds what was parsed before the cut: callers parse into a copy).
// Never reads outside reply[0 .. length-1].
bool ParseSettingsReply(const uint8_t* reply, size_t length, ReaderConfig* config);

// A settings packet as a settings file carries it: as ParseSettingsReply, but the LRC must be
// the last byte; a packet that goes on past its LRC fails.
bool ParseSettingsPacket(const uint8_t* packet, size_t length, ReaderConfig* config);

}  // namespace stripetuner
