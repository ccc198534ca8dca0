#pragma once
// How a reader is connected to the host.

namespace stripetuner {

enum InterfaceType {
    kIfUnknown = 0,
    kIfRs232 = 1,
    kIfPs2Keyboard = 2,
    kIfUsbHidKb = 3,
    kIfUsbRs232 = 4,
    kIfUsbHid = 5,
};

// "Unknown", "RS232", "PS/2 Keyboard", "USB-HID-KB", "USB-RS232", "USB-HID"; "Unknown" for others.
const char* InterfaceTypeText(int type);

}  // namespace stripetuner
