// GS ( E: the user-setting mode (functions 1 "IN" and 2 "OUT"), customize values (5 set,
// 6 read) and SP values (97 set, 98 read). Values change only in the mode; a number the device
// does not have (no "cv.<n>" or "sp.<n>" key, or one set empty, since the shipped defaults
// give every key) is ignored and gets no answer. Other functions of
// the family are taken and ignored (memory switches have their own handler).
#include "handlers/Handlers.h"

#include "simulator/SimDevice.h"

#include <algorithm>
#include <string>

namespace vqsim {

namespace {

const char* const kModeKey = "ust.mode";

std::string ValueKey(uint8_t function, uint8_t number)
{
    const bool sp = function == 97 || function == 98;
    return (sp ? "sp." : "cv.") + std::to_string(number);
}

bool HasNumber(const SimState& state, const std::string& key)
{
    return state.Has(key) && !state.Get(key).empty();
}

bool Is(const uint8_t* data, size_t size, const char* text)
{
    const std::string t(text);
    return size == t.size() && std::equal(t.begin(), t.end(), data);
}

}  // namespace

bool UserSetupHandler::InMode(SimState& state)
{
    return state.GetInt(kModeKey, 0) != 0;
}

size_t UserSetupHandler::Take(const uint8_t* bytes, size_t size, SimDevice& device)
{
    static const uint8_t kHeader[] = {0x1D, 0x28, 0x45};
    size_t offset = 0, length = 0;
    const size_t n = MatchLengthFrame(bytes, size, kHeader, sizeof kHeader, &offset, &length);
    if (n == 0 || n == kNeedMore || length == 0)
        return n;

    SimState& state = device.State();
    const uint8_t function = bytes[offset];
    const uint8_t* data = bytes + offset + 1;
    const size_t dataSize = length - 1;

    switch (function) {
    case 1:
        if (Is(data, dataSize, "IN")) {
            state.SetInt(kModeKey, 1);
            device.QueueTextReply(0x20, "IN");
        }
        break;
    case 2:
        // Leaving the mode applies the settings: the device restarts.
        if (Is(data, dataSize, "OUT") && InMode(state)) {
            state.SetInt(kModeKey, 0);
            device.Restart();
        }
        break;
    case 5:
    case 97:
        if (!InMode(state))
            break;
        for (size_t i = 0; i + 3 <= dataSize; i += 3) {
            const std::string key = ValueKey(function, data[i]);
            if (HasNumber(state, key))
                state.SetInt(key, data[i + 1] | (data[i + 2] << 8));
        }
        break;
    case 6:
    case 98:
        if (dataSize >= 1) {
            const std::string key = ValueKey(function, data[0]);
            if (HasNumber(state, key)) {
                const std::string text = std::to_string(data[0]) + '\x1F' + std::to_string(state.GetInt(key, 0));
                device.QueueTextReply(function == 6 ? 0x27 : 0x5B, text);
            }
        }
        break;
    default:
        break;
    }
    return n;
}

}  // namespace vqsim
