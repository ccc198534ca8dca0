// The fault scripts of a port.
#include "VQCommTestBase.h"

TEST_F(VQCommTest, OpenFailsTheScriptedNumberOfTimesThenSucceeds)
{
    OnePort("OpenFailures=2\n");
    EXPECT_EQ(VQC_E_COMM, lib->Open(0));
    EXPECT_EQ(VQC_E_COMM, lib->Open(0));
    EXPECT_EQ(VQC_OK, lib->Open(0));
}

TEST_F(VQCommTest, APortHeldByAnotherProgramRefusesOpenAndTest)
{
    OnePort("Held=1\n");
    PortRecord rec = vqtest::VQCommLibrary::Record(L"USB", L"USB001");
    EXPECT_EQ(VQC_E_PORT_IN_USE, lib->Open(0));
    EXPECT_EQ(VQC_E_PORT_IN_USE, lib->CommunicationTest(&rec));
}

TEST_F(VQCommTest, WriteHeldAnswersPortInUseAndWritesNothing)
{
    OnePort("WriteHeld=1\n");
    ASSERT_EQ(VQC_OK, lib->OpenPort());
    uint32_t w = 9;
    EXPECT_EQ(VQC_E_PORT_IN_USE, Write({0x1D, 0x72, 0x01}, &w));
    EXPECT_EQ(0u, w);
}

TEST_F(VQCommTest, FailingCommunicationTestLeavesOpenWorking)
{
    OnePort("TestFails=1\n");
    PortRecord rec = vqtest::VQCommLibrary::Record(L"USB", L"USB001");
    EXPECT_EQ(VQC_E_TIMEOUT, lib->CommunicationTest(&rec));
    EXPECT_EQ(VQC_OK, lib->OpenPort());
}

TEST_F(VQCommTest, SilentDeviceTakesWritesAndAnswersNothing)
{
    OnePort("Silent=1\n");
    ASSERT_EQ(VQC_OK, lib->OpenPort());
    ASSERT_EQ(VQC_OK, Write({0x1D, 0x72, 0x01}));
    Bytes r;
    EXPECT_EQ(VQC_E_TIMEOUT, Read(r, 150));
    uint32_t s;
    EXPECT_EQ(VQC_E_TIMEOUT, lib->GetStatus(&s));
    PortRecord rec = vqtest::VQCommLibrary::Record(L"USB", L"USB001");
    EXPECT_EQ(VQC_E_TIMEOUT, lib->CommunicationTest(&rec));
}

TEST_F(VQCommTest, LateReplyMissesAShortReadAndArrivesLater)
{
    OnePort("ReplyDelayMs=400\n");
    ASSERT_EQ(VQC_OK, lib->OpenPort());
    ASSERT_EQ(VQC_OK, Write({0x1D, 0x72, 0x01}));
    Bytes r;
    EXPECT_EQ(VQC_E_TIMEOUT, Read(r, 100));
    EXPECT_EQ(VQC_OK, Read(r, 1000));
    EXPECT_EQ(Bytes{0x00}, r);
}

TEST_F(VQCommTest, WrongReplyInvertsEveryByte)
{
    OnePort("WrongReply=1\n");
    ASSERT_EQ(VQC_OK, lib->OpenPort());
    ASSERT_EQ(VQC_OK, Write({0x1D, 0x72, 0x01}));
    Bytes r;
    ASSERT_EQ(VQC_OK, Read(r));
    EXPECT_EQ(Bytes{0xFF}, r);
}

TEST_F(VQCommTest, SplitReplyArrivesOnePiecePerRead)
{
    OnePort("SplitReply=3\n");
    sandbox->SetState("status.text=ABCD");
    ASSERT_EQ(VQC_OK, lib->OpenPort());
    ASSERT_EQ(VQC_OK, Write({0x1D, 0x72, 0x51}));
    Bytes r;
    ASSERT_EQ(VQC_OK, Read(r));
    EXPECT_EQ((Bytes{0x37, 0x42, 'A'}), r);
    ASSERT_EQ(VQC_OK, Read(r));
    EXPECT_EQ((Bytes{'B', 'C', 'D'}), r);
    ASSERT_EQ(VQC_OK, Read(r));
    EXPECT_EQ(Bytes{0x00}, r);
}

