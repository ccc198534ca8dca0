// Every slot of the engine object in-process: the bytes it writes, how it reads the device's
// replies, GetCommand's size protocol, and the failures, in virtual time.
#include "Polishcore.h"
#include "engine/EngineResult.h"
#include "enginetest/ScriptedComm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// The three reads differ in the selector, 0x30 to 0x32. The length 3 covers the function byte,
// 0x02 and the selector.
const ByteSeq kGetTop = {0x1C, 0x28, 0x45, 0x03, 0x00, 0x3D, 0x02, 0x30};
const ByteSeq kGetBottom = {0x1C, 0x28, 0x45, 0x03, 0x00, 0x3D, 0x02, 0x31};
const ByteSeq kGetExtended = {0x1C, 0x28, 0x45, 0x03, 0x00, 0x3D, 0x02, 0x32};

// Wraps a payload as the parser expects it: '7', 'H', the data, NUL. The cases below can then list
// the payload alone.
ByteSeq Reply(const ByteSeq& data)
{
    ByteSeq r = {0x37, 0x48};
    r.insert(r.end(), data.begin(), data.end());
    r.push_back(0x00);
    return r;
}

// Copies n raw bytes into a sequence, so that records can be compared as a whole and a failed
// check prints the bytes.
ByteSeq Bytes(const void* p, size_t n)
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return ByteSeq(b, b + n);
}

// Nothing is scripted at the start, so a read runs into the time-out unless the test calls ReplyTo
// first. The order of the members matters, as each later one uses the one before.
class PolishcoreTest : public ::testing::Test {
protected:
    enginetest::ScopedVirtualClock clock;
    ScriptedComm comm{clock};
    CPolishcore engine{&comm};
};

}  // namespace

TEST_F(PolishcoreTest, CommandsWithoutReply)
{
    const LogoRecord top = {1, 0x41, 0x42, 1, 3};
    // The count of 9 must not reach the wire, since a bottom logo is sent without one.
    const LogoRecord bottom = {2, 0x20, 0x21, 2, 9};
    // Alignments 0 to 2 become the digits '0' to '2'; 7 is not refused but sent as 0xFF.
    const LogoRecord oddAlignment = {2, 0x20, 0x21, 7, 0};
    // Key 1 is sent as 0x30 and keys 2 to 5 as 0x40 to 0x43, with values 0 and 1 as digits. The
    // pair {6, 2} is outside both ranges and goes out as 0xFF 0xFF. Six pairs make 12 bytes, so
    // the length is 12 + 2 = 14, or 0x0E.
    const LogoExtendedPair pairs[] = {{1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}, {6, 2}};
    struct Case {
        const char* name;
        std::function<int(IPolishcore&)> call;
        ByteSeq bytes;
    } cases[] = {
        {"cancel top", [](IPolishcore& e) { return e.CancelLogo(1); }, {0x1C, 0x28, 0x45, 0x06, 0x00, 0x3C, 0x02, 0x30, 0x43, 0x4C, 0x52}},
        {"cancel bottom", [](IPolishcore& e) { return e.CancelLogo(2); }, {0x1C, 0x28, 0x45, 0x06, 0x00, 0x3C, 0x02, 0x31, 0x43, 0x4C, 0x52}},
        {"cancel extended", [](IPolishcore& e) { return e.CancelLogo(3); }, {0x1C, 0x28, 0x45, 0x06, 0x00, 0x3C, 0x02, 0x32, 0x43, 0x4C, 0x52}},
        {"cancel other", [](IPolishcore& e) { return e.CancelLogo(9); }, {0x1C, 0x28, 0x45, 0x06, 0x00, 0x3C, 0x02, 0xFF, 0x43, 0x4C, 0x52}},
        {"set top", [&](IPolishcore& e) { return e.SetLogo(&top); }, {0x1C, 0x28, 0x45, 0x06, 0x00, 0x3E, 0x02, 0x41, 0x42, 0x31, 0x03}},
        {"set bottom", [&](IPolishcore& e) { return e.SetLogo(&bottom); }, {0x1C, 0x28, 0x45, 0x05, 0x00, 0x3F, 0x02, 0x20, 0x21, 0x32}},
        {"set odd alignment", [&](IPolishcore& e) { return e.SetLogo(&oddAlignment); }, {0x1C, 0x28, 0x45, 0x05, 0x00, 0x3F, 0x02, 0x20, 0x21, 0xFF}},
        {"set extended", [&](IPolishcore& e) { return e.SetLogoExtended(pairs, 6); },
         {0x1C, 0x28, 0x45, 0x0E, 0x00, 0x40, 0x02, 0x30, 0x31, 0x40, 0x30, 0x41, 0x31, 0x42, 0x30, 0x43, 0x31, 0xFF, 0xFF}},
        {"set one extended", [&](IPolishcore& e) { return e.SetLogoExtended(pairs + 2, 1); }, {0x1C, 0x28, 0x45, 0x04, 0x00, 0x40, 0x02, 0x41, 0x31}},
    };
    for (const Case& c : cases) {
        // A device and engine for each row, so that exactly one write can be expected.
        ScriptedComm device(clock);
        CPolishcore e(&device);
        const uint32_t t0 = clock.NowMs();
        EXPECT_EQ(ENG_OK, c.call(e)) << c.name;
        ASSERT_EQ(1u, device.writes.size()) << c.name;
        EXPECT_EQ(c.bytes, device.writes[0]) << c.name;
        // No read and no time passed: these operations return once the command is written and do
        // not wait for the device.
        EXPECT_EQ(0, device.reads) << c.name;
        EXPECT_EQ(t0, clock.NowMs()) << c.name;
    }
}

