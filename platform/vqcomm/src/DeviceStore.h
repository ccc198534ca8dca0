#pragma once
// The simulated device's non-volatile memory: a state file shared by every process on the
// machine. Each read-modify-write runs under a machine-wide named mutex; the file is replaced
// only by a complete new one.
#include "simulator/SimState.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vqcomm {

class DeviceStore {
public:
    // Loads the state (with the simulator's start values for keys not set), runs f on it and
    // saves it when f changed it. False when the mutex or the file could not be had.
    static bool Transact(const std::function<void(vqsim::SimState&)>& f);

    // Milliseconds on a clock every process shares (for the offline time after a restart).
    static uint64_t SharedNowMs();
    static const char* const kOfflineUntilKey;  // "sim.offlineUntil"
    static uint64_t OfflineUntil(const vqsim::SimState& state);
};

}  // namespace vqcomm
