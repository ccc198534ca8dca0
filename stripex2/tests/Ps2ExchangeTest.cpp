/*
 * Drives the device through its control dispatch against a simulated reader, keyboard port and
 * 8042 controller. Exchange sends a packet and returns both the result and the bytes reported,
 * while the tests look into the simulator for the command byte, the bytes sent and the elapsed
 * clock. Replies are compared with what the simulated reader itself answers to the same command.
 */
#include "stripex2/Ps2Exchange.h"
#include "stripex2/Stripex2Device.h"

#include "zentra/Sim8042.h"

#include <gtest/gtest.h>

#include <vector>

using namespace stripex2;

namespace {

// Serves ports and clock from the same simulator, so the driver's waits and the controller's state
// share one time.
class SimPlatform : public IPortIo, public IMsClock {
public:
    explicit SimPlatform(zentra::Sim8042& kbc) : m_kbc(kbc) {}
    uint8_t In(uint16_t port) override { return m_kbc.In(port); }
    void Out(uint16_t port, uint8_t value) override { m_kbc.Out(port, value); }
    uint32_t NowMs() override { return m_kbc.NowMs(); }

private:
    zentra::Sim8042& m_kbc;
};

// Frames the body and appends the LRC, the XOR of all bytes before it. For 'R' with 0x22: 02 ^ 52
// ^ 22 ^ 03 = 71.
std::vector<uint8_t> Packet(uint8_t letter, std::vector<uint8_t> body) {
    std::vector<uint8_t> p = {0x02, letter};
    p.insert(p.end(), body.begin(), body.end());
    p.push_back(0x03);
    uint8_t x = 0;
    for (uint8_t b : p) x ^= b;
    p.push_back(x);
    return p;
}

class Ps2ExchangeTest : public testing::Test {
protected:
    // Each object refers to the one before it, so the members must stay declared in this order.
    // The platform is passed twice, as port I/O and as clock.
    Ps2ExchangeTest() : port(reader), kbc(port), platform(kbc), device(platform, platform) {}

    uint32_t Exchange(const std::vector<uint8_t>& packet, std::vector<uint8_t>& out, uint32_t capacity = 1024) {
        // Four bytes beyond the stated capacity keep the 0xEE fill, which shows any write past the
        // end.
        out.assign(capacity + 4, 0xEE);
        // Starts at a value no test expects, so a count the driver failed to write would show in
        // the size of the output.
        uint32_t returned = 0xFFFF;
        IoctlParams p = {IOCTL_STRIPEX2_PS2_EXCHANGE, packet.data(), static_cast<uint32_t>(packet.size()),
                         out.data(), capacity, &returned};
        uint32_t result = device.ControlDispatch(W32_DEVICEIOCONTROL, &p);
        for (uint32_t i = capacity; i < out.size(); ++i) EXPECT_EQ(0xEE, out[i]) << "wrote past the output";
        out.resize(returned);
        return result;
    }

    zentra::ZentraReader reader;
    zentra::ZentraKeyboardPort port;
    zentra::Sim8042 kbc;
    SimPlatform platform;
    Stripex2Device device;
};

}  // namespace

