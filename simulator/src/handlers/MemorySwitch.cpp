// GS ( E functions 3 (set) and 4 (report) of the memory switches. A switch is kept as eight
// characters, bit 8 first ("msw.<n>"). A set changes a bit only for '0' or '1' and only in the
// user-setting mode; another character ('2') leaves the bit as it is. A switch the device
// does not have is ignored and gets no answer.
#include "handlers/Handlers.h"

#include "simulator/SimDevice.h"

#include <string>

namespace vqsim {

size_t MemorySwitchHandler::Take(const uint8_t* bytes, size_t size, SimDevice& device)
{
    static const uint8_t kHeader[] = {0x1D, 0x28, 0x45};
    size_t offset = 0, length = 0;
    const size_t n = MatchLengthFrame(bytes, size, kHeader, sizeof kHeader, &offset, &length);
    if (n == 0 || n == kNeedMore)
        return n;
    if (length == 0 || (bytes[offset] != 3 && bytes[offset] != 4))
        return 0;  // another function of the family

    SimState& state = device.State();
    const uint8_t* data = bytes + offset + 1;
    const size_t dataSize = length - 1;

    if (bytes[offset] == 3) {
        if (!UserSetupHandler::InMode(state))
            return n;
        for (size_t i = 0; i + 9 <= dataSize; i += 9) {
            const std::string key = "msw." + std::to_string(data[i]);
            if (!state.Has(key))
                continue;
            std::string bits = state.Get(key);
            bits.resize(8, '0');
            for (size_t b = 0; b < 8; ++b) {
                const uint8_t c = data[i + 1 + b];
                if (c == '0' || c == '1')
                    bits[b] = static_cast<char>(c);
            }
            state.Set(key, bits);
        }
        return n;
    }

    if (dataSize >= 1) {
        const std::string key = "msw." + std::to_string(data[0]);
        if (state.Has(key)) {
            std::string bits = state.Get(key);
            bits.resize(8, '0');
            device.QueueTextReply(0x21, bits);
        }
    }
    return n;
}

}  // namespace vqsim
