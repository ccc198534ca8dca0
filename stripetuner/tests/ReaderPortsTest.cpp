/*
 * Tests the HID and PS/2 reader ports, and the settings reads and writes that run over them,
 * mainly against simulated devices. A command passes from ReadAllSettings, WriteSettings or
 * GetFirmwareVersion through the port's Transact to a simulated system interface, and on to a
 * simulated reader whose items the tests set, cut short or check. The fixtures swap in those
 * interfaces, a sleep that just counts and message handlers that just record. These hooks outlive
 * a test, so SetUp installs them and TearDown takes them out again.
 */
#include "stripetuner/DeviceIo.h"
#include "stripetuner/HidApi.h"
#include "stripetuner/HidPort.h"
#include "stripetuner/Ps2Port.h"
#include "stripetuner/ReaderFlows.h"
#include "stripetuner/ReaderList.h"
#include "stripetuner/ReaderPacket.h"
#include "stripetuner/ReaderTiming.h"
#include "stripetuner/ReaderUi.h"
#include "stripetuner/SerialLinkSettings.h"
#include "stripetuner/SettingsPackets.h"

#include "SimHidApi.h"
#include "SimHookDriver.h"

#include <gtest/gtest.h>

#include <memory>

using namespace stripetuner;

namespace {

// Globals, because the sleep and message hooks are free functions with no test object to reach;
// SetUp clears them.
unsigned g_slept = 0;
void VirtualSleep(unsigned ms) { g_slept += ms; }

std::vector<std::string> g_messages;
void RecordTimed(const std::string& text, unsigned) { g_messages.push_back("timed:" + text); }
void RecordWarning(const std::string& text, const std::string& title) {
    g_messages.push_back("warning:" + title + ":" + text);
}

class PortsTest : public testing::Test {
protected:
    void SetUp() override {
        g_slept = 0;
        g_messages.clear();
        SetReaderSleep(VirtualSleep);
        ReaderUiHandlers h;
        h.timedMessage = RecordTimed;
        h.warningBox = RecordWarning;
        SetReaderUiHandlers(&h);
    }
    // Runs after the test's own ports are gone but before the fixture's members are destroyed, so
    // the hooks let go of the simulated devices while these still exist. The hook driver is shared
    // by the whole process, so one left open would carry over into the next test.
    void TearDown() override {
        SetReaderSleep(nullptr);
        SetReaderUiHandlers(nullptr);
        SetHidApi(nullptr);
        SetDeviceIo(nullptr);
        CloseHookDriver();
    }
};

class HidTest : public PortsTest {
protected:
    void SetUp() override {
        PortsTest::SetUp();
        // The order of these calls fixes the indexes the tests use: other is 0, plain 1 and
        // keyboard 2. A device that does not match the asked type still takes up an index, which
        // is why the first type 5 reader is listed as 1.
        api.Add(&other, L"\\\\?\\hid#vid_1234&pid_0001#1");
        api.Add(&plain, L"\\\\?\\hid#vid_2f4a&pid_0111#1");
        api.Add(&keyboard, L"\\\\?\\hid#vid_2f4a&pid_0201#1");
        SetHidApi(&api);
    }
    // Members are built in this order and destroyed in reverse, so the readers must stand before
    // the devices that refer to them, and api, which is given pointers to the devices, comes last.
    zentra::ZentraReader plainReader, keyboardReader;
    zentra::ZentraHidDevice other{plainReader, 0x1234, 0x0001, false};
    zentra::ZentraHidDevice plain{plainReader, 0x2F4A, 0x0111, false};
    zentra::ZentraHidDevice keyboard{keyboardReader, 0x2F4A, 0x0201, true};
    zentra::SimHidApi api;
};

}  // namespace