TEST_F(Ps2ExchangeTest, SetCommandAnsweredWithFaSucceedsWithNoBytes) {
    std::vector<uint8_t> out;
    EXPECT_EQ(kExchangeOk, Exchange(Packet('S', {0x11, 1, '0'}), out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ('0', reader.Setting(0x11));
    // 0x45 & 0xBE is 0x04: bits 0 and 6 are cleared and the rest of the command byte is kept.
    EXPECT_EQ(0x45 & 0xBE, kbc.commandByteWhileSending) << "interrupt and translation off while sending";
    EXPECT_EQ(0x45 | 0x41, kbc.commandByte) << "both on again afterwards";
}

TEST_F(Ps2ExchangeTest, RefusedSetCommandFails) {
    std::vector<uint8_t> out;
    EXPECT_EQ(kExchangeFailed, Exchange(Packet('S', {0x99, 1, '0'}), out));
}

TEST_F(Ps2ExchangeTest, ReadAllReplyEndsWithItsLrcAndComesBackWhole) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> cmd = Packet('R', {0x1F});
    kbc.PutPending(0x1C);  // a key byte waiting in the controller is discarded first
    ASSERT_EQ(kExchangeOk, Exchange(cmd, out));
    std::vector<uint8_t> expected = reader.Answer(cmd.data(), cmd.size(), true);
    EXPECT_EQ(expected, out);
    EXPECT_LT(kbc.Clock(), 1000u + 3000u) << "ended at the LRC, not at the time limit";
}

TEST_F(Ps2ExchangeTest, FirmwareReplySkipsTheVersionText) {
    // For other functions an S right after STX is skipped as framing, which would shift the
    // framing here; function 0x22 must take it as the first byte of its block.
    reader.firmwareText = "SECURE MSR V2.10";  // begins with a letter S
    std::vector<uint8_t> out;
    std::vector<uint8_t> cmd = {0x02, 0x52, 0x22, 0x03, 0x71};
    ASSERT_EQ(kExchangeOk, Exchange(cmd, out));
    EXPECT_EQ(reader.Answer(cmd.data(), cmd.size(), true), out);
}

TEST_F(Ps2ExchangeTest, OutputTooSmallGetsNoBytesButTheResult) {
    std::vector<uint8_t> out;
    // The reply is longer than 20 bytes. It is withheld whole rather than cut, and the exchange
    // itself still counts as successful.
    EXPECT_EQ(kExchangeOk, Exchange(Packet('R', {0x1F}), out, 20));
    EXPECT_TRUE(out.empty());
}

TEST_F(Ps2ExchangeTest, MissingAcknowledgementFailsAtOnceAndRestoresTheKeyboard) {
    // The very first byte goes unanswered, so sending stops there and the 3000 ms reply loop is
    // never entered, which the clock check below confirms.
    port.silentAtByte = 0;
    std::vector<uint8_t> out;
    EXPECT_EQ(kExchangeFailed, Exchange(Packet('R', {0x1F}), out));
    EXPECT_EQ(1, kbc.bytesToDevice) << "nothing more is sent after the missing acknowledgement";
    EXPECT_EQ(0x45 | 0x41, kbc.commandByte);
    EXPECT_LT(kbc.Clock(), 1000u + 200u);

    // Now the loss comes partway through the packet, after earlier bytes were acknowledged; the
    // interface must be restored from there as well.
    port.silentAtByte = 3;
    kbc.bytesToDevice = 0;
    EXPECT_EQ(kExchangeFailed, Exchange(Packet('S', {0x11, 1, '1'}), out));
    EXPECT_EQ(0x45 | 0x41, kbc.commandByte);
}

TEST_F(Ps2ExchangeTest, ReplyLargerThanTheDriverBufferStopsWithoutOverrun) {
    // Two long items make the framed reply about 700 bytes, more than the driver holds.
    reader.items[0xA0] = std::vector<uint8_t>(250, 'x');
    reader.items[0xA1] = std::vector<uint8_t>(250, 'y');
    std::vector<uint8_t> cmd = Packet('R', {0x1F});
    // Checks the premise: if the reply fitted the driver's buffer, the test would prove nothing
    // about the limit.
    ASSERT_GT(reader.Answer(cmd.data(), cmd.size(), true).size(), kReplyBufferSize);
    std::vector<uint8_t> out;
    // The caller has room for 4096 bytes, so the driver's own 512 is the limit met. Those 512
    // bytes are still returned with the failure.
    EXPECT_EQ(kExchangeFailed, Exchange(cmd, out, 4096));
    EXPECT_EQ(kReplyBufferSize, out.size());
    EXPECT_EQ(0x45 | 0x41, kbc.commandByte);
}

TEST_F(Ps2ExchangeTest, SilentReaderTimesOutAfterThreeSeconds) {
    reader.items.clear();
    std::vector<uint8_t> out;
    // The reader acknowledges the bytes but a read of an unknown function gets only 0x16.
    EXPECT_EQ(kExchangeFailed, Exchange(Packet('R', {0x55, 0}), out));
    // The framing takes 0x16 for an item and waits for a length that never comes. The exchange
    // runs to its time limit and hands back the lone byte.
    EXPECT_EQ(std::vector<uint8_t>{0x16}, out);
    EXPECT_GE(kbc.Clock(), 1000u + 3000u);
}

TEST_F(Ps2ExchangeTest, OtherRequestsAndMessagesAnswerZeroOrSuccess) {
    uint32_t returned = 7;
    // Differs from the exchange code 0x222005 only in the lowest bit, so the whole code must
    // match.
    IoctlParams p = {0x222004, nullptr, 0, nullptr, 0, &returned};
    EXPECT_EQ(0u, device.HandleDeviceIoControl(p));
    EXPECT_EQ(1u, device.ControlDispatch(SYS_DYNAMIC_DEVICE_INIT, nullptr));
    EXPECT_EQ(1u, device.ControlDispatch(SYS_DYNAMIC_DEVICE_EXIT, nullptr));
    // Neither the foreign request nor the two control messages may send anything to the keyboard
    // port.
    EXPECT_EQ(0, kbc.bytesToDevice);
}
