/*
 * Keeps one process-wide set of line settings and one interface type, handed out by reference so
 * that callers read and change the same object.
 */
#include "stripetuner/SerialLinkSettings.h"

namespace stripetuner {

SerialLinkSettings& LinkSettings() {
    static SerialLinkSettings settings;
    return settings;
}

void SetLinkSettings(int32_t baud, uint8_t dataBits, uint8_t parity, uint8_t stopBits) {
    SerialLinkSettings& s = LinkSettings();
    s.baudRate = baud;
    s.dataBits = dataBits;
    s.parity = parity;
    s.stopBits = stopBits;
}

int& OpeningInterfaceType() {
    static int type = 0;
    return type;
}

}  // namespace stripetuner
