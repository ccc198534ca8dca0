// The one open-and-initialise loop of every reopen, over the real communication library.
#include "CVQCEx.h"
#include "PortOpening.h"
#include "services/VQCommApi.h"
#include "testkit/CommSandbox.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>

namespace {

class PortOpeningTest : public ::testing::Test {
protected:
    // The extra lines land inside the Port1 section, so they must end with a line break. Otherwise
    // the Port2 heading would be joined to the last of them.
    void Ports(const std::string& firstPortLines)
    {
        sandbox.WriteIni("[Port1]\r\nKind=USB\r\nName=USB001\r\n" + firstPortLines +
                         "[Port2]\r\nKind=USB\r\nName=USB002\r\n");
    }
    PortRecord Port(const wchar_t* name)
    {
        PortRecord port = {};
        std::wcscpy(port.portKind, L"USB");
        std::wcscpy(port.portName, name);
        return port;
    }
    int Calls(const char* name)
    {
        int n = 0;
        for (const vqtest::WireEntry& entry : sandbox.ReadWireLog())
            n += entry.name == name;
        return n;
    }
    // Closes the port in the destructor body, while the communication object and the sandbox still
    // exist. Members go afterwards in reverse order, the object before the sandbox.
    ~PortOpeningTest() override { comm.Close(); }

    vqtest::CommSandbox sandbox;
    CVQCEx comm;
    // The pauses pass at once; their sum.
    uint64_t slept = 0;
    // Adds the pause to the sum and returns at once, so a case with 5000 ms of pauses takes no
    // real time.
    std::function<void(uint32_t)> sleep = [this](uint32_t ms) { slept += ms; };
};

} // namespace

// No case sets the number of tries, so ten is the plan's default. With three failures the fourth
// open succeeds after three pauses, 3 * 500 = 1500 ms. A port that never opens costs ten pauses,
// 5000 ms, or nine, 4500 ms, when there is none after the last try.
TEST_F(PortOpeningTest, TriesPausesAndOutcomes)
{
    struct Case {
        const char* port1;     // fault script of USB001
        bool select;           // select USB001 first (else the library's selection, USB002)
        bool pauseAfterLast;
        bool initialise;
        PortOpenOutcome outcome;
        int opens;
        uint64_t slept;
        uint32_t lastOpen;
    } cases[] = {
        {"", true, true, true, PortOpenOutcome::Opened, 1, 0, VQC_OK},
        {"OpenFailures=3\r\n", true, true, true, PortOpenOutcome::Opened, 4, 1500, VQC_OK},
        {"OpenFailures=100\r\n", true, true, true, PortOpenOutcome::NotOpened, 10, 5000, VQC_E_COMM},
        {"OpenFailures=100\r\n", true, false, true, PortOpenOutcome::NotOpened, 10, 4500, VQC_E_COMM},
        {"Held=1\r\n", true, false, false, PortOpenOutcome::NotOpened, 10, 4500, 0x8000000Bu},
        {"OpenFailures=100\r\n", false, true, false, PortOpenOutcome::Opened, 1, 0, VQC_OK},
    };
    ASSERT_NE(nullptr, comm.Module());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.port1) + (c.select ? " selected" : " kept"));
        Ports(c.port1);
        // Makes USB002 the library's selection before each case. That is why the last case opens
        // at the first try although USB001 would fail a hundred times: the plan selects nothing
        // and USB002 has no faults.
        PortRecord other = Port(L"USB002");
        ASSERT_EQ(VQC_OK, comm.Functions().VQC_SetPort(&other));
        sandbox.ClearWireLog();
        slept = 0;
        PortRecord port = Port(L"USB001");
        // A value that no case expects, so the comparison below fails if the loop never writes the
        // result.
        uint32_t lastOpen = 0xEEEEEEEEu;
        PortOpenPlan plan;
        plan.select = c.select ? &port : nullptr;
        plan.mode = 1;
        plan.pauseMs = 500;
        plan.pauseAfterLast = c.pauseAfterLast;
        plan.initialise = c.initialise;
        plan.lastOpenResult = &lastOpen;
        plan.sleep = sleep;
        uint32_t result = 0xEEEEEEEEu;
        plan.result = &result;
        EXPECT_EQ(c.outcome, OpenPortWithRetries(comm, plan));
        EXPECT_EQ(c.lastOpen, result);
        EXPECT_EQ(c.opens, Calls("VQC_Open"));
        // The conjunction binds tighter than the conditional, so one call is expected only when
        // the port opened and the plan asked for initialisation.
        EXPECT_EQ(c.outcome == PortOpenOutcome::Opened && c.initialise ? 1 : 0, Calls("VQC_Initialize"));
        EXPECT_EQ(c.slept, slept);
        EXPECT_EQ(c.lastOpen, lastOpen);
        comm.Close();
    }
}

TEST_F(PortOpeningTest, APortAlreadyOpenCountsAsOpenedAndAStopEndsTheTries)
{
    Ports("");
    PortRecord port = Port(L"USB001");
    ASSERT_EQ(VQC_OK, comm.Functions().VQC_SetPort(&port));
    ASSERT_EQ(VQC_OK, comm.Open(0));  // opened by someone else meanwhile
    PortOpenPlan plan;
    plan.pauseMs = 500;
    plan.sleep = sleep;
    EXPECT_EQ(PortOpenOutcome::Opened, OpenPortWithRetries(comm, plan));
    EXPECT_EQ(0u, slept);
    comm.Close();

    Ports("OpenFailures=100\r\n");
    sandbox.ClearWireLog();
    int asked = 0;
    // The fourth question is the first to be answered with a stop. The questions fall before open
    // 1, pause 1, open 2 and pause 2, so exactly two opens are made.
    plan.stop = [&asked] { return ++asked > 3; };  // before each open and each pause
    EXPECT_EQ(PortOpenOutcome::NotOpened, OpenPortWithRetries(comm, plan));
    EXPECT_EQ(2, Calls("VQC_Open"));
}

// With a single try, the loop selects the port and reads the record back into a separate one. The
// caller's record stays as it was, so it can serve again for a later selection.
TEST_F(PortOpeningTest, TheSelectedRecordComesBackAsTheLibraryCompletesIt)
{
    Ports("");
    PortRecord port = Port(L"USB001");
    PortRecord readBack = {};
    uint32_t result = 0xEEEEEEEEu;
    PortOpenPlan plan;
    plan.tries = 1;
    plan.select = &port;
    plan.selected = &readBack;
    plan.result = &result;
    EXPECT_EQ(PortOpenOutcome::Opened, OpenPortWithRetries(comm, plan));
    EXPECT_EQ(0u, result);
    EXPECT_STREQ(L"USB001", readBack.portName);
    EXPECT_NE(L'\0', readBack.deviceName[0]);  // the device's name, as the library knows it
    EXPECT_EQ(L'\0', port.deviceName[0]);      // the caller's own record is left alone
}
