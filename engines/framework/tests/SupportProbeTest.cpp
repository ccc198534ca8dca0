// The support probe: the query followed by a status request, so even an ignored query gets
// an answer at once.
#include "TestEngine.h"

#include "engine/TransmitStatus.h"

namespace {

using enginetest::Bytes;
using enginetest::FakeRead;

const Bytes kStatusRequest{0x1D, 0x72, 0x01};

class SupportProbe : public EngineFixture {
protected:
    void SetUp() override
    {
        query.Build(81, 0, nullptr);
        // A device that answers the status request, and the query only when it knows it.
        comm.onWrite = [this](const Bytes& written) {
            if (written.size() < 3 || !std::equal(kStatusRequest.begin(), kStatusRequest.end(), written.end() - 3))
                return;
            Bytes reply = knowsQuery ? Bytes{0x37, 0x42, 0x4F, 0x4B, 0x00} : Bytes{};
            reply.push_back(0x0C);
            if (!silent)
                comm.Reply(reply);
        };
    }

    CTransmitStatusCommand query;
    CTransmitStatusParser queryParser{81};
    bool knowsQuery = true;
    bool silent = false;
};

TEST_F(SupportProbe, SupportedWhenTheQueryIsAnswered)
{
    EXPECT_EQ(ENG_OK, engine.IsSupport(&query, &queryParser));
    auto w = comm.CallsOf('W');
    ASSERT_EQ(1u, w.size());
    EXPECT_EQ((Bytes{0x1D, 0x72, 0x51, 0x1D, 0x72, 0x01}), w[0].bytes);
    ByteSeq data;
    EXPECT_EQ(ENG_OK, queryParser.GetData(&data));
}

TEST_F(SupportProbe, NotSupportedWhenOnlyTheStatusByteComes)
{
    knowsQuery = false;
    EXPECT_EQ(ENG_E_NOT_SUPPORTED, engine.IsSupport(&query, &queryParser));
    // drain, exchange read, final drain; one 100 ms read each, no long wait
    EXPECT_EQ(3u, comm.Count('R'));
    EXPECT_LE(Elapsed(), 400u);
}

TEST_F(SupportProbe, SilentDeviceTimesOutAfterOneRead)
{
    silent = true;
    EXPECT_EQ(ENG_E_TIMEOUT, engine.IsSupport(&query, &queryParser));
    EXPECT_EQ(3u, comm.Count('R'));
    EXPECT_EQ((std::vector<uint32_t>{50}), clock.sleeps);
}

TEST_F(SupportProbe, DrainsPendingInputFirst)
{
    comm.Reply({0x0C});
    comm.Reply({0x37, 0x42, 0x00});
    EXPECT_EQ(ENG_OK, engine.IsSupport(&query, &queryParser));
    // two stale replies and the empty read that ends the drain come before the write
    ASSERT_GE(comm.calls.size(), 4u);
    EXPECT_EQ('R', comm.calls[0].kind);
    EXPECT_EQ('R', comm.calls[1].kind);
    EXPECT_EQ('R', comm.calls[2].kind);
    EXPECT_EQ('P', comm.calls[3].kind);
    EXPECT_EQ(0u, comm.calls[2].bytes.size());
    EXPECT_EQ('R', comm.calls.back().kind);  // and once more at the end
}

TEST_F(SupportProbe, NullArgumentsAreRefused)
{
    EXPECT_EQ(ENG_E_ARGUMENT, engine.IsSupport(nullptr, &queryParser));
    EXPECT_EQ(ENG_E_ARGUMENT, engine.IsSupport(&query, nullptr));
    EXPECT_TRUE(comm.calls.empty());
}

TEST_F(SupportProbe, WriteFailureIsReturned)
{
    comm.ScriptWrite(0x80000001u, 0);
    EXPECT_EQ(ENG_E_COMM, engine.IsSupport(&query, &queryParser));
}

}  // namespace
