/*
 * Holds the one state that the exchange code and the exported functions share: packet buffers,
 * broadcast sockets, found devices, limits and the last error. Client() builds it on first use
 * through MakeState, so the defaults hold before any setter has run. Passing null to a hook or
 * community setter brings the default back. Now and Pause go through the hooks, so a replaced
 * clock or sleep governs them too.
 */
#include "netcfg/NcfClient.h"

#include "netcfg/NcfSnmp.h"

#include <commctrl.h>

#include <cstring>

namespace ncf {

namespace {

void SystemSleep(unsigned milliseconds)
{
    ::Sleep(milliseconds);
}

uint32_t SystemClock()
{
    return ::GetTickCount();
}

ClientState MakeState()
{
    ClientState c;
    std::memset(c.send, 0, sizeof c.send);
    std::memset(c.receive, 0, sizeof c.receive);
    std::memset(c.mac, 0, sizeof c.mac);
    c.lastStatus = 0;
    c.wireless = c.serialText = c.newHardware = false;
    for (int i = 0; i < kMaxBroadcastSockets; ++i) {
        c.broadcastSockets[i] = INVALID_SOCKET;
        c.broadcastAddresses[i] = 0;
    }
    c.broadcastCount = 0;
    c.timeoutSeconds = 6;
    c.sends = 2;
    c.lastError = 0;
    c.progress = nullptr;
    c.snmpCommunity = kDefaultSnmpCommunity;
    c.sleep = SystemSleep;
    c.clock = SystemClock;
    return c;
}

}  // namespace

ClientState& Client()
{
    // Never destroyed: it lives as long as the process, and a program that loaded Devicedesk.exe
    // as a module has no exit-time list in it to run a destructor from.
    static ClientState* state = new ClientState(MakeState());
    return *state;
}

void SetProgressControl(HWND progress)
{
    Client().progress = progress;
}

void SetSleepHook(void (*sleep)(unsigned milliseconds))
{
    Client().sleep = sleep ? sleep : SystemSleep;
}

void SetClockHook(uint32_t (*clock)())
{
    Client().clock = clock ? clock : SystemClock;
}

uint32_t Now()
{
    return Client().clock();
}

void SetSnmpCommunity(const char* community)
{
    Client().snmpCommunity = community ? community : kDefaultSnmpCommunity;
}

void Pause(int count, int firstPosition)
{
    ClientState& c = Client();
    for (int i = 0; i < count; ++i) {
        // A negative firstPosition leaves the progress bar alone. Pause(4, 10) sets positions 10
        // to 13 and takes about two seconds.
        if (firstPosition >= 0 && c.progress)
            SendMessageW(c.progress, PBM_SETPOS, WPARAM(firstPosition + i), 0);
        c.sleep(500);
    }
}

}  // namespace ncf
