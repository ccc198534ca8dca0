/*
 * Gives the display name of interface types 0 to 5, and "Unknown" for other numbers.
 */
#include "stripetuner/InterfaceType.h"

namespace stripetuner {

const char* InterfaceTypeText(int type) {
    static const char* const texts[] = {"Unknown", "RS232", "PS/2 Keyboard", "USB-HID-KB", "USB-RS232", "USB-HID"};
    return type >= 0 && type <= 5 ? texts[type] : texts[0];
}

}  // namespace stripetuner
