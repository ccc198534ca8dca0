#pragma once
// Stand-in for the keyboard hook driver "\\.\tallowgate": its five device I/O control requests
// carry a reader command packet to the device on the keyboard port and hand back its reply. The
// real driver works in the kernel beside the keyboard class driver; this one answers the same
// requests in the calling process, with the keyboard port behind an interface.
#include <cstddef>
#include <cstdint>
#include <deque>

namespace tallowgate {

const uint32_t IOCTL_TALLOWGATE_SET_CAPS_LOCK = 0x222014;
const uint32_t IOCTL_TALLOWGATE_WRITE_COMMAND = 0x22201C;
const uint32_t IOCTL_TALLOWGATE_READ_REPLY = 0x222020;
const uint32_t IOCTL_TALLOWGATE_BEGIN_EXCHANGE = 0x22204C;
const uint32_t IOCTL_TALLOWGATE_END_EXCHANGE = 0x222050;

// The device on the keyboard port.
class IKeyboardPortLink {
public:
    virtual ~IKeyboardPortLink() {}
    // Sends one byte; true when the device acknowledged it (0xFA).
    virtual bool SendByte(uint8_t b) = 0;
    // A byte the device sent, if any.
    virtual bool ReceiveByte(uint8_t& b) = 0;
};

class TallowgateDevice {
public:
    explicit TallowgateDevice(IKeyboardPortLink& link) : m_link(link) {}

    // One request. Returns false for a failed request (the caller's DeviceIoControl fails).
    // WRITE_COMMAND takes 0x14, 0x00, the count (low, high) and the command, and reports the
    // number of command bytes the device took; READ_REPLY returns the reply bytes received so
    // far, at most chunkSize at a time. Writes and reads need a begun exchange.
    bool Control(uint32_t code, const void* input, uint32_t inputSize, void* output, uint32_t outputSize,
                 uint32_t* bytesReturned);

    uint8_t capsLockState = 0;
    bool inExchange = false;
    size_t chunkSize = 32;
    // Faults for tests.
    bool failBegin = false;
    bool failWrite = false;
    int exchangesBegun = 0;
    int exchangesEnded = 0;

private:
    IKeyboardPortLink& m_link;
    std::deque<uint8_t> m_reply;
};

}  // namespace tallowgate
