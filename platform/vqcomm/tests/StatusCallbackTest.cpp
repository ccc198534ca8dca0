// The automatic status reports on the library's own thread.
#include "VQCommTestBase.h"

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
    Seen seen;
    EXPECT_EQ(VQC_E_BAD_ARGUMENT, lib->RegistRawStatusCallBack(nullptr, &seen));
    ASSERT_EQ(VQC_OK, lib->RegistRawStatusCallBack(RawStatus, &seen));
    Sleep(150);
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
        int before = seen.calls;
        ASSERT_EQ(VQC_OK, lib->RegistRawStatusCallBack(RawStatus, &seen));
        for (DWORD t0 = GetTickCount(); seen.calls == before && GetTickCount() - t0 < 3000;)
            Sleep(1);
        Sleep(round * 5);
        ASSERT_EQ(VQC_OK, lib->UnregistRawStatusCallback());
        seen.unregistered = true;
        sandbox->SetState("status.detail=" + std::to_string(round + 1));  // would be reported
        Sleep(120);
    }
    EXPECT_EQ(0, seen.lateCalls.load());
}

namespace {

struct SelfRemoving {
    vqtest::VQCommLibrary* lib;
    std::atomic<int> calls{0};
};

uint32_t __stdcall RemoveItself(uint32_t, const int32_t*, void* context)
{
    SelfRemoving* x = static_cast<SelfRemoving*>(context);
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
    sandbox->SetState("status.auto=0x00000030");
    Sleep(200);
    EXPECT_EQ(1, ctx.calls.load());
}

TEST_F(VQCommTest, AClosedPortWhoseDeviceIsGoneIsReportedLostOnceAndBackOnce)
{
    OnePort("");
    Seen seen;
    ASSERT_EQ(VQC_OK, lib->OpenPort());
    ASSERT_EQ(VQC_OK, lib->RegistRawStatusCallBack(RawStatus, &seen));
    ASSERT_TRUE(seen.WaitFor(1, 0x10));
    ASSERT_EQ(VQC_OK, lib->Close());
    Sleep(200);
    EXPECT_EQ(0, seen.Count(999));  // closed by the program, the device is there

    OnePort("TestFails=1\r\n");  // the device stops answering
    EXPECT_TRUE(seen.WaitFor(999, 0xDEAD));
    Sleep(200);
    EXPECT_EQ(1, seen.Count(999));
    // The device answers again: its words once more, the port still closed.
    const int words = seen.Count(1);
    OnePort("");
    for (DWORD t0 = GetTickCount(); seen.Count(1) == words && GetTickCount() - t0 < 3000;)
        Sleep(10);
    Sleep(200);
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
            Sleep(300);
            EXPECT_EQ(0, seen.Count(999));
            EXPECT_EQ(VQC_OK, lib->GetStatus(&status));
        } else {
            EXPECT_TRUE(seen.WaitFor(999, 0xDEAD));
            Sleep(200);
            EXPECT_EQ(1, seen.Count(999));
            // What the status request of a page meets.
            EXPECT_EQ(VQC_E_TIMEOUT, lib->GetStatus(&status));
            // It answers again on the port still open: its words once more.
            OnePort("");
            for (DWORD t0 = GetTickCount(); seen.Count(1) == words && GetTickCount() - t0 < 3000;)
                Sleep(10);
            Sleep(200);
            EXPECT_EQ(words + 1, seen.Count(1));
            EXPECT_EQ(1, seen.Count(999));
        }
        ASSERT_EQ(VQC_OK, lib->UnregistRawStatusCallback());
        ASSERT_EQ(VQC_OK, lib->Close());
    }
}
