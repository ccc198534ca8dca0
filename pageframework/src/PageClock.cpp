/*
 * Keeps one replaceable clock for its callers: the system clock serves until SetPageClock installs
 * another, and passing null brings it back.
 */
#include "pageframework/PageClock.h"

#include <windows.h>

namespace {

class SystemClock : public IPageClock {
public:
    uint64_t NowMs() override { return ::GetTickCount64(); }
    void SleepMs(uint32_t ms) override { ::Sleep(ms); }
};

SystemClock g_system;
IPageClock* g_clock = &g_system;

} // namespace

IPageClock& PageClock()
{
    return *g_clock;
}

void SetPageClock(IPageClock* clock)
{
    g_clock = clock ? clock : &g_system;
}
