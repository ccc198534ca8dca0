#pragma once
// A device that leaves its setting mode restarts, and whoever took it out waits for that: the
// port closed, a fixed wait for the restart to begin, then the communication test every step
// until the device answers or the interface's limit passes, then the port selected and opened
// again. The batch save and the start-up's way out of a setting mode left behind both wait so;
// every wait runs on the page clock.
#include "PortOpening.h"

#include <cstdint>
#include <functional>

class CVQCEx;
struct PortRecord;

namespace restart {

// The pace of every wait below, and the pause between the reopen's tries.
const uint32_t kStepMs = 500;

// The fixed wait for the restart to begin: the device's own ports take longer to go away than
// a port given on the command line.
uint32_t BeginWaitMs(int interfaceType);
// How long the device may take to answer again once that wait is over.
uint64_t AnswerLimitMs(int interfaceType);

// Steps of kStepMs through the fixed wait; `step(i, steps)` before each (a progress report).
void WaitForRestartToBegin(int interfaceType, const std::function<void(uint32_t i, uint32_t steps)>& step);

// The communication test on `port` every step until the device answers: true; false once the
// limit has passed. `step(i, steps)` after each test that failed, before the pause (steps: how
// many the limit holds).
bool WaitForAnswer(CVQCEx& comm, const PortRecord& port, int interfaceType,
                   const std::function<void(uint32_t i, uint32_t steps)>& step);

// Closes the port, then selects `port` and opens it again (ten tries a step apart, initialised).
PortOpenOutcome Reopen(CVQCEx& comm, const PortRecord& port, uint32_t mode);

}  // namespace restart