TEST_F(HidTest, EnumerationFindsReadersOfEachType) {
    ReaderList list;
    EnumerateReaders(5, list);
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(1, list[0]->index);
    EXPECT_EQ(5, list[0]->interfaceType);
    EXPECT_EQ(L"\\\\?\\hid#vid_2f4a&pid_0111#1", list[0]->name);
    // Adds to the list instead of replacing it: the type 5 entry stays at position 0 and the
    // keyboard reader follows.
    EnumerateReaders(3, list);
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(2, list[1]->index);
    FreeReaderList(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(0, api.openHandles);
}

TEST_F(HidTest, PlainReaderIsReadWrittenAndReadBack) {
    std::unique_ptr<ReaderPort> port(CreateReaderPort(5));
    ASSERT_TRUE(port->Open(1));
    EXPECT_EQ(DWORD(GENERIC_READ | GENERIC_WRITE), api.openAccess.back());
    ReaderConfig config;
    ASSERT_TRUE(ReadAllSettings(config, port.get()));
    EXPECT_EQ(5, config.interfaceType);
    EXPECT_EQ(9, config.serialNumber[0]);
    config.Set(kBeepVolume, '0');
    config.SetString(kPreamble, std::string("PRE"));
    EXPECT_EQ(kWriteOk, WriteSettings(config, port.get()));
    EXPECT_EQ('0', plainReader.Setting(kBeepVolume));
    ReaderConfig back;
    ASSERT_TRUE(ReadAllSettings(back, port.get()));
    EXPECT_EQ('0', back.Get(kBeepVolume));
    EXPECT_EQ((Bytes{'P', 'R', 'E'}), back.GetString(kPreamble));
    port.reset();
    EXPECT_EQ(0, api.openHandles);
    EXPECT_EQ(0, api.preparsedHeld);
}

namespace {

// The whole model as the full settings packet carries it, with the fields no packet carries.
std::vector<uint8_t> Snapshot(const ReaderConfig& c) {
    uint8_t packet[1024];
    // size goes in as the room in packet and comes back as the bytes used. EXPECT rather than
    // ASSERT, since a fatal gtest assertion cannot be used in a function that returns a value.
    size_t size = sizeof packet;
    EXPECT_TRUE(BuildFullSettingsPacket(c, packet, &size));
    std::vector<uint8_t> all(packet, packet + size);
    all.insert(all.end(), c.serialNumber, c.serialNumber + sizeof c.serialNumber);
    all.push_back(c.lastPollingInterval);
    all.push_back(c.Get(kSecurityLevel));
    all.push_back(static_cast<uint8_t>(c.interfaceType));
    return all;
}

// The length of the reader's whole review-all reply, acknowledgement included.
size_t ReadAllReplyLength(zentra::ZentraReader& reader, bool keyboard) {
    // The last byte is the XOR of those before it: 0x02 ^ 0x52 = 0x50, ^ 0x1F = 0x4F, ^ 0x03 =
    // 0x4C. The other whole commands in these tests end the same way.
    const uint8_t cmd[] = {0x02, 0x52, 0x1F, 0x03, 0x02 ^ 0x52 ^ 0x1F ^ 0x03};
    return reader.Answer(cmd, sizeof cmd, keyboard).size();
}

}  // namespace

// A reply cut at any length by the line is a failed read, and the model keeps every value it
// had: the reader's settings below never reach it.
TEST_F(HidTest, EveryCutReadAllReplyFailsAndChangesNothing) {
    // In the reader a string item starts with its length, 4 for PREX and 5 for POSTX; GetString
    // gives the characters without it. The items are set before the reply is measured because they
    // are part of it.
    plainReader.items[kPreamble] = {4, 'P', 'R', 'E', 'X'};
    plainReader.items[kPostamble] = {5, 'P', 'O', 'S', 'T', 'X'};
    plainReader.items[kBeepVolume] = {'0'};
    const size_t whole = ReadAllReplyLength(plainReader, false);
    ASSERT_GT(whole, 40u);
    HidPort port(5);
    ASSERT_TRUE(port.Open(1));
    ReaderConfig config(5);
    config.SetString(kPreamble, std::string("MINE"));
    config.Set(kTrackSelect, '7');
    const std::vector<uint8_t> before = Snapshot(config);
    // Starts at 1 because a cut of 0 means no cut; the last pass drops just one byte. One port
    // serves every pass, so a failed read must also leave it fit for the next.
    for (size_t n = 1; n < whole; ++n) {
        plainReader.cutReadAllAt = n;
        EXPECT_FALSE(ReadAllSettings(config, &port)) << "cut at " << n << " of " << whole;
        EXPECT_EQ(before, Snapshot(config)) << "cut at " << n;
    }
    plainReader.cutReadAllAt = 0;
    ASSERT_TRUE(ReadAllSettings(config, &port));
    EXPECT_EQ((Bytes{'P', 'R', 'E', 'X'}), config.GetString(kPreamble));
    EXPECT_EQ((Bytes{'P', 'O', 'S', 'T', 'X'}), config.GetString(kPostamble));
}

TEST_F(HidTest, EveryCutFirmwareReplyTellsNoVersion) {
    const uint8_t cmd[] = {0x02, 0x52, 0x22, 0x03, 0x71};
    const size_t whole = plainReader.Answer(cmd, sizeof cmd, false).size();
    ASSERT_GT(whole, 10u);
    for (size_t n = 1; n < whole; ++n) {
        plainReader.cutFirmwareAt = n;
        HidPort port(5);
        ASSERT_TRUE(port.Open(1));
        std::string text;
        EXPECT_FALSE(port.GetFirmwareVersion(text)) << "cut at " << n << ": " << text;
        EXPECT_TRUE(port.firmwareText.empty());
    }
    plainReader.cutFirmwareAt = 0;
    HidPort port(5);
    ASSERT_TRUE(port.Open(1));
    std::string text;
    ASSERT_TRUE(port.GetFirmwareVersion(text));
    EXPECT_EQ(0u, text.find("ZENTRA MSR V3.40"));
}

// Each version read asks the reader connected now: another reader in the place of the first
// one is told with its own version and family, not with the first one's.
TEST_F(HidTest, FirmwareVersionOfAnOlderKeyboardReaderIsAskedEachTime) {
    keyboardReader.firmwareText = "ZENTRA VALUE V1.95";
    HidPort port(3);
    ASSERT_TRUE(port.Open(2));
    EXPECT_EQ(DWORD(0), api.openAccess.back()) << "a keyboard reader is opened with no access rights";
    std::string text;
    ASSERT_TRUE(port.GetFirmwareVersion(text));
    EXPECT_EQ(0u, text.find("ZENTRA VALUE V1.95"));
    EXPECT_EQ(kFamilyValue, port.family);
    EXPECT_FALSE(port.IsOpen()) << "closed after a successful exchange";
    keyboardReader.firmwareText = "ZENTRA SECURE V4.10";  // another reader on the connection
    // The call before closed the port, so this one has to open the reader again by itself before
    // asking.
    ASSERT_TRUE(port.GetFirmwareVersion(text));
    EXPECT_EQ(0u, text.find("ZENTRA SECURE V4.10"));
    EXPECT_EQ(kFamilySecure, port.family);
    EXPECT_DOUBLE_EQ(4.10, port.firmwareNumber);
    keyboardReader.cutFirmwareAt = 6;  // no whole version: none is told
    EXPECT_FALSE(port.GetFirmwareVersion(text));
    EXPECT_TRUE(port.firmwareText.empty());
}

TEST_F(HidTest, OlderReaderThatSendsNothingLeavesThe15Report) {
    HidPort port(3);
    ASSERT_TRUE(port.Open(2));
    const uint8_t cmd[] = {0x02, 0x52, 0x55, 0x00, 0x03, 0x06};  // a read the reader answers with 0x16 only
    uint8_t reply[64];
    // length is the capacity on the way in and the bytes received on the way out, so it must be
    // set again before each Transact; here 64 becomes 8.
    size_t length = sizeof reply;
    EXPECT_TRUE(port.Transact(cmd, sizeof cmd, reply, length));
    ASSERT_EQ(8u, length);
    EXPECT_EQ(0x16, reply[0]);
    // Nothing at all: the empty report is the reply.
    keyboard.featureReportLength = 9;
    const uint8_t partial[] = {0x00};
    length = sizeof reply;
    // One byte is not a whole packet, so the reader gives no answer, yet Transact succeeds. Of the
    // 9 bytes of a feature report the first is the report ID, which leaves 8 for the reply.
    EXPECT_TRUE(port.Transact(partial, 1, reply, length));
    ASSERT_EQ(8u, length);
    EXPECT_EQ(0x15, reply[0]);
}

TEST_F(HidTest, SetCommandWithoutAcknowledgementFails) {
    // One refused id is enough to make the whole write kWriteRefused, which is kept apart from the
    // kWriteFailed of a missing or closed port.
    plainReader.refusedIds.insert(0x25);
    HidPort port(5);
    ASSERT_TRUE(port.Open(1));
    ReaderConfig config(5);
    EXPECT_EQ(kWriteRefused, WriteSettings(config, &port));
}

TEST_F(HidTest, ChunksAreRetriedThreeTimes) {
    HidPort port(5);
    ASSERT_TRUE(port.Open(1));
    std::string text;
    // Two failures leave the third try to succeed; three use up the tries, so the exchange fails
    // and length comes back as 0.
    plain.failSetFeatures = 2;
    const uint8_t cmd[] = {0x02, 0x52, 0x22, 0x03, 0x71};
    uint8_t reply[128];
    size_t length = sizeof reply;
    EXPECT_TRUE(port.Transact(cmd, sizeof cmd, reply, length));
    plain.failSetFeatures = 3;
    length = sizeof reply;
    EXPECT_FALSE(port.Transact(cmd, sizeof cmd, reply, length));
    EXPECT_EQ(0u, length);
}

TEST_F(HidTest, ReplyPastTheCapacityFails) {
    HidPort port(5);
    ASSERT_TRUE(port.Open(1));
    const uint8_t cmd[] = {0x02, 0x52, 0x1F, 0x03, 0x4C};
    uint8_t reply[64];
    // A reply longer than these 64 bytes is an error and is not passed off as a shorter one; even
    // then length must not claim more than the buffer holds.
    size_t length = sizeof reply;
    EXPECT_FALSE(port.Transact(cmd, sizeof cmd, reply, length));
    EXPECT_LE(length, sizeof reply);
}

TEST_F(HidTest, ConnectRefusesAnotherKindOfDevice) {
    HidPort port(3);
    EXPECT_FALSE(port.Connect(L"\\\\?\\hid#vid_2f4a&pid_0111#1")) << "a plain reader is not a keyboard reader";
    EXPECT_FALSE(port.Connect(L"\\\\?\\hid#vid_1234&pid_0001#1"));
    EXPECT_FALSE(port.Connect(L""));
    EXPECT_EQ(0, api.openHandles);
    EXPECT_TRUE(port.Connect(L"\\\\?\\HID#VID_2F4A&PID_0201#1"));
    EXPECT_TRUE(port.Connect(L"\\\\?\\hid#vid_2f4a&pid_0201#1")) << "the open device, compared without case";
    EXPECT_EQ(1, api.openHandles);
}

namespace {

class Ps2Test : public PortsTest {
protected:
    void SetUp() override {
        PortsTest::SetUp();
        SetDeviceIo(&driver);
    }
    // Each member refers to the one before it, so this order matters. Commands go the other way,
    // from the driver through the keyboard port to the reader.
    zentra::ZentraReader reader;
    zentra::ZentraKeyboardPort port{reader};
    zentra::SimHookDriver driver{port};
};

}  // namespace

TEST_F(Ps2Test, WithoutTheHookDriverEveryOpenWarns) {
    driver.installed = false;
    Ps2Port p;
    EXPECT_FALSE(p.Open(0));
    EXPECT_FALSE(p.Connect(L""));
    ASSERT_EQ(2u, g_messages.size());
    EXPECT_EQ("warning:Initialize Stripetuner failed:Open device unsuccessfuly.", g_messages[0]);
    EXPECT_FALSE(p.IsOpen());
    EXPECT_EQ(L"\\\\.\\stripex2.vxd", driver.opens[0]) << "STRIPEX2 is loaded (and fails here) first";
}

TEST_F(Ps2Test, ReaderIsReadAndWrittenThroughTheHook) {
    std::unique_ptr<ReaderPort> p(CreateReaderPort(2));
    ASSERT_TRUE(p->Open(0));
    EXPECT_TRUE(IsHookDriverOpen());
    ReaderConfig config;
    ASSERT_TRUE(ReadAllSettings(config, p.get()));
    EXPECT_EQ(2, config.interfaceType);
    config.Set(kTerminalType, '5');
    EXPECT_EQ(kWriteOk, WriteSettings(config, p.get()));
    EXPECT_EQ('5', reader.Setting(kTerminalType));
    std::string text;
    ASSERT_TRUE(p->GetFirmwareVersion(text));
    EXPECT_EQ(0u, text.find("ZENTRA MSR V3.40"));
    reader.firmwareText = "ZENTRA VALUE V2.00";  // another reader on the keyboard port
    ASSERT_TRUE(p->GetFirmwareVersion(text));
    EXPECT_EQ(0u, text.find("ZENTRA VALUE V2.00"));
    EXPECT_EQ(kFamilyValue, p->family);
    EXPECT_EQ(driver.device.exchangesBegun, driver.device.exchangesEnded);
    // VirtualSleep adds up the waits, so the test does not spend them. The bound is a floor: one
    // settings read, one write and two version reads make at least four exchanges.
    EXPECT_GE(g_slept, 3000u) << "each exchange waits 1000 ms before reading";
    std::unique_ptr<ReaderPort> second(CreateReaderPort(2));
    ASSERT_TRUE(second->Open(0));
    EXPECT_EQ(1, driver.openHandles) << "the hook driver is opened once per process";
}

namespace {

// One exchange run on a thread of its own.
struct PortExchange {
    ReaderPort* port;
    const uint8_t* cmd;
    size_t size;
    bool ok;
};

DWORD WINAPI RunExchange(void* arg) {
    auto* e = static_cast<PortExchange*>(arg);
    uint8_t answer[128];
    size_t got = sizeof answer;
    // The result goes back through the struct, so the starter may read ok once the thread has
    // ended and not before.
    e->ok = e->port->Transact(e->cmd, e->size, answer, got);
    return 0;
}

}  // namespace

TEST_F(Ps2Test, FailedBeginOrWriteLeavesTheLockFree) {
    Ps2Port p;
    ASSERT_TRUE(p.Open(0));
    const uint8_t cmd[] = {0x02, 0x52, 0x22, 0x03, 0x71};
    uint8_t reply[128];
    size_t length = sizeof reply;
    driver.device.failBegin = true;
    EXPECT_FALSE(p.Transact(cmd, sizeof cmd, reply, length));
    driver.device.failBegin = false;
    driver.device.failWrite = true;
    length = sizeof reply;
    EXPECT_FALSE(p.Transact(cmd, sizeof cmd, reply, length));
    // The failed write came after a begin that worked, so that exchange must still be ended or the
    // counts would differ.
    EXPECT_EQ(driver.device.exchangesBegun, driver.device.exchangesEnded);
    driver.device.failWrite = false;
    // The next exchange runs on another thread: a lock the failed exchanges kept would stop it
    // there (this thread could enter its own critical section again and prove nothing).
    PortExchange next = {&p, cmd, sizeof cmd, false};
    HANDLE thread = CreateThread(nullptr, 0, RunExchange, &next, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    const DWORD kDeadline = 30000;  // far beyond one exchange; only a kept lock reaches it
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, kDeadline)) << "the port's lock is still held";
    CloseHandle(thread);
    EXPECT_TRUE(next.ok);
}

