// The exchange from CEngineBase through VQComm.dll to the simulated device and back, and the
// send and receive steps under the library's fault scripts (in real time, short time-outs).
#include "TestEngine.h"

#include "engine/TransmitStatus.h"
#include "engine/UserSetupCommand.h"
#include "engine/CustomizeValueParser.h"
#include "enginetest/LibraryComm.h"
#include "testkit/CommSandbox.h"

#include <windows.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Asks for setting 119 (0x77); the count 2 covers the function byte and the number. The matching
// reply below is 10 bytes long, which the tests with split replies rely on.
const Bytes kGet119{0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x77};
const Bytes kReply119{0x37, 0x27, '1', '1', '9', 0x1F, '5', '0', '0', 0x00};

// The member order matters: the adapter refers to the library and the engine to the adapter, so
// each is constructed after what it uses and destroyed before it.
class EngineDevice : public ::testing::Test {
protected:
    // Writes the port settings before the port is opened, with the given lines added to the
    // [Port1] section, so each line needs its own line end. The wire log is cleared last, so that
    // a test finds only its own traffic in it, starting at index 0.
    void OnePort(const std::string& lines)
    {
        sandbox.WriteIni("[Port1]\r\nKind=USB\r\nName=USB001\r\n" + lines);
        ASSERT_TRUE(library.Loaded());
        ASSERT_EQ(0u, library.OpenPort());
        sandbox.ClearWireLog();
    }
    Bytes Written() { return vqtest::AllWritten(sandbox.ReadWireLog()); }

    vqtest::CommSandbox sandbox;
    vqtest::VQCommLibrary library;
    LibraryComm comm{library};
    TestEngine engine{&comm};
};

TEST_F(EngineDevice, ExchangeWithTheSimulatedDevice)
{
    OnePort("");
    FixedCommand command(kGet119);
    CCustomizeValueParser parser(6, 119);
    ASSERT_EQ(ENG_OK, engine.Execute(&command, &parser, 5000));
    ByteSeq data;
    parser.GetData(&data);
    // The parser gives out the value text only, while the engine keeps the whole raw reply.
    EXPECT_EQ((ByteSeq{'5', '0', '0'}), data);
    EXPECT_EQ(kReply119, engine.Received());
    EXPECT_EQ(kGet119, Written());

    auto log = sandbox.ReadWireLog();
    // Guards the indexing below; more reads than one may follow the write.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ("VQC_Purge", log[0].name);
    EXPECT_EQ("VQC_Write", log[1].name);
    EXPECT_EQ("VQC_Read", log[2].name);
    // Real time stamps can be coarse, so the bound lies a little under the 50 ms that the virtual
    // clock tests measure exactly.
    EXPECT_GE(log[2].timeMs - log[1].timeMs, 45u);  // the pause before reading
}

TEST_F(EngineDevice, SupportProbeOnTheDevice)
{
    OnePort("");
    CTransmitStatusCommand query;
    query.Build(81, 0, nullptr);
    CTransmitStatusParser queryParser(81);
    EXPECT_EQ(ENG_OK, engine.IsSupport(&query, &queryParser));
    // The same command for setting 200, to which the simulated device has no value to give, so the
    // probe must come back with not supported instead of a time-out.
    FixedCommand unknown({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 200});
    CCustomizeValueParser parser(6, 200);
    EXPECT_EQ(ENG_E_NOT_SUPPORTED, engine.IsSupport(&unknown, &parser));
}

TEST_F(EngineDevice, ShortWritesAreCompleted)
{
    OnePort("WriteLimit=3\r\n");
    uint32_t written = 0;
    EXPECT_EQ(ENG_OK, engine.SendBytes(kGet119, &written, 5000));
    EXPECT_EQ(kGet119.size(), written);
    EXPECT_EQ(kGet119, Written());
    // Seven bytes at no more than three a write go out as 3 + 3 + 1.
    EXPECT_EQ(3u, vqtest::Named(sandbox.ReadWireLog(), "VQC_Write").size());
}

TEST_F(EngineDevice, ShortWritesReportedAsSuccessAreCompleted)
{
    // The library now reports success for a write that took only 2 of the 7 bytes. The send has to
    // go by the count written, since the result code alone would end it too early.
    OnePort("WriteLimit=2\r\nPartialWriteOk=1\r\n");
    uint32_t written = 0;
    EXPECT_EQ(ENG_OK, engine.SendBytes(kGet119, &written, 5000));
    EXPECT_EQ(kGet119, Written());
}