TEST_F(VQCommTest, PartialWritesReportHowMuchWent)
{
    struct Case {
        const char* ini;
        uint32_t result;
        uint32_t written;
    } cases[] = {
        {"WriteLimit=2\n", VQC_E_WRITE_INCOMPLETE, 2},
        {"WriteLimit=0\n", VQC_E_WRITE_INCOMPLETE, 0},
        {"WriteLimit=0\nPartialWriteOk=1\n", VQC_OK, 0},
        {"WriteLimit=5\n", VQC_OK, 3},
    };
    for (const Case& c : cases) {
        OnePort(c.ini);
        ASSERT_EQ(VQC_OK, lib->OpenPort()) << c.ini;
        uint32_t w = 99;
        EXPECT_EQ(c.result, Write({0x1D, 0x72, 0x01}, &w)) << c.ini;
        EXPECT_EQ(c.written, w) << c.ini;
        lib->Close();
        Sleep(20);  // a new modification time for the next port list
    }
}

TEST_F(VQCommTest, ARestOfAPartialWriteCompletesTheCommand)
{
    OnePort("WriteLimit=2\n");
    ASSERT_EQ(VQC_OK, lib->OpenPort());
    uint32_t w = 0;
    EXPECT_EQ(VQC_E_WRITE_INCOMPLETE, Write({0x1D, 0x72, 0x01}, &w));
    ASSERT_EQ(2u, w);
    EXPECT_EQ(VQC_OK, Write({0x01}, &w));
    Bytes r;
    ASSERT_EQ(VQC_OK, Read(r));
    EXPECT_EQ(Bytes{0x00}, r);
}

// A write stuck half-way: the port takes so many bytes after it opens, then none, until the
// library resets it, which also drops the half command in the device.
TEST_F(VQCommTest, AWriteThatStallsHalfWayGoesOnAfterAReset)
{
    OnePort("WriteStallAfter=5\n");
    ASSERT_EQ(VQC_OK, lib->OpenPort());
    uint32_t w = 0;
    EXPECT_EQ(VQC_OK, Write({0x1D, 0x72, 0x01}, &w));
    EXPECT_EQ(3u, w);
    EXPECT_EQ(VQC_E_WRITE_INCOMPLETE, Write({0x1D, 0x72, 0x01}, &w));
    EXPECT_EQ(2u, w);
    EXPECT_EQ(VQC_E_WRITE_INCOMPLETE, Write({0x01}, &w));
    EXPECT_EQ(0u, w);
    Bytes r;
    ASSERT_EQ(VQC_OK, Read(r));  // the first command's status byte only
    EXPECT_EQ(Bytes{0x00}, r);

    ASSERT_EQ(VQC_OK, lib->Reset());
    EXPECT_EQ(VQC_OK, Write({0x1D, 0x72, 0x01}, &w));
    EXPECT_EQ(3u, w);
    ASSERT_EQ(VQC_OK, Read(r));  // a whole command again, not the rest of the cut one
    EXPECT_EQ(Bytes{0x00}, r);
    EXPECT_NE(VQC_OK, Read(r, 50));

    OnePort("WriteStallAfter=0\nPartialWriteOk=1\n");
    EXPECT_EQ(VQC_OK, Write({0x1D}, &w));
    EXPECT_EQ(0u, w);
}

