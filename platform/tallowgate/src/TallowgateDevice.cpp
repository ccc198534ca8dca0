/*
 * Passes one command at a time to the port and gathers the answer. Beginning an exchange drains
 * leftover port bytes and empties m_reply, so an old answer cannot be read as the new one. Writes
 * and reads are refused until then; ending only closes that gate.
 */
#include "tallowgate/TallowgateDevice.h"

namespace tallowgate {

bool TallowgateDevice::Control(uint32_t code, const void* input, uint32_t inputSize, void* output, uint32_t outputSize,
                               uint32_t* bytesReturned) {
    if (bytesReturned) *bytesReturned = 0;
    const uint8_t* in = static_cast<const uint8_t*>(input);
    switch (code) {
    case IOCTL_TALLOWGATE_SET_CAPS_LOCK:
        if (!in || inputSize < 1) return false;
        capsLockState = in[0];
        return true;
    case IOCTL_TALLOWGATE_BEGIN_EXCHANGE: {
        if (failBegin) return false;
        uint8_t b;
        while (m_link.ReceiveByte(b)) {
        }
        m_reply.clear();
        inExchange = true;
        ++exchangesBegun;
        return true;
    }
    case IOCTL_TALLOWGATE_END_EXCHANGE:
        inExchange = false;
        ++exchangesEnded;
        return true;
    case IOCTL_TALLOWGATE_WRITE_COMMAND: {
        if (!inExchange || failWrite || !in || inputSize < 4 || in[0] != 0x14 || in[1] != 0x00) return false;
        uint32_t n = in[2] | (uint32_t(in[3]) << 8);
        // The check above ensures at least 4 bytes, so the subtraction cannot wrap. Bytes 0x14
        // 0x00 0x03 0x00 announce 3 command bytes and need inputSize of 7 or more.
        if (n > inputSize - 4) return false;
        uint32_t taken = 0;
        while (taken < n && m_link.SendByte(in[4 + taken])) ++taken;
        if (bytesReturned) *bytesReturned = taken;
        return true;
    }
    case IOCTL_TALLOWGATE_READ_REPLY: {
        if (!inExchange || !output) return false;
        uint8_t b;
        while (m_link.ReceiveByte(b)) m_reply.push_back(b);
        uint8_t* out = static_cast<uint8_t*>(output);
        uint32_t n = 0;
        // What does not fit stays queued: 40 bytes leave as 32, then 8.
        while (n < outputSize && n < chunkSize && !m_reply.empty()) {
            out[n++] = m_reply.front();
            m_reply.pop_front();
        }
        if (bytesReturned) *bytesReturned = n;
        return true;
    }
    default:
        return false;
    }
}

}  // namespace tallowgate
