// Memory-switch commands, the switch report and the memory-switch object on a scripted device.
#include "MemorySwitch.h"
#include "MemorySwitchCommand.h"
#include "MemorySwitchParser.h"

#include "engine/EngineBase.h"
#include "engine/EngineResult.h"
#include "enginetest/FakeComm.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// The switch number may come as a data byte or as the parameter, and both give the same frame. A
// parameter of 0xFF beside data adds no byte.
TEST(MemorySwitchCommand, AcceptsFunctionsThreeAndFour)
{
    CMemorySwitchCommand cmd;
    ByteSeq out;
    const ByteSeq number{8};
    EXPECT_EQ(ENG_OK, cmd.Build(4, 0xFF, &number));
    cmd.GetBytes(&out);
    EXPECT_EQ((ByteSeq{0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08}), out);
    EXPECT_EQ(ENG_OK, cmd.Build(4, 8, nullptr));
    cmd.GetBytes(&out);
    EXPECT_EQ((ByteSeq{0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08}), out);
    // The first refusal, f = 1, meets the good frame built above; GetBytes must then report no
    // data instead of returning that frame.
    for (uint8_t f : {1, 2, 5, 6, 210}) {
        EXPECT_EQ(ENG_E_NOT_SUPPORTED, cmd.Build(f, 0xFF, &number)) << int(f);
        EXPECT_EQ(ENG_E_NO_DATA, cmd.GetBytes(&out));
    }
}

// A framed report without characters is a mismatch, while input of no bytes at all is
// ENG_E_NO_DATA. The identifier 0x27 in place of 0x21 and a missing NUL are refused too.
TEST(MemorySwitchParser, Table)
{
    const struct {
        const char* name;
        ByteSeq input;
        int result;
    } cases[] = {
        {"report", {0x37, 0x21, '1', '0', '0', '0', '0', '0', '0', '1', 0x00}, ENG_OK},
        {"no data", {0x37, 0x21, 0x00}, ENG_E_MISMATCH},
        {"other identifier", {0x37, 0x27, '1', 0x00}, ENG_E_MISMATCH},
        {"no NUL", {0x37, 0x21, '1', '0'}, ENG_E_MISMATCH},
        {"empty", {}, ENG_E_NO_DATA},
    };
    for (const auto& c : cases) {
        // A new parser for each row, so no data is carried over from the row before.
        CMemorySwitchParser parser(4, 8);
        EXPECT_EQ(c.result, parser.Parse(c.input)) << c.name;
    }
}

TEST(SwitchData, BitEightFirstAndOtherValuesTravelAsTheyAre)
{
    // The second record runs from bits[7] down to bits[0]: 1, then five times 2, then 1, then 0.
    // Adding '0' turns the 2 into '2' with no range check.
    const MemorySwitchRecord records[] = {{1, {1, 0, 0, 0, 0, 0, 0, 0}}, {8, {0, 1, 2, 2, 2, 2, 2, 1}}};
    EXPECT_EQ((ByteSeq{1, '0', '0', '0', '0', '0', '0', '0', '1', 8, '1', '2', '2', '2', '2', '2', '1', '0'}),
              CMemorySwitch::SwitchData(records, 2));
}

// Runs the memory switch object on the real engine exchange; only the communication object and the
// clock are replaced.
class MemorySwitchScripted : public ::testing::Test {
protected:
    // Adds nothing to CEngineBase but a constructor that passes the communication object on.
    class Engine : public CEngineBase {
    public:
        explicit Engine(IVQCommEx* comm) : CEngineBase(comm) {}
    };
    uint32_t Elapsed() const { return clock.now - t0; }

    // Each member is built on the ones above it, so this order must stay.
    enginetest::ScopedVirtualClock clock;
    enginetest::FakeComm comm{clock};
    Engine engine{&comm};
    CMemorySwitch msw{&engine};
    uint32_t t0 = clock.now;
};

TEST_F(MemorySwitchScripted, SetSendsTheSwitchesAndWaitsForNoReply)
{
    const MemorySwitchRecord r{1, {1, 0, 0, 0, 0, 0, 0, 0}};
    EXPECT_EQ(ENG_OK, msw.Set(&r, 1));
    // The count 0x0A is 10: one function byte, the switch number and eight characters.
    EXPECT_EQ((Bytes{0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x01, '0', '0', '0', '0', '0', '0', '0', '1'}),
              comm.Written());
    // Set gives Execute no parser, so the exchange ends without a read.
    EXPECT_EQ(0u, comm.Count('R'));
    EXPECT_EQ(ENG_E_ARGUMENT, msw.Set(nullptr, 1));
    EXPECT_EQ(ENG_E_ARGUMENT, msw.Set(&r, 0));
}

