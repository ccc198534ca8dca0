// The self-test request's BER bytes.
#include "netcfg/NcfSnmp.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

using namespace ncf;
using namespace ncftest;

TEST(NcfSnmp, SelfTestRequestWithTheDefaultCommunity)
{
    // The second argument becomes the value in the last byte. The outer length 2E is 46: 3 bytes
    // of version, 7 of community and 36 of PDU; with its own 2 bytes that makes 48.
    const std::vector<uint8_t> p = BuildSelfTestRequest(kDefaultSnmpCommunity, 0x02);
    const std::vector<uint8_t> expected = Hex(
        "30 2E 020100 0405 71656C766F"
        "A3 22 0203001122 020100 020100"
        "30 15 30 13 06 0E 2B06010401819D570101020A0100 020102");
    EXPECT_EQ(ToHex(expected), ToHex(p));
    EXPECT_EQ(48u, p.size());
}

TEST(NcfSnmp, OtherCommunitiesChangeOnlyTheirLengths)
{
    const std::vector<uint8_t> p = BuildSelfTestRequest("private", 0x07);
    ASSERT_EQ(50u, p.size());
    // All but the community text takes 41 bytes after the first two, so seven characters give 48,
    // and the total grows from 48 to 50.
    EXPECT_EQ(41 + 7, p[1]);
    EXPECT_EQ(7, p[6]);
    EXPECT_EQ(0x07, p.back());
    // A community of 81 characters is refused with an empty vector.
    EXPECT_TRUE(BuildSelfTestRequest(std::string(81, 'c').c_str(), 1).empty());
}
