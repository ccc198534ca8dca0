#pragma once
// The reader's command packet: STX, 'S' or 'R', function id, length, data, ETX, LRC.
// The three short commands (read all, firmware version, factory default) carry no length byte.
#include <cstddef>
#include <cstdint>

namespace stripetuner {

const uint8_t kStx = 0x02;
const uint8_t kEtx = 0x03;
const uint8_t kAck = 0x06;          // acknowledgement on serial and HID connections
const uint8_t kAckKeyboard = 0xFA;  // acknowledgement on the keyboard port
const uint8_t kFailKeyboard = 0xFD; // failure on the keyboard port
const uint8_t kRefused = 0x16;      // the reader refused the command
const uint8_t kLetterSet = 'S';
const uint8_t kLetterRead = 'R';

// Function ids of the commands that are not settings.
const uint8_t kFuncFactoryDefault = 0x18;
const uint8_t kFuncReadAll = 0x1F;
const uint8_t kFuncFirmwareVersion = 0x22;
const uint8_t kFuncBootLoader = 0x70;

// The largest packet any caller builds or sends.
const size_t kMaxPacket = 1024;

// XOR of the bytes.
uint8_t ComputeLrc(const uint8_t* bytes, size_t count);

// Builds the packet for one function id. 0x1F and 0x22 become 'R' short commands, 0x18 an 'S'
// short command, every other id an 'S' packet with the length byte and the data. Fails (size set
// to 0) when inoutSize or out is null, the capacity (*inoutSize on entry) is below count + 6, or
// count does not fit the length byte. On success *inoutSize is the packet's length.
bool BuildCommandPacket(uint8_t id, size_t count, const uint8_t* data, uint8_t* out, size_t* inoutSize);

// The packet of a function id without data, built by BuildCommandPacket: the firmware-version
// command, for one, is 02 52 22 03 71.
struct ShortCommand {
    explicit ShortCommand(uint8_t id) { BuildCommandPacket(id, 0, nullptr, bytes, &size); }
    uint8_t bytes[6];  // the capacity BuildCommandPacket asks for a command without data
    size_t size = sizeof bytes;
};

}  // namespace stripetuner
