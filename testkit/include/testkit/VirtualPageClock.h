#pragma once
// The page framework's clock in virtual time while it lives: every wait of the pages passes at
// once and moves the time on by its length. For tests that link vq_guitest.
#include "pageframework/PageClock.h"

#include <atomic>

namespace testkit {

class VirtualPageClock : public IPageClock {
public:
    VirtualPageClock() { SetPageClock(this); }
    ~VirtualPageClock() override { SetPageClock(nullptr); }
    uint64_t NowMs() override { return now; }
    void SleepMs(uint32_t ms) override { now += ms; }
    std::atomic<uint64_t> now{0};
};

}  // namespace testkit
