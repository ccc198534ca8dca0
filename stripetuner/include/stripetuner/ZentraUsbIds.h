#pragma once
// The reader maker's USB identities: its vendor id, the product ids of its HID readers with
// their interface type and model generation, and the hardware ids of its USB serial readers.
#include <cstdint>

namespace stripetuner {

const uint16_t kZentraVendorId = 0x2F4A;

struct HidProduct {
    uint16_t productId;
    int interfaceType;     // 5 plain HID, 3 keyboard-emulating
    bool olderGeneration;  // selects the reply collection
};

// The eleven HID readers: seven plain (two of the older generation), four keyboard-emulating
// (one of the older generation).
extern const HidProduct kHidProducts[11];
// The product's record, or nullptr when the id is not one of the maker's HID readers.
const HidProduct* FindHidProduct(uint16_t productId);

// Lower-case hardware-id texts (vendor and product) of the USB serial readers.
extern const char* const kUsbSerialHardwareIds[3];

}  // namespace stripetuner