TEST_F(PolishcoreTest, ArgumentsAreCheckedBeforeAnyTraffic)
{
    // SetLogo takes kinds 1 and 2. Kind 3, the extended settings, can be cancelled with CancelLogo
    // but not set as a logo record.
    const LogoRecord none = {0, 1, 2, 0, 0};
    const LogoRecord three = {3, 1, 2, 0, 0};
    LogoExtendedPair pair = {1, 1};
    EXPECT_EQ(ENG_E_ARGUMENT, engine.GetLogo(nullptr));
    EXPECT_EQ(ENG_E_ARGUMENT, engine.SetLogo(nullptr));
    EXPECT_EQ(ENG_E_ARGUMENT, engine.SetLogo(&none));
    EXPECT_EQ(ENG_E_ARGUMENT, engine.SetLogo(&three));
    EXPECT_EQ(ENG_E_ARGUMENT, engine.GetLogoExtended(nullptr, 5));
    EXPECT_EQ(ENG_E_ARGUMENT, engine.GetLogoExtended(&pair, 0));
    EXPECT_EQ(ENG_E_ARGUMENT, engine.SetLogoExtended(nullptr, 1));
    EXPECT_EQ(ENG_E_ARGUMENT, engine.SetLogoExtended(&pair, 0));
    // A refusal must come before the write, or the device would already have acted on a bad
    // request.
    EXPECT_TRUE(comm.writes.empty());
}

TEST_F(PolishcoreTest, WithoutCommunicationObjectDeviceOperationsAnswerMissingObject)
{
    CPolishcore e(nullptr);
    // The arguments are valid here, so that the missing object is what gets reported and not
    // ENG_E_ARGUMENT.
    LogoRecord record = {1, 0, 0, 0, 0};
    LogoExtendedPair pairs[5] = {};
    EXPECT_EQ(ENG_E_NO_OBJECT, e.CancelLogo(1));
    EXPECT_EQ(ENG_E_NO_OBJECT, e.GetLogo(&record));
    EXPECT_EQ(ENG_E_NO_OBJECT, e.SetLogo(&record));
    EXPECT_EQ(ENG_E_NO_OBJECT, e.GetLogoExtended(pairs, 5));
    EXPECT_EQ(ENG_E_NO_OBJECT, e.SetLogoExtended(pairs, 5));
    uint8_t out[16];
    uint32_t size = sizeof out;
    EXPECT_EQ(ENG_OK, e.GetCommand(2, nullptr, 0, out, &size));  // needs no device
    // Three header bytes, two length bytes, the function byte and 0x02; type 2 adds no selector.
    EXPECT_EQ(7u, size);
}

