// The automatic status reports on the library's own thread.
#include "VQCommTestBase.h"

#include "testkit/ImportPatch.h"

#include <atomic>
#include <mutex>

namespace {

struct Seen {
    std::mutex m;
    std::vector<std::pair<uint32_t, uint32_t>> reports;  // type, word
    DWORD thread = 0;
    std::atomic<bool> unregistered{false};
    std::atomic<int> lateCalls{0};
    std::atomic<int> calls{0};
    DWORD sleepMs = 0;

    int Count(uint32_t type)
    {
        std::lock_guard<std::mutex> l(m);
        int n = 0;
        for (auto& r : reports)
            n += r.first == type;
        return n;
    }
    DWORD Thread()
    {
        std::lock_guard<std::mutex> l(m);
        return thread;
    }
    bool WaitFor(uint32_t type, uint32_t word, DWORD ms = 3000)
    {
        for (DWORD t0 = GetTickCount(); GetTickCount() - t0 < ms; Sleep(10)) {
            std::lock_guard<std::mutex> l(m);
            for (auto& r : reports)
                if (r.first == type && r.second == word)
                    return true;
        }
        return false;
    }
};

uint32_t __stdcall RawStatus(uint32_t type, const int32_t* data, void* context)
{
    Seen* s = static_cast<Seen*>(context);
    if (s->unregistered)
        ++s->lateCalls;
    ++s->calls;
    {
        std::lock_guard<std::mutex> l(s->m);
        s->reports.emplace_back(type, data ? static_cast<uint32_t>(*data) : 0xDEADu);
        s->thread = GetCurrentThreadId();
    }
    if (s->sleepMs)
        Sleep(s->sleepMs);
    return 0;
}

uint32_t __stdcall StatusProc(uint32_t status, uint32_t context)
{
    Seen* s = reinterpret_cast<Seen*>(static_cast<uintptr_t>(context));
    std::lock_guard<std::mutex> l(s->m);
    s->reports.emplace_back(status, context);
    return 0;
}

// Counts the status monitor's looks at the device. The monitor rests between two looks with a
// Sleep through the library's own imports, on a thread of its own, and nothing else in the
// library sleeps off the caller's thread. A check that something did not happen waits for a
// few looks rather than for a fixed time.
class MonitorLooks {
public:
    explicit MonitorLooks(HMODULE library)
        : patch_("KERNEL32.dll", "Sleep", reinterpret_cast<void*>(&CountingSleep), library)
    {
        caller_ = GetCurrentThreadId();
    }
    bool Patched() const { return patch_.Patched(); }
    // Waits until the monitor has ended `looks` more looks; false after three seconds. The first
    // of them may have begun before the call: two whole looks see what was set before it.
    bool WaitFor(long looks = 3)
    {
        const long until = count_ + looks;
        for (DWORD t0 = GetTickCount(); count_ < until; Sleep(5))
            if (GetTickCount() - t0 >= 3000)
                return false;
        return true;
    }

private:
    static void WINAPI CountingSleep(DWORD ms)
    {
        if (GetCurrentThreadId() != caller_)
            ++count_;
        Sleep(ms);
    }
    static inline std::atomic<long> count_{0};
    static inline std::atomic<DWORD> caller_{0};
    testkit::ImportPatch patch_;
};

uint64_t SharedNowMs()
{
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    return ((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) / 10000;
}

}  // namespace

TEST_F(VQCommTest, RawStatusReportsTheWordsOnItsOwnThreadAndEveryChange)
{
    sandbox->SetState("status.auto=0x00000010\nstatus.detail=0x00000201");
    MonitorLooks looks(lib->Module());
    ASSERT_TRUE(looks.Patched());
    Seen seen;
    EXPECT_EQ(VQC_E_BAD_ARGUMENT, lib->RegistRawStatusCallBack(nullptr, &seen));
    ASSERT_EQ(VQC_OK, lib->RegistRawStatusCallBack(RawStatus, &seen));
    ASSERT_TRUE(looks.WaitFor());
    EXPECT_EQ(0, seen.calls.load());  // nothing while no port is open and the device is there
    ASSERT_EQ(VQC_OK, lib->OpenPort());
    EXPECT_TRUE(seen.WaitFor(1, 0x10));
    EXPECT_TRUE(seen.WaitFor(2, 0x201));
    EXPECT_NE(GetCurrentThreadId(), seen.thread);

    sandbox->SetState("status.auto=0x00080030");  // cover open, paper end
    EXPECT_TRUE(seen.WaitFor(1, 0x00080030));

    sandbox->SetState("sim.offlineUntil=" + std::to_string(SharedNowMs() + 600));
    EXPECT_TRUE(seen.WaitFor(999, 0xDEAD));
    ASSERT_EQ(VQC_OK, lib->UnregistRawStatusCallback());
}

TEST_F(VQCommTest, StatusProcGetsTheAutomaticWordWithItsContext)
{
    Seen seen;
    ASSERT_EQ(VQC_OK, lib->OpenPort());
    uint32_t ctx = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&seen));
    ASSERT_EQ(VQC_OK, lib->RegisterStatusProc(StatusProc, ctx));
    EXPECT_TRUE(seen.WaitFor(0x10, ctx));
    EXPECT_EQ(VQC_OK, lib->UnregisterStatusProc());
}

