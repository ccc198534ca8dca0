/*
 * Times the return of a device that restarts: a fixed wait for the restart to begin, a poll until
 * the port answers, then a reopening with retries. The interface type sets the length of both
 * waits. Each wait hands its caller a step index and a step count, from which a percentage can be
 * worked out.
 */
#include "pageframework/DeviceRestart.h"

#include "CVQCEx.h"
#include "pageframework/PageClock.h"
#include "services/PortRecord.h"
#include "services/VQCommApi.h"

namespace restart {

namespace {

// The serial, parallel, USB, network and Bluetooth ports of the printer list.
bool IsListedPort(int interfaceType)
{
    return interfaceType >= 1 && interfaceType <= 5;
}

}  // namespace

uint32_t BeginWaitMs(int interfaceType)
{
    return IsListedPort(interfaceType) ? 20000 : 10000;
}

uint64_t AnswerLimitMs(int interfaceType)
{
    // What the interface itself may take to come back, and two minutes for the device.
    uint64_t own = 10000;
    if (interfaceType >= 1 && interfaceType <= 3)
        own = 13000;
    else if (interfaceType == 4)
        own = 90000;
    else if (interfaceType == 5)
        own = 20000;
    // Type 4, for example, gets 90000 + 120000 = 210000 ms.
    return own + 120000;
}

void WaitForRestartToBegin(int interfaceType, const std::function<void(uint32_t i, uint32_t steps)>& step)
{
    const uint32_t steps = BeginWaitMs(interfaceType) / kStepMs;
    for (uint32_t i = 0; i < steps; ++i) {
        if (step)
            step(i, steps);
        PageClock().SleepMs(kStepMs);
    }
}

bool WaitForAnswer(CVQCEx& comm, const PortRecord& port, int interfaceType,
                   const std::function<void(uint32_t i, uint32_t steps)>& step)
{
    const uint64_t limit = AnswerLimitMs(interfaceType);
    // Only an estimate for the progress display: the tests take time as well, so the clock ends
    // the loop and not the count. The index can reach steps itself, since the limit must be
    // exceeded and not just met.
    const uint32_t steps = static_cast<uint32_t>(limit / kStepMs);
    const uint64_t start = PageClock().NowMs();
    for (uint32_t i = 0;; ++i) {
        // Without a loaded module nothing is tested, and the loop just runs out its time.
        if (comm.Module()) {
            PortRecord tested = port;  // the library writes into the record it tests
            if (comm.Functions().VQC_CommunicationTest(&tested) == VQC_OK)
                return true;
        }
        if (step)
            step(i, steps);
        PageClock().SleepMs(kStepMs);
        if (PageClock().NowMs() - start > limit)
            return false;
    }
}

PortOpenOutcome Reopen(CVQCEx& comm, const PortRecord& port, uint32_t mode)
{
    comm.Close();
    PortOpenPlan plan;
    plan.select = &port;
    plan.mode = mode;
    plan.pauseMs = kStepMs;
    plan.sleep = [](uint32_t ms) { PageClock().SleepMs(ms); };
    return OpenPortWithRetries(comm, plan);
}

}  // namespace restart
