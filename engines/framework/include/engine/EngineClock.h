#pragma once
// The millisecond clock and sleep of the engine exchange. Tests replace it to run
// the full time-outs in virtual time; each engine library has its own.
#include <cstdint>

class IEngineClock {
public:
    virtual ~IEngineClock() {}
    virtual uint32_t NowMs() = 0;
    virtual void SleepMs(uint32_t ms) = 0;
};

IEngineClock* GetEngineClock();
// Replaces the clock of this module; null restores the system clock.
void SetEngineClock(IEngineClock* clock);
