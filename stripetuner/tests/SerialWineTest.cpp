// Runs through serial_test.sh: COM5 and COM6 are the two ends of a pseudo-terminal pair, COM5
// is registered in the Ports device class, and the simulated reader answers on COM6.
#include "stripetuner/ReaderFlows.h"
#include "stripetuner/ReaderList.h"
#include "stripetuner/ReaderTiming.h"
#include "stripetuner/ReaderUi.h"
#include "stripetuner/SerialLinkSettings.h"
#include "stripetuner/SerialPort.h"

#include "SerialFrontEnd.h"
#include "SerialLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace stripetuner;

namespace {

int g_connecting = 0;
bool Connecting(const ScanWork& scan) {
    ++g_connecting;
    std::atomic<bool> stop{false};
    return scan(stop);
}
void NoWait(unsigned) {}

class SerialWineTest : public testing::Test {
protected:
    void SetUp() override {
        ReaderUiHandlers h;
        h.connecting = Connecting;
        SetReaderUiHandlers(&h);
        SetLinkSettings(0, 0, 0, 0);
        ASSERT_TRUE(frontEnd.Start(L"\\\\.\\COM6"));
    }
    void TearDown() override {
        frontEnd.Stop();
        SetReaderUiHandlers(nullptr);
    }
    int Com5Index() {
        ReaderList list;
        EnumerateReaders(1, list);
        int index = -1;
        for (ReaderListEntry* e : list)
            if (e->name == L"COM5") index = e->index;
        FreeReaderList(list);
        return index;
    }
    zentra::ZentraReader reader;
    zentra::SerialFrontEnd frontEnd{reader};
};

}  // namespace

TEST_F(SerialWineTest, ReaderIsFoundReadAndWrittenOverTheSerialPort) {
    int index = Com5Index();
    ASSERT_GE(index, 0) << "COM5 is listed as an RS232 connection";
    std::unique_ptr<ReaderPort> port(CreateReaderPort(1));
    ASSERT_TRUE(port->Open(index));
    EXPECT_EQ(0, g_connecting) << "the first probe at 9600 8N1 answered";
    EXPECT_EQ(0, LinkSettings().baudRate) << "the remembered settings answered; nothing new to remember";
    std::wstring name;
    port->GetName(name);
    EXPECT_EQ(L"\\\\.\\COM5", name);

    ReaderConfig config;
    ASSERT_TRUE(ReadAllSettings(config, port.get()));
    EXPECT_EQ(1, config.interfaceType);
    EXPECT_EQ('2', config.Get(kBeepVolume));
    config.Set(kBeepVolume, '4');
    config.SetString(kTrack2Suffix, std::string("\r\n"));
    ASSERT_EQ(kWriteOk, WriteSettings(config, port.get()));
    frontEnd.Lock();
    EXPECT_EQ('4', reader.Setting(kBeepVolume));
    frontEnd.Unlock();
    ReaderConfig back;
    ASSERT_TRUE(ReadAllSettings(back, port.get()));
    EXPECT_EQ('4', back.Get(kBeepVolume));
    EXPECT_EQ((Bytes{'\r', '\n'}), back.GetString(kTrack2Suffix));

    std::string text;
    port->Close();
    ASSERT_TRUE(port->GetFirmwareVersion(text));
    EXPECT_EQ(0u, text.find("ZENTRA MSR V3.40"));
    EXPECT_FALSE(port->IsOpen()) << "closed again after reading the version";
}

// The line drops the rest of a review-all reply: the read fails and the model keeps what it
// had. Each cut ends in the exchange's one-second silence, so the lengths are a spread from the
// first byte to the check byte (every length is swept on the HID path).
TEST_F(SerialWineTest, ACutReplyOnTheLineIsAFailedRead) {
    SetReaderSleep(NoWait);
    int index = Com5Index();
    ASSERT_GE(index, 0);
    frontEnd.Lock();
    reader.items[kPreamble] = {4, 'P', 'R', 'E', 'X'};
    const uint8_t readAll[] = {0x02, 0x52, 0x1F, 0x03, 0x02 ^ 0x52 ^ 0x1F ^ 0x03};
    const size_t whole = reader.Answer(readAll, sizeof readAll, false).size();
    frontEnd.Unlock();
    ASSERT_GT(whole, 40u);
    std::unique_ptr<ReaderPort> port(CreateReaderPort(1));
    ASSERT_TRUE(port->Open(index));
    ReaderConfig config;
    config.SetString(kPreamble, std::string("MINE"));
    for (size_t n : {size_t(1), size_t(2), size_t(3), whole / 3, whole / 2, whole - 3, whole - 2, whole - 1}) {
        frontEnd.Lock();
        reader.cutReadAllAt = n;
        frontEnd.Unlock();
        EXPECT_FALSE(ReadAllSettings(config, port.get())) << "cut at " << n << " of " << whole;
        EXPECT_EQ((Bytes{'M', 'I', 'N', 'E'}), config.GetString(kPreamble)) << "cut at " << n;
    }
    frontEnd.Lock();
    reader.cutReadAllAt = 0;
    frontEnd.Unlock();
    ASSERT_TRUE(ReadAllSettings(config, port.get()));
    EXPECT_EQ((Bytes{'P', 'R', 'E', 'X'}), config.GetString(kPreamble));
    port->Close();
    SetReaderSleep(nullptr);
}

