/*
 * Tests how a serial port finds the line settings its reader uses, with no real port. FindLine
 * first probes the remembered settings, or 9600 8N1 when there are none; if that goes unanswered,
 * a type 1 port tries the combinations of SerialScanOrder through the connecting handler and
 * remembers a hit. ProbedPort answers by comparison and records what was tried, while Scan counts
 * how often the dialog would show and hide.
 */
#include "stripetuner/ReaderList.h"
#include "stripetuner/ReaderUi.h"
#include "stripetuner/SerialPort.h"

#include <gtest/gtest.h>

using namespace stripetuner;

namespace {

int g_shown = 0, g_hidden = 0;
// The scan behind the connecting dialog, run here at once; never stopped.
bool Scan(const ScanWork& scan) {
    ++g_shown;
    std::atomic<bool> stop{false};
    bool found = scan(stop);
    ++g_hidden;
    return found;
}

// A serial port whose probes are answered by a rule instead of a reader.
class ProbedPort : public SerialPort {
public:
    ProbedPort(int type, SerialLinkSettings answersAt) : SerialPort(type), m_answer(answersAt) {}
    bool Find() { return FindLine(); }
    std::vector<SerialLinkSettings> probes;

protected:
    bool Probe(const SerialLinkSettings& l) override {
        // Recorded before the comparison, so unanswered probes count too.
        probes.push_back(l);
        return l.baudRate == m_answer.baudRate && l.dataBits == m_answer.dataBits && l.parity == m_answer.parity &&
               l.stopBits == m_answer.stopBits;
    }

private:
    SerialLinkSettings m_answer;
};

SerialLinkSettings Line(int baud, int data, int parity, int stop) {
    SerialLinkSettings s;
    s.baudRate = baud;
    s.dataBits = static_cast<uint8_t>(data);
    s.parity = static_cast<uint8_t>(parity);
    s.stopBits = static_cast<uint8_t>(stop);
    return s;
}

class SerialScanTest : public testing::Test {
protected:
    void SetUp() override {
        g_shown = g_hidden = 0;
        ReaderUiHandlers h;
        h.connecting = Scan;
        SetReaderUiHandlers(&h);
        // The link settings outlive a test; a baud rate of 0 means nothing is remembered.
        SetLinkSettings(0, 0, 0, 0);
    }
    void TearDown() override {
        SetReaderUiHandlers(nullptr);
        SetLinkSettings(0, 0, 0, 0);
    }
};

}  // namespace

TEST_F(SerialScanTest, OrderHasParityFastestAndAHundredCombinations) {
    std::vector<SerialLinkSettings> order = SerialScanOrder();
    // 5 baud rates * 2 data bits * 2 stop bits * 5 parities. A step in baud rate is 20 entries, in
    // data bits 10, in stop bits 5 and in parity 1, so the last entry is 80 + 10 + 5 + 4 = 99.
    ASSERT_EQ(100u, order.size());
    EXPECT_EQ(9600, order[0].baudRate);
    EXPECT_EQ(4, order[4].parity);
    EXPECT_EQ(1, order[5].stopBits);
    EXPECT_EQ(7, order[10].dataBits);
    EXPECT_EQ(38400, order[20].baudRate);
    EXPECT_EQ(19200, order[40].baudRate);
    EXPECT_EQ(4800, order[60].baudRate);
    const SerialLinkSettings& last = order[99];
    EXPECT_EQ(2400, last.baudRate);
    EXPECT_EQ(7, last.dataBits);
    EXPECT_EQ(1, last.stopBits);
    EXPECT_EQ(4, last.parity);
}

TEST_F(SerialScanTest, FirstProbeWithNothingRememberedIs9600_8N1) {
    ProbedPort port(1, Line(9600, 8, 0, 0));
    EXPECT_TRUE(port.Find());
    ASSERT_EQ(1u, port.probes.size());
    EXPECT_EQ(9600, port.probes[0].baudRate);
    EXPECT_EQ(8, port.probes[0].dataBits);
    EXPECT_EQ(0, g_shown);
}

TEST_F(SerialScanTest, ReaderOnlyAtTheLastCombinationIsFoundOnTheLastProbe) {
    SetLinkSettings(9600, 8, 0, 0);
    ProbedPort port(1, Line(2400, 7, 4, 1));
    EXPECT_TRUE(port.Find());
    // One probe of the remembered line plus all 100 of the scan, which tries 9600 8N1 a second
    // time.
    EXPECT_EQ(101u, port.probes.size());
    EXPECT_EQ(2400, LinkSettings().baudRate);
    EXPECT_EQ(7, LinkSettings().dataBits);
    EXPECT_EQ(4, LinkSettings().parity);
    EXPECT_EQ(1, LinkSettings().stopBits);
    EXPECT_EQ(1, g_shown);
    EXPECT_EQ(1, g_hidden);
}

TEST_F(SerialScanTest, UsbSerialReaderIsNotScanned) {
    SetLinkSettings(9600, 8, 0, 0);
    // A scan would reach this 19200 line, but a type 4 port gives up after the remembered one.
    ProbedPort port(4, Line(19200, 8, 0, 0));
    EXPECT_FALSE(port.Find());
    EXPECT_EQ(1u, port.probes.size());
    EXPECT_EQ(0, g_shown);
}

TEST_F(SerialScanTest, NoAnswerAnywhere) {
    // No combination in the scan has these values, so every probe fails and nothing is remembered.
    ProbedPort port(1, Line(1, 1, 1, 1));
    EXPECT_FALSE(port.Find());
    EXPECT_EQ(101u, port.probes.size());
    EXPECT_EQ(1, g_hidden);
    EXPECT_EQ(0, LinkSettings().baudRate);
}

TEST(SerialPortClass, RegistryValuesDecideTheInterfaceType) {
    EXPECT_EQ(1, ClassifySerialPort(L"COM3", false, L""));
    // The port name is matched without case, and the vendor in the symbolic name separates type 4
    // from a foreign USB port, which gets 0.
    EXPECT_EQ(4, ClassifySerialPort(L"com7", true, L"\\??\\USB#VID_2F4A&PID_0302#5&1#{86e0d1e0}"));
    EXPECT_EQ(0, ClassifySerialPort(L"COM8", true, L"\\??\\USB#VID_0403&PID_6001#A1#{86e0d1e0}"));
    EXPECT_EQ(0, ClassifySerialPort(L"LPT1", false, L""));
}
