#pragma once
// A simulated 8042 keyboard controller with a Zentra reader on its keyboard port, and a
// millisecond clock that moves on by one millisecond each time it is read.
#include "zentra/ZentraKeyboardPort.h"

#include <cstdint>

namespace zentra {

class Sim8042 {
public:
    explicit Sim8042(ZentraKeyboardPort& device) : m_device(device) {}

    uint8_t In(uint16_t port);
    void Out(uint16_t port, uint8_t value);
    uint32_t NowMs() { return m_clock++; }

    // The controller's command byte (bit 0 keyboard interrupt, bit 6 translation).
    uint8_t commandByte = 0x45;
    // The command byte at the moment the first byte went to the device, 0xFF when none went.
    uint8_t commandByteWhileSending = 0xFF;
    // A byte waiting in the output buffer before the exchange (the driver discards it).
    void PutPending(uint8_t b) { m_pending = b; m_hasPending = true; }
    uint32_t Clock() const { return m_clock; }
    int bytesToDevice = 0;

private:
    ZentraKeyboardPort& m_device;
    uint32_t m_clock = 1000;
    bool m_expectCommandByte = false;
    bool m_hasOutput = false;
    uint8_t m_output = 0;
    bool m_hasPending = false;
    uint8_t m_pending = 0;
    void Fill();
};

}  // namespace zentra
