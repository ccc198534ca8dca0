// The send and receive steps under scripted device faults, in virtual time.
#include "TestEngine.h"

namespace {

using enginetest::Bytes;
using enginetest::FakeRead;

// The registration tests need only a non-null function address to store and compare, so the body
// does nothing.
int __stdcall NoopCallback(int, void*)
{
    return 0;
}

// Both fixtures add nothing to EngineFixture; the two names keep the send and receive tests in
// separate suites. Each test gets a fresh clock, device and engine, so scripts left over from one
// test can't reach another.
class SendStep : public EngineFixture {};
class ReceiveStep : public EngineFixture {};

TEST_F(SendStep, PurgesThenWritesEverything)
{
    uint32_t written = 0;
    const Bytes bytes{0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x77};
    EXPECT_EQ(ENG_OK, engine.SendBytes(bytes, &written, 5000));
    EXPECT_EQ(7u, written);
    ASSERT_EQ(2u, comm.calls.size());
    EXPECT_EQ('P', comm.calls[0].kind);
    EXPECT_EQ('W', comm.calls[1].kind);
    // A single write call is given 100 ms; the 5000 passed in limits the whole step, not one call.
    EXPECT_EQ(100u, comm.calls[1].timeoutMs);
    EXPECT_EQ(bytes, comm.Written());
    EXPECT_EQ(0u, Elapsed());
}

// An empty sequence or a null count is refused with the no-device code although a device is
// present, and before the purge, so the device sees no call.
TEST_F(SendStep, RefusesNothingToSendAndNullCount)
{
    uint32_t written = 0;
    EXPECT_EQ(ENG_E_NO_COMM, engine.SendBytes({}, &written, 5000));
    EXPECT_EQ(ENG_E_NO_COMM, engine.SendBytes({1}, nullptr, 5000));
    EXPECT_TRUE(comm.calls.empty());
}

// The purge runs first, so its failure ends the step before a byte goes out; 0x80000001 comes back
// mapped to ENG_E_COMM.
TEST_F(SendStep, PurgeFailureWritesNothing)
{
    comm.purgeResult = 0x80000001u;
    uint32_t written = 0;
    EXPECT_EQ(ENG_E_COMM, engine.SendBytes({1, 2}, &written, 5000));
    EXPECT_EQ(0u, comm.Count('W'));
}

TEST_F(SendStep, PartialSuccessfulWritesGoOnWithTheRest)
{
    comm.ScriptWrite(VQC_OK, 3, 4000);
    comm.ScriptWrite(VQC_OK, 3, 4000);  // each renews the start: no time-out at 8000 ms
    uint32_t written = 0;
    const Bytes bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(ENG_OK, engine.SendBytes(bytes, &written, 5000));
    EXPECT_EQ(10u, written);
    EXPECT_EQ(bytes, comm.Written());
    auto w = comm.CallsOf('W');
    ASSERT_EQ(3u, w.size());
    // Each write offers only what is left: 10 bytes, 7 after the first 3 are taken, then 4. The
    // third write isn't scripted and takes the whole rest.
    EXPECT_EQ(10u, w[0].size);
    EXPECT_EQ(7u, w[1].size);
    EXPECT_EQ(4u, w[2].size);
}

// The first write takes 2 of the 4 bytes. One pause of 100 ms follows, then the other 2 go out,
// and the count covers both writes.
TEST_F(SendStep, IncompleteWriteSleepsAndRetries)
{
    comm.ScriptWrite(VQC_E_WRITE_INCOMPLETE, 2);
    uint32_t written = 0;
    EXPECT_EQ(ENG_OK, engine.SendBytes({1, 2, 3, 4}, &written, 5000));
    EXPECT_EQ(4u, written);
    EXPECT_EQ(std::vector<uint32_t>{100}, clock.sleeps);
    EXPECT_EQ((Bytes{1, 2, 3, 4}), comm.Written());
}

TEST_F(SendStep, IncompleteWithEverythingTakenCountsAsSuccess)
{
    // An accept value of -1 makes the device take everything offered. With nothing left to send,
    // the incomplete result turns into success, without a pause or a second write.
    comm.ScriptWrite(VQC_E_WRITE_INCOMPLETE, -1);
    uint32_t written = 0;
    EXPECT_EQ(ENG_OK, engine.SendBytes({1, 2, 3}, &written, 5000));
    EXPECT_EQ(3u, written);
    EXPECT_EQ(1u, comm.Count('W'));
}

// The limit has to be exceeded, not just reached, and a pause of 100 ms may overshoot it by that
// much: hence above 5000 and at most 5100. The one byte taken before the device got stuck is still
// counted.
TEST_F(SendStep, StuckIncompleteWriteTimesOut)
{
    comm.defaultWrite.result = VQC_E_WRITE_INCOMPLETE;
    comm.defaultWrite.accept = 0;
    comm.ScriptWrite(VQC_E_WRITE_INCOMPLETE, 1);
    uint32_t written = 0;
    EXPECT_EQ(ENG_E_TIMEOUT, engine.SendBytes({1, 2, 3}, &written, 5000));
    EXPECT_EQ(1u, written);
    EXPECT_GT(Elapsed(), 5000u);
    EXPECT_LE(Elapsed(), 5100u);
}

TEST_F(SendStep, SuccessWithNothingTakenDoesNotLoopForEver)
{
    comm.defaultWrite.result = VQC_OK;
    comm.defaultWrite.accept = 0;
    // Starting at 99 shows that the count is reset even when no byte is taken.
    uint32_t written = 99;
    EXPECT_EQ(ENG_E_TIMEOUT, engine.SendBytes({1, 2, 3}, &written, 1000));
    EXPECT_EQ(0u, written);
    EXPECT_GT(Elapsed(), 1000u);
    // Tries 100 ms apart fill 1000 ms with about 11 writes. A loop that went on without pausing
    // would exceed 12 at once, and virtual time would not move to end it.
    EXPECT_LE(comm.Count('W'), 12u);
}

// A port in use is not retried, neither by SendBytes nor by Send. One scripted result serves one
// write, so it is scripted again for the second call.
TEST_F(SendStep, PortInUseFailsAtOnce)
{
    comm.ScriptWrite(VQC_E_PORT_IN_USE, 0);
    uint32_t written = 0;
    EXPECT_EQ(ENG_E_PORT_IN_USE, engine.SendBytes({1, 2}, &written, 5000));
    EXPECT_EQ(1u, comm.Count('W'));
    comm.ScriptWrite(VQC_E_PORT_IN_USE, 0);
    EXPECT_EQ(ENG_E_PORT_IN_USE, engine.Send({1}, 5000));
    EXPECT_EQ(0u, Elapsed());
}

TEST_F(SendStep, PortInUseAfterTheTimeOutIsATimeOut)
{
    // Sixty incomplete tries with pauses of 100 ms would take 6000 ms, so the 5000 ms limit passes
    // while they last. The time-out is then the result, whatever the device would answer
    // afterwards.
    for (int i = 0; i < 60; ++i)
        comm.ScriptWrite(VQC_E_WRITE_INCOMPLETE, 0);
    comm.defaultWrite.result = VQC_E_PORT_IN_USE;
    comm.defaultWrite.accept = 0;
    uint32_t written = 0;
    EXPECT_EQ(ENG_E_TIMEOUT, engine.SendBytes({1, 2}, &written, 5000));
}

// These results end the step after one write and without a pause, even the device's own time-out
// 0x80000003. The byte taken by the failing write still counts, and 0x80000042, which has no code
// of its own, gives the general failure.
TEST_F(SendStep, OtherFailuresEndAtOnce)
{
    const struct {
        uint32_t comm;
        int engine;
    } cases[] = {{0x80000001u, ENG_E_COMM}, {0x80000004u, ENG_E_COMM_45},
                 {0x80000000u, ENG_E_FAILURE}, {0x80000003u, ENG_E_TIMEOUT}, {0x80000042u, ENG_E_FAILURE}};
    for (const auto& c : cases) {
        // The call log runs on across the cases; without clearing it the count of one write would
        // fail from the second case on.
        comm.calls.clear();
        comm.ScriptWrite(c.comm, 1);
        uint32_t written = 0;
        EXPECT_EQ(c.engine, engine.SendBytes({1, 2}, &written, 5000)) << std::hex << c.comm;
        EXPECT_EQ(1u, written);
        EXPECT_EQ(1u, comm.Count('W'));
    }
    EXPECT_EQ(0u, Elapsed());
}

TEST_F(SendStep, WritesAtMostFourMegabytesPerCall)
{
    // Ten bytes above 0x400000 force a second write, which must carry exactly those ten.
    const Bytes big(0x400000 + 10, 0x5A);
    uint32_t written = 0;
    EXPECT_EQ(ENG_OK, engine.SendBytes(big, &written, 5000));
    EXPECT_EQ(big.size(), written);
    auto w = comm.CallsOf('W');
    ASSERT_EQ(2u, w.size());
    EXPECT_EQ(0x400000u, w[0].size);
    EXPECT_EQ(10u, w[1].size);
}

TEST_F(SendStep, ACountAboveWhatWasOfferedIsNotBelieved)
{
    // The device now reports more bytes than it was offered. The step has to limit the count to
    // the 3 offered, or the total and the rest still to send would be wrong.
    comm.overReport = true;
    uint32_t written = 0;
    EXPECT_EQ(ENG_OK, engine.SendBytes({1, 2, 3}, &written, 5000));
    EXPECT_EQ(3u, written);
}

TEST_F(SendStep, EmptiesTheReceiveBuffer)
{
    comm.Reply({0x0C});
    ASSERT_EQ(ENG_OK, engine.ReceiveBytes(0));
    // This proves that the buffer holds a byte before the send; otherwise the check for an empty
    // buffer would show nothing.
    ASSERT_EQ(1u, engine.Received().size());
    uint32_t written = 0;
    engine.SendBytes({1}, &written, 5000);
    EXPECT_TRUE(engine.Received().empty());
}

TEST_F(ReceiveStep, OneSuccessfulReadReturnsAtOnce)
{
    comm.Reply({0x37, 0x27, 0x31, 0x00});
    // The 0xEE must be gone afterwards: Receive replaces the content of the output and doesn't
    // append to it.
    ByteSeq out{0xEE};
    EXPECT_EQ(ENG_OK, engine.Receive(&out, 5000));
    EXPECT_EQ((ByteSeq{0x37, 0x27, 0x31, 0x00}), out);
    auto r = comm.CallsOf('R');
    ASSERT_EQ(1u, r.size());
    EXPECT_EQ(0x100FFu, r[0].size);
    EXPECT_EQ(100u, r[0].timeoutMs);
}

// The read comes before the check of the time, so a limit of 0 still polls the device once, and
// returns without a pause.
TEST_F(ReceiveStep, TimeOutZeroReadsExactlyOnce)
{
    EXPECT_EQ(ENG_E_TIMEOUT, engine.ReceiveBytes(0));
    EXPECT_EQ(1u, comm.Count('R'));
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST_F(ReceiveStep, SilentDeviceTimesOutAfterTheWholeTime)
{
    ByteSeq out;
    EXPECT_EQ(ENG_E_TIMEOUT, engine.Receive(&out, 5000));
    EXPECT_GT(Elapsed(), 5000u);
    // One round is a read of up to 100 ms and a pause of 100 ms, so the step may end up to 200 ms
    // after its limit.
    EXPECT_LE(Elapsed(), 5200u);
    for (uint32_t s : clock.sleeps)
        EXPECT_EQ(100u, s);
}

// A read without data doesn't end the step while time is left: five empty reads pass and the sixth
// brings the byte.
TEST_F(ReceiveStep, LateReplyIsGathered)
{
    for (int i = 0; i < 5; ++i)
        comm.reads.push_back(FakeRead{VQC_E_NO_DATA, {}, 100});
    comm.Reply({0x0C});
    ByteSeq out;
    EXPECT_EQ(ENG_OK, engine.Receive(&out, 5000));
    EXPECT_EQ((ByteSeq{0x0C}), out);
    EXPECT_EQ(6u, comm.Count('R'));
}

TEST_F(ReceiveStep, DataThenTimeOutKeepsTheData)
{
    comm.reads.push_back(FakeRead{VQC_E_TIMEOUT, {0x41, 0x42}, 100});
    ByteSeq out{0xEE};
    EXPECT_EQ(ENG_E_TIMEOUT, engine.Receive(&out, 300));
    // On a time-out the caller's output is emptied, while the bytes that did arrive stay in the
    // engine's own buffer.
    EXPECT_TRUE(out.empty());
    EXPECT_EQ((ByteSeq{0x41, 0x42}), engine.Received());
}

// Together with the next test this fixes the result at the end of the time: no-data reads give
// ENG_E_NO_DATA when some bytes were gathered before, and ENG_E_TIMEOUT when none were.
TEST_F(ReceiveStep, DataThenNoDataGivesNoData)
{
    comm.reads.push_back(FakeRead{VQC_E_NO_DATA, {0x41}, 100});
    comm.defaultRead.result = VQC_E_NO_DATA;
    EXPECT_EQ(ENG_E_NO_DATA, engine.ReceiveBytes(300));
    EXPECT_EQ((ByteSeq{0x41}), engine.Received());
}

TEST_F(ReceiveStep, NoDataWithNothingReadIsATimeOut)
{
    comm.defaultRead.result = VQC_E_NO_DATA;
    EXPECT_EQ(ENG_E_TIMEOUT, engine.ReceiveBytes(300));
}

TEST_F(ReceiveStep, OtherFailureReturnsAtOnceKeepingWhatArrived)
{
    comm.reads.push_back(FakeRead{VQC_E_TIMEOUT, {0x41}, 100});
    // Only time-out and no-data results are waited out in these tests; this one maps to ENG_E_COMM
    // and stops the step at the second read, with the first byte kept.
    comm.reads.push_back(FakeRead{0x80000002u, {}, 0});
    EXPECT_EQ(ENG_E_COMM, engine.ReceiveBytes(5000));
    EXPECT_EQ((ByteSeq{0x41}), engine.Received());
    EXPECT_EQ(2u, comm.Count('R'));
}

TEST_F(ReceiveStep, NullOutputIsRefused)
{
    EXPECT_EQ(ENG_E_ARGUMENT, engine.Receive(nullptr, 0));
}

TEST(EngineWithoutComm, EveryDeviceOperationGivesNoComm)
{
    enginetest::ScopedVirtualClock clock;
    TestEngine engine(nullptr);
    uint32_t written = 0;
    ByteSeq out;
    // The command and parser are usable, so the refusals below come from the missing device and
    // not from bad arguments.
    FixedCommand cmd({1});
    ScriptedParser parser({ENG_OK});
    EXPECT_EQ(ENG_E_NO_COMM, engine.Send({1}, 5000));
    EXPECT_EQ(ENG_E_NO_COMM, engine.SendBytes({1}, &written, 5000));
    EXPECT_EQ(ENG_E_NO_COMM, engine.Receive(&out, 5000));
    EXPECT_EQ(ENG_E_NO_COMM, engine.Execute(&cmd, &parser, 5000));
    EXPECT_EQ(ENG_E_NO_COMM, engine.IsSupport(&cmd, &parser));
    EXPECT_EQ(nullptr, engine.GetComm());
    int context = 0;
    EXPECT_EQ(ENG_OK, engine.RegisterCallback(NoopCallback, &context));
    // The virtual clock starts at 1000, so this says that no operation waited.
    EXPECT_EQ(0u, clock.now - 1000);
}

TEST(EngineCallback, StoredAndCleared)
{
    TestEngine engine(nullptr);
    int context = 0;
    ENGINE_CALLBACK cb = NoopCallback;
    // Callback and context must both be non-null. A refused registration stores neither, which the
    // check after these two lines shows for the callback.
    EXPECT_EQ(ENG_E_NO_COMM, engine.RegisterCallback(nullptr, &context));
    EXPECT_EQ(ENG_E_NO_COMM, engine.RegisterCallback(cb, nullptr));
    EXPECT_EQ(nullptr, engine.Callback());
    EXPECT_EQ(ENG_OK, engine.RegisterCallback(cb, &context));
    EXPECT_EQ(cb, engine.Callback());
    EXPECT_EQ(&context, engine.Context());
    EXPECT_EQ(ENG_OK, engine.UnregisterCallback());
    EXPECT_EQ(nullptr, engine.Callback());
    EXPECT_EQ(nullptr, engine.Context());
}

}  // namespace
