#pragma once
// Reading the replies of the network-configuration protocol. Each reader takes the accepted
// reply and its length and refuses (NCF_ERR_REPLY) a reply shorter than the fields it reads,
// so bytes of an earlier reply never become device data.
#include "services/NcfTypes.h"

#include <cstdint>

namespace ncf {

// The header checks of an accepted reply: long enough, "KORVA", the lower-case form of the sent
// letter, the sent command.
bool IsReplyTo(const uint8_t* reply, int length, char sentLetter, uint32_t command);
uint16_t ReplyStatus(const uint8_t* reply);

// What the client keeps from the device-information reply (command 0).
struct DeviceInfo {
    uint16_t status;
    bool wireless;
    bool newHardware;
    bool serialText;
};
int ReadDeviceInfo(const uint8_t* reply, int length, DeviceInfo& info);
// Fills a device record from a discovery reply; true when the device is one of the maker's
// interfaces and belongs in the list.
bool ReadDeviceRecord(const uint8_t* reply, int length, uint32_t sender, NcfDeviceRecord& record);
// MAC address at 14-19 of the sequence-query reply.
int ReadMacAddress(const uint8_t* reply, int length, uint8_t mac[6]);
// Digest probe: true only for an extended reply of 41 bytes or more with byte 40 set to 1.
bool ReadDigestMode(const uint8_t* reply, int length);
// Address mode, address, mask and gateway (command 0x10).
int ReadTcpIp(const uint8_t* reply, int length, NcfTcpIpSettings& tcpip);
// Serial-number text from byte 20 into an 80-byte field.
int ReadSerialText(const uint8_t* reply, int length, char serial[80]);
// Channel and SSID (command 0x51).
int ReadWirelessInfo(const uint8_t* reply, int length, NcfWirelessSettings& w);
// Mode, encryption, key index and key length (command 0x64).
int ReadWirelessMode(const uint8_t* reply, int length, NcfWirelessSettings& w);
int ReadWiFiStatus(const uint8_t* reply, int length, NcfWiFiStatus& status);
// Name texts (command 0x11).
int ReadNames(const uint8_t* reply, int length, NcfDnsSettings& dns);
// DNS servers (command 0x12); NCF_ERR_STATUS when the count is above 8 (the flags and count
// are kept, no addresses).
int ReadDnsServers(const uint8_t* reply, int length, NcfDnsSettings& dns);
// The 256-byte text of the location or administrator query.
int ReadText(const uint8_t* reply, int length, char text[256]);
int ReadAsb(const uint8_t* reply, int length, uint8_t asb[12]);
int ReadBufferSize(const uint8_t* reply, int length, uint32_t* first, uint32_t* second);
int ReadConnectionIp(const uint8_t* reply, int length, uint32_t* address);

}  // namespace ncf
