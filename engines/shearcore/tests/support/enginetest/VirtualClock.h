#pragma once
// A millisecond clock that only moves when the engine sleeps or a fake read waits, so that
// full time-outs run at once. Installed for the life of the object.
#include "engine/EngineClock.h"

class VirtualClock : public IEngineClock {
public:
    VirtualClock() { SetEngineClock(this); }
    ~VirtualClock() override { SetEngineClock(nullptr); }

    uint32_t NowMs() override { return m_now; }
    void SleepMs(uint32_t ms) override { m_now += ms; }
    void Advance(uint32_t ms) { m_now += ms; }

private:
    uint32_t m_now = 1000000;
};
