/*
 * Maps setting values and option bits to the texts shown for them, and decides which values count
 * as offered. The lookups are linear searches through constant tables keyed by setting id.
 * IsOfferedValue uses the value table as well, so a row added there changes both the displayed
 * text and the set of accepted values, except for settings that have their own list or range.
 */
#include "stripetuner/SettingTexts.h"

#include "stripetuner/SettingIds.h"

namespace stripetuner {

namespace {

// One named choice of a setting: the byte stored for it and the text that describes it.
struct ValueText {
    uint8_t id;
    uint8_t value;
    const char* text;
};

// Values are ASCII characters, not numbers: '5' is 0x35. The character after '9' is ':', which is
// how the keyboard languages get an eleventh choice. The first row for a setting makes every value
// without a row refused, unless a range or list below covers that setting.
const ValueText kValues[] = {
    {kTerminalType, '0', "IBM PC/AT"}, {kTerminalType, '4', "NoteBook"},
    {kTerminalType, '5', "IBM PC/AT, External Keyboard"}, {kTerminalType, '6', "IBM PC/AT, NO External Keyboard"},
    {kBeepVolume, '0', "OFF"}, {kBeepVolume, '1', "LOW"}, {kBeepVolume, '2', "HIGH"}, {kBeepVolume, '3', "Quick HIGH"},
    {kBeepVolume, '4', "Quick LOW"},
    {kInterCharDelay, '0', "2 ms"}, {kInterCharDelay, '1', "5 ms"}, {kInterCharDelay, '2', "10 ms"},
    {kInterCharDelay, '3', "20 ms"}, {kInterCharDelay, '4', "50 ms"}, {kInterCharDelay, '5', "100 ms"},
    {kTrackSelect, '0', "Any Track"}, {kTrackSelect, '1', "Track1 Only"}, {kTrackSelect, '2', "Track2 Only"},
    {kTrackSelect, '3', "Track1 And Track2"}, {kTrackSelect, '4', "Track3 Only"},
    {kTrackSelect, '5', "Track1 And Track3"}, {kTrackSelect, '6', "Track2 And Track3"},
    {kTrackSelect, '7', "All Three Tracks"}, {kTrackSelect, '8', "Track1 Or Track2"},
    {kTrackSelect, '9', "Track2 Or Track3"},
    {kRs232DataFormat, '0', "Zentra Format"}, {kRs232DataFormat, '1', "UIC RS232 Format"},
    {kRs232DataFormat, '2', "MagTek RS232 Format"},
    {kEnableMsr, '0', "Disabled"}, {kEnableMsr, '1', "Enabled"},
    {kFormatDirection, '0', "Raw Data, Not Decoded"}, {kFormatDirection, '1', "Decoding In Two Swiping Direction"},
    {kFormatDirection, '2', "Magnetic Head Move Along Encoding Way"},
    {kFormatDirection, '3', "Magnetic Head Move Against Encoding Way"},
    {kHidFormat, '0', "USB HID Data Format"}, {kHidFormat, '1', "Mag-Tek USB HID Data Format"},
    {kHidFormat, '8', "USB HID KB Data Format"},
    {kKeyboardLanguage, '0', "US"}, {kKeyboardLanguage, '1', "Swiss"}, {kKeyboardLanguage, '2', "Swedish"},
    {kKeyboardLanguage, '3', "Spanish(Mexico)"}, {kKeyboardLanguage, '4', "Norwegian"},
    {kKeyboardLanguage, '5', "Italian"}, {kKeyboardLanguage, '6', "German"}, {kKeyboardLanguage, '7', "French"},
    {kKeyboardLanguage, '8', "Japanese"}, {kKeyboardLanguage, '9', "UK"}, {kKeyboardLanguage, ':', "Universal"},
    {kBaudRate, '3', "2400"}, {kBaudRate, '4', "4800"}, {kBaudRate, '5', "9600"}, {kBaudRate, '6', "19200"},
    {kBaudRate, '7', "38400"},
    {kDataBit, '0', "8 Bits"}, {kDataBit, '1', "7 Bits"},
    {kParity, '0', "None"}, {kParity, '1', "Even"}, {kParity, '2', "Odd"}, {kParity, '3', "Mark"},
    {kParity, '4', "Space"},
    {kHandShake, '0', "X-On/X-Off"}, {kHandShake, '1', "RTS/CTS"},
    {kStopBit, '0', "1 Bit"}, {kStopBit, '1', "2 Bits"},
    {kEncryption, '0', "Clear Text"}, {kEncryption, '1', "Triple DES"}, {kEncryption, '2', "AES"},
    {kSendLrc, '0', "Not Send LRC"}, {kSendLrc, '1', "Send LRC"},
};

// Two texts for one option bit, counted from 0 at the low end.
struct BitText {
    uint8_t id;
    int bit;
    const char* set;
    const char* clear;
};

// A bit without a row gets an empty text from SettingBitText.
const BitText kBits[] = {
    {kUicMagTekOptions, 0, "Do Not Send LRC", "Send  LRC"},
    {kUicMagTekOptions, 1, "Buffered mode", "Unbuffered mode"},
    {kUicMagTekOptions, 2, "+/- command", "I/R command"},
    {kUicMagTekOptions, 3, "Not send STX", "Send STX"},
    {kUicMagTekOptions, 4, "Not send ESC", "Send  ESC"},
    {kUicMagTekOptions, 5, "Not send CR", "Send CR"},
    {kUicMagTekOptions, 6, "Not send ETX", "Send ETX"},
    {kSendOutFormat, 0, "Send Start/End Sentinel", "NOT Send Start/End Sentinel"},
    {kSendOutFormat, 1, "Only Send Account Number For Track2", "Send All Data For Track2"},
    {kSendOutFormat, 2, "Send Error Indication", "Not Send Error Indication"},
    {kSendOutFormat, 3, "Alt Key Output", "Ctrl Key Output"},
};

// Choices that the value table above does not name: the Data Editing page's Disable, Enable for
// matched and Enable for unmatched cards, the PrePAN and PostPAN lists, whose values are the
// counts they show, and the terminal types '1' to '3', which readers take but no page names.
const uint8_t kDataEditingChoices[] = {'0', '1', '3'};

// Both ends belong to the range.
struct ValueRange {
    uint8_t id;
    uint8_t first, last;
};

// The two PAN settings hold plain numbers, so 4 is the byte 0x04, while the terminal type holds
// characters.
const ValueRange kRanges[] = {{kPrePan, 0, 6}, {kPostPan, 0, 4}, {kTerminalType, '0', '6'}};

}  // namespace

// Checks the most specific source first: the data editing list, then the ranges, then the value
// table. For kBaudRate, '5' is accepted and '2' is refused; for kDataEditing, '3' is accepted and
// '2' is not.
bool IsOfferedValue(uint8_t id, uint8_t value) {
    if (id == kDataEditing) {
        for (uint8_t v : kDataEditingChoices)
            if (v == value) return true;
        return false;
    }
    // Has to come before the table search: the terminal type '2' has no row in kValues and would
    // be refused there, but lies inside its range.
    for (const ValueRange& r : kRanges)
        if (r.id == id) return value >= r.first && value <= r.last;
    bool hasChoices = false;
    for (const ValueText& v : kValues) {
        if (v.id != id) continue;
        if (v.value == value) return true;
        hasChoices = true;
    }
    // A setting with no rows is free-form and takes any byte, as kTrackSeparator does; one with
    // rows has failed to match them all by now.
    return !hasChoices;
}

// Empty when the pair has no row, which can happen for an offered value too, such as the terminal
// type '2'.
std::string SettingValueText(uint8_t id, uint8_t value) {
    for (const ValueText& v : kValues)
        if (v.id == id && v.value == value) return v.text;
    return std::string();
}

// The caller passes the state of the bit, not the whole byte: bit 3 of kSendOutFormat gives "Alt
// Key Output" when set and "Ctrl Key Output" when clear.
std::string SettingBitText(uint8_t id, int bit, bool set) {
    for (const BitText& b : kBits)
        if (b.id == id && b.bit == bit) return set ? b.set : b.clear;
    return std::string();
}

}  // namespace stripetuner