// A line that drops out for a moment: the write that reaches the byte takes what comes before
// it and fails; the writes after it go through, and the device takes them as the rest of the
// command it holds in part. A reset drops that part and counts afresh.
TEST_F(VQCommTest, ALineThatDropsOutOnceFailsOneWriteAfterTheBytesBeforeIt)
{
    OnePort("WriteDropAt=5\n");
    ASSERT_EQ(VQC_OK, lib->OpenPort());
    uint32_t w = 0;
    EXPECT_EQ(VQC_OK, Write({0x1D, 0x72, 0x01}, &w));
    EXPECT_EQ(3u, w);
    EXPECT_EQ(VQC_E_COMM, Write({0x1D, 0x72, 0x01}, &w));
    EXPECT_EQ(2u, w);
    EXPECT_EQ(VQC_OK, Write({0x01, 0x1D, 0x72, 0x01}, &w));
    EXPECT_EQ(4u, w);
    Bytes r;
    ASSERT_EQ(VQC_OK, Read(r));
    EXPECT_EQ((Bytes{0x00, 0x00, 0x00}), r) << "the three commands' status bytes";

    ASSERT_EQ(VQC_OK, Write({0x1D, 0x72}, &w));
    ASSERT_EQ(VQC_OK, lib->Reset());
    ASSERT_EQ(VQC_OK, Write({0x01}, &w));
    EXPECT_NE(VQC_OK, Read(r, 50)) << "the reset dropped the part";
    EXPECT_EQ(VQC_OK, Write({0x1D, 0x72, 0x01}, &w));
    EXPECT_EQ(VQC_E_COMM, Write({0x1D, 0x72, 0x01}, &w));
    EXPECT_EQ(1u, w) << "counted from the reset";
}

// The part of a command the device took stays in it across a close and an open only where the
// line keeps it; there the next bytes complete it, elsewhere they are a command of their own.
TEST_F(VQCommTest, ACommandTakenInPartOutlivesACloseOnlyOnALineThatKeepsIt)
{
    for (const char* keeps : {"", "CloseKeepsInput=1\n"}) {
        SCOPED_TRACE(keeps);
        OnePort(std::string("WriteStallAfter=2\nPartialWriteOk=1\n") + keeps);
        ASSERT_EQ(VQC_OK, lib->OpenPort());
        uint32_t w = 0;
        ASSERT_EQ(VQC_OK, Write({0x1D, 0x72, 0x01}, &w));
        ASSERT_EQ(2u, w);
        ASSERT_EQ(VQC_OK, lib->Close());
        ASSERT_EQ(VQC_OK, lib->OpenPort());
        ASSERT_EQ(VQC_OK, Write({0x01}, &w));
        ASSERT_EQ(1u, w);
        Bytes r;
        if (*keeps) {
            ASSERT_EQ(VQC_OK, Read(r));
            EXPECT_EQ(Bytes{0x00}, r);
        } else {
            EXPECT_NE(VQC_OK, Read(r, 50));
        }
        ASSERT_EQ(VQC_OK, lib->Close());
        Sleep(20);  // a new modification time for the next port list
    }
}

TEST_F(VQCommTest, TheCommunicationTestAndTheStatusRequestAgreeOnWhatTheDeviceAnswers)
{
    struct Case {
        const char* fault;
        uint32_t test;
        uint32_t status;
    } cases[] = {
        {"", VQC_OK, VQC_OK},
        {"Silent=1\n", VQC_E_TIMEOUT, VQC_E_TIMEOUT},
        {"WrongReply=1\n", VQC_E_TIMEOUT, VQC_E_TIMEOUT},
        {"SplitReply=3\n", VQC_E_TIMEOUT, VQC_E_TIMEOUT},
        {"SplitReply=4\n", VQC_OK, VQC_OK},
        {"ReplyDelayMs=1500\n", VQC_E_TIMEOUT, VQC_E_TIMEOUT},
        {"TestFails=1\n", VQC_E_TIMEOUT, VQC_OK},  // only the test is scripted to fail
    };
    for (const Case& c : cases) {
        OnePort(c.fault);
        PortRecord rec = vqtest::VQCommLibrary::Record(L"USB", L"USB001");
        EXPECT_EQ(c.test, lib->CommunicationTest(&rec)) << c.fault;
        ASSERT_EQ(VQC_OK, lib->OpenPort()) << c.fault;
        uint32_t status = 0;
        EXPECT_EQ(c.status, lib->GetStatus(&status)) << c.fault;
        ASSERT_EQ(VQC_OK, lib->Close());
    }
}
