#pragma once
// Function ids of the reader's settings.
#include <cstdint>

namespace stripetuner {

enum SettingId : uint8_t {
    kTerminalType = 0x10,
    kBeepVolume = 0x11,
    kInterCharDelay = 0x12,
    kTrackSelect = 0x13,
    kPollingInterval = 0x14,
    kRs232DataFormat = 0x15,
    kUicMagTekOptions = 0x16,
    kTrackSeparator = 0x17,
    kSendOutFormat = 0x19,
    kEnableMsr = 0x1A,
    kDataEditing = 0x1B,
    kFormatDirection = 0x1D,
    kTerminator = 0x21,
    kHidFormat = 0x23,
    kKeyboardLanguage = 0x24,
    kHidden25 = 0x25,
    kTrack1Prefix = 0x34,
    kTrack2Prefix = 0x35,
    kTrack3Prefix = 0x36,
    kTrack1Suffix = 0x37,
    kTrack2Suffix = 0x38,
    kTrack3Suffix = 0x39,
    kBaudRate = 0x41,
    kDataBit = 0x42,
    kParity = 0x43,
    kHandShake = 0x44,
    kStopBit = 0x45,
    kXOnChar = 0x47,
    kXOffChar = 0x48,
    kPrePan = 0x49,
    kPostPan = 0x4A,
    kMaskChar = 0x4B,
    kEncryption = 0x4C,
    kSerialNumber = 0x4E,
    kSendLrc = 0x60,
    kT1Start7 = 0x61,
    kT1Start6 = 0x62,
    kT1Start5 = 0x63,
    kT2Start7 = 0x64,
    kT2Start5 = 0x65,
    kT3Start7 = 0x66,
    kT3Start6 = 0x67,
    kT3Start5 = 0x68,
    kT1End = 0x69,
    kT2End = 0x6A,
    kT3End = 0x6B,
    kSecurityLevel = 0x7E,
    kPreamble = 0xD2,
    kPostamble = 0xD3,
    kBlockAddedFields = 0xFA,
    kBlockCustomSet1 = 0xFB,
    kBlockFormulas = 0xFC,
    kBlockCustomSet2 = 0xFD,
};

// Reader families, found from the firmware version text.
enum ReaderFamily : int32_t {
    kFamilyStandard = 10000,
    kFamilyValue = 20000,
    kFamilySecure = 30000,
};

// True for the settings held in one byte.
bool IsByteSetting(uint8_t id);
// True for the string settings (prefixes, suffixes, preamble, postamble).
bool IsStringSetting(uint8_t id);

}  // namespace stripetuner
