/*
 * Pins the text BuildSettingsReportText produces for four reader setups: the default one and those
 * built with 1, 2 and 3, which report RS232, PS/2 Keyboard and USB-HID-KB. The default report is
 * compared whole. The others are searched for fragments, several of them multi-line, so the order
 * and adjacency of lines inside a fragment count, and some lines must be absent. Firmware text and
 * numeric version are passed separately from the configuration, so one configuration can be
 * reported under several versions.
 */
#include "stripetuner/SettingsReport.h"

#include <gtest/gtest.h>

using namespace stripetuner;

namespace {

// Each line carries its own CRLF, the last one included, so the block fits between two parts of
// the expected report without extra breaks.
const char kSentinels[] =
    "Track 1 7 bit encoding Start Sentinel: %\r\n"
    "Track 1 6 bit encoding Start Sentinel: %\r\n"
    "Track 1 5 bit encoding Start Sentinel: ;\r\n"
    "Track 1 End Sentinel: ?\r\n"
    "Track 2 7 bit encoding Start Sentinel: %\r\n"
    "Track 2 5 bit encoding Start Sentinel: ;\r\n"
    "Track 2 End Sentinel: ?\r\n"
    "Track 3 7 bit encoding Start Sentinel: %\r\n"
    "Track 3 6 bit encoding Start Sentinel: !\r\n"
    "Track 3 5 bit encoding Start Sentinel: ;\r\n"
    "Track 3 End Sentinel: ?\r\n";

}  // namespace

TEST(SettingsReport, DefaultReaderLineByLine) {
    ReaderConfig c;
    // The explicit std::string is needed because kSentinels is a char array: two raw character
    // arrays cannot be joined with +.
    std::string expected = std::string(
        "=============Check Current Cardglyd Settings===============\r\n"
        "Software version: Cardglyd Configuration Utility for KORVA Version 2.3.6.0\r\n"
        "Beep Volume: HIGH\r\n"
        "Track Select: Any Track\r\n"
        "Track Separator: \\cr\r\n"
        "Terminator: \\cr\r\n"
        "Send Out Format: \r\n"
        "\tSend Start/End Sentinel\r\n"
        "\tSend All Data For Track2\r\n"
        "\tNot Send Error Indication\r\n"
        "\tNot Send LRC\r\n"
        "Enable/Disable MSR: Enabled\r\n"
        "Format & Direction: Decoding In Two Swiping Direction\r\n") +
        kSentinels +
        "Preamble:\r\nPostamble:"
        "\r\nINTERFACE_TYPE: Unknown\r\n"
        "Firmware Version: ZENTRA V3.10";
    // Equality also fixes the end of the report: the firmware text comes last, with no line break
    // after it.
    EXPECT_EQ(expected, BuildSettingsReportText(c, c.family, "ZENTRA V3.10", 3.10));
}

TEST(SettingsReport, Rs232StandardReader) {
    ReaderConfig c(1);
    c.family = kFamilyStandard;
    // Formula bytes are not printed as stored. With these two set, the report shows 1a10 and 20,
    // while the two formulas left empty still print their labels.
    c.formulas[0] = {0x20, 0x2A};
    c.formulas[1] = {0x48};
    c.SetString(kPreamble, std::string("AB"));
    std::string text = BuildSettingsReportText(c, c.family, "V3.40", 3.40);
    // One unbroken run from the beep volume to the terminator, so an extra line anywhere between
    // them fails the search.
    const char* lines =
        "Beep Volume: HIGH\r\n"
        "HandShake: X-On/X-Off\r\n"
        "Stop Bit: 1 Bit\r\n"
        "Baud Rate: 9600\r\n"
        "Data Bit: 8 Bits\r\n"
        "Parity: None\r\n"
        "XOn Character: \\dc1\r\n"
        "XOff Character: \\dc3\r\n"
        "Track Select: Any Track\r\n"
        "Track Separator: \\cr\r\n"
        "UIC LRC Option: Do Not Send LRC\r\n"
        "MagTek Options: \r\n"
        "\tUnbuffered mode\r\n"
        "\tI/R command\r\n"
        "\tNot send STX\r\n"
        "\tNot send ESC\r\n"
        "\tSend CR\r\n"
        "\tNot send ETX\r\n"
        "Terminator: \\cr\r\n";
    EXPECT_NE(std::string::npos, text.find(lines)) << text;
    EXPECT_NE(std::string::npos,
              text.find("Preamble:AB\r\nPostamble:\r\n"
                        "Data Edit-CreditCard:1a10\r\n"
                        "Data Edit-Custom2:20\r\n"
                        "Data Edit-AAMVA:\r\n"
                        "Data Edit-Customized:\r\n"
                        "\r\nINTERFACE_TYPE: RS232\r\nFirmware Version: V3.40"))
        << text;
    EXPECT_EQ(std::string::npos, text.find("Terminal Type"));
    // The same configuration under firmware 3.32 labels the 20 formula CDL, where 3.40 labels it
    // Custom2.
    EXPECT_NE(std::string::npos, BuildSettingsReportText(c, c.family, "V3.32", 3.32).find("Data Edit-CDL:20\r\n"));
}

