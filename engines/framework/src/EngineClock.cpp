// The system clock (multimedia timer and Sleep), replaceable for tests.
#include "engine/EngineClock.h"

#include <windows.h>
#include <mmsystem.h>

namespace {

class SystemClock : public IEngineClock {
public:
    uint32_t NowMs() override { return timeGetTime(); }
    void SleepMs(uint32_t ms) override { Sleep(ms); }
};

SystemClock g_systemClock;
IEngineClock* g_clock = nullptr;

}  // namespace

IEngineClock* GetEngineClock()
{
    IEngineClock* c = g_clock;
    return c ? c : &g_systemClock;
}

void SetEngineClock(IEngineClock* clock)
{
    g_clock = clock;
}
