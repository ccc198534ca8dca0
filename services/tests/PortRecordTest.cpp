/*
 * Holds the port record and the host data block to fixed byte positions, so that a field added or
 * resized before them fails here.
 */
#include "services/PortRecord.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(PortRecord, FieldsLieWhereTheLibraryExpectsThem)
{
    PortRecord r;
    std::memset(&r, 0, sizeof r);
    wcscpy(r.deviceName, L"VQ Device");
    r.recordType = 3;
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&r);
    // A wide 'V' is stored low byte first: 0x56, then 0.
    EXPECT_EQ('V', raw[2092]);
    EXPECT_EQ(0, raw[2093]);
    EXPECT_EQ(3, raw[5760]);
}

#include "services/HostDataBlock.h"

TEST(HostDataBlock, PortRecordFollowsTheInterfaceType)
{
    HostDataBlock b;
    std::memset(&b, 0, sizeof b);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&b.interfaceType) + 4, reinterpret_cast<uint8_t*>(&b.port));
}
