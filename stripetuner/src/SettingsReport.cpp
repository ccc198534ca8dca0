/*
 * Turns a ReaderConfig into the plain text of a settings report, with CRLF line ends.
 * BuildSettingsReportText goes through the settings in a fixed order and appends them to a Report,
 * which looks up each value in the config and renders it as words, a character name or the text of
 * one bit. The interface type decides which connection settings appear, and the firmware family
 * decides whether the formulas or the security settings are added. No reader is contacted here, so
 * the text is only as current as the config passed in.
 */
#include "stripetuner/SettingsReport.h"

#include "stripetuner/CharNames.h"
#include "stripetuner/FormulaText.h"
#include "stripetuner/InterfaceType.h"
#include "stripetuner/SettingTexts.h"

#include <cstdio>

namespace stripetuner {

const char kProgramTitle[] = "Cardglyd Configuration Utility";
const char kProgramVersion[] = "Version 2.3.6.0";

namespace {

// Collects the text in m_text. The config is held by reference and read at each call, so it must
// outlive the Report.
class Report {
public:
    explicit Report(const ReaderConfig& c) : m_c(c) {}
    void Add(const std::string& s) { m_text += s; }
    void Line(const char* label, const std::string& value) { m_text += label + value + "\r\n"; }
    void Value(const char* label, uint8_t id) { Line(label, SettingValueText(id, m_c.Get(id))); }
    void Char(const char* label, uint8_t id) { Line(label, CharToText(m_c.Get(id))); }
    // Reports one bit of a byte setting: the value is shifted and masked to 0 or 1, so 0x05 gives
    // 1 for bit 2 and 0 for bit 1.
    void Bit(const char* prefix, uint8_t id, int bit) {
        Line(prefix, SettingBitText(id, bit, (m_c.Get(id) >> bit) & 1));
    }
    const std::string& Text() const { return m_text; }

private:
    const ReaderConfig& m_c;
    std::string m_text;
};

// Stops at the first zero byte, so {'A', 'B', 0, 'C'} gives "AB".
std::string Chars(const Bytes& s) {
    std::string r;
    for (uint8_t b : s) {
        if (!b) break;
        r += static_cast<char>(b);
    }
    return r;
}

std::string Number(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", n);
    return buf;
}

}  // namespace

// firmwareText is printed as it stands; portFirmware serves only to choose the name of the second
// formula.
std::string BuildSettingsReportText(const ReaderConfig& c, int family, const std::string& firmwareText,
                                    double portFirmware) {
    Report r(c);
    int type = c.interfaceType;
    r.Add("=============Check Current Cardglyd Settings===============\r\n");
    r.Add(std::string("Software version: ") + kProgramTitle + " for KORVA " + kProgramVersion + "\r\n");
    if (type == kIfPs2Keyboard) r.Value("Terminal Type: ", kTerminalType);
    r.Value("Beep Volume: ", kBeepVolume);
    if (type == kIfPs2Keyboard) r.Value("Inter Character Delay: ", kInterCharDelay);
    if (type == kIfRs232) {
        r.Value("HandShake: ", kHandShake);
        r.Value("Stop Bit: ", kStopBit);
        r.Value("Baud Rate: ", kBaudRate);
        r.Value("Data Bit: ", kDataBit);
        r.Value("Parity: ", kParity);
        r.Char("XOn Character: ", kXOnChar);
        r.Char("XOff Character: ", kXOffChar);
    }
    r.Value("Track Select: ", kTrackSelect);
    r.Char("Track Separator: ", kTrackSeparator);
    if (type == kIfUsbHidKb || type == kIfUsbHid) r.Value("USB HID Format: ", kHidFormat);
    if (type == kIfRs232) {
        // One byte feeds two parts of the report: bit 0 is the LRC option, bits 1 to 6 are the
        // indented list below it.
        r.Bit("UIC LRC Option: ", kUicMagTekOptions, 0);
        r.Add("MagTek Options: \r\n");
        for (int bit = 1; bit <= 6; ++bit) r.Bit("\t", kUicMagTekOptions, bit);
    }
    r.Char("Terminator: ", kTerminator);
    r.Add("Send Out Format: \r\n");
    for (int bit = 0; bit <= 2; ++bit) r.Bit("\t", kSendOutFormat, bit);
    r.Value("\t", kSendLrc);
    r.Value("Enable/Disable MSR: ", kEnableMsr);
    r.Value("Format & Direction: ", kFormatDirection);
    r.Char("Track 1 7 bit encoding Start Sentinel: ", kT1Start7);
    r.Char("Track 1 6 bit encoding Start Sentinel: ", kT1Start6);
    r.Char("Track 1 5 bit encoding Start Sentinel: ", kT1Start5);
    r.Char("Track 1 End Sentinel: ", kT1End);
    r.Char("Track 2 7 bit encoding Start Sentinel: ", kT2Start7);
    r.Char("Track 2 5 bit encoding Start Sentinel: ", kT2Start5);
    r.Char("Track 2 End Sentinel: ", kT2End);
    r.Char("Track 3 7 bit encoding Start Sentinel: ", kT3Start7);
    r.Char("Track 3 6 bit encoding Start Sentinel: ", kT3Start6);
    r.Char("Track 3 5 bit encoding Start Sentinel: ", kT3Start5);
    r.Char("Track 3 End Sentinel: ", kT3End);
    // From here on a line break comes before the next label, not after the value. The postamble
    // line is left open, so whatever follows has to begin with its own break.
    r.Add("Preamble:" + Chars(c.GetString(kPreamble)));
    r.Add("\r\nPostamble:" + Chars(c.GetString(kPostamble)));
    if (family == kFamilyStandard) {
        r.Add("\r\n");
        // The comparison is strict: 3.32 still gives "CDL", and only a higher version gives
        // "Custom2".
        const char* names[4] = {"CreditCard", portFirmware > 3.32 ? "Custom2" : "CDL", "AAMVA", "Customized"};
        for (int f = 0; f < 4; ++f)
            r.Add(std::string("Data Edit-") + names[f] + ":" + FormatFormula(c.formulas[f], f) + "\r\n");
    }
    if (family == kFamilySecure) {
        r.Add("\r\n");
        // The two PAN settings are raw numbers and are printed in decimal, while the mask
        // character and security level below are character codes and are printed as characters.
        r.Add("PrePAN:" + Number(c.Get(kPrePan)));
        r.Add("\r\n");
        r.Add("PostPAN:" + Number(c.Get(kPostPan)));
        r.Add("\r\n");
        r.Add(std::string("Mask Char:'") + static_cast<char>(c.Get(kMaskChar)) + "'");
        r.Add("\r\n");
        uint8_t enc = c.Get(kEncryption);
        // Any other value drops the label too, but the break after it is still added, which leaves
        // an empty line.
        if (enc >= '0' && enc <= '2') r.Add("Encryption: " + SettingValueText(kEncryption, enc));
        r.Add("\r\n");
        r.Add(std::string("Security Level:") + static_cast<char>(c.Get(kSecurityLevel)));
        r.Add("\r\n");
        r.Add("Serial number:");
        const uint8_t* sn = c.serialNumber;
        // sn[0] holds the length and the text starts at sn[1]. A first character of 0xFF or below
        // 0x20 means there is no number to print.
        if (sn[1] != 0xFF && sn[1] >= 0x20) {
            // The copy starts one byte into the array, so the length is capped at the array size
            // minus one.
            size_t k = sn[0] < sizeof(c.serialNumber) ? sn[0] : sizeof(c.serialNumber) - 1;
            r.Add(std::string(reinterpret_cast<const char*>(sn + 1), k));
        }
    }
    if (type == kIfUsbHidKb) {
        r.Add("\r\n");
        r.Add("USB HID KB Polling Interval: " + Number(c.Get(kPollingInterval)));
        r.Add("\r\n");
    }
    // The leading break ends the open postamble or serial number line; after the formulas or the
    // polling interval it makes an empty line.
    r.Add(std::string("\r\nINTERFACE_TYPE: ") + InterfaceTypeText(type) + "\r\n");
    r.Add("Firmware Version: " + firmwareText);
    return r.Text();
}

}  // namespace stripetuner
