// The exchange: commands gathered into one write, the reply offered to the parsers in order,
// the acknowledgement, and the rule that a failed exchange lasts its whole time-out.
#include "TestEngine.h"

namespace {

using enginetest::Bytes;
using enginetest::FakeRead;

// Adds nothing to the fixture and only gives these tests their own suite name.
class Exchange : public EngineFixture {};

TEST_F(Exchange, NoParserReturnsAsSoonAsWritten)
{
    FixedCommand cmd({0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54});
    // With no parser there is nothing to wait for: no read, and not even the pause before reading,
    // so the clock does not move.
    EXPECT_EQ(ENG_OK, engine.Execute(&cmd, nullptr, 5000));
    EXPECT_EQ(0u, comm.Count('R'));
    EXPECT_EQ(0u, Elapsed());
    EXPECT_EQ((Bytes{0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54}), comm.Written());
}

TEST_F(Exchange, AcceptedReply)
{
    FixedCommand cmd({0x1D, 0x72, 0x01});
    // The parser returns the listed results one after another and keeps each input it was offered
    // in seen.
    ScriptedParser parser({ENG_OK});
    comm.Reply({0x0C});
    EXPECT_EQ(ENG_OK, engine.Execute(&cmd, &parser, 5000));
    // The purge comes before the write, so bytes left over from earlier traffic cannot be taken
    // for this command's reply.
    ASSERT_EQ(3u, comm.calls.size());
    EXPECT_EQ('P', comm.calls[0].kind);
    EXPECT_EQ('W', comm.calls[1].kind);
    EXPECT_EQ('R', comm.calls[2].kind);
    EXPECT_EQ(50u, comm.calls[2].at - comm.calls[1].at);  // the pause before reading
    EXPECT_EQ(std::vector<uint32_t>{50}, clock.sleeps);
    ASSERT_EQ(1u, parser.seen.size());
    EXPECT_EQ((ByteSeq{0x0C}), parser.seen[0]);
}

TEST_F(Exchange, CommandsGoInOneWriteInOrder)
{
    FixedCommand a({1, 2}), b({3}), c({4, 5});
    // A null command is skipped and the gathering goes on, unlike a command without bytes, which
    // ends it.
    EXPECT_EQ(ENG_OK, engine.Exchange({&a, nullptr, &b, &c}, {}, 5000));
    auto w = comm.CallsOf('W');
    ASSERT_EQ(1u, w.size());
    EXPECT_EQ((Bytes{1, 2, 3, 4, 5}), w[0].bytes);
}

TEST_F(Exchange, ACommandWithoutBytesEndsTheGathering)
{
    // The third command is never sent, yet the exchange succeeds, because the bytes gathered
    // before the empty one were written.
    FixedCommand a({1, 2}), empty({}), c({4, 5});
    EXPECT_EQ(ENG_OK, engine.Exchange({&a, &empty, &c}, {}, 5000));
    EXPECT_EQ((Bytes{1, 2}), comm.Written());
}

TEST_F(Exchange, NothingToSendFailsAfterTheTimeOut)
{
    FixedCommand empty({});
    ScriptedParser parser({ENG_OK});
    // A command list that yields no bytes is an error and not a receive-only exchange; that needs
    // an empty list. The failure still takes the full time-out although nothing was written.
    EXPECT_EQ(ENG_E_NO_COMM, engine.Execute(&empty, &parser, 5000));
    EXPECT_EQ(0u, comm.Count('W'));
    EXPECT_EQ(5000u, Elapsed());
}

TEST_F(Exchange, WrongReplyFailsOnlyAfterTheWholeTimeOut)
{
    FixedCommand cmd({1});
    ScriptedParser parser({ENG_E_MISMATCH});
    comm.Reply({0x37, 0x28, 0x00});
    EXPECT_EQ(ENG_E_MISMATCH, engine.Execute(&cmd, &parser, 5000));
    EXPECT_EQ(5000u, Elapsed());
    // The exchange read on for the rest of a reply that never came.
    EXPECT_EQ(1u, parser.seen.size());
}

// A reply that the port hands over in pieces is put together until a parser takes it, each
// piece offered with everything before it.
TEST_F(Exchange, ReplyInPiecesIsPutTogether)
{
    FixedCommand cmd({1});
    // The parser is offered 4, then 8, then 10 bytes. Its first two refusals only mean that the
    // reply is not complete yet.
    ScriptedParser parser({ENG_E_MISMATCH, ENG_E_MISMATCH, ENG_OK});
    comm.Reply({0x37, 0x27, '1', '1'});
    comm.Reply({'9', 0x1F, '5', '0'}, 300);
    comm.Reply({'0', 0x00}, 300);
    EXPECT_EQ(ENG_OK, engine.Execute(&cmd, &parser, 5000));
    ASSERT_EQ(3u, parser.seen.size());
    EXPECT_EQ((ByteSeq{0x37, 0x27, '1', '1', '9', 0x1F, '5', '0', '0', 0x00}), parser.seen[2]);
    EXPECT_EQ((ByteSeq{0x37, 0x27, '1', '1', '9', 0x1F, '5', '0', '0', 0x00}), engine.Received());
    EXPECT_LT(Elapsed(), 5000u);
}

// The rest of a reply must come within the exchange's time: what comes later is not waited for.
TEST_F(Exchange, ReplyWhoseRestComesTooLateFails)
{
    FixedCommand cmd({1});
    ScriptedParser parser({ENG_E_MISMATCH});
    comm.Reply({0x37, 0x27});
    // Moves the clock 100 ms for a read with nothing scripted, so the exchange can pass its 1000
    // ms by a few steps; the upper bound of 1300 allows for that.
    comm.defaultRead.costMs = 100;
    EXPECT_EQ(ENG_E_MISMATCH, engine.Execute(&cmd, &parser, 1000));
    EXPECT_GE(Elapsed(), 1000u);
    EXPECT_LE(Elapsed(), 1300u);
    // Reads that bring no new bytes do not offer the same reply to the parser again.
    EXPECT_EQ(1u, parser.seen.size());
}

// A time-out shorter than the pieces (the support probe's) still reads on while the device
// is sending.
TEST_F(Exchange, PiecesThatKeepComingAreReadAfterAShortTimeOut)
{
    FixedCommand cmd({1});
    ScriptedParser parser({ENG_E_MISMATCH, ENG_OK});
    comm.Reply({0x41, 0x42});
    comm.Reply({0x43});
    // One millisecond is already over after the 50 ms pause before the first read, so the second
    // piece is only fetched because the first one showed that the device is sending.
    EXPECT_EQ(ENG_OK, engine.Execute(&cmd, &parser, 1));
    ASSERT_EQ(2u, parser.seen.size());
    EXPECT_EQ((ByteSeq{0x41, 0x42, 0x43}), parser.seen[1]);
}

TEST_F(Exchange, SilentDeviceTimesOut)
{
    FixedCommand cmd({1});
    ScriptedParser parser({ENG_OK});
    EXPECT_EQ(ENG_E_TIMEOUT, engine.Execute(&cmd, &parser, 100000));
    EXPECT_GE(Elapsed(), 100000u);
    // Leaves 300 ms for the pause and the last read to run past the time-out.
    EXPECT_LE(Elapsed(), 100300u);
    EXPECT_TRUE(parser.seen.empty());
}

TEST_F(Exchange, SendFailureLastsTheTimeOut)
{
    FixedCommand cmd({1});
    ScriptedParser parser({ENG_OK});
    // The write fails at once, but the exchange waits out the rest of the 5000 ms before returning
    // the error, and it does not read after a failed send.
    comm.ScriptWrite(VQC_E_PORT_IN_USE, 0);
    EXPECT_EQ(ENG_E_PORT_IN_USE, engine.Execute(&cmd, &parser, 5000));
    EXPECT_EQ(5000u, Elapsed());
    EXPECT_EQ(0u, comm.Count('R'));
}

TEST_F(Exchange, ParsersAreTriedInOrderAndTheLastResultIsReturned)
{
    FixedCommand cmd({1});
    ScriptedParser first({ENG_E_MISMATCH}), second({ENG_OK}), third({ENG_OK});
    comm.Reply({0x41});
    // The null parser is passed over, and the third is not asked because the second accepted the
    // reply.
    EXPECT_EQ(ENG_OK, engine.Exchange({&cmd}, {&first, nullptr, &second, &third}, 5000));
    EXPECT_EQ(1u, first.seen.size());
    EXPECT_EQ(1u, second.seen.size());
    EXPECT_TRUE(third.seen.empty());

    ScriptedParser refuses({ENG_E_MISMATCH}), unsupported({ENG_E_NOT_SUPPORTED});
    comm.Reply({0x41});
    // When no parser accepts, the result of the last one counts: not supported replaces the
    // mismatch of the first.
    EXPECT_EQ(ENG_E_NOT_SUPPORTED, engine.Exchange({&cmd}, {&refuses, &unsupported}, 5000));
}

TEST_F(Exchange, ReceiveOnlyWithoutParsersIsAMismatch)
{
    comm.Reply({0x41});
    // An empty command list skips the write and goes on to read. With no parser to accept it, even
    // a reply that arrives ends as a mismatch after the full time.
    EXPECT_EQ(ENG_E_MISMATCH, engine.Exchange({}, {}, 1000));
    EXPECT_EQ(0u, comm.Count('W'));
    EXPECT_EQ(1000u, Elapsed());
}

TEST_F(Exchange, ReplyAskingForAnAcknowledgement)
{
    FixedCommand cmd({1});
    // The first result makes the exchange write the single byte 0x06 and read again.
    ScriptedParser parser({ENG_NEED_ACK, ENG_OK});
    comm.Reply({0x41});
    comm.Reply({0x42});
    EXPECT_EQ(ENG_OK, engine.Execute(&cmd, &parser, 5000));
    auto w = comm.CallsOf('W');
    ASSERT_EQ(2u, w.size());
    EXPECT_EQ((Bytes{0x06}), w[1].bytes);
    // One purge for each of the two writes.
    EXPECT_EQ(2u, comm.Count('P'));
    ASSERT_EQ(2u, parser.seen.size());
    // The reply after the acknowledgement starts afresh: the parser sees 42 and not 41 42, unlike
    // the pieces of a refused reply, which are joined.
    EXPECT_EQ((ByteSeq{0x42}), parser.seen[1]);
}

TEST_F(Exchange, FailedAcknowledgementEndsTheExchange)
{
    FixedCommand cmd({1});
    ScriptedParser parser({ENG_NEED_ACK});
    comm.Reply({0x41});
    // The first scripted write is the command and succeeds; the second is the acknowledgement,
    // whose failure comes back as ENG_E_COMM after the full time-out.
    comm.ScriptWrite(VQC_OK, -1);
    comm.ScriptWrite(0x80000001u, 0);
    EXPECT_EQ(ENG_E_COMM, engine.Execute(&cmd, &parser, 5000));
    EXPECT_EQ(5000u, Elapsed());
}

}  // namespace
