#pragma once
// Common set-up of the tests that talk to the simulated interface: short time-outs, pauses
// recorded instead of slept, a progress bar stand-in that records its positions.
#include "services/NcfApi.h"
#include "netcfg/NcfClient.h"
#include "NetifProcess.h"

#include <gtest/gtest.h>

#include <vector>

namespace ncftest {

class WireTest : public ::testing::Test {
public:
    // What the pauses slept and the positions the progress bar was given.
    static std::vector<unsigned> sleeps;
    static std::vector<int> positions;

protected:
    void SetUp() override;
    void TearDown() override;

    HWND progress = nullptr;
};

}  // namespace ncftest
