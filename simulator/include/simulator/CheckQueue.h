#pragma once
// The checks waiting in the simulated device's check reader, kept in the device's state so
// that a test can load them before a program opens the port. Each check is the reader's
// status byte and the magnetic-ink text the device answers for it; a read takes the oldest.
// With no check waiting the device does not answer a read (it waits for a check).
#include "simulator/SimState.h"

#include <cstdint>
#include <string>

namespace vqsim {

struct QueuedCheck {
    uint8_t status = 0;
    std::string micr;
};

// State keys: "check.first" and "check.end" bound the queue, "check.<n>" holds one check
// as two hex digits of status, ':' and the text.
void PushCheck(SimState& state, const QueuedCheck& check);
bool PopCheck(SimState& state, QueuedCheck* check);
size_t QueuedChecks(const SimState& state);
void ClearChecks(SimState& state);

}  // namespace vqsim
