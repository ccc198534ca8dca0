// The password field: plain, digest, empty, and refusal of passwords that do not fit.
#include "netcfg/NcfPassword.h"
#include "netcfg/NcfRequests.h"

#include <gtest/gtest.h>

#include <string>

using namespace ncf;

namespace {
// Turns passwords into request fields with PutPassword and compares the bytes written with known
// results, once as plain text and once as a digest. Field wraps the call so that a refusal, an
// empty field and a filled one can all be compared as strings.
const uint8_t kMac[6] = {0x00, 0x26, 0xAB, 0x12, 0x34, 0x56};

std::string Field(const char* password, bool digest)
{
    uint8_t field[kPasswordMax];
    const int n = PutPassword(password, digest, kMac, field);
    if (n < 0) return "<refused>";
    // The returned count ends the text, because the longest password fills the field and leaves no
    // room for a terminator.
    return std::string(reinterpret_cast<const char*>(field), size_t(n));
}
}  // namespace

TEST(NcfPassword, Fields)
{
    EXPECT_EQ("secret", Field("secret", false));
    EXPECT_EQ("", Field("", false));
    // An empty password stays empty even in digest mode.
    EXPECT_EQ("", Field("", true));
    EXPECT_EQ("fcc67d62c89669ef732a3c20bdf96b68", Field("secret", true));
    EXPECT_EQ("67d627bc9948889736b97e88562c7707", Field("0123456789abcdef", true));
    EXPECT_EQ("90f262937f95d390556bfef562b2def8", Field("X", true));
}

TEST(NcfPassword, LongestPasswordIsTakenAndALongerOneRefused)
{
    const std::string longest(kPasswordMax, 'p');
    EXPECT_EQ(longest, Field(longest.c_str(), false));
    // The digest is 32 hex digits however long the password is.
    EXPECT_EQ(32u, Field(longest.c_str(), true).size());
    const std::string tooLong(kPasswordMax + 1, 'p');
    EXPECT_EQ("<refused>", Field(tooLong.c_str(), false));
    EXPECT_EQ("<refused>", Field(tooLong.c_str(), true));
}

TEST(NcfPassword, Md5OfKnownText)
{
    uint8_t sum[16];
    ASSERT_TRUE(Md5(reinterpret_cast<const uint8_t*>("abc"), 3, sum));
    EXPECT_EQ(0x90, sum[0]);
    EXPECT_EQ(0x01, sum[1]);
    EXPECT_EQ(0x72, sum[15]);
}
