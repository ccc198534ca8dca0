/*
 * Holds the USB ids of the supported readers, HID product ids and USB serial hardware ids, with a
 * lookup for the former.
 */
#include "stripetuner/ZentraUsbIds.h"

namespace stripetuner {

const HidProduct kHidProducts[11] = {
    {0x0101, 5, true},  {0x0102, 5, true},  {0x0111, 5, false}, {0x0112, 5, false},
    {0x0113, 5, false}, {0x0114, 5, false}, {0x0115, 5, false},
    {0x0201, 3, true},  {0x0211, 3, false}, {0x0212, 3, false}, {0x0213, 3, false},
};

const char* const kUsbSerialHardwareIds[3] = {"vid_2f4a&pid_0301", "vid_2f4a&pid_0302", "vid_2f4a&pid_0303"};

// The result points into the static table, so it is not to be freed; an unknown id gives null.
const HidProduct* FindHidProduct(uint16_t productId) {
    for (const HidProduct& p : kHidProducts)
        if (p.productId == productId) return &p;
    return nullptr;
}

}  // namespace stripetuner
