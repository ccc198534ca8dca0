#pragma once
// A clock whose time moves only when someone sleeps or a fake device call takes time, so the
// engines' long time-outs run at once in tests. ScopedVirtualClock installs itself as the
// engine clock of this module for its lifetime.
#include "engine/EngineClock.h"

#include <cstdint>
#include <vector>

namespace enginetest {

class VirtualClock : public IEngineClock {
public:
    uint32_t NowMs() override { return now; }
    void SleepMs(uint32_t ms) override
    {
        sleeps.push_back(ms);
        now += ms;
    }
    void Advance(uint32_t ms) { now += ms; }

    uint32_t now = 1000;
    std::vector<uint32_t> sleeps;  // every sleep, in order
};

class ScopedVirtualClock : public VirtualClock {
public:
    ScopedVirtualClock() { SetEngineClock(this); }
    ~ScopedVirtualClock() override { SetEngineClock(nullptr); }
    ScopedVirtualClock(const ScopedVirtualClock&) = delete;
    ScopedVirtualClock& operator=(const ScopedVirtualClock&) = delete;
};

}  // namespace enginetest
