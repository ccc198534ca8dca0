/*
 * Recognises the device's replies and decodes them into the caller's structures. IsReplyTo matches
 * a reply's header to the request sent; each reader then checks the received length before it
 * copies fields from fixed offsets, so a short reply is refused rather than read past its end.
 * Some readers also demand status 0, while others leave the status to their caller.
 */
#include "netcfg/NcfReplies.h"

#include "netcfg/NcfBytes.h"
#include "netcfg/NcfRequests.h"

#include <cctype>
#include <cstring>

namespace ncf {

namespace {

// A plain reply ends with the four-byte value at 64, so 68 bytes; an extended one adds bytes 68 to
// 75, the last four being the capability bits.
const int kDeviceInfoSize = 68;
const int kExtendedInfoSize = 76;
const uint32_t kCapabilitySerialText = 4;

}  // namespace

// Does not check the length: the reply must have at least 12 bytes.
uint16_t ReplyStatus(const uint8_t* reply)
{
    return GetU16(reply + 10);
}

// The device answers with the request's letter in lower case, so a sent 'Q' expects 'q', and
// repeats the command number.
bool IsReplyTo(const uint8_t* reply, int length, char sentLetter, uint32_t command)
{
    if (length < int(kHeaderSize)) return false;
    if (std::memcmp(reply, "KORVA", 5) != 0) return false;
    if (!std::strchr("CIPQS", sentLetter)) return false;
    if (reply[5] != uint8_t(std::tolower(static_cast<unsigned char>(sentLetter)))) return false;
    return GetU32(reply + 6) == command;
}

// An extended reply tells by a capability bit whether the serial text can be queried: 6 has bit 4
// set, 3 does not. A plain reply has no such bits, so the name's start decides. Wireless is
// reported by extended replies only.
int ReadDeviceInfo(const uint8_t* reply, int length, DeviceInfo& info)
{
    if (length < kDeviceInfoSize) return NCF_ERR_REPLY;
    const uint16_t status = ReplyStatus(reply);
    const bool extended = status == NCF_STATUS_EXTENDED;
    if (extended && length < kExtendedInfoSize) return NCF_ERR_REPLY;
    info.status = status;
    info.wireless = extended && reply[69] == 2;
    info.newHardware = reply[50] >= 0x20;
    if (extended)
        info.serialText = (GetU32(reply + 72) & kCapabilitySerialText) != 0;
    else
        info.serialText = status == 0 && std::memcmp(reply + 14, "QJ-W", 4) == 0;
    return NCF_OK;
}

// True only for a device that belongs in the results: status 0 with a name starting "QJ", or an
// extended reply with the capability bit. The record is cleared first, and false can still leave
// it filled in when the reply was long enough.
bool ReadDeviceRecord(const uint8_t* reply, int length, uint32_t sender, NcfDeviceRecord& record)
{
    std::memset(&record, 0, sizeof record);
    if (length < kDeviceInfoSize) return false;
    const uint16_t status = ReplyStatus(reply);
    const bool extended = status == NCF_STATUS_EXTENDED;
    if (extended && length < kExtendedInfoSize) return false;
    record.address = sender;
    record.status = status;
    record.wireless = extended && reply[69] == 2 ? 1 : 0;
    std::memcpy(record.name, reply + 14, 32);
    record.value46 = GetU32(reply + 46);
    record.hardwareVersion = GetU16(reply + 50);
    record.softwareVersion = GetU16(reply + 52);
    std::memcpy(record.mac, reply + 54, 6);
    record.value60 = GetU32(reply + 60);
    record.value64 = GetU32(reply + 64);
    if (extended) {
        std::memcpy(record.extended, reply + 68, 4);
        record.capability = GetU32(reply + 72);
    }
    if (status == 0) return std::memcmp(record.name, "QJ", 2) == 0;
    if (extended) return (record.capability & kCapabilitySerialText) != 0;
    return false;
}

int ReadMacAddress(const uint8_t* reply, int length, uint8_t mac[6])
{
    if (length < 25) return NCF_ERR_REPLY;
    std::memcpy(mac, reply + 14, 6);
    return NCF_OK;
}

// A short reply or any other status counts as no digest.
bool ReadDigestMode(const uint8_t* reply, int length)
{
    return length >= 41 && ReplyStatus(reply) == NCF_STATUS_EXTENDED && reply[40] == 1;
}

// Mode 0 is given out as NCF_MODE_FIXED. The addresses are copied byte for byte, unlike the mode,
// so they keep the reply's byte order.
int ReadTcpIp(const uint8_t* reply, int length, NcfTcpIpSettings& tcpip)
{
    if (length < 35) return NCF_ERR_REPLY;
    const uint16_t mode = GetU16(reply + 21);
    tcpip.mode = mode == 0 ? uint16_t(NCF_MODE_FIXED) : mode;
    std::memcpy(&tcpip.address, reply + 23, 4);
    std::memcpy(&tcpip.mask, reply + 27, 4);
    std::memcpy(&tcpip.gateway, reply + 31, 4);
    return NCF_OK;
}

// The text ends at a NUL, at the reply's end or after 79 bytes, whichever comes first; a reply of
// 25 bytes yields at most 5 characters. Clearing all 80 bytes first guarantees the closing NUL.
int ReadSerialText(const uint8_t* reply, int length, char serial[80])
{
    std::memset(serial, 0, 80);
    if (length < 21) return NCF_ERR_REPLY;
    int n = 0;
    while (n < 79 && 20 + n < length && reply[20 + n] != 0) ++n;
    std::memcpy(serial, reply + 20, size_t(n));
    return NCF_OK;
}

int ReadWirelessInfo(const uint8_t* reply, int length, NcfWirelessSettings& w)
{
    if (length < 80) return NCF_ERR_REPLY;
    w.channel = reply[21];
    std::memcpy(w.ssid, reply + 22, 32);
    // A name of the full 32 bytes brings no NUL of its own.
    w.ssid[32] = '\0';
    return NCF_OK;
}

// The reply counts keys from 0 and the settings from 1, so 0 becomes 1. The key length is not in
// the reply but derived: none for encryption 0, 5 bytes for 1, 13 for anything else.
int ReadWirelessMode(const uint8_t* reply, int length, NcfWirelessSettings& w)
{
    if (length < 34) return NCF_ERR_REPLY;
    w.mode = reply[20];
    w.encryption = reply[21];
    w.keyIndex = uint8_t(reply[22] + 1);
    w.keyLength = w.encryption == 0 ? 0 : w.encryption == 1 ? 5 : 13;
    return NCF_OK;
}

int ReadWiFiStatus(const uint8_t* reply, int length, NcfWiFiStatus& status)
{
    if (length < 64 || ReplyStatus(reply) != 0) return NCF_ERR_REPLY;
    status.state = reply[20];
    status.value = GetU16(reply + 21);
    std::memcpy(status.bytes23to25, reply + 23, 3);
    std::memcpy(status.bytes26to29, reply + 26, 4);
    std::memcpy(status.bytes30to31, reply + 30, 2);
    std::memcpy(status.bytes32to63, reply + 32, 32);
    status.terminator = 0;
    return NCF_OK;
}

// The second name's 252 bytes from offset 79 make the 331 needed. No NUL is added to either name.
int ReadNames(const uint8_t* reply, int length, NcfDnsSettings& dns)
{
    if (length < 331) return NCF_ERR_REPLY;
    dns.nameFlags[0] = reply[14];
    dns.nameFlags[1] = reply[15];
    std::memcpy(dns.firstName, reply + 16, 60);
    dns.nameExtra[0] = reply[76];
    dns.nameExtra[1] = reply[77];
    dns.nameExtraByte = reply[78];
    std::memcpy(dns.secondName, reply + 79, 252);
    return NCF_OK;
}

int ReadDnsServers(const uint8_t* reply, int length, NcfDnsSettings& dns)
{
    if (length < 17) return NCF_ERR_REPLY;
    dns.serverFlags[0] = reply[14];
    dns.serverFlags[1] = reply[15];
    dns.serverCount = reply[16];
    // The count comes from the device, so it is limited before it sizes the copy. Two servers then
    // need 17 + 8 = 25 bytes.
    if (dns.serverCount > 8) return NCF_ERR_STATUS;
    if (length < 17 + 4 * dns.serverCount) return NCF_ERR_REPLY;
    std::memcpy(dns.servers, reply + 17, 4u * dns.serverCount);
    return NCF_OK;
}

// All 256 bytes are copied as they are, with no NUL added.
int ReadText(const uint8_t* reply, int length, char text[256])
{
    if (length < 270) return NCF_ERR_REPLY;
    std::memcpy(text, reply + 14, 256);
    return NCF_OK;
}

int ReadAsb(const uint8_t* reply, int length, uint8_t asb[12])
{
    if (length < 27 || ReplyStatus(reply) != 0) return NCF_ERR_REPLY;
    std::memcpy(asb, reply + 15, 12);
    return NCF_OK;
}

int ReadBufferSize(const uint8_t* reply, int length, uint32_t* first, uint32_t* second)
{
    if (length < 22 || ReplyStatus(reply) != 0) return NCF_ERR_REPLY;
    *first = GetU32(reply + 14);
    *second = GetU32(reply + 18);
    return NCF_OK;
}

// The address keeps the reply's byte order, as in ReadTcpIp.
int ReadConnectionIp(const uint8_t* reply, int length, uint32_t* address)
{
    if (length < 18 || ReplyStatus(reply) != 0) return NCF_ERR_REPLY;
    std::memcpy(address, reply + 14, 4);
    return NCF_OK;
}

}  // namespace ncf
