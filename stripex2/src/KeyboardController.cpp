/*
 * Waits by spinning on the millisecond clock, with one status poll behind both buffer waits, and
 * changes the command byte by reading it, masking it and writing it back.
 */
#include "stripex2/KeyboardController.h"

namespace stripex2 {

bool KeyboardController::WaitStatus(uint8_t mask, bool set, uint32_t ms) {
    uint32_t start = m_clock.NowMs();
    for (;;) {
        // Unsigned subtraction survives clock wrap: from 0xFFFFFFFB to 5 is 10 ms. Time is tested
        // before status, so a wait of 0 fails at once.
        if (m_clock.NowMs() - start >= ms) return false;
        bool isSet = (m_io.In(kStatusPort) & mask) != 0;
        if (isSet == set) return true;
    }
}

bool KeyboardController::WaitInputEmpty(uint32_t ms) { return WaitStatus(kStatusInputFull, false, ms); }

bool KeyboardController::WaitOutputFull(uint32_t ms) { return WaitStatus(kStatusOutputFull, true, ms); }

void KeyboardController::Delay(uint32_t ms) {
    uint32_t start = m_clock.NowMs();
    while (m_clock.NowMs() - start < ms) {
    }
}

bool KeyboardController::ReadByte(uint8_t& out, uint32_t ms) {
    if (!WaitOutputFull(ms)) return false;
    out = m_io.In(kDataPort);
    return true;
}

void KeyboardController::RewriteCommandByte(uint8_t andMask, uint8_t orMask) {
    m_io.In(kDataPort);  // discard a pending byte
    WaitInputEmpty(10);
    m_io.Out(kStatusPort, kCmdReadCommandByte);
    WaitOutputFull(20);
    uint8_t command = m_io.In(kDataPort);
    WaitInputEmpty(10);
    m_io.Out(kStatusPort, kCmdWriteCommandByte);
    WaitInputEmpty(10);
    // Disabling turns 0x45 into 0x04; restoring ORs in 0x41, giving 0x45 again.
    m_io.Out(kDataPort, static_cast<uint8_t>((command & andMask) | orMask));
}

}  // namespace stripex2