TEST_F(VQCommTest, NoCallbackRunsAfterUnregisteringHasReturned)
{
    ASSERT_EQ(VQC_OK, lib->OpenPort());
    Seen seen;
    seen.sleepMs = 30;  // the callback is often running when unregistering starts
    for (int round = 0; round < 10; ++round) {
        seen.unregistered = false;
        {
            std::lock_guard<std::mutex> l(seen.m);
            seen.thread = 0;
        }
        ASSERT_EQ(VQC_OK, lib->RegistRawStatusCallBack(RawStatus, &seen));
        for (DWORD t0 = GetTickCount(); seen.Thread() == 0 && GetTickCount() - t0 < 3000;)
            Sleep(1);
        // The monitor's thread lives on until it sees the unregistering at its next look.
        HANDLE monitor = OpenThread(SYNCHRONIZE, FALSE, seen.Thread());
        ASSERT_NE(nullptr, monitor);
        Sleep(round * 5);  // unregistering meets the callback at another point each round
        ASSERT_EQ(VQC_OK, lib->UnregistRawStatusCallback());
        seen.unregistered = true;
        sandbox->SetState("status.detail=" + std::to_string(round + 1));  // would be reported
        // A late call would come before the thread ends.
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(monitor, 3000));
        CloseHandle(monitor);
    }
    EXPECT_EQ(0, seen.lateCalls.load());
}

namespace {

struct SelfRemoving {
    vqtest::VQCommLibrary* lib;
    std::atomic<HANDLE> thread{nullptr};  // the thread of the first call
    std::atomic<int> calls{0};
};

uint32_t __stdcall RemoveItself(uint32_t, const int32_t*, void* context)
{
    SelfRemoving* x = static_cast<SelfRemoving*>(context);
    HANDLE self = nullptr;
    if (!x->thread && DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self,
                                      SYNCHRONIZE, FALSE, 0))
        x->thread = self;
    ++x->calls;
    x->lib->UnregistRawStatusCallback();
    return 0;
}

}  // namespace

TEST_F(VQCommTest, UnregisteringFromInsideTheCallbackEndsTheReports)
{
    SelfRemoving ctx;
    ctx.lib = lib.get();
    ASSERT_EQ(VQC_OK, lib->OpenPort());
    ASSERT_EQ(VQC_OK, lib->RegistRawStatusCallBack(RemoveItself, &ctx));
    for (DWORD t0 = GetTickCount(); ctx.calls == 0 && GetTickCount() - t0 < 3000;)
        Sleep(5);
    ASSERT_NE(nullptr, ctx.thread.load());
    sandbox->SetState("status.auto=0x00000030");
    // The monitor's thread ends at its next look; a further call would come before.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ctx.thread, 3000));
    CloseHandle(ctx.thread);
    EXPECT_EQ(1, ctx.calls.load());
}

