#pragma once
// Requests of the network-configuration protocol (UDP port 3289): every request is a 14-byte
// header ("KORVA", type letter, command, status 0, data length) and the command's data.
// Each builder writes a whole request into a buffer of kBufferSize bytes and returns its length.
#include "services/NcfTypes.h"

#include <cstddef>
#include <cstdint>

namespace ncf {

const uint16_t kPort = 3289;
const size_t kHeaderSize = 14;
const size_t kBufferSize = 1024;
// The longest password a sequence step carries; a longer one is refused, never cut.
const size_t kPasswordMax = 255;
// The longest location or administrator text (the request field holds it and a NUL).
const size_t kTextMax = 255;

enum Command : uint32_t {
    kCmdDeviceInfo   = 0x00,
    kCmdLocation     = 0x03,
    kCmdAdmin        = 0x04,
    kCmdTcpIp        = 0x10,
    kCmdNames        = 0x11,
    kCmdDnsServers   = 0x12,
    kCmdWirelessInfo = 0x51,
    kCmdWepKeys      = 0x52,
    kCmdWiFiStatus   = 0x61,
    kCmdWirelessMode = 0x64,
    kCmdSequence     = 0x100,
    kCmdSerialText   = 0x03000003,
    kCmdBufferSize   = 0x03000010,
    kCmdReset        = 0x03000012,
    kCmdClearBuffer  = 0x03000013,
    kCmdAsb          = 0x03000014,
    kCmdForceSend    = 0x03000015,
    kCmdClearTimeout = 0x03000016,
    kCmdConnectionIp = 0x03000017,
};

// Steps of the password-protected change sequence (command 0x100).
enum SequenceStep : uint8_t {
    kStepLogout      = 0x00,
    kStepCommit      = 0x01,
    kStepDigestProbe = 0x50,
    kStepLogin       = 0xF0,
    kStepReset       = 0xFE,
};

// Where a reply by MAC address carries the MAC, by command.
const int kMacOffsetSequence   = 14;
const int kMacOffsetTcpIp      = 15;
const int kMacOffsetDeviceInfo = 54;

// Header with the given letter, command and data length; status 0.
size_t BuildHeader(uint8_t* buf, char letter, uint32_t command, uint16_t dataLength);
// Letter 'Q', no data.
size_t BuildQuery(uint8_t* buf, uint32_t command);
// Letter 'P', command 0: discovery.
size_t BuildDiscovery(uint8_t* buf);
// Letter 'C' with optional data bytes.
size_t BuildControl(uint8_t* buf, uint32_t command, const uint8_t* data, size_t size);
// Set of the location (3) or administrator (4) text: 256-byte field. 0 when the text is longer
// than kTextMax.
size_t BuildSetText(uint8_t* buf, uint32_t command, const char* text);
// Set of the TCP/IP settings (command 0x10); mode big-endian, addresses as given (network order).
size_t BuildSetTcpIp(uint8_t* buf, const uint8_t mac[6], uint16_t mode, uint32_t address,
                     uint32_t mask, uint32_t gateway);
// Set of the two name texts (command 0x11).
size_t BuildSetNames(uint8_t* buf, const NcfDnsSettings& dns);
// Set of the DNS servers (command 0x12); 0 when the count is above 8.
size_t BuildSetDnsServers(uint8_t* buf, const NcfDnsSettings& dns);
// Set of the wireless mode, encryption and key index (command 0x64).
size_t BuildSetWirelessMode(uint8_t* buf, const uint8_t mac[6], const NcfWirelessSettings& w);
// Set of the present keys (command 0x52); 0 when no key is present.
size_t BuildSetWepKeys(uint8_t* buf, const uint8_t mac[6], const NcfWirelessSettings& w);
// A step of the change sequence with its password field (fieldSize at most kPasswordMax;
// 0 when longer).
size_t BuildSequence(uint8_t* buf, const uint8_t mac[6], SequenceStep step, const uint8_t* field,
                     size_t fieldSize);

// The letter of the same request sent by MAC address: Q becomes P, S becomes I.
char ToBroadcastType(char letter);

}  // namespace ncf
