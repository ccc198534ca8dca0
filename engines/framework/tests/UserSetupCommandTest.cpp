// The bytes of the user-setting commands.
#include "engine/CustomizeValueCommand.h"
#include "engine/EngineResult.h"
#include "engine/ModeChangeCommand.h"
#include "engine/UserSetupCommand.h"

#include <gtest/gtest.h>

namespace {

// One Build call and what it must give. withData tells a null data pointer from an empty sequence,
// which the commands may treat differently; bytes is empty where Build fails.
struct BuildCase {
    uint8_t function;
    uint8_t parameter;
    bool withData;
    ByteSeq data;
    int result;
    ByteSeq bytes;
};

void Check(ICommander& cmd, const BuildCase& c)
{
    EXPECT_EQ(c.result, cmd.Build(c.function, c.parameter, c.withData ? &c.data : nullptr)) << int(c.function);
    // The 0xEE shows that GetBytes replaces the content, and that after a failed Build it leaves
    // the output empty.
    ByteSeq out{0xEE};
    cmd.GetBytes(&out);
    EXPECT_EQ(c.bytes, out) << int(c.function);
}

TEST(UserSetupCommand, Bytes)
{
    // A frame is 0x1D 0x28, a letter, a two-byte length with the low byte first, the function and
    // its arguments. Function 5 with 0x76 and two data bytes has length 4: 1 + 1 + 2. A parameter
    // of 0xFF means none and is left out. Function 211 drops both parameter and data, and 210
    // sends only the first data byte.
    const BuildCase cases[] = {
        {211, 0x05, true, {9}, ENG_OK, {0x1D, 0x28, 0x7A, 0x01, 0x00, 0xD3}},
        {210, 0xFF, true, {7, 0}, ENG_OK, {0x1D, 0x28, 0x7A, 0x02, 0x00, 0xD2, 0x07}},
        {210, 0xFF, false, {}, ENG_OK, {0x1D, 0x28, 0x7A, 0x02, 0x00, 0xD2}},
        {6, 0x77, false, {}, ENG_OK, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x77}},
        {6, 0xFF, false, {}, ENG_OK, {0x1D, 0x28, 0x45, 0x01, 0x00, 0x06}},
        {5, 0x76, true, {0x1E, 0x0A}, ENG_OK, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x76, 0x1E, 0x0A}},
        {5, 0xFF, true, {1, 2, 1, 2, 3, 0}, ENG_OK, {0x1D, 0x28, 0x45, 0x07, 0x00, 0x05, 1, 2, 1, 2, 3, 0}},
        {14, 0x41, false, {}, ENG_OK, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x0E, 0x41}},
    };
    for (const BuildCase& c : cases) {
        CUserSetupCommand cmd;
        Check(cmd, c);
    }
}

TEST(UserSetupCommand, DataTooLongForOneFrame)
{
    CUserSetupCommand cmd;
    // The length field has 16 bits and counts function, parameter and data. 0xFFFE data bytes make
    // 0x10000, one too many; 0xFFFD make exactly 0xFFFF.
    ByteSeq data(0xFFFE);
    EXPECT_EQ(ENG_E_ARGUMENT, cmd.Build(5, 0x01, &data));
    ByteSeq out;
    // A failed Build leaves no bytes to fetch, yet the same object can be built again.
    EXPECT_EQ(ENG_E_NO_DATA, cmd.GetBytes(&out));
    data.pop_back();
    EXPECT_EQ(ENG_OK, cmd.Build(5, 0x01, &data));
    cmd.GetBytes(&out);
    // The five bytes before the function are not part of the length.
    EXPECT_EQ(0xFFFFu + 5, out.size());
}

TEST(ModeChangeCommand, InAndOut)
{
    // The arguments are fixed letters, IN for function 1 and OUT for 2, so the parameter 0x33 and
    // the data byte passed in have no effect.
    const BuildCase cases[] = {
        {1, 0x00, false, {}, ENG_OK, {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E}},
        {2, 0x33, true, {1}, ENG_OK, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54}},
        {0, 0xFF, false, {}, ENG_E_NOT_SUPPORTED, {}},
        {3, 0xFF, false, {}, ENG_E_NOT_SUPPORTED, {}},
    };
    for (const BuildCase& c : cases) {
        CModeChangeCommand cmd;
        Check(cmd, c);
    }
}

TEST(CustomizeValueCommand, AcceptsOnlyItsFunctions)
{
    // Function 210 needs at least one data byte here; null and empty data are both refused,
    // whereas CUserSetupCommand builds it with null data. Functions 1 and 3, next to accepted ones
    // or not, are refused along with 99.
    const BuildCase cases[] = {
        {5, 0x01, true, {0x10, 0x00}, ENG_OK, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x01, 0x10, 0x00}},
        {6, 0x77, false, {}, ENG_OK, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x77}},
        {97, 0x02, true, {0x05, 0x00}, ENG_OK, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x61, 0x02, 0x05, 0x00}},
        {98, 0x01, false, {}, ENG_OK, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x62, 0x01}},
        {211, 0xFF, false, {}, ENG_OK, {0x1D, 0x28, 0x7A, 0x01, 0x00, 0xD3}},
        {210, 0xFF, true, {0x03}, ENG_OK, {0x1D, 0x28, 0x7A, 0x02, 0x00, 0xD2, 0x03}},
        {210, 0xFF, true, {}, ENG_E_NOT_SUPPORTED, {}},
        {210, 0xFF, false, {}, ENG_E_NOT_SUPPORTED, {}},
        {1, 0xFF, false, {}, ENG_E_NOT_SUPPORTED, {}},
        {3, 0xFF, false, {}, ENG_E_NOT_SUPPORTED, {}},
        {99, 0xFF, false, {}, ENG_E_NOT_SUPPORTED, {}},
    };
    for (const BuildCase& c : cases) {
        CCustomizeValueCommand cmd;
        Check(cmd, c);
    }
}

}  // namespace
