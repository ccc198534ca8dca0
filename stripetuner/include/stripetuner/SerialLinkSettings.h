#pragma once
// The serial line settings the reader was last found at, shared by the whole process.
#include <cstdint>

namespace stripetuner {

struct SerialLinkSettings {
    int32_t baudRate = 0;
    uint8_t dataBits = 0;
    uint8_t parity = 0;    // Windows numbering: 0 none, 1 odd, 2 even, 3 mark, 4 space
    uint8_t stopBits = 0;  // 0 one stop bit, 1 two stop bits
};

// The process-wide record (all zero at start, so the first serial connection scans).
SerialLinkSettings& LinkSettings();
void SetLinkSettings(int32_t baud, uint8_t dataBits, uint8_t parity, uint8_t stopBits);

// The interface type of the connection being opened (set by the main menu).
int& OpeningInterfaceType();

}  // namespace stripetuner
