#include "zentra/Sim8042.h"

namespace zentra {

void Sim8042::Fill() {
    if (m_hasOutput) return;
    if (m_hasPending) {
        m_output = m_pending;
        m_hasPending = false;
        m_hasOutput = true;
    } else if (m_device.HasByteForHost()) {
        m_output = m_device.TakeByteForHost();
        m_hasOutput = true;
    }
}

uint8_t Sim8042::In(uint16_t port) {
    Fill();
    if (port == 0x64) return m_hasOutput ? 0x01 : 0x00;  // the input buffer is never busy
    if (port == 0x60) {
        uint8_t b = m_output;
        m_hasOutput = false;
        return b;
    }
    return 0xFF;
}

void Sim8042::Out(uint16_t port, uint8_t value) {
    if (port == 0x64) {
        if (value == 0x20) {
            m_hasPending = false;
            m_output = commandByte;
            m_hasOutput = true;
        } else if (value == 0x60) {
            m_expectCommandByte = true;
        }
        return;
    }
    if (port != 0x60) return;
    if (m_expectCommandByte) {
        commandByte = value;
        m_expectCommandByte = false;
        return;
    }
    if (commandByteWhileSending == 0xFF) commandByteWhileSending = commandByte;
    ++bytesToDevice;
    m_device.FromHost(value);
}

}  // namespace zentra