TEST_F(VQCommTest, AClosedPortWhoseDeviceIsGoneIsReportedLostOnceAndBackOnce)
{
    OnePort("");
    MonitorLooks looks(lib->Module());
    ASSERT_TRUE(looks.Patched());
    Seen seen;
    ASSERT_EQ(VQC_OK, lib->OpenPort());
    ASSERT_EQ(VQC_OK, lib->RegistRawStatusCallBack(RawStatus, &seen));
    ASSERT_TRUE(seen.WaitFor(1, 0x10));
    ASSERT_EQ(VQC_OK, lib->Close());
    ASSERT_TRUE(looks.WaitFor());
    EXPECT_EQ(0, seen.Count(999));  // closed by the program, the device is there

    OnePort("TestFails=1\r\n");  // the device stops answering
    EXPECT_TRUE(seen.WaitFor(999, 0xDEAD));
    ASSERT_TRUE(looks.WaitFor());
    EXPECT_EQ(1, seen.Count(999));
    // The device answers again: its words once more, the port still closed.
    const int words = seen.Count(1);
    OnePort("");
    for (DWORD t0 = GetTickCount(); seen.Count(1) == words && GetTickCount() - t0 < 3000;)
        Sleep(10);
    ASSERT_TRUE(looks.WaitFor());
    EXPECT_EQ(words + 1, seen.Count(1));
    OnePort("TestFails=1\r\n");
    ASSERT_TRUE(seen.WaitFor(999, 0xDEAD));
    // A new registration hears it again.
    ASSERT_EQ(VQC_OK, lib->UnregistRawStatusCallback());
    Seen again;
    ASSERT_EQ(VQC_OK, lib->RegistRawStatusCallBack(RawStatus, &again));
    EXPECT_TRUE(again.WaitFor(999, 0xDEAD));
    ASSERT_EQ(VQC_OK, lib->UnregistRawStatusCallback());
}

TEST_F(VQCommTest, AClosedPortIsReportedLostWhenItsCommunicationTestFails)
{
    // The watch of a closed port and the communication test agree, for each way a device
    // stops answering.
    for (const char* fault : {"TestFails=1\r\n", "Silent=1\r\n", "WrongReply=1\r\n", "ReplyDelayMs=1000\r\n",
                              "ReplyDelayMs=2500\r\n"}) {
        SCOPED_TRACE(fault);
        OnePort("");
        Seen seen;
        ASSERT_EQ(VQC_OK, lib->OpenPort());
        ASSERT_EQ(VQC_OK, lib->RegistRawStatusCallBack(RawStatus, &seen));
        ASSERT_TRUE(seen.WaitFor(1, 0x10));
        ASSERT_EQ(VQC_OK, lib->Close());
        OnePort(fault);
        PortRecord rec = vqtest::VQCommLibrary::Record(L"USB", L"USB001");
        EXPECT_EQ(VQC_E_TIMEOUT, lib->CommunicationTest(&rec));
        EXPECT_TRUE(seen.WaitFor(999, 0xDEAD));
        ASSERT_EQ(VQC_OK, lib->UnregistRawStatusCallback());
    }
}

TEST_F(VQCommTest, AnOpenPortWhoseDeviceStopsAnsweringItsStatusIsReportedLostOnceAndBackOnce)
{
    struct Case {
        const char* fault;
        bool answers;
    } cases[] = {
        {"Silent=1\r\n", false},
        {"WrongReply=1\r\n", false},
        {"SplitReply=3\r\n", false},
        {"ReplyDelayMs=1500\r\n", false},
        {"SplitReply=4\r\n", true},  // the four status bytes still come in one piece
        {"ReplyDelayMs=200\r\n", true},
    };
    MonitorLooks looks(lib->Module());
    ASSERT_TRUE(looks.Patched());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        OnePort("");
        Seen seen;
        ASSERT_EQ(VQC_OK, lib->OpenPort());
        ASSERT_EQ(VQC_OK, lib->RegistRawStatusCallBack(RawStatus, &seen));
        ASSERT_TRUE(seen.WaitFor(1, 0x10));
        const int words = seen.Count(1);

        OnePort(c.fault);
        uint32_t status = 0;
        if (c.answers) {
            ASSERT_TRUE(looks.WaitFor());
            EXPECT_EQ(0, seen.Count(999));
            EXPECT_EQ(VQC_OK, lib->GetStatus(&status));
        } else {
            EXPECT_TRUE(seen.WaitFor(999, 0xDEAD));
            ASSERT_TRUE(looks.WaitFor());
            EXPECT_EQ(1, seen.Count(999));
            // What the status request of a page meets.
            EXPECT_EQ(VQC_E_TIMEOUT, lib->GetStatus(&status));
            // It answers again on the port still open: its words once more.
            OnePort("");
            for (DWORD t0 = GetTickCount(); seen.Count(1) == words && GetTickCount() - t0 < 3000;)
                Sleep(10);
            ASSERT_TRUE(looks.WaitFor());
            EXPECT_EQ(words + 1, seen.Count(1));
            EXPECT_EQ(1, seen.Count(999));
        }
        ASSERT_EQ(VQC_OK, lib->UnregistRawStatusCallback());
        ASSERT_EQ(VQC_OK, lib->Close());
    }
}
