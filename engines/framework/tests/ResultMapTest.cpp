// Communication results to engine results.
#include "engine/EngineBase.h"
#include "engine/EngineResult.h"

#include <gtest/gtest.h>

namespace {

// Zero maps to 1, and 0x80000001 to 0x8000000D map to particular engine codes. The other values
// sampled give -9999: 0x80000000 itself, 0x8000000E just past the range, and 0x00000001, which is
// a failure although its top bit is clear.
TEST(MapCommError, Table)
{
    const struct {
        uint32_t comm;
        int engine;
    } cases[] = {
        {0x00000000u, 1},      {0x80000000u, -9999}, {0x80000001u, -60},   {0x80000002u, -60},
        {0x80000003u, -64},    {0x80000004u, -45},   {0x80000005u, -50},   {0x80000006u, -50},
        {0x80000007u, -50},    {0x80000008u, -50},   {0x80000009u, -50},   {0x8000000Au, -50},
        {0x8000000Bu, -71},    {0x8000000Cu, -5000}, {0x8000000Du, -6000}, {0x8000000Eu, -9999},
        {0x00000001u, -9999},  {0x7FFFFFFFu, -9999}, {0xFFFFFFFFu, -9999}, {0x80000100u, -9999},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.engine, CEngineBase::MapCommError(c.comm)) << std::hex << c.comm;
}

}  // namespace