TEST_F(PolishcoreTest, GetLogoReadsTheReply)
{
    // A payload is '2', the kind as '0' or '1', '2', two key codes, the alignment digit and, for a
    // top logo, the count digits: '1' '2' gives 12. The digit '5' after a bottom logo is ignored.
    // Just '2' and the kind means that none is stored, which is a success with alignment 255, as
    // is an unknown alignment such as '9'.
    struct Case {
        const char* name;
        uint8_t kind;
        ByteSeq data;
        int result;
        LogoRecord record;
    } cases[] = {
        {"top", 1, {0x32, 0x30, 0x32, 0x41, 0x42, 0x31, 0x32}, ENG_OK, {0, 0x41, 0x42, 1, 2}},
        {"top, two digits", 1, {0x32, 0x30, 0x32, 0x41, 0x42, 0x30, 0x31, 0x32}, ENG_OK, {0, 0x41, 0x42, 0, 12}},
        {"top, no count", 1, {0x32, 0x30, 0x32, 0x41, 0x42, 0x32}, ENG_OK, {0, 0x41, 0x42, 2, 0}},
        {"bottom", 2, {0x32, 0x31, 0x32, 0x20, 0x21, 0x32, 0x35}, ENG_OK, {0, 0x20, 0x21, 2, 0}},
        {"odd alignment", 2, {0x32, 0x31, 0x32, 0x20, 0x21, 0x39}, ENG_OK, {0, 0x20, 0x21, 255, 0}},
        {"none stored", 2, {0x32, 0x31}, ENG_OK, {0, 0, 0, 255, 0}},
        {"wrong first byte", 1, {0x33, 0x30, 0x32, 0x41, 0x42, 0x31}, ENG_E_MISMATCH, {0, 0, 0, 0, 0}},
        {"wrong kind byte", 1, {0x32, 0x32, 0x32, 0x41, 0x42, 0x31}, ENG_E_MISMATCH, {0, 0, 0, 0, 0}},
        {"wrong third byte", 1, {0x32, 0x30, 0x31, 0x41, 0x42, 0x31}, ENG_E_MISMATCH, {0, 0, 0, 0, 0}},
        {"cut short", 1, {0x32, 0x30, 0x32, 0x41}, ENG_E_MISMATCH, {0, 0, 0, 0, 0}},
        {"one byte", 1, {0x32}, ENG_E_MISMATCH, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ScriptedComm device(clock);
        CPolishcore e(&device);
        device.ReplyTo(c.kind == 1 ? kGetTop : kGetBottom, Reply(c.data));
        // The 9s tell a cleared record from an untouched one: after a mismatch all five bytes must
        // be 0, so callers don't find half-read values.
        LogoRecord record = {c.kind, 9, 9, 9, 9};
        EXPECT_EQ(c.result, e.GetLogo(&record)) << c.name;
        EXPECT_EQ(Bytes(&c.record, 5), Bytes(&record, 5)) << c.name;
        ASSERT_EQ(1u, device.writes.size());
        EXPECT_EQ(c.kind == 1 ? kGetTop : kGetBottom, device.writes[0]);
    }
}

TEST_F(PolishcoreTest, GetLogoTimesOutAfterOneSecond)
{
    LogoRecord record = {1, 9, 9, 9, 9};
    const uint32_t t0 = clock.NowMs();
    EXPECT_EQ(ENG_E_TIMEOUT, engine.GetLogo(&record));
    EXPECT_GE(clock.NowMs() - t0, 1000u);
    EXPECT_LT(clock.NowMs() - t0, 2000u);
    // A time-out clears the record as a mismatch does, the kind included, so the kind has to be
    // set again before another try.
    const LogoRecord zero = {0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(&zero, 5), Bytes(&record, 5));
}

// Unlike SetLogo, GetLogo does not refuse a kind it doesn't know. Kind 7 has the selector 0xFF,
// which Build leaves out for function 61, so the length drops from 3 to 2.
TEST_F(PolishcoreTest, GetLogoWithAnotherKindAsksWithoutSelector)
{
    comm.ReplyTo({0x1C, 0x28, 0x45, 0x02, 0x00, 0x3D, 0x02}, Reply({0x32, 0x31}));
    LogoRecord record = {7, 0, 0, 0, 0};
    EXPECT_EQ(ENG_OK, engine.GetLogo(&record));
    EXPECT_EQ((ByteSeq{0x1C, 0x28, 0x45, 0x02, 0x00, 0x3D, 0x02}), comm.Written());
}

TEST_F(PolishcoreTest, GetLogoExtendedReadsFiveItems)
{
    // After the prefix '2' '2' '2' comes one digit for each key from 1 to 5. '0' and '1' give 0
    // and 1, and the '5' at key 4 gives 255.
    comm.ReplyTo(kGetExtended, Reply({0x32, 0x32, 0x32, 0x31, 0x30, 0x31, 0x35, 0x30}));
    LogoExtendedPair pairs[6];
    // The fill shows that the sixth pair, for which the reply has no digit, is set to {0, 0} and
    // not left alone.
    memset(pairs, 0xEE, sizeof pairs);
    EXPECT_EQ(ENG_OK, engine.GetLogoExtended(pairs, 6));
    const LogoExtendedPair want[6] = {{1, 1}, {2, 0}, {3, 1}, {4, 255}, {5, 0}, {0, 0}};
    EXPECT_EQ(Bytes(want, sizeof want), Bytes(pairs, sizeof pairs));
    EXPECT_EQ(kGetExtended, comm.Written());
}

TEST_F(PolishcoreTest, GetLogoExtendedCases)
{
    // With room for four pairs the call still succeeds but fills in nothing, although the reply is
    // good: the five values are delivered together or not at all. A wrong prefix or too few digits
    // is a mismatch.
    struct Case {
        const char* name;
        uint32_t count;
        ByteSeq data;
        int result;
    } cases[] = {
        {"fewer than five pairs", 4, {0x32, 0x32, 0x32, 0x31, 0x31, 0x31, 0x31, 0x31}, ENG_OK},
        {"wrong prefix", 5, {0x32, 0x32, 0x31, 0x31, 0x31, 0x31, 0x31, 0x31}, ENG_E_MISMATCH},
        {"cut short", 5, {0x32, 0x32, 0x32, 0x31, 0x31}, ENG_E_MISMATCH},
    };
    for (const Case& c : cases) {
        ScriptedComm device(clock);
        CPolishcore e(&device);
        device.ReplyTo(kGetExtended, Reply(c.data));
        LogoExtendedPair pairs[5];
        memset(pairs, 0xEE, sizeof pairs);
        EXPECT_EQ(c.result, e.GetLogoExtended(pairs, c.count)) << c.name;
        // Two bytes for each pair the caller announced: a count of 4 gives 8 zero bytes, and the
        // fifth pair is not looked at.
        const ByteSeq zeros(2 * c.count, 0);
        EXPECT_EQ(zeros, Bytes(pairs, 2 * c.count)) << c.name;
    }
    LogoExtendedPair pairs[5];
    // The fixture's own device has no reply scripted, so this read runs into the time-out.
    const uint32_t t0 = clock.NowMs();
    EXPECT_EQ(ENG_E_TIMEOUT, engine.GetLogoExtended(pairs, 5));
    EXPECT_GE(clock.NowMs() - t0, 1000u);
}

TEST_F(PolishcoreTest, GetCommandBuildsWithoutSending)
{
    const uint8_t kind = 2;
    const LogoRecord top = {1, 0x41, 0x42, 0, 5};
    const LogoRecord bottom = {2, 0x41, 0x42, 1, 5};
    // SetLogo refuses kind 0, but GetCommand builds it as a top logo, function 62 with the count.
    const LogoRecord other = {0, 0x41, 0x42, 2, 5};
    const LogoExtendedPair pairs[] = {{2, 1}, {5, 0}};
    // The type picks the command: 1 cancels, 2 and 4 both build a read without selector, 3 sets a
    // logo and 5 the extended settings. For type 5 count is the number of pairs, so two pairs give
    // a length of 2 + 4 = 6.
    struct Case {
        uint8_t type;
        const void* data;
        uint32_t count;
        ByteSeq bytes;
    } cases[] = {
        {1, &kind, 1, {0x1C, 0x28, 0x45, 0x06, 0x00, 0x3C, 0x02, 0x31, 0x43, 0x4C, 0x52}},
        {2, nullptr, 0, {0x1C, 0x28, 0x45, 0x02, 0x00, 0x3D, 0x02}},
        {4, nullptr, 0, {0x1C, 0x28, 0x45, 0x02, 0x00, 0x3D, 0x02}},
        {3, &top, 1, {0x1C, 0x28, 0x45, 0x06, 0x00, 0x3E, 0x02, 0x41, 0x42, 0x30, 0x05}},
        {3, &bottom, 1, {0x1C, 0x28, 0x45, 0x05, 0x00, 0x3F, 0x02, 0x41, 0x42, 0x31}},
        {3, &other, 1, {0x1C, 0x28, 0x45, 0x06, 0x00, 0x3E, 0x02, 0x41, 0x42, 0x32, 0x05}},
        {5, pairs, 2, {0x1C, 0x28, 0x45, 0x06, 0x00, 0x40, 0x02, 0x40, 0x31, 0x43, 0x30}},
    };
    for (const Case& c : cases) {
        uint8_t out[32];
        memset(out, 0xEE, sizeof out);
        // Reset for each row, since the call replaces the room with the frame length.
        uint32_t size = sizeof out;
        EXPECT_EQ(ENG_OK, engine.GetCommand(c.type, c.data, c.count, out, &size)) << int(c.type);
        EXPECT_EQ(c.bytes.size(), size) << int(c.type);
        EXPECT_EQ(c.bytes, Bytes(out, size)) << int(c.type);
    }
    // Building must leave the device alone, even with a communication object present.
    EXPECT_TRUE(comm.writes.empty());
}

TEST_F(PolishcoreTest, GetCommandSizeProtocol)
{
    uint8_t out[8];
    memset(out, 0xEE, sizeof out);
    // Too little room is no error: the call answers ENG_OK, reports the 7 bytes needed and leaves
    // the buffer as it was. A caller therefore has to compare the sizes to learn whether anything
    // was written.
    uint32_t size = 3;
    EXPECT_EQ(ENG_OK, engine.GetCommand(2, nullptr, 0, out, &size));
    EXPECT_EQ(7u, size);
    EXPECT_EQ(ByteSeq(8, 0xEE), Bytes(out, 8));

    size = 0;
    // A null buffer with size 0 asks for the length alone.
    EXPECT_EQ(ENG_OK, engine.GetCommand(2, nullptr, 0, nullptr, &size));
    EXPECT_EQ(7u, size);

    // size still holds the 7 from the query, so this is the exact fit; the eighth byte must keep
    // its fill.
    EXPECT_EQ(ENG_OK, engine.GetCommand(2, nullptr, 0, out, &size));
    EXPECT_EQ((ByteSeq{0x1C, 0x28, 0x45, 0x02, 0x00, 0x3D, 0x02, 0xEE}), Bytes(out, 8));
}

TEST_F(PolishcoreTest, GetCommandRefusals)
{
    uint8_t out[8];
    uint32_t size = sizeof out;
    EXPECT_EQ(ENG_E_ARGUMENT, engine.GetCommand(2, nullptr, 0, out, nullptr));
    // Types 1, 3 and 5 need data and refuse null, whereas the reads, 2 and 4, take none.
    EXPECT_EQ(ENG_E_ARGUMENT, engine.GetCommand(1, nullptr, 0, out, &size));
    EXPECT_EQ(ENG_E_ARGUMENT, engine.GetCommand(3, nullptr, 0, out, &size));
    EXPECT_EQ(ENG_E_ARGUMENT, engine.GetCommand(5, nullptr, 2, out, &size));
    // Types 0 and 6 lie just outside the range, and are reported as not supported even though data
    // is null as well.
    EXPECT_EQ(ENG_E_NOT_SUPPORTED, engine.GetCommand(0, nullptr, 0, out, &size));
    EXPECT_EQ(ENG_E_NOT_SUPPORTED, engine.GetCommand(6, nullptr, 0, out, &size));
    // A refusal leaves size alone, so the caller can use it again for the next call.
    EXPECT_EQ(sizeof out, size);
}
