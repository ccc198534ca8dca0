// Every slot of the engine object in-process: the exact bytes it writes, how it reads the
// replies, and its failures, with the time-outs in virtual time.
#include "Shearcore.h"
#include "engine/EngineResult.h"
#include "enginetest/ScriptedComm.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// ReadCheck writes these bytes first on both of its paths, before the command that carries the
// mode.
const ByteSeq kSetup = {0x1C, 0x28, 0x66, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00};
const ByteSeq kFn32 = {0x1D, 0x28, 0x47, 0x02, 0x00, 0x20, 0x30};

// The 0x04 0x00 pair counts the four bytes after it, low byte first, as 0x02 0x00 does in kFn32.
// The caller's mode is the last byte.
ByteSeq Fn60(uint8_t mode) { return {0x1D, 0x28, 0x47, 0x04, 0x00, 0x3C, 0x01, 0x00, mode}; }
ByteSeq FsA0(uint8_t mode) { return {0x1C, 0x61, 0x30, mode}; }

ByteSeq Text(const std::string& s) { return ByteSeq(s.begin(), s.end()); }
ByteSeq Cat(ByteSeq a, const ByteSeq& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The length is capped at 80, so a text that fills all 80 bytes is returned whole without needing
// a NUL inside them.
std::string Micr(const CheckReadResult& r)
{
    return std::string(reinterpret_cast<const char*>(r.micr), strnlen(reinterpret_cast<const char*>(r.micr), 80));
}

// Answers true for n = 0, which the 80-byte rows of ReadCheckTextTable rely on: no tail is left to
// check there.
bool AllZero(const uint8_t* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (p[i])
            return false;
    return true;
}

int __stdcall Callback(int, void*) { return 0; }

// The member order matters: comm is built on clock and engine on comm, and destruction runs the
// other way round.
class ShearcoreTest : public ::testing::Test {
protected:
    enginetest::ScopedVirtualClock clock;
    ScriptedComm comm{clock};
    CShearcore engine{&comm};
};

}  // namespace

// Each row gets its own device and engine, so a count of one write belongs to that row alone. The
// calls go through IShearcore, the way a user of the interface reaches the slots.
TEST_F(ShearcoreTest, SlotsWithoutReplyWriteTheirCommandOnce)
{
    struct Case {
        const char* name;
        std::function<int(IShearcore&)> call;
        ByteSeq bytes;
    } cases[] = {
        {"SetFn48Value", [](IShearcore& e) { return e.SetFn48Value(0x05); }, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0x05}},
        {"SetFn48Value 0xFF", [](IShearcore& e) { return e.SetFn48Value(0xFF); }, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0xFF}},
        {"SendCheckPaperC", [](IShearcore& e) { return e.SendCheckPaperC(); }, {0x1C, 0x63}},
        {"SelectSheet", [](IShearcore& e) { return e.SelectSheet(4); }, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x50, 0x04}},
        {"SendFn81", [](IShearcore& e) { return e.SendFn81(); }, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x51, 0x30}},
        {"SendFn82", [](IShearcore& e) { return e.SendFn82(); }, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x52, 0x30}},
        {"SendFn83", [](IShearcore& e) { return e.SendFn83(); }, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x53, 0x30}},
        {"SendFn84", [](IShearcore& e) { return e.SendFn84(); }, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x54, 0x01}},
        {"SetFn85Value", [](IShearcore& e) { return e.SetFn85Value(0x02); }, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x55, 0x02}},
        {"SelectPaperType", [](IShearcore& e) { return e.SelectPaperType(0x01); }, {0x1B, 0x63, 0x30, 0x01}},
        {"SendFormFeed", [](IShearcore& e) { return e.SendFormFeed(); }, {0x0C}},
    };
    for (const Case& c : cases) {
        ScriptedComm device(clock);
        CShearcore e(&device);
        const uint32_t t0 = clock.NowMs();
        EXPECT_EQ(ENG_OK, c.call(e)) << c.name;
        // Must be an ASSERT: with no write recorded, writes[0] on the next line would be out of
        // range.
        ASSERT_EQ(1u, device.writes.size()) << c.name;
        EXPECT_EQ(c.bytes, device.writes[0]) << c.name;
        EXPECT_EQ(0, device.reads) << c.name;
        // Exact equality in virtual time: a slot without a reply must neither sleep nor wait for a
        // read.
        EXPECT_EQ(t0, clock.NowMs()) << c.name;
    }
}

