/*
 * Builds the SNMP SetRequest that starts the self test, as BER bytes written front to back. The
 * outer lengths are worked out beforehand, so a change to one field means correcting the constants
 * of the sequences around it.
 */
#include "netcfg/NcfSnmp.h"

#include <cstring>

namespace ncf {

const char kDefaultSnmpCommunity[] = "qelvo";
// 1.3.6.1.4.1.20183.1.1.2.10.1.0
const uint8_t kSelfTestOid[14] = {0x2B, 0x06, 0x01, 0x04, 0x01, 0x81, 0x9D, 0x57, 0x01, 0x01, 0x02, 0x0A, 0x01, 0x00};

std::vector<uint8_t> BuildSelfTestRequest(const char* community, uint8_t value)
{
    // 80 keeps the outer length, 41 + 80 = 121, within BER's one-byte form, which ends at 127.
    // Longer communities give an empty vector.
    const size_t n = strnlen(community, 81);
    if (n > 80) return {};
    std::vector<uint8_t> p;
    p.reserve(48 + n);
    p.push_back(0x30);                       // SEQUENCE
    p.push_back(uint8_t(41 + n));
    p.insert(p.end(), {0x02, 0x01, 0x00});   // version 1
    p.push_back(0x04);                       // community
    p.push_back(uint8_t(n));
    p.insert(p.end(), community, community + n);
    p.insert(p.end(), {0xA3, 34});           // SetRequest-PDU
    p.insert(p.end(), {0x02, 0x03, 0x00, 0x11, 0x22});  // request id
    p.insert(p.end(), {0x02, 0x01, 0x00});   // error status
    p.insert(p.end(), {0x02, 0x01, 0x00});   // error index
    p.insert(p.end(), {0x30, 21});           // variable bindings
    p.insert(p.end(), {0x30, 19});           // one binding
    p.insert(p.end(), {0x06, 14});
    p.insert(p.end(), kSelfTestOid, kSelfTestOid + 14);
    p.insert(p.end(), {0x02, 0x01, value});
    return p;
}

}  // namespace ncf
