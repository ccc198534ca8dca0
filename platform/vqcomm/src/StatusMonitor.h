#pragma once
// Delivers the device's automatic status to the registered callbacks on a thread of its own:
// the raw-status callback gets type 1 (automatic status word), type 2 (detail word) and, when
// the device goes away, type 999; the status procedure gets the automatic status word.
// Status words come when a port is open: once after each registration or opening, then on
// change. Type 999 comes once when the open port's device goes away (restarts) or stops
// answering its status requests (silent, too late, or replies the library cannot read), and
// once when the port is closed and its device does not answer a communication test; when
// that device answers again, the port open or still closed, its words come once more.
// A callback never runs after its unregistering has returned.
#include "services/VQCommApi.h"

#include <windows.h>

namespace vqcomm {

class StatusMonitor {
public:
    static StatusMonitor& Instance();

    uint32_t RegisterRaw(VQC_RAWSTATUS_PROC proc, void* context);
    uint32_t UnregisterRaw();
    uint32_t RegisterProc(VQC_STATUS_PROC proc, uint32_t context);
    uint32_t UnregisterProc();

private:
    StatusMonitor();
    void StartThreadLocked();
    void StopIfIdleLocked();
    static DWORD WINAPI ThreadMain(void* arg);
    void Run(unsigned generation);

    CRITICAL_SECTION m_cs;  // held while a callback runs
    VQC_RAWSTATUS_PROC m_raw = nullptr;
    void* m_rawContext = nullptr;
    VQC_STATUS_PROC m_proc = nullptr;
    uint32_t m_procContext = 0;
    bool m_fresh = true;       // report the current words at the next look
    bool m_running = false;
    unsigned m_generation = 0; // a thread whose generation is not current ends
};

}  // namespace vqcomm
