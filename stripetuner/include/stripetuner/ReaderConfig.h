#pragma once
// The configurator's model of one reader's settings, with their defaults.
#include "stripetuner/DataEditConfig.h"
#include "stripetuner/SettingIds.h"

#include <cstdint>
#include <memory>
#include <string>

namespace stripetuner {

class ReaderConfig : public DataEditConfig {
public:
    explicit ReaderConfig(int interfaceType = 0);

    // One-byte settings by function id.
    uint8_t Get(uint8_t id) const { return m_bytes[id]; }
    void Set(uint8_t id, uint8_t value) { m_bytes[id] = value; }

    // String settings (prefixes, suffixes, preamble, postamble) as byte strings.
    const Bytes& GetString(uint8_t id) const;
    void SetString(uint8_t id, const Bytes& value);
    void SetString(uint8_t id, const std::string& value) { SetString(id, Bytes(value.begin(), value.end())); }

    int32_t family = 0;          // copied from the port
    double firmware = 0.0;       // copied from the port
    int32_t interfaceType = 0;   // 0 to 5
    int32_t omitHidFormat = 0;   // 1: leave 0x23 out of the basic packet (a clone)
    int32_t hidFormatChanged = 0;
    uint8_t lastPollingInterval = 1;  // 0x14 as last read from the reader
    uint8_t serialNumber[12] = {};    // 0x4E as read: a count, then the characters
    // The settings as last read whole from the reader or written to it; null before either.
    std::shared_ptr<const ReaderConfig> heldByReader;

    // Whether both hold the same settings: every setting value, string and data-editing list
    // (not the reader's family, firmware or interface, nor the flags above).
    bool SameSettings(const ReaderConfig& other) const;

private:
    uint8_t m_bytes[256] = {};
    Bytes m_strings[8];
};

// Page defaults, each restoring the settings of one page of the settings dialogs.
void ResetGeneralDefaults(ReaderConfig& config);
void ResetStringDefaults(ReaderConfig& config);
void ResetRs232Defaults(ReaderConfig& config);
void ResetTrackDefaults(ReaderConfig& config);
void ResetOutputFormatDefaults(ReaderConfig& config);
void ResetKeyboardDefaults(ReaderConfig& config);
void ResetDataEditDefaults(ReaderConfig& config);
void ResetSecurityDefaults(ReaderConfig& config);
// All of the above in order, then 0x25 := 0x40. 0x23, the security level and the serial number
// are left as they are.
void ResetToDefaults(ReaderConfig& config);

// Records the model's settings as those the reader holds (after a whole read or write).
void RecordHeldByReader(ReaderConfig& config);
// Whether the model holds settings other than those last read from or written to the reader:
// edits that a read would replace. False before the reader was first read or written.
bool HasUnsentEdits(const ReaderConfig& config);

// Stores the USB HID format (0x23) and raises the HID-format-changed flag.
void SetHidFormat(ReaderConfig& config, uint8_t value);
bool IsHidFormatChanged(const ReaderConfig& config);
// The interface type a HID format value implies: 5 (USB-HID) for '0', 3 (USB-HID-KB) otherwise.
int InterfaceTypeForHidFormat(uint8_t value);

}  // namespace stripetuner
