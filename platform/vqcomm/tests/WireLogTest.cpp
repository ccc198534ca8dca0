// The wire log: every call with its arguments, result and bytes, with times.
#include "VQCommTestBase.h"

TEST_F(VQCommTest, WireLogRecordsCallsBytesAndTimes)
{
    ASSERT_EQ(VQC_OK, lib->OpenPort());
    Bytes r;
    // Exchange logs one VQC_Write and one VQC_Read, and its 500 ms time-out appears in the write's
    // arguments. With the Read below, the log holds one write and two reads.
    ASSERT_EQ(VQC_OK, lib->Exchange({0x1D, 0x72, 0x01}, r, 500));
    // The one-byte answer has been taken already, so this read finds nothing and runs into its
    // time-out.
    Read(r, 50);
    auto log = sandbox->ReadWireLog();
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ("VQC_Open", log[0].name);
    EXPECT_EQ("mode=0", log[0].args);
    EXPECT_EQ(GetCurrentProcessId(), log[0].pid);
    EXPECT_EQ(GetCurrentThreadId(), log[0].tid);

    auto writes = vqtest::Named(log, "VQC_Write");
    ASSERT_EQ(1u, writes.size());
    EXPECT_EQ("size=3,timeout=500", writes[0].args);
    EXPECT_EQ(VQC_OK, writes[0].result);
    EXPECT_EQ((Bytes{0x1D, 0x72, 0x01}), writes[0].written);
    EXPECT_EQ("3", writes[0].Value("written"));

    auto reads = vqtest::Named(log, "VQC_Read");
    ASSERT_EQ(2u, reads.size());
    EXPECT_EQ(Bytes{0x00}, reads[0].read);
    EXPECT_EQ(VQC_E_TIMEOUT, reads[1].result);
    EXPECT_TRUE(reads[1].read.empty());
    // Asking for 40 instead of the full 50 ms leaves room for coarse timers: after a write logged
    // at 1000, the read's line must show 1040 or later.
    EXPECT_GE(reads[1].timeMs, writes[0].timeMs + 40);  // the time-out passed before the line
    for (size_t i = 1; i < log.size(); ++i)
        EXPECT_GE(log[i].timeMs, log[i - 1].timeMs);
}

TEST_F(VQCommTest, WireLogNamesThePortsAndEvents)
{
    PortRecord rec = vqtest::VQCommLibrary::Record(L"USB", L"USB001");
    lib->CommunicationTest(&rec);
    lib->SetPort(&rec);
    // A rejected call is logged too, with its error, so three calls give exactly three lines.
    lib->GetPort(nullptr);
    auto log = sandbox->ReadWireLog();
    ASSERT_EQ(3u, log.size());
    EXPECT_EQ("record=USB:USB001", log[0].args);
    EXPECT_EQ(VQC_E_BAD_ARGUMENT, log[2].result);
    EXPECT_EQ("record=null", log[2].args);
}

TEST(WireLogParse, ReadsCallsAndEvents)
{
    // Each entry starts with time, process and thread; a line of neither form is skipped, so three
    // lines give two entries.
    auto log = vqtest::ParseWireLog(
        "100 7 8 VQC_Write(size=2,timeout=100) -> 0x80000007 written=1 W=1D\r\n"
        "105 7 9 event RawStatus type=1 data=0x00000010\r\n"
        "garbage\r\n");
    ASSERT_EQ(2u, log.size());
    EXPECT_EQ(100u, log[0].timeMs);
    EXPECT_EQ(0x80000007u, log[0].result);
    EXPECT_EQ(Bytes{0x1D}, log[0].written);
    EXPECT_TRUE(log[1].isEvent);
    EXPECT_EQ("RawStatus", log[1].name);
    EXPECT_EQ("0x00000010", log[1].Value("data"));
    EXPECT_EQ(9u, log[1].tid);
}
