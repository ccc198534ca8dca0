#pragma once
// The time source and the sleep of the page framework's waits (reconnect retries, waiting for
// the device to be ready or to come back after a save). Tests install a virtual clock so the
// waits of many seconds pass at once.
#include <cstdint>

class IPageClock {
public:
    virtual ~IPageClock() {}
    // Milliseconds since an arbitrary start.
    virtual uint64_t NowMs() = 0;
    virtual void SleepMs(uint32_t ms) = 0;
};

// The clock of this module: the system's until another one is installed.
IPageClock& PageClock();
// Installs `clock` (not owned); null puts the system's back.
void SetPageClock(IPageClock* clock);
