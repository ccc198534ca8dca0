#pragma once
// The 8042 keyboard controller, polled: waits on its status bits, reads and writes bytes, and
// switches the keyboard interface's interrupt and translation off and on.
#include "stripex2/Platform.h"

namespace stripex2 {

const uint16_t kDataPort = 0x60;
const uint16_t kStatusPort = 0x64;
const uint8_t kStatusOutputFull = 0x01;
const uint8_t kStatusInputFull = 0x02;
const uint8_t kCmdReadCommandByte = 0x20;
const uint8_t kCmdWriteCommandByte = 0x60;

class KeyboardController {
public:
    KeyboardController(IPortIo& io, IMsClock& clock) : m_io(io), m_clock(clock) {}

    // True as soon as the input buffer is empty; false when the time has run out.
    bool WaitInputEmpty(uint32_t ms);
    // True as soon as the output buffer holds a byte; false when the time has run out.
    bool WaitOutputFull(uint32_t ms);
    void Delay(uint32_t ms);
    bool ReadByte(uint8_t& out, uint32_t ms);
    void WriteData(uint8_t b) { m_io.Out(kDataPort, b); }
    uint8_t ReadData() { return m_io.In(kDataPort); }
    uint32_t Now() { return m_clock.NowMs(); }

    // Keyboard interrupt and scan-code translation off (command byte AND 0xBE) or on (OR 0x41).
    void DisableKeyboardInterface() { RewriteCommandByte(0xBE, 0x00); }
    void RestoreKeyboardInterface() { RewriteCommandByte(0xFF, 0x41); }

private:
    bool WaitStatus(uint8_t mask, bool set, uint32_t ms);
    void RewriteCommandByte(uint8_t andMask, uint8_t orMask);
    IPortIo& m_io;
    IMsClock& m_clock;
};

}  // namespace stripex2
