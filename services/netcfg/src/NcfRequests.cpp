/*
 * Builds the requests in a buffer the caller provides and returns the number of bytes to send.
 * BuildHeader writes the common 14 bytes, and the other builders put their data behind them at
 * fixed offsets. A builder that refuses its input returns 0 before it has written anything, so
 * callers must check for 0. None of them checks the buffer's size.
 */
#include "netcfg/NcfRequests.h"

#include "netcfg/NcfBytes.h"

#include <cstring>

namespace ncf {

namespace {

const char kMagic[5] = {'K', 'O', 'R', 'V', 'A'};

// Bytes of a C text up to its NUL, at most limit.
size_t BoundedLength(const char* text, size_t limit)
{
    size_t n = 0;
    while (n < limit && text[n] != '\0') ++n;
    return n;
}

}  // namespace

// dataLength counts only the bytes after the header, and the caller has to fill in exactly that
// many.
size_t BuildHeader(uint8_t* buf, char letter, uint32_t command, uint16_t dataLength)
{
    std::memcpy(buf, kMagic, sizeof kMagic);
    buf[5] = uint8_t(letter);
    PutU32(buf + 6, command);
    // In a reply this is the place of the status that ReplyStatus reads.
    PutU16(buf + 10, 0);
    PutU16(buf + 12, dataLength);
    return kHeaderSize;
}

size_t BuildQuery(uint8_t* buf, uint32_t command)
{
    return BuildHeader(buf, 'Q', command, 0);
}

size_t BuildDiscovery(uint8_t* buf)
{
    return BuildHeader(buf, 'P', kCmdDeviceInfo, 0);
}

// With size 0 the data pointer is not used and may be null.
size_t BuildControl(uint8_t* buf, uint32_t command, const uint8_t* data, size_t size)
{
    BuildHeader(buf, 'C', command, uint16_t(size));
    if (size) std::memcpy(buf + kHeaderSize, data, size);
    return kHeaderSize + size;
}

size_t BuildSetText(uint8_t* buf, uint32_t command, const char* text)
{
    // Looking one byte past the limit tells a text that just fits from one that is too long.
    const size_t n = BoundedLength(text, kTextMax + 1);
    if (n > kTextMax) return 0;
    BuildHeader(buf, 'S', command, 256);
    // The data is 256 bytes whatever the text's length, so the rest must be zero and not left from
    // an earlier request.
    std::memset(buf + kHeaderSize, 0, 256);
    std::memcpy(buf + kHeaderSize, text, n);
    return kHeaderSize + 256;
}

// The mode goes through PutU16, but the addresses are copied as they lie in memory, matching
// ReadTcpIp at the same offsets. The data is 1 + 6 + 2 + 12 = 21 bytes.
size_t BuildSetTcpIp(uint8_t* buf, const uint8_t mac[6], uint16_t mode, uint32_t address,
                     uint32_t mask, uint32_t gateway)
{
    BuildHeader(buf, 'S', kCmdTcpIp, 21);
    buf[14] = 1;
    std::memcpy(buf + 15, mac, 6);
    PutU16(buf + 21, mode);
    std::memcpy(buf + 23, &address, 4);
    std::memcpy(buf + 27, &mask, 4);
    std::memcpy(buf + 31, &gateway, 4);
    return 35;
}

size_t BuildSetNames(uint8_t* buf, const NcfDnsSettings& dns)
{
    BuildHeader(buf, 'S', kCmdNames, 317);
    // The texts are copied without their NUL, so these zeros end them.
    std::memset(buf + kHeaderSize, 0, 317);
    buf[14] = dns.nameFlags[0];
    buf[15] = dns.nameFlags[1];
    // The first text has 63 bytes of room (16-78), the second 252 (79-330) with its NUL.
    std::memcpy(buf + 16, dns.firstName, BoundedLength(dns.firstName, sizeof dns.firstName));
    std::memcpy(buf + 79, dns.secondName, BoundedLength(dns.secondName, sizeof dns.secondName - 1));
    return 331;
}

size_t BuildSetDnsServers(uint8_t* buf, const NcfDnsSettings& dns)
{
    if (dns.serverCount > 8) return 0;
    const size_t count = dns.serverCount;
    BuildHeader(buf, 'S', kCmdDnsServers, uint16_t(3 + 4 * count));
    buf[14] = dns.serverFlags[0];
    buf[15] = dns.serverFlags[1];
    buf[16] = uint8_t(count);
    // All eight places are filled whatever the count, so the buffer needs 49 bytes even though two
    // servers send only 25.
    std::memset(buf + 17, 0xFF, 4 * 8);
    std::memcpy(buf + 17, dns.servers, 4 * count);
    return 17 + 4 * count;
}

size_t BuildSetWirelessMode(uint8_t* buf, const uint8_t mac[6], const NcfWirelessSettings& w)
{
    BuildHeader(buf, 'S', kCmdWirelessMode, 9);
    std::memcpy(buf + 14, mac, 6);
    buf[20] = w.mode;
    buf[21] = w.encryption;
    buf[22] = w.keyIndex;
    return 23;
}

// The keys present are packed without gaps, and a bit for each tells its place. Keys 0 and 2 of 5
// bytes give bits 5, count 2, data length 20 and 34 bytes in all. An oversized key length is cut
// to the key array's size; with no key present the result is 0.
size_t BuildSetWepKeys(uint8_t* buf, const uint8_t mac[6], const NcfWirelessSettings& w)
{
    const size_t keyLength = w.keyLength <= sizeof w.keys[0].key ? w.keyLength : sizeof w.keys[0].key;
    uint8_t bits = 0;
    size_t count = 0;
    for (int i = 0; i < 4; ++i) {
        if (w.keys[i].present) {
            bits |= uint8_t(1u << i);
            ++count;
        }
    }
    if (count == 0) return 0;
    BuildHeader(buf, 'S', kCmdWepKeys, uint16_t(10 + count * keyLength));
    std::memcpy(buf + 14, mac, 6);
    buf[20] = bits;
    buf[21] = 0;
    buf[22] = uint8_t(count);
    buf[23] = uint8_t(keyLength);
    size_t at = 24;
    for (int i = 0; i < 4; ++i) {
        if (!w.keys[i].present) continue;
        std::memcpy(buf + at, w.keys[i].key, keyLength);
        at += keyLength;
    }
    return at;
}

// One command serves all steps, told apart by the step byte and its two parameters, which stay 0
// for a step not listed. A field of 32 bytes gives data length 43 and 57 bytes in all; with
// fieldSize 0 the field may be null.
size_t BuildSequence(uint8_t* buf, const uint8_t mac[6], SequenceStep step, const uint8_t* field,
                     size_t fieldSize)
{
    if (fieldSize > kPasswordMax) return 0;
    uint8_t p1 = 0, p2 = 0;
    switch (step) {
    case kStepLogin:  p1 = 0x00; p2 = 0x0A; break;
    case kStepCommit: p1 = 0x00; p2 = 0x12; break;
    case kStepReset:  p1 = 0x01; p2 = 0x01; break;
    default: break;
    }
    BuildHeader(buf, 'S', kCmdSequence, uint16_t(11 + fieldSize));
    std::memcpy(buf + 14, mac, 6);
    buf[20] = step;
    buf[21] = p1;
    buf[22] = p2;
    PutU16(buf + 23, uint16_t(fieldSize));
    if (fieldSize) std::memcpy(buf + 25, field, fieldSize);
    return 25 + fieldSize;
}

// 'Q' becomes 'P' and 'S' becomes 'I'; other letters stay. IsReplyTo, given the changed letter,
// expects 'p' or 'i' back.
char ToBroadcastType(char letter)
{
    if (letter == 'Q') return 'P';
    if (letter == 'S') return 'I';
    return letter;
}

}  // namespace ncf