TEST_F(ShearcoreTest, WithoutCommunicationObjectEveryDeviceSlotAnswersMissingObject)
{
    CShearcore e(nullptr);
    // A marker value. It must still be 0x11 after the call, so a missing object leaves the output
    // alone, while a failed exchange sets it to 0xFF (see GetFn32ValueFailures).
    uint8_t value = 0x11;
    CheckReadResult result;
    EXPECT_EQ(ENG_E_NO_OBJECT, e.GetFn32Value(&value));
    EXPECT_EQ(0x11, value);
    EXPECT_EQ(ENG_E_NO_OBJECT, e.SetFn48Value(1));
    EXPECT_EQ(ENG_E_NO_OBJECT, e.ReadCheck(0, &result));
    // The missing object is reported ahead of the slot's own ENG_E_FAILURE, which
    // ReservedSlotIsNotImplemented gets with a communication object.
    EXPECT_EQ(ENG_E_NO_OBJECT, e.Reserved(0));
    EXPECT_EQ(ENG_E_NO_OBJECT, e.SendCheckPaperC());
    EXPECT_EQ(ENG_E_NO_OBJECT, e.SelectSheet(1));
    EXPECT_EQ(ENG_E_NO_OBJECT, e.SendFn81());
    EXPECT_EQ(ENG_E_NO_OBJECT, e.SendFn82());
    EXPECT_EQ(ENG_E_NO_OBJECT, e.SendFn83());
    EXPECT_EQ(ENG_E_NO_OBJECT, e.SendFn84());
    EXPECT_EQ(ENG_E_NO_OBJECT, e.SetFn85Value(1));
    EXPECT_EQ(ENG_E_NO_OBJECT, e.SelectPaperType(1));
    EXPECT_EQ(ENG_E_NO_OBJECT, e.SendFormFeed());
    // These three slots only change the engine's own state, so they succeed without a device.
    EXPECT_EQ(ENG_OK, e.SetReadMode(1));
    EXPECT_EQ(ENG_OK, e.RegisterCallback(Callback, &value));
    EXPECT_EQ(ENG_OK, e.UnregisterCallback());
}

TEST_F(ShearcoreTest, ReservedSlotIsNotImplemented)
{
    EXPECT_EQ(ENG_E_FAILURE, engine.Reserved(7));
    EXPECT_TRUE(comm.writes.empty());
}

// 0x101 is kept as 0x01 and 0x100 as 0x00, so a non-zero argument can still select mode 0.
TEST_F(ShearcoreTest, SetReadModeKeepsTheLowByte)
{
    EXPECT_EQ(0, engine.ReadMode());
    engine.SetReadMode(0x101);
    EXPECT_EQ(1, engine.ReadMode());
    engine.SetReadMode(0x100);
    EXPECT_EQ(0, engine.ReadMode());
}

// After the header 0x37 0x3A come the data bytes 0x05 and 0x06, closed by a NUL. Only 0x05 reaches
// the caller.
TEST_F(ShearcoreTest, GetFn32ValueReadsTheFirstDataByte)
{
    comm.ReplyTo(kFn32, {0x37, 0x3A, 0x05, 0x06, 0x00});
    uint8_t value = 0;
    EXPECT_EQ(ENG_OK, engine.GetFn32Value(&value));
    EXPECT_EQ(0x05, value);
    EXPECT_EQ(kFn32, comm.Written());
    EXPECT_EQ(ENG_E_ARGUMENT, engine.GetFn32Value(nullptr));
}

// A failed exchange overwrites the output with 0xFF. A wrong header does not end the wait, so it
// costs the full 5000 ms like silence does; an accepted but empty reply is final and returns
// early.
TEST_F(ShearcoreTest, GetFn32ValueFailures)
{
    struct Case {
        ByteSeq reply;
        int result;
        // True where the whole 5000 ms time-out must pass before the result comes.
        bool slow;
    } cases[] = {
        {{}, ENG_E_TIMEOUT, true},                         // silent device
        {{0x37, 0x3F, 0x05, 0x00}, ENG_E_MISMATCH, true},  // another reply
        {{0x37, 0x3A, 0x00}, ENG_E_NO_DATA, false},        // accepted, no data
    };
    for (const Case& c : cases) {
        ScriptedComm device(clock);
        device.ReplyTo(kFn32, c.reply);
        CShearcore e(&device);
        uint8_t value = 0;
        const uint32_t t0 = clock.NowMs();
        EXPECT_EQ(c.result, e.GetFn32Value(&value));
        EXPECT_EQ(0xFF, value);
        if (c.slow)
            EXPECT_GE(clock.NowMs() - t0, 5000u);
        else
            EXPECT_LT(clock.NowMs() - t0, 5000u);
    }
}

