#pragma once
// The SNMP version 1 SetRequest that asks a network interface to print its self-test page.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ncf {

const uint16_t kSnmpPort = 161;
// The community sent unless the caller sets another.
extern const char kDefaultSnmpCommunity[];
// The self-test variable in the maker's private enterprise subtree (BER content, 14 bytes).
extern const uint8_t kSelfTestOid[14];

// BER bytes of the request: community, request id 0x001122, one binding of the self-test
// variable to the value byte. Empty when the community is longer than 80 characters.
std::vector<uint8_t> BuildSelfTestRequest(const char* community, uint8_t value);

}  // namespace ncf