TEST_F(Ps2Test, UnacknowledgedByteFailsTheWrite) {
    Ps2Port p;
    ASSERT_TRUE(p.Open(0));
    port.silentAtByte = 2;
    const uint8_t cmd[] = {0x02, 0x52, 0x22, 0x03, 0x71};
    uint8_t reply[128];
    size_t length = sizeof reply;
    EXPECT_FALSE(p.Transact(cmd, sizeof cmd, reply, length));
    EXPECT_EQ(driver.device.exchangesBegun, driver.device.exchangesEnded);
}

TEST_F(PortsTest, UnknownInterfaceTypeIsReported) {
    EXPECT_EQ(nullptr, CreateReaderPort(0));
    EXPECT_EQ(nullptr, CreateReaderPort(6));
    ASSERT_EQ(2u, g_messages.size());
    EXPECT_EQ("timed:ERROR Interface Type!", g_messages[0]);
    ReaderList list;
    // The keyboard port is a fixed entry, listed at index 0 though this test installs no driver.
    // An unknown type such as 7 leaves the list as it was.
    EnumerateReaders(2, list);
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(L"PS/2 Keyboard port", list[0]->name);
    EXPECT_EQ(0, list[0]->index);
    EnumerateReaders(7, list);
    EXPECT_EQ(1u, list.size());
    FreeReaderList(list);
}