TEST_F(MemorySwitchScripted, GetReadsBitEightFirst)
{
    comm.Reply({0x37, 0x21, 0x31, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x31, 0x00});
    uint8_t bits[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(ENG_OK, msw.Get(8, bits));
    EXPECT_EQ((Bytes{1, 0, 0, 0, 0, 0, 0, 1}), Bytes(bits, bits + 8));
    EXPECT_EQ((Bytes{0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08}), comm.Written());

    // 10000001 reads the same from both ends, so this uneven pattern is what proves the order: '0'
    // '0' '0' '0' '0' '1' '1' '0' has bits 3 and 2 on, which are bits[2] and bits[1].
    comm.Reply({0x37, 0x21, '0', '0', '0', '0', '0', '1', '1', '0', 0x00});
    EXPECT_EQ(ENG_OK, msw.Get(1, bits));
    EXPECT_EQ((Bytes{0, 1, 1, 0, 0, 0, 0, 0}), Bytes(bits, bits + 8));
}

TEST_F(MemorySwitchScripted, GetRefusesAShortOrGarbledReport)
{
    // Three characters are too few, '2' is valid only when setting, and the last reply has no
    // characters at all.
    for (const Bytes& reply : {Bytes{0x37, 0x21, '1', '0', '1', 0x00},
                               Bytes{0x37, 0x21, '1', '0', '1', '0', '1', '0', '1', '2', 0x00},
                               Bytes{0x37, 0x21, 0x00}}) {
        comm.Reply(reply);
        uint8_t bits[8] = {9, 9, 9, 9, 9, 9, 9, 9};
        EXPECT_EQ(ENG_E_MISMATCH, msw.Get(1, bits));
        // Get checks all eight characters before it stores one, so a refused report leaves the
        // caller's array as it was.
        EXPECT_EQ(9, bits[0]);
    }
}

TEST_F(MemorySwitchScripted, GetOnASilentDeviceTimesOut)
{
    uint8_t bits[8] = {};
    EXPECT_EQ(ENG_E_TIMEOUT, msw.Get(1, bits));
    // The whole 5000 ms must pass in virtual time, with at most 300 ms on top.
    EXPECT_GE(Elapsed(), 5000u);
    EXPECT_LE(Elapsed(), 5300u);
}

// 255 is also 0xFF, the parameter value that adds no byte to a frame, so this number has to travel
// as data.
TEST_F(MemorySwitchScripted, SwitchNumber255IsSent)
{
    uint8_t out[16];
    uint32_t size = sizeof out;
    const uint8_t number = 255;
    EXPECT_EQ(ENG_OK, msw.GetCommand(4, &number, 1, out, &size));
    EXPECT_EQ((Bytes{0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0xFF}), Bytes(out, out + size));
}

TEST_F(MemorySwitchScripted, GetCommand)
{
    const MemorySwitchRecord records[] = {{1, {1, 0, 0, 0, 1, 0, 0, 0}}, {8, {1, 0, 0, 0, 0, 0, 0, 0}}};
    const uint8_t* data = reinterpret_cast<const uint8_t*>(records);
    uint8_t out[32] = {};
    // Too small on purpose: the first call stores the needed 24 in size, and the second call
    // succeeds with exactly that.
    uint32_t size = 10;
    EXPECT_EQ(ENG_E_BUFFER_SMALL, msw.GetCommand(3, data, 2, out, &size));
    EXPECT_EQ(24u, size);
    EXPECT_EQ(ENG_OK, msw.GetCommand(3, data, 2, out, &size));
    // 0x13 is 19: the function byte and two records of 9 bytes. With the five bytes before them
    // that makes 24.
    EXPECT_EQ((Bytes{0x1D, 0x28, 0x45, 0x13, 0x00, 0x03, 1, '0', '0', '0', '1', '0', '0', '0', '1',
                     8, '0', '0', '0', '0', '0', '0', '0', '1'}),
              Bytes(out, out + size));

    size = sizeof out;
    EXPECT_EQ(ENG_E_NO_DATA, msw.GetCommand(5, data, 1, out, &size));
    // An unknown type is refused before the size is written, unlike a buffer that is too small.
    EXPECT_EQ(sizeof out, size);
    EXPECT_EQ(ENG_E_ARGUMENT, msw.GetCommand(3, nullptr, 1, out, &size));
    EXPECT_EQ(ENG_E_ARGUMENT, msw.GetCommand(3, data, 0, out, &size));
    EXPECT_EQ(ENG_E_ARGUMENT, msw.GetCommand(3, data, 1, nullptr, &size));
    EXPECT_EQ(ENG_E_ARGUMENT, msw.GetCommand(3, data, 1, out, nullptr));
    // The limit is 0xFFFE / 9 = 7281 records, as the frame's count has 16 bits. The check comes
    // before the records are read, so the huge count never walks past the array.
    EXPECT_EQ(ENG_E_ARGUMENT, msw.GetCommand(3, data, 0xFFFFFFFFu, out, &size));
    // Building commands, like refusing them, never touches the communication object.
    EXPECT_TRUE(comm.calls.empty());
}

}  // namespace