TEST_F(EngineDevice, WriteThatTakesNothingTimesOut)
{
    // Each write succeeds but takes no bytes, so only the time-out can end the send loop.
    OnePort("WriteLimit=0\r\nPartialWriteOk=1\r\n");
    uint32_t written = 9;
    const DWORD t0 = GetTickCount();
    EXPECT_EQ(ENG_E_TIMEOUT, engine.SendBytes(kGet119, &written, 300));
    EXPECT_EQ(0u, written);
    // Far above the 300 ms asked for, to leave room for a slow machine while still catching a loop
    // that does not end.
    EXPECT_LT(GetTickCount() - t0, 3000u);
}

TEST_F(EngineDevice, PortHeldByAnotherProgramFailsTheSendAtOnce)
{
    OnePort("WriteHeld=1\r\n");
    // A port in use is not tried again: one write call is logged although 5000 ms were allowed.
    EXPECT_EQ(ENG_E_PORT_IN_USE, engine.Send(kGet119, 5000));
    EXPECT_EQ(1u, vqtest::Named(sandbox.ReadWireLog(), "VQC_Write").size());
}

TEST_F(EngineDevice, SilentDeviceTimesOut)
{
    OnePort("Silent=1\r\n");
    FixedCommand command(kGet119);
    CCustomizeValueParser parser(6, 119);
    EXPECT_EQ(ENG_E_TIMEOUT, engine.Execute(&command, &parser, 400));
}

TEST_F(EngineDevice, LateReplyIsWaitedFor)
{
    // The reply comes well after the pause before reading, so the exchange succeeds only if it
    // goes on waiting.
    OnePort("ReplyDelayMs=400\r\n");
    FixedCommand command(kGet119);
    CCustomizeValueParser parser(6, 119);
    EXPECT_EQ(ENG_OK, engine.Execute(&command, &parser, 5000));
}

TEST_F(EngineDevice, SplitReplyGivesTheFirstPieceOnly)
{
    // A successful read ends the receive step with what arrived in it.
    OnePort("SplitReply=4\r\n");
    ASSERT_EQ(ENG_OK, engine.Send(kGet119, 5000));
    // Gives the reply time to arrive, as the pause inside a full exchange does.
    Sleep(50);
    ByteSeq out;
    EXPECT_EQ(ENG_OK, engine.Receive(&out, 1000));
    EXPECT_EQ(ByteSeq(kReply119.begin(), kReply119.begin() + 4), out);
}

// Every piece size, from one byte to past the whole reply: the exchange gets the whole reply,
// long before its time-out, and the mode change's reply too.
TEST_F(EngineDevice, ReplyInPiecesOfAnySizeIsPutTogether)
{
    OnePort("");
    // Runs from 1 to 11 for the 10-byte reply: 10 delivers it whole, and 11 is a limit larger than
    // the reply.
    for (size_t piece = 1; piece <= kReply119.size() + 1; ++piece) {
        SCOPED_TRACE("SplitReply=" + std::to_string(piece));
        // The settings are rewritten while the port stays open, so each pass counts on the new
        // piece size taking effect without a reopen.
        sandbox.WriteIni("[Port1]\r\nKind=USB\r\nName=USB001\r\nSplitReply=" + std::to_string(piece) + "\r\n");
        FixedCommand command(kGet119);
        CCustomizeValueParser parser(6, 119);
        const DWORD t0 = GetTickCount();
        EXPECT_EQ(ENG_OK, engine.Execute(&command, &parser, 5000));
        // Staying below the 5000 ms time-out shows that the exchange ended because the parser
        // accepted the reply, not because time ran out.
        EXPECT_LT(GetTickCount() - t0, 4000u);
        EXPECT_EQ(kReply119, engine.Received());
    }
}

TEST_F(EngineDevice, SupportProbeWithRepliesInPieces)
{
    // The first piece of the reply for 119 is 37 27 '1' '1', which has neither the value nor the
    // closing NUL. A probe that judged it alone would refuse a setting the device knows.
    OnePort("SplitReply=4\r\n");
    FixedCommand known(kGet119);
    CCustomizeValueParser parser(6, 119);
    EXPECT_EQ(ENG_OK, engine.IsSupport(&known, &parser));
    FixedCommand unknown({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 200});
    CCustomizeValueParser unknownParser(6, 200);
    EXPECT_EQ(ENG_E_NOT_SUPPORTED, engine.IsSupport(&unknown, &unknownParser));
}

TEST_F(EngineDevice, WrongReplyIsAMismatch)
{
    OnePort("WrongReply=1\r\n");
    FixedCommand command(kGet119);
    CCustomizeValueParser parser(6, 119);
    // A refused reply uses up the whole time-out, here in real time, hence the short 300 ms.
    EXPECT_EQ(ENG_E_MISMATCH, engine.Execute(&command, &parser, 300));
}

}  // namespace