TEST_F(ShearcoreTest, FailedCommandWithoutReplyKeepsItsResult)
{
    // A device that never takes the bytes: the write loop gives up after the time-out.
    class StuckComm : public ScriptedComm {
    public:
        using ScriptedComm::ScriptedComm;
        // Reports no progress on every call and does not move the clock itself, so the time
        // measured below does not come from here.
        uint32_t Write(const uint8_t*, uint32_t, uint32_t* written, uint32_t) override
        {
            *written = 0;
            return VQC_E_WRITE_INCOMPLETE;
        }
    } stuck(clock);
    CShearcore e(&stuck);
    uint32_t t0 = clock.NowMs();
    EXPECT_EQ(ENG_E_TIMEOUT, e.SendCheckPaperC());
    // The two bounds tell this slot's shorter write limit from the one of at least 5000 ms that
    // SelectSheet shows below.
    EXPECT_GE(clock.NowMs() - t0, 500u);
    EXPECT_LT(clock.NowMs() - t0, 5000u);
    t0 = clock.NowMs();
    EXPECT_EQ(ENG_E_TIMEOUT, e.SelectSheet(1));
    EXPECT_GE(clock.NowMs() - t0, 5000u);
}

TEST_F(ShearcoreTest, ReadCheckGsPathSendsSetupThenFunction60)
{
    // After the header 0x37 0x3F come four data bytes and then the text. The first of the four
    // becomes the status; 0x01, 0x02 and 0x03 appear in neither the text nor the reserved bytes.
    comm.ReplyTo(Fn60(0x02), Cat(Cat({0x37, 0x3F, 0x00, 0x01, 0x02, 0x03}, Text("A123456789")), {0x00}));
    CheckReadResult r;
    // The 0xEE fill makes a field that ReadCheck forgot to clear visible.
    memset(&r, 0xEE, sizeof r);
    EXPECT_EQ(ENG_OK, engine.ReadCheck(0x02, &r));
    ASSERT_EQ(2u, comm.writes.size());
    EXPECT_EQ(kSetup, comm.writes[0]);
    EXPECT_EQ(Fn60(0x02), comm.writes[1]);
    EXPECT_EQ(0x00, r.status);
    EXPECT_TRUE(AllZero(r.reserved, 20));
    EXPECT_EQ("A123456789", Micr(r));
}

TEST_F(ShearcoreTest, ReadCheckFsPathSendsSetupThenFsA0)
{
    // A non-zero read mode selects the FS command. Its reply has the text directly after the
    // status byte, without the three further bytes of the GS reply.
    engine.SetReadMode(1);
    comm.ReplyTo(FsA0(0x05), Cat(Cat({0x5F, 0x00}, Text("T123:45")), {0x00}));
    CheckReadResult r;
    EXPECT_EQ(ENG_OK, engine.ReadCheck(0x05, &r));
    ASSERT_EQ(2u, comm.writes.size());
    EXPECT_EQ(kSetup, comm.writes[0]);
    EXPECT_EQ(FsA0(0x05), comm.writes[1]);
    EXPECT_EQ("T123:45", Micr(r));
}

