// Opening the port and the device traffic: Open/Initialize, Read, Write, Purge, GetStatus.
#include "VQCommTestBase.h"

TEST_F(VQCommTest, OpenThenInitializeAndASecondOpenIsRefused)
{
    // Initialize, Read and Write all need an open port and answer with the same error without one.
    EXPECT_EQ(VQC_E_COMM, lib->Initialize());
    Bytes r;
    EXPECT_EQ(VQC_E_COMM, Read(r));
    EXPECT_EQ(VQC_E_COMM, Write({0x1D, 0x72, 0x01}));
    ASSERT_EQ(VQC_OK, lib->Open(0));
    EXPECT_EQ(VQC_OK, lib->Initialize());
    // The refused second open leaves the first connection in place, as the successful Close after
    // it shows.
    EXPECT_EQ(VQC_E_OPEN, lib->Open(1));
    EXPECT_EQ(VQC_OK, lib->Close());
    EXPECT_EQ(VQC_E_COMM, lib->Initialize());
    EXPECT_EQ(VQC_OK, lib->Open(1));
}

TEST_F(VQCommTest, StatusRequestsAreAnsweredWholeInOneRead)
{
    sandbox->SetState("status.text=READY\nstatus.paper=12");
    ASSERT_EQ(VQC_OK, lib->OpenPort());
    Bytes r;
    ASSERT_EQ(VQC_OK, Write({0x1D, 0x72, 0x01}));
    ASSERT_EQ(VQC_OK, Read(r));
    // This request returns status.paper as a single byte: 12 is 0x0C.
    EXPECT_EQ(Bytes{0x0C}, r);
    ASSERT_EQ(VQC_OK, Write({0x1D, 0x72, 0x51}));
    ASSERT_EQ(VQC_OK, Read(r));
    // The text reply is framed by 0x37 0x42 in front and a zero byte behind, eight bytes here.
    EXPECT_EQ((Bytes{0x37, 0x42, 'R', 'E', 'A', 'D', 'Y', 0x00}), r);
}

TEST_F(VQCommTest, OneReadTakesEveryReplyWaitingAndASmallBufferLeavesTheRest)
{
    ASSERT_EQ(VQC_OK, lib->OpenPort());
    // The second command is cut after two bytes. Once the next write completes it, the read gets
    // four bytes of text reply ("0" is the start text) and then one paper byte.
    ASSERT_EQ(VQC_OK, Write({0x1D, 0x72, 0x51, 0x1D, 0x72}));
    ASSERT_EQ(VQC_OK, Write({0x01}));  // the rest of a split command
    Bytes r;
    ASSERT_EQ(VQC_OK, Read(r));
    EXPECT_EQ((Bytes{0x37, 0x42, '0', 0x00, 0x00}), r);

    ASSERT_EQ(VQC_OK, Write({0x1D, 0x72, 0x51}));
    // Room for two bytes only: 0x37 0x42 are taken, and the last two bytes wait for the next read.
    ASSERT_EQ(VQC_OK, Read(r, 100, 2));
    EXPECT_EQ((Bytes{0x37, 0x42}), r);
    ASSERT_EQ(VQC_OK, Read(r));
    EXPECT_EQ((Bytes{'0', 0x00}), r);
}

TEST_F(VQCommTest, ReadWithNothingWaitingTimesOutAndPurgeDropsReplies)
{
    ASSERT_EQ(VQC_OK, lib->OpenPort());
    Bytes r;
    DWORD t0 = GetTickCount();
    EXPECT_EQ(VQC_E_TIMEOUT, Read(r, 200));
    // GetTickCount advances in steps of roughly 10 to 16 ms, so a full 200 ms wait can measure
    // slightly less.
    EXPECT_GE(GetTickCount() - t0, 190u);
    EXPECT_TRUE(r.empty());
    // With a timeout of zero there is no wait, and the answer is "no data" instead of a timeout.
    EXPECT_EQ(VQC_E_NO_DATA, Read(r, 0));

    ASSERT_EQ(VQC_OK, Write({0x1D, 0x72, 0x01}));
    EXPECT_EQ(VQC_OK, lib->Purge());
    EXPECT_EQ(VQC_E_TIMEOUT, Read(r, 50));
}

