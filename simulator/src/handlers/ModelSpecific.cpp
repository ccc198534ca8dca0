// GS ( z: function 0xD2 stores the print start position ("psp"), 0xD3 answers the
// model-specific block that carries it at byte 12. Other functions are taken and ignored.
#include "handlers/Handlers.h"

#include "simulator/SimDevice.h"

namespace vqsim {

size_t ModelSpecificHandler::Take(const uint8_t* bytes, size_t size, SimDevice& device)
{
    static const uint8_t kHeader[] = {0x1D, 0x28, 0x7A};
    size_t offset = 0, length = 0;
    const size_t n = MatchLengthFrame(bytes, size, kHeader, sizeof kHeader, &offset, &length);
    if (n == 0 || n == kNeedMore || length == 0)
        return n;

    SimState& state = device.State();
    const uint8_t function = bytes[offset];
    if (function == 0xD2 && length >= 2) {
        state.SetInt("psp", bytes[offset + 1]);
    } else if (function == 0xD3) {
        const uint8_t position = static_cast<uint8_t>(state.GetInt("psp", 0));
        device.QueueReply({0x53, 0xE0, 'K', '7', '1', '0', 0x00, 0xD3, 0x00, 0x00, 0x00, 0x00, position, 0x00});
    }
    return n;
}

}  // namespace vqsim