// The status is the first byte after the header, which is 0x5F or 0x37 0x2A on the FS path. A text
// over 80 bytes is dropped whole, not cut, and the result stays ENG_OK. On the FS path status 0x20
// also drops the text. With status 0x08 the text starts two bytes after 0x1F: "ab", 0x1F, 0x30,
// "MICR" gives "MICR", and a missing or too late 0x1F gives an empty text. Without that bit, 0x1F
// is ordinary text.
TEST_F(ShearcoreTest, ReadCheckTextTable)
{
    const std::string t80(80, '8');
    const std::string t81(81, '9');
    struct Case {
        const char* name;
        int readMode;
        ByteSeq reply;  // without the final NUL
        int result;
        uint8_t status;
        // The expected "\x1F" "0x" is split into two literals because a hex escape takes in every
        // hex digit that follows; joined, it would read as \x1F0.
        std::string micr;
    } cases[] = {
        {"gs: 4 data bytes", 0, {0x37, 0x3F, 0x03, 0x01, 0x02, 0x03}, ENG_OK, 0x03, ""},
        {"gs: 80 bytes", 0, Cat({0x37, 0x3F, 0x00, 0x00, 0x00, 0x00}, Text(t80)), ENG_OK, 0x00, t80},
        {"gs: 81 bytes", 0, Cat({0x37, 0x3F, 0x00, 0x00, 0x00, 0x00}, Text(t81)), ENG_OK, 0x00, ""},
        {"gs: no data", 0, {0x37, 0x3F}, ENG_E_NO_DATA, 0x00, ""},
        {"fs: plain", 1, Cat({0x5F, 0x00}, Text("123")), ENG_OK, 0x00, "123"},
        {"fs: 7*", 1, Cat({0x37, 0x2A, 0x01}, Text("45")), ENG_OK, 0x01, "45"},
        {"fs: status 0x20", 1, Cat({0x5F, 0x20}, Text("123")), ENG_OK, 0x20, ""},
        {"fs: after 1F", 1, Cat(Cat({0x5F, 0x08}, Text("ab")), Cat({0x1F, 0x30}, Text("MICR"))), ENG_OK, 0x08, "MICR"},
        {"fs: 1F at the end", 1, {0x5F, 0x08, 'a', 0x1F}, ENG_OK, 0x08, ""},
        {"fs: 1F one before the end", 1, {0x5F, 0x08, 0x1F, 0x30}, ENG_OK, 0x08, ""},
        {"fs: bit 8 without 1F", 1, Cat({0x5F, 0x08}, Text("abc")), ENG_OK, 0x08, ""},
        {"fs: 1F without bit 8", 1, Cat({0x5F, 0x00}, Cat({0x1F, 0x30}, Text("x"))), ENG_OK, 0x00, "\x1F" "0x"},
        {"fs: 80 bytes", 1, Cat({0x5F, 0x00}, Text(t80)), ENG_OK, 0x00, t80},
        {"fs: 81 bytes", 1, Cat({0x5F, 0x00}, Text(t81)), ENG_OK, 0x00, ""},
        {"fs: no data", 1, {0x5F}, ENG_E_NO_DATA, 0x00, ""},
    };
    for (const Case& c : cases) {
        ScriptedComm device(clock);
        CShearcore e(&device);
        e.SetReadMode(c.readMode);
        // The final NUL is added here for every row, so "no data" means a header followed directly
        // by the NUL.
        device.ReplyTo(c.readMode ? FsA0(0) : Fn60(0), Cat(c.reply, {0x00}));
        CheckReadResult r;
        memset(&r, 0xEE, sizeof r);
        EXPECT_EQ(c.result, e.ReadCheck(0, &r)) << c.name;
        EXPECT_EQ(c.status, r.status) << c.name;
        EXPECT_TRUE(AllZero(r.reserved, 20)) << c.name;
        EXPECT_EQ(c.micr, Micr(r)) << c.name;
        // The bytes behind the text must be zero too: for "123" that is the remaining 77.
        EXPECT_TRUE(AllZero(r.micr + c.micr.size(), 80 - c.micr.size())) << c.name;
    }
}

TEST_F(ShearcoreTest, ReadCheckFailures)
{
    CheckReadResult r;
    // A null result is refused before anything is sent, not even the setup bytes.
    EXPECT_EQ(ENG_E_ARGUMENT, engine.ReadCheck(0, nullptr));
    EXPECT_TRUE(comm.writes.empty());

    memset(&r, 0xEE, sizeof r);
    uint32_t t0 = clock.NowMs();
    EXPECT_EQ(ENG_E_TIMEOUT, engine.ReadCheck(0, &r));
    EXPECT_GE(clock.NowMs() - t0, 5000u);
    // After a time-out the whole structure is zero, so no 0xEE is left for a caller to take as
    // data.
    EXPECT_TRUE(AllZero(reinterpret_cast<uint8_t*>(&r), sizeof r));

    engine.SetReadMode(1);
    // 0x37 0x3F is the header the GS path accepts. On the FS path it counts as a mismatch, again
    // only after the full time-out.
    comm.ReplyTo(FsA0(0), {0x37, 0x3F, 0x00, 0x00});
    t0 = clock.NowMs();
    EXPECT_EQ(ENG_E_MISMATCH, engine.ReadCheck(0, &r));
    EXPECT_GE(clock.NowMs() - t0, 5000u);
}
