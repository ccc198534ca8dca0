/*
 * Polls the library's state on a background thread and turns what changed into callbacks.
 * Registering stores the callback, asks for a fresh report and starts the thread if none is
 * running; removing the last callback retires the thread by advancing the generation number. One
 * critical section guards the callbacks, the flags and the generation, and it stays held during a
 * callback, which is why unregistering waits for one in progress on another thread.
 */
#include "StatusMonitor.h"

#include "Library.h"
#include "WireLog.h"

namespace vqcomm {

namespace {

class Guard {
public:
    explicit Guard(CRITICAL_SECTION* cs) : m_cs(cs) { EnterCriticalSection(m_cs); }
    ~Guard() { LeaveCriticalSection(m_cs); }
private:
    CRITICAL_SECTION* m_cs;
};

struct ThreadArg {
    StatusMonitor* monitor;
    unsigned generation;
    HMODULE module;
};

const DWORD kPollMs = 50;

}  // namespace

StatusMonitor& StatusMonitor::Instance()
{
    // Allocated once and not deleted, so no static destructor takes the lock away from a thread
    // that is still polling at process exit.
    static StatusMonitor* m = new StatusMonitor();
    return *m;
}

StatusMonitor::StatusMonitor()
{
    InitializeCriticalSection(&m_cs);
}

uint32_t StatusMonitor::RegisterRaw(VQC_RAWSTATUS_PROC proc, void* context)
{
    if (!proc)
        return VQC_E_BAD_ARGUMENT;
    Guard g(&m_cs);
    m_raw = proc;
    m_rawContext = context;
    m_fresh = true;
    StartThreadLocked();
    return VQC_OK;
}

uint32_t StatusMonitor::UnregisterRaw()
{
    // The same thread can enter a critical section again, so a callback that unregisters itself
    // does not deadlock here.
    Guard g(&m_cs);  // waits for a callback that is running now
    m_raw = nullptr;
    m_rawContext = nullptr;
    StopIfIdleLocked();
    return VQC_OK;
}

uint32_t StatusMonitor::RegisterProc(VQC_STATUS_PROC proc, uint32_t context)
{
    if (!proc)
        return VQC_E_BAD_ARGUMENT;
    Guard g(&m_cs);
    m_proc = proc;
    m_procContext = context;
    m_fresh = true;
    StartThreadLocked();
    return VQC_OK;
}

uint32_t StatusMonitor::UnregisterProc()
{
    Guard g(&m_cs);
    m_proc = nullptr;
    m_procContext = 0;
    StopIfIdleLocked();
    return VQC_OK;
}

void StatusMonitor::StartThreadLocked()
{
    if (m_running)
        return;
    // The thread keeps the library loaded while it runs and frees it when it ends.
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&ThreadMain), &module);
    ThreadArg* arg = new ThreadArg{this, ++m_generation, module};
    HANDLE h = CreateThread(nullptr, 0, ThreadMain, arg, 0, nullptr);
    // The thread would have released both the argument and the module reference, so a failed start
    // has to do it here. m_running stays false, and the next registration tries again.
    if (!h) {
        delete arg;
        if (module)
            FreeLibrary(module);
        return;
    }
    CloseHandle(h);
    m_running = true;
}

void StatusMonitor::StopIfIdleLocked()
{
    if (m_raw || m_proc || !m_running)
        return;
    m_running = false;
    // The thread is not waited for. If generation 1 is retired (2) and a new registration starts
    // generation 3, the old thread wakes, finds 1 != 3 and leaves without reporting.
    ++m_generation;
}

DWORD WINAPI StatusMonitor::ThreadMain(void* p)
{
    ThreadArg arg = *static_cast<ThreadArg*>(p);
    delete static_cast<ThreadArg*>(p);
    try {
        arg.monitor->Run(arg.generation);
    } catch (...) {
        // nothing leaves the thread; the reports end
    }
    // Freeing the library and then returning could run code that is already unloaded; this call
    // does both from outside the module.
    if (arg.module)
        FreeLibraryAndExitThread(arg.module, 0);
    return 0;
}

void StatusMonitor::Run(unsigned generation)
{
    // What was reported last. It keeps a lasting loss from being reported at each poll, and lets a
    // closed port's device report only after a loss.
    enum class Shown { Nothing, Online, Lost };
    Shown shown = Shown::Nothing;
    uint32_t lastAuto = 0, lastDetail = 0;
    for (;;) {
        Library::StatusSnapshot s;
        try {
            // Taken before m_cs is entered, so registering does not wait for this query. If it
            // throws, s keeps its defaults, which count as nothing to report.
            s = Library::Instance().Snapshot();
        } catch (...) {
        }
        {
            Guard g(&m_cs);
            // Checked under the same lock as the callbacks, so a retired thread cannot slip in a
            // late report.
            if (generation != m_generation)
                return;
            if (s.gone || (s.open && s.offline)) {
                if (shown != Shown::Lost || m_fresh) {
                    shown = Shown::Lost;
                    m_fresh = false;
                    WireLog::Write("event RawStatus type=999");
                    if (m_raw)
                        m_raw(VQC_RAW_STATUS_LOST, nullptr, m_rawContext);
                }
            } else if (!s.reporting || (!s.open && shown != Shown::Lost)) {
                shown = Shown::Nothing;  // report afresh once the port is open again
            } else {
                // The open port's device, or the device of a closed port that answers again
                // after it was reported lost.
                bool all = m_fresh || shown != Shown::Online;
                int32_t autoWord = static_cast<int32_t>(s.autoWord);
                int32_t detailWord = static_cast<int32_t>(s.detailWord);
                // The words are compared separately: if the automatic word goes from 0x00000010 to
                // 0x00020010 and the detail word stays, only type 1 is sent.
                if (all || s.autoWord != lastAuto) {
                    WireLog::Write("event RawStatus type=1 data=" + WireLog::Hex32(s.autoWord));
                    if (m_raw)
                        m_raw(VQC_RAW_STATUS_AUTO, &autoWord, m_rawContext);
                    if (m_proc)
                        m_proc(s.autoWord, m_procContext);
                }
                if (all || s.detailWord != lastDetail) {
                    WireLog::Write("event RawStatus type=2 data=" + WireLog::Hex32(s.detailWord));
                    if (m_raw)
                        m_raw(VQC_RAW_STATUS_DETAIL, &detailWord, m_rawContext);
                }
                lastAuto = s.autoWord;
                lastDetail = s.detailWord;
                // With the port closed, the next poll finds Online instead of Lost and falls back
                // to Nothing, so the words come just once.
                shown = Shown::Online;
                // Cleared only once something was reported; a registration made while the port is
                // closed keeps its request until then.
                m_fresh = false;
            }
        }
        Sleep(kPollMs);
    }
}

}  // namespace vqcomm