TEST_F(HidTest, WriteResultsAndTheRememberedLine) {
    ReaderConfig config(5);
    EXPECT_EQ(kWriteFailed, WriteSettings(config, nullptr));
    HidPort port(5);
    EXPECT_EQ(kWriteFailed, WriteSettings(config, &port)) << "not open";
    ASSERT_TRUE(port.Open(1));
    ReaderConfig huge(5);
    // Eight strings of 200 characters make 1600 bytes before any framing, more than a settings
    // packet may hold.
    for (uint8_t id : {0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0xD2, 0xD3}) huge.SetString(id, Bytes(200, 'x'));
    EXPECT_EQ(kWriteTooLong, WriteSettings(huge, &port));
    huge.addedFields.assign(8, Bytes(8, 'a'));
    // The added fields hold 8 * 8 = 64 bytes and the rules 30 * 6 = 180, 244 together; what the
    // packet adds around them takes it past the limit.
    huge.customSets[0].rules.assign(30, Bytes{0xF2, 0x21, 1, 2, 'a', 'b'});
    EXPECT_EQ(kWriteTooLong, WriteDataEditSettings(huge, &port)) << "over 255 bytes";

    SetLinkSettings(9600, 8, 0, 0);
    port.family = kFamilyValue;
    config.Set(kBaudRate, '3');
    config.Set(kDataBit, '1');
    config.Set(kParity, '1');
    SetHidFormat(config, '0');
    // A write accepted by a kFamilyValue reader also changes the remembered line, since such a
    // reader switches at once: '3' becomes 2400 baud and '1' becomes 7 data bits. Success leaves
    // hidFormatChanged at 0 as well.
    EXPECT_EQ(kWriteOk, WriteSettings(config, &port));
    EXPECT_EQ(0, config.hidFormatChanged);
    EXPECT_EQ(2400, LinkSettings().baudRate);
    EXPECT_EQ(7, LinkSettings().dataBits);
    EXPECT_EQ(1, LinkSettings().stopBits);
    EXPECT_EQ(2, LinkSettings().parity) << "even parity in the Windows numbering";
    port.family = kFamilyStandard;
    config.Set(kBaudRate, '7');
    EXPECT_EQ(kWriteOk, WriteSettings(config, &port));
    EXPECT_EQ(2400, LinkSettings().baudRate) << "a standard reader leaves the line alone";
    // The base fixture does not reset the link settings, which outlive the test, so they are put
    // back here.
    SetLinkSettings(0, 0, 0, 0);
}

TEST_F(PortsTest, WithoutDevicesTheSystemCallsFindNothing) {
    // No HID readers and no hook driver in this prefix: the real calls fail cleanly.
    ReaderList list;
    EnumerateReaders(5, list);
    EnumerateReaders(3, list);
    EXPECT_TRUE(list.empty());
    HidPort hid(5);
    EXPECT_FALSE(hid.Open(0));
    Ps2Port ps2;
    EXPECT_FALSE(ps2.Open(0));
    // The failed HID calls are silent; the one message comes from Ps2Port.
    ASSERT_EQ(1u, g_messages.size());
    EXPECT_EQ("warning:Initialize Stripetuner failed:Open device unsuccessfuly.", g_messages[0]);
    const uint8_t cmd[] = {0x02, 0x52, 0x22, 0x03, 0x71};
    uint8_t reply[16];
    size_t length = sizeof reply;
    // Transact on a port that did not open sets length to 0, so the capacity passed in cannot be
    // taken for a reply.
    EXPECT_FALSE(ps2.Transact(cmd, sizeof cmd, reply, length));
    EXPECT_EQ(0u, length);
}
