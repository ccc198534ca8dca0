/*
 * Holds the reader's settings as an editable model: single bytes indexed by setting id, eight
 * strings in slots, and the formulas and card rules for data editing. The Reset functions each
 * restore one group of settings, and ResetToDefaults runs them in turn. RecordHeldByReader stores
 * a copy of the model inside it, and HasUnsentEdits compares the two to tell whether the user has
 * changed something since.
 */
#include "stripetuner/ReaderConfig.h"

#include "stripetuner/InterfaceType.h"

namespace stripetuner {

namespace {

// The track prefix and suffix ids must stay consecutive and fill slots 0 to 5, because the
// preamble and postamble take 6 and 7. Other ids give -1, which the callers treat as not a string.
int StringSlot(uint8_t id) {
    if (id >= kTrack1Prefix && id <= kTrack3Suffix) return id - kTrack1Prefix;
    if (id == kPreamble) return 6;
    if (id == kPostamble) return 7;
    return -1;
}

}  // namespace

bool IsStringSetting(uint8_t id) { return StringSlot(id) >= 0; }

bool IsByteSetting(uint8_t id) {
    switch (id) {
    case kTerminalType: case kBeepVolume: case kInterCharDelay: case kTrackSelect: case kPollingInterval:
    case kRs232DataFormat: case kUicMagTekOptions: case kTrackSeparator: case kSendOutFormat: case kEnableMsr:
    case kDataEditing: case kFormatDirection: case kTerminator: case kHidFormat: case kKeyboardLanguage:
    case kHidden25: case kBaudRate: case kDataBit: case kParity: case kHandShake: case kStopBit: case kXOnChar:
    case kXOffChar: case kPrePan: case kPostPan: case kMaskChar: case kEncryption: case kSendLrc:
    case kSecurityLevel:
        return true;
    default:
        // The start and end characters of the tracks are one run of ids, so they are tested as a
        // range.
        return id >= kT1Start7 && id <= kT3End;
    }
}

ReaderConfig::ReaderConfig(int type) : interfaceType(type) {
    // Set before the reset because ResetSecurityDefaults reads the level. No Reset function writes
    // these two bytes, so a later reset keeps the values the model has.
    m_bytes[kSecurityLevel] = '1';
    m_bytes[kHidFormat] = '0';
    ResetToDefaults(*this);
}

// Compares only what counts as a setting. The interface type, family, HID format flag and held
// record are left out, so a difference there is not an edit.
bool ReaderConfig::SameSettings(const ReaderConfig& o) const {
    for (int i = 0; i < 256; ++i)
        if (m_bytes[i] != o.m_bytes[i]) return false;
    for (int i = 0; i < 8; ++i)
        if (m_strings[i] != o.m_strings[i]) return false;
    if (addedFields != o.addedFields) return false;
    for (int i = 0; i < 4; ++i)
        if (formulas[i] != o.formulas[i]) return false;
    for (int s = 0; s < 2; ++s) {
        const CustomCardSet &a = customSets[s], &b = o.customSets[s];
        if (a.rules != b.rules) return false;
        for (int t = 0; t < 3; ++t)
            if (a.lengthLimit[t] != b.lengthLimit[t] || a.matchString[t] != b.matchString[t]) return false;
    }
    return true;
}

// The reference points into the model and sees later changes; an id that is not a string setting
// gives a shared empty value.
const Bytes& ReaderConfig::GetString(uint8_t id) const {
    static const Bytes empty;
    int slot = StringSlot(id);
    return slot >= 0 ? m_strings[slot] : empty;
}

void ReaderConfig::SetString(uint8_t id, const Bytes& value) {
    int slot = StringSlot(id);
    // An id without a slot is ignored.
    if (slot >= 0) m_strings[slot] = value;
}

void ResetGeneralDefaults(ReaderConfig& c) {
    c.Set(kEnableMsr, '1');
    c.Set(kTerminalType, '0');
    c.Set(kFormatDirection, '1');
    c.Set(kBeepVolume, '2');
    c.Set(kInterCharDelay, '0');
}

void ResetStringDefaults(ReaderConfig& c) {
    static const uint8_t starts[] = {'%', '%', ';', '%', ';', '%', '!', ';'};
    // Relies on the eight start characters having consecutive ids from kT1Start7, in the order of
    // the table.
    for (int i = 0; i < 8; ++i) c.Set(static_cast<uint8_t>(kT1Start7 + i), starts[i]);
    c.Set(kT1End, '?');
    c.Set(kT2End, '?');
    c.Set(kT3End, '?');
    for (uint8_t id = kTrack1Prefix; id <= kTrack3Suffix; ++id) c.SetString(id, Bytes());
    c.SetString(kPreamble, Bytes());
    c.SetString(kPostamble, Bytes());
}

void ResetRs232Defaults(ReaderConfig& c) {
    c.Set(kHandShake, '0');
    c.Set(kStopBit, '0');
    c.Set(kBaudRate, '5');
    c.Set(kDataBit, '0');
    c.Set(kParity, '0');
    c.Set(kXOnChar, 0x11);
    c.Set(kXOffChar, 0x13);
    c.Set(kSendOutFormat, '1');
}

void ResetTrackDefaults(ReaderConfig& c) {
    c.Set(kTerminator, 0x0D);
    c.Set(kTrackSelect, '0');
    // Depends on the interface type, which must therefore be set before the reset.
    c.Set(kTrackSeparator, c.interfaceType == kIfUsbHidKb ? 0x00 : 0x0D);
    c.Set(kSendOutFormat, '1');
    c.Set(kSendLrc, '0');
}

void ResetOutputFormatDefaults(ReaderConfig& c) {
    c.Set(kRs232DataFormat, '0');
    c.Set(kUicMagTekOptions, 0x59);
    c.Set(kTerminalType, '0');
}

void ResetKeyboardDefaults(ReaderConfig& c) {
    // Clears one bit and keeps the rest: '9' (0x39) becomes '1' (0x31), while '1' stays as it is.
    c.Set(kSendOutFormat, static_cast<uint8_t>(c.Get(kSendOutFormat) & ~0x08));
    c.Set(kKeyboardLanguage, '0');
    c.Set(kPollingInterval, 1);
}

void ResetDataEditDefaults(ReaderConfig& c) {
    c.Set(kDataEditing, '0');
    c.ClearDataEdit();
}

void ResetSecurityDefaults(ReaderConfig& c) {
    // These two are plain numbers, not digit characters like most of the defaults.
    c.Set(kPrePan, 4);
    c.Set(kPostPan, 4);
    c.Set(kMaskChar, '*');
    // Encryption follows the security level; a level outside '1' to '4' leaves it unchanged.
    uint8_t level = c.Get(kSecurityLevel);
    if (level == '1' || level == '2') c.Set(kEncryption, '0');
    else if (level == '3' || level == '4') c.Set(kEncryption, '1');
}

// The keyboard group comes after the two groups that set kSendOutFormat, because it edits that
// byte instead of replacing it.
void ResetToDefaults(ReaderConfig& c) {
    ResetGeneralDefaults(c);
    ResetStringDefaults(c);
    ResetRs232Defaults(c);
    ResetTrackDefaults(c);
    ResetOutputFormatDefaults(c);
    ResetKeyboardDefaults(c);
    ResetDataEditDefaults(c);
    ResetSecurityDefaults(c);
    c.Set(kHidden25, 0x40);
}

// To be called when model and reader agree, after a good read or write, since later edits are
// measured against this copy.
void RecordHeldByReader(ReaderConfig& c) {
    auto held = std::make_shared<ReaderConfig>(c);
    held->heldByReader.reset();  // one record, not a chain of every earlier one
    c.heldByReader = std::move(held);
}

// Without a record there is nothing to compare with, and the answer is false.
bool HasUnsentEdits(const ReaderConfig& c) { return c.heldByReader && !c.SameSettings(*c.heldByReader); }

// The flag is raised even if the value is the same as before; a write to the reader clears it.
void SetHidFormat(ReaderConfig& c, uint8_t value) {
    c.Set(kHidFormat, value);
    c.hidFormatChanged = 1;
}

bool IsHidFormatChanged(const ReaderConfig& c) { return c.hidFormatChanged != 0; }

// Any value other than '0' means the keyboard interface.
int InterfaceTypeForHidFormat(uint8_t value) { return value == '0' ? kIfUsbHid : kIfUsbHidKb; }

}  // namespace stripetuner