TEST_F(VQCommTest, BadArgumentsAreRefused)
{
    ASSERT_EQ(VQC_OK, lib->OpenPort());
    uint8_t b[4];
    // Starts at a value other than 0, so the check below proves that even a refused Read clears
    // the count.
    uint32_t n = 7;
    EXPECT_EQ(VQC_E_BAD_ARGUMENT, lib->Read(nullptr, 4, &n, 10));
    EXPECT_EQ(0u, n);
    EXPECT_EQ(VQC_E_BAD_ARGUMENT, lib->Read(b, 4, nullptr, 10));
    EXPECT_EQ(VQC_E_BAD_ARGUMENT, lib->Write(b, 4, nullptr, 10));
    EXPECT_EQ(VQC_E_BAD_ARGUMENT, lib->Write(nullptr, 4, &n, 10));
    // A write of zero bytes is valid and succeeds with a count of 0.
    EXPECT_EQ(VQC_OK, lib->Write(b, 0, &n, 10));
    EXPECT_EQ(0u, n);
    EXPECT_EQ(VQC_E_BAD_ARGUMENT, lib->GetStatus(nullptr));
}

TEST_F(VQCommTest, GetStatusGivesTheCommunicationStateOfTheAutomaticStatus)
{
    uint32_t s = 0;
    EXPECT_EQ(VQC_E_COMM, lib->GetStatus(&s));  // no port open
    ASSERT_EQ(VQC_OK, lib->OpenPort());
    struct Case {
        const char* word;
        uint32_t state;
    } cases[] = {
        {"0x00000010", 0},   // the simulated device as it starts: online
        {"0x00020010", 18},  // paper near end
        {"0x00000018", 16},  // offline
        {"0x00000000", 16},  // no status
        {"0x00002010", 3},   // unrecoverable error
        {"0x00002810", 9},   // autocutter error before the unrecoverable one
        {"0x00080030", 6},   // cover open before paper end
        {"0x00080010", 7},
    };
    // The port stays open while the state file changes, so each call has to pick up the new word.
    // Where several conditions are set, one wins: 0x00002810 holds all the bits of 0x00002010 but
    // gives 9, not 3.
    for (const Case& c : cases) {
        sandbox->SetState(std::string("status.auto=") + c.word);
        // Matches none of the expected states, so a call that succeeds without setting s fails the
        // check.
        s = 0xEEEE;
        ASSERT_EQ(VQC_OK, lib->GetStatus(&s)) << c.word;
        EXPECT_EQ(c.state, s) << c.word;
    }
    // The port list is replaced under the open port: the new fault applies without reopening, and
    // the error is a timeout, not the one for a closed port.
    OnePort("Silent=1\r\n");
    EXPECT_EQ(VQC_E_TIMEOUT, lib->GetStatus(&s));
}

TEST_F(VQCommTest, TheStateFileHoldsTheStartValuesAndIsSharedByName)
{
    ASSERT_EQ(VQC_OK, lib->OpenPort());
    ASSERT_EQ(VQC_OK, Write({0x1D, 0x72, 0x01}));
    // The device wrote its start values into this test's own state file.
    EXPECT_EQ("0x00000010", sandbox->StateValue("status.auto"));
    // A value changed by anybody else is what the device answers next.
    sandbox->SetState("status.paper=3");
    Bytes r;
    // Takes the first request's reply out of the queue; otherwise the last read would return it
    // together with the 0x03.
    Read(r);
    ASSERT_EQ(VQC_OK, Write({0x1D, 0x72, 0x01}));
    ASSERT_EQ(VQC_OK, Read(r));
    EXPECT_EQ(Bytes{0x03}, r);
}

TEST_F(VQCommTest, AnOfflineDeviceRefusesOpenAndTestUntilItsTimeHasPassed)
{
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    // FILETIME counts units of 100 ns, so dividing by 10000 gives milliseconds, the unit
    // sim.offlineUntil is compared in.
    uint64_t now = ((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) / 10000;
    sandbox->SetState("sim.offlineUntil=" + std::to_string(now + 700));
    PortRecord rec = vqtest::VQCommLibrary::Record(L"USB", L"USB001");
    EXPECT_EQ(VQC_E_TIMEOUT, lib->CommunicationTest(&rec));
    // The same absence shows differently: the test reports a timeout, the open a communication
    // error.
    EXPECT_EQ(VQC_E_COMM, lib->Open(0));
    // Outlasts the 700 ms set above by 100 ms.
    Sleep(800);
    EXPECT_EQ(VQC_OK, lib->CommunicationTest(&rec));
    EXPECT_EQ(VQC_OK, lib->Open(0));
}
