#include "zentra/ZentraHidDevice.h"
#include "zentra/ZentraKeyboardPort.h"
#include "zentra/ZentraReader.h"

#include <gtest/gtest.h>

using namespace zentra;

namespace {

Bytes Packet(uint8_t letter, Bytes body) {
    Bytes p = {0x02, letter};
    p.insert(p.end(), body.begin(), body.end());
    p.push_back(0x03);
    uint8_t x = 0;
    for (uint8_t b : p) x ^= b;
    p.push_back(x);
    return p;
}

uint8_t Xor(const Bytes& b, size_t from, size_t to) {
    uint8_t x = 0;
    for (size_t i = from; i < to; ++i) x ^= b[i];
    return x;
}

}  // namespace

TEST(ZentraReader, ReadAllIsAFramedReplyAfterTheAcknowledgement) {
    ZentraReader r;
    Bytes cmd = Packet('R', {0x1F});
    Bytes reply = r.Answer(cmd.data(), cmd.size(), false);
    ASSERT_GT(reply.size(), 10u);
    EXPECT_EQ(0x06, reply[0]);
    EXPECT_EQ(0x02, reply[1]);
    EXPECT_EQ('S', reply[2]);
    EXPECT_EQ(0x03, reply[reply.size() - 2]);
    EXPECT_EQ(Xor(reply, 1, reply.size() - 1), reply.back());
    Bytes kb = r.Answer(cmd.data(), cmd.size(), true);
    EXPECT_EQ(Bytes(reply.begin() + 1, reply.end()), kb) << "no acknowledgement byte on the keyboard port";
}

TEST(ZentraReader, SetCommandsChangeSettingsAndLine) {
    ZentraReader r;
    Bytes set = Packet('S', {0x41, 1, '3', 0x42, 1, '1', 0x45, 1, '1', 0x43, 1, '4'});
    EXPECT_EQ(Bytes{0x06}, r.Answer(set.data(), set.size(), false));
    EXPECT_EQ(2400, r.BaudRate());
    EXPECT_EQ(7, r.DataBits());
    EXPECT_EQ(2, r.StopBits());
    EXPECT_EQ('S', r.Parity());
    Bytes unknown = Packet('S', {0x11, 1, '0', 0x99, 1, 0});
    EXPECT_EQ(Bytes{0x16}, r.Answer(unknown.data(), unknown.size(), true));
    EXPECT_EQ('0', r.Setting(0x11)) << "known items of a refused packet still apply";
    Bytes def = Packet('S', {0x18});
    EXPECT_EQ(Bytes{0xFA}, r.Answer(def.data(), def.size(), true));
    EXPECT_EQ(9600, r.BaudRate());
    Bytes bad = set;
    bad.back() ^= 1;
    EXPECT_EQ(Bytes{0x16}, r.Answer(bad.data(), bad.size(), false));
}

TEST(ZentraReader, OnlyTheValueAndSecureFamiliesTakeANewLineAtOnce) {
    const Bytes set = Packet('S', {0x41, 1, '6'});
    const Bytes factory = {0x02, 0x53, 0x18, 0x03, 0x02 ^ 0x53 ^ 0x18 ^ 0x03};
    const struct {
        const char* firmware;
        bool atOnce;
    } cases[] = {{"ZENTRA MSR V3.40", false}, {"ZENTRA VALUE V2.00", true}, {"zentra secure v4.1", true},
                 {"VALUE MSR V1.00", false}, {"", false}};
    for (const auto& c : cases) {
        ZentraReader r;
        r.firmwareText = c.firmware;
        EXPECT_EQ(c.atOnce, r.TakesNewLineAtOnce(set.data(), set.size())) << c.firmware;
        EXPECT_TRUE(r.TakesNewLineAtOnce(factory.data(), factory.size())) << c.firmware;
    }
}

TEST(ZentraReader, PacketLengthOfShortAndItemPackets) {
    Bytes fw = Packet('R', {0x22});
    EXPECT_EQ(5u, ZentraReader::PacketLength(fw.data(), fw.size()));
    EXPECT_EQ(0u, ZentraReader::PacketLength(fw.data(), 4));
    Bytes set = Packet('S', {0x34, 3, 2, 0x03, 0x03});
    EXPECT_EQ(set.size(), ZentraReader::PacketLength(set.data(), set.size()));
    EXPECT_EQ(0u, ZentraReader::PacketLength(set.data(), set.size() - 1));
    Bytes noise = {0x00, 0x00};
    noise.insert(noise.end(), fw.begin(), fw.end());
    EXPECT_EQ(7u, ZentraReader::PacketLength(noise.data(), noise.size()));
}

TEST(ZentraKeyboardPort, AcknowledgesEveryByteThenAnswers) {
    ZentraReader r;
    ZentraKeyboardPort kb(r);
    Bytes set = Packet('S', {0x11, 1, '0'});
    for (uint8_t b : set) kb.FromHost(b);
    Bytes got;
    while (kb.HasByteForHost()) got.push_back(kb.TakeByteForHost());
    EXPECT_EQ(Bytes(set.size() + 1, 0xFA), got);
}

TEST(ZentraHidDevice, AnswerComesBackInFeatureReports) {
    ZentraReader r;
    r.firmwareText = "ZENTRA VALUE V1.95";
    ZentraHidDevice hid(r, 0x2F4A, 0x0101, true, 9);
    Bytes fw = Packet('R', {0x22});
    uint8_t report[9] = {0};
    std::copy(fw.begin(), fw.end(), report + 1);
    ASSERT_TRUE(hid.SetFeature(report, 9));
    Bytes answer;
    for (;;) {
        ASSERT_TRUE(hid.GetFeature(report, 9));
        if (report[1] == 0x15) break;
        answer.insert(answer.end(), report + 1, report + 9);
    }
    ASSERT_GT(answer.size(), 45u);
    EXPECT_EQ(0x06, answer[0]);
    EXPECT_EQ("ZENTRA VALUE V1.95", std::string(answer.begin() + 2, answer.begin() + 20));
}

// The memory a restarting holder keeps brings the settings and security level back; bytes that
// are not a whole memory are refused and leave the reader as it was.
TEST(ZentraReader, MemoryBringsBackTheSettingsAndRefusesWhatIsNotOne) {
    ZentraReader r;
    Bytes set = Packet('S', {0x11, 1, '0', 0x38, 3, 2, 'R', 'S', 0xFC, 4, 2, 0xE0, 0x21, 0xFF});
    ASSERT_EQ(Bytes{0x06}, r.Answer(set.data(), set.size(), false));
    r.securityLevel = '2';
    Bytes memory = r.Memory();

    ZentraReader back;
    ASSERT_TRUE(back.RestoreMemory(memory));
    EXPECT_EQ(r.items, back.items);
    EXPECT_EQ('2', back.securityLevel);

    const ZentraReader factory;
    std::vector<Bytes> damaged;
    for (size_t n = 0; n < memory.size(); ++n) damaged.push_back(Bytes(memory.begin(), memory.begin() + n));
    damaged.push_back(memory);
    damaged.back()[0] = 'X';
    damaged.push_back(memory);
    damaged.back()[6] = 0x99;  // no id the reader knows
    for (const Bytes& d : damaged) {
        ZentraReader other;
        EXPECT_FALSE(other.RestoreMemory(d)) << d.size();
        EXPECT_EQ(factory.items, other.items);
        EXPECT_EQ(factory.securityLevel, other.securityLevel);
    }
}