// The line's orders: each fault spoils the replies it names and no more, and the reader behind
// the line is swapped for the one on COM9, or pulled out.
TEST_F(SerialWineTest, TheLineCutsCorruptsDelaysAndSwapsTheReaderOnOrder) {
    SetReaderSleep(NoWait);
    int index = Com5Index();
    ASSERT_GE(index, 0);
    frontEnd.Lock();
    reader.items[kPreamble] = {4, 'P', 'R', 'E', 'X'};
    frontEnd.Unlock();
    zentra::ZentraReader other;
    other.items[kPreamble] = {4, 'O', 'T', 'H', 'R'};
    zentra::SerialFrontEnd otherEnd(other);
    ASSERT_TRUE(otherEnd.Start(L"\\\\.\\COM9"));
    std::unique_ptr<ReaderPort> port(CreateReaderPort(1));
    ASSERT_TRUE(port->Open(index));
    const Bytes mine{'M', 'I', 'N', 'E'}, prex{'P', 'R', 'E', 'X'};

    const struct {
        const char* order;
        int failedReads;  // before a whole one
    } cases[] = {{"cut=20 on=R1F", 1},   {"cut=0 on=R1F", 1}, {"corrupt=0 on=R1F", 1},
                 {"corrupt=25 on=R1F", 1}, {"cut=20 on=R1F times=2", 2}, {"delay=600 on=R1F", 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(serialline::OrderTheLine(c.order)) << c.order;
        ReaderConfig config;
        config.SetString(kPreamble, std::string("MINE"));
        for (int i = 0; i < c.failedReads; ++i) {
            EXPECT_FALSE(ReadAllSettings(config, port.get())) << c.order << ", read " << i + 1;
            EXPECT_EQ(mine, config.GetString(kPreamble)) << c.order;
        }
        const DWORD start = GetTickCount();
        EXPECT_TRUE(ReadAllSettings(config, port.get())) << c.order << ": the fault is used up";
        EXPECT_EQ(prex, config.GetString(kPreamble)) << c.order;
        if (std::string(c.order).find("delay") == 0) {
            // The read ends a second after the last byte, so no sooner than 1.6 s after the write.
            EXPECT_GE(GetTickCount() - start, 1600u) << "the reply came late";
        }
    }

    const struct {
        const char* order;
        bool reads;
        Bytes preamble;
    } swaps[] = {{"reader=2", true, {'O', 'T', 'H', 'R'}}, {"reader=0", false, mine}, {"reader=1", true, prex}};
    for (const auto& c : swaps) {
        ASSERT_TRUE(serialline::OrderTheLine(c.order)) << c.order;
        ReaderConfig config;
        config.SetString(kPreamble, std::string("MINE"));
        EXPECT_EQ(c.reads, ReadAllSettings(config, port.get())) << c.order;
        EXPECT_EQ(c.preamble, config.GetString(kPreamble)) << c.order;
    }
    port->Close();
    otherEnd.Stop();
    SetReaderSleep(nullptr);
}

TEST_F(SerialWineTest, EnumerationClassifiesPortsBySymbolicName) {
    auto names = [](int type) {
        ReaderList list;
        EnumerateReaders(type, list);
        std::vector<std::wstring> n;
        for (ReaderListEntry* e : list) {
            EXPECT_EQ(type, e->interfaceType);
            n.push_back(e->name);
        }
        FreeReaderList(list);
        return n;
    };
    std::vector<std::wstring> rs232 = names(1);
    EXPECT_NE(rs232.end(), std::find(rs232.begin(), rs232.end(), L"COM5"));
    EXPECT_EQ(rs232.end(), std::find(rs232.begin(), rs232.end(), L"COM7"));
    EXPECT_EQ(rs232.end(), std::find(rs232.begin(), rs232.end(), L"COM8")) << "another device's USB serial port";
    EXPECT_EQ(std::vector<std::wstring>{L"COM7"}, names(4));
}

// A reader sent a new line: a VALUE or SECURE reader takes it at once and the program
// remembers it; a standard reader keeps its line until it starts again and the program keeps
// the old one. Either way the next connection is made at the remembered line, with no scan.
// A standard reader started again answers only on its new line: the remembered line goes
// unanswered, and the scan finds the reader at its new baud rate and stop bits (not at the
// right baud rate with the old stop bits). The fixed wait before each reply is left out: a
// probe waits for the first byte anyway.
TEST_F(SerialWineTest, ReaderSentANewLineIsReachedAtTheLineItUses) {
    SetReaderSleep(NoWait);
    int index = Com5Index();
    ASSERT_GE(index, 0);
    const struct {
        const char* firmware;
        int family;
        int remembered;  // baud rate remembered after the write
    } cases[] = {{"ZENTRA MSR V3.40", kFamilyStandard, 9600}, {"ZENTRA VALUE V2.00", kFamilyValue, 38400},
                 {"ZENTRA SECURE V4.10", kFamilySecure, 38400}};
    for (const auto& c : cases) {
        frontEnd.Stop();
        reader = zentra::ZentraReader();
        reader.firmwareText = c.firmware;
        ASSERT_TRUE(frontEnd.Start(L"\\\\.\\COM6"));
        SetLinkSettings(9600, 8, 0, 0);
        std::unique_ptr<ReaderPort> port(CreateReaderPort(1));
        ASSERT_TRUE(port->Open(index)) << c.firmware;
        ReaderConfig config;
        ASSERT_TRUE(ReadAllSettings(config, port.get())) << c.firmware;
        port->family = c.family;     // as the program knows it from the version text
        config.Set(kBaudRate, '7');  // 38400, early in the scan: each probe unanswered takes a second
        config.Set(kStopBit, '1');   // two stop bits
        ASSERT_EQ(kWriteOk, WriteSettings(config, port.get())) << c.firmware << ": the answer comes on the old line";
        port->Close();
        EXPECT_EQ(c.remembered, LinkSettings().baudRate) << c.firmware;

        g_connecting = 0;
        ASSERT_TRUE(port->Open(index)) << c.firmware << ": the reader answers at the remembered line";
        EXPECT_EQ(0, g_connecting) << c.firmware << ": no scan";
        ReaderConfig back;
        ASSERT_TRUE(ReadAllSettings(back, port.get())) << c.firmware;
        EXPECT_EQ('7', back.Get(kBaudRate)) << c.firmware;
        port->Close();
    }

    // The standard reader of a new start uses the line it was given.
    frontEnd.Stop();
    reader = zentra::ZentraReader();
    reader.items[kBaudRate] = {'7'};
    reader.items[kStopBit] = {'1'};
    ASSERT_TRUE(frontEnd.Start(L"\\\\.\\COM6"));
    SetLinkSettings(9600, 8, 0, 0);
    std::unique_ptr<ReaderPort> port(CreateReaderPort(1));
    g_connecting = 0;
    ASSERT_TRUE(port->Open(index)) << "the scan finds the reader";
    EXPECT_EQ(1, g_connecting) << "the remembered line went unanswered: the scan ran";
    EXPECT_EQ(38400, LinkSettings().baudRate);
    EXPECT_EQ(8, LinkSettings().dataBits);
    EXPECT_EQ(1, LinkSettings().stopBits);
    ReaderConfig back;
    ASSERT_TRUE(ReadAllSettings(back, port.get()));
    EXPECT_EQ('7', back.Get(kBaudRate));
    port->Close();
    SetReaderSleep(nullptr);
}

// Another reader is put on the line in place of the first: the next open's probe meets it, and
// its version and family are the ones the port tells from then on.
TEST_F(SerialWineTest, AReaderSwappedOnTheLineIsTheOneTheNextOpenTells) {
    SetReaderSleep(NoWait);
    int index = Com5Index();
    ASSERT_GE(index, 0);
    std::unique_ptr<ReaderPort> port(CreateReaderPort(1));
    ASSERT_TRUE(port->Open(index));
    port->Close();
    std::string text;
    ASSERT_TRUE(port->GetFirmwareVersion(text)) << "opened again by the index it was opened with";
    EXPECT_EQ(0u, text.find("ZENTRA MSR V3.40"));
    EXPECT_EQ(kFamilyStandard, port->family);
    EXPECT_FALSE(port->IsOpen());

    zentra::ZentraReader other;
    other.firmwareText = "ZENTRA SECURE V4.10";
    zentra::SerialFrontEnd otherEnd(other);
    ASSERT_TRUE(otherEnd.Start(L"\\\\.\\COM9"));
    ASSERT_TRUE(serialline::OrderTheLine("reader=2"));
    ASSERT_TRUE(port->Open(index));
    EXPECT_EQ(0u, port->firmwareText.find("ZENTRA SECURE V4.10")) << "the probe met the new reader";
    EXPECT_EQ(kFamilySecure, port->family);
    const LONG answered = otherEnd.packetsAnswered;
    ASSERT_TRUE(port->GetFirmwareVersion(text));
    EXPECT_EQ(0u, text.find("ZENTRA SECURE V4.10"));
    EXPECT_EQ(answered, otherEnd.packetsAnswered) << "the probe of this open told the version";
    EXPECT_FALSE(port->IsOpen());
    ASSERT_TRUE(serialline::OrderTheLine("reader=1"));
    otherEnd.Stop();
    SetReaderSleep(nullptr);
}