TEST(SettingsReport, KeyboardPortReaderHasTerminalAndDelayButNoRs232Lines) {
    ReaderConfig c(2);
    std::string text = BuildSettingsReportText(c, c.family, "", 0);
    // The terminal type must come directly before the beep volume and the delay directly after it.
    // In the RS232 report the handshake line takes the delay's place.
    EXPECT_NE(std::string::npos, text.find("Terminal Type: IBM PC/AT\r\nBeep Volume: HIGH\r\nInter Character Delay: 2 ms\r\n"));
    EXPECT_EQ(std::string::npos, text.find("Baud Rate"));
    EXPECT_EQ(std::string::npos, text.find("USB HID Format"));
    EXPECT_NE(std::string::npos, text.find("INTERFACE_TYPE: PS/2 Keyboard\r\n"));
}

TEST(SettingsReport, SecureUsbHidKbReader) {
    ReaderConfig c(3);
    c.family = kFamilySecure;
    // These three settings hold digit characters, which the report prints as 3, AES and a format
    // name. The polling interval is a plain number and prints as 10.
    c.Set(kSecurityLevel, '3');
    c.Set(kEncryption, '2');
    c.Set(kHidFormat, '8');
    c.Set(kPollingInterval, 10);
    // The first byte is the length: 9, followed by the nine characters the report shows as
    // ABC123456.
    const uint8_t sn[] = {9, 'A', 'B', 'C', '1', '2', '3', '4', '5', '6'};
    std::copy(sn, sn + sizeof sn, c.serialNumber);
    std::string text = BuildSettingsReportText(c, c.family, "SECURE V1.0", 1.0);
    EXPECT_NE(std::string::npos, text.find("USB HID Format: USB HID KB Data Format\r\n"));
    EXPECT_NE(std::string::npos,
              text.find("Postamble:\r\nPrePAN:4\r\nPostPAN:4\r\nMask Char:'*'\r\nEncryption: AES\r\n"
                        "Security Level:3\r\nSerial number:ABC123456"
                        "\r\nUSB HID KB Polling Interval: 10\r\n"
                        "\r\nINTERFACE_TYPE: USB-HID-KB\r\nFirmware Version: SECURE V1.0"))
        << text;
    // The length byte still says 9, but with 0xFF as the first character the report leaves the
    // serial number empty and keeps its label.
    c.serialNumber[1] = 0xFF;
    c.Set(kEncryption, '7');
    c.Set(kHidFormat, '5');
    text = BuildSettingsReportText(c, c.family, "", 1.0);
    EXPECT_NE(std::string::npos, text.find("Serial number:\r\n"));
    // An encryption value without a name leaves a blank line where "Encryption: AES" stood, so two
    // line breaks come before the security level. The HID format value '5' likewise leaves only
    // its label.
    EXPECT_NE(std::string::npos, text.find("Mask Char:'*'\r\n\r\nSecurity"));
    EXPECT_NE(std::string::npos, text.find("USB HID Format: \r\n"));
}
