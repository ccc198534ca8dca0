// GS g 0 m nL nH: reset a resettable maintenance counter; GS g 2 m nL nH: answer a counter
// as '_', its decimal value, NUL. Counter n (n | 0x80 the cumulative one) is kept at
// "counter.<n>" as an unsigned 32-bit number; a counter never set (or not such a number)
// reads 0.
#include "handlers/Handlers.h"

#include "simulator/SimDevice.h"

#include <string>

namespace vqsim {

size_t MaintenanceCounterHandler::Take(const uint8_t* bytes, size_t size, SimDevice& device)
{
    static const uint8_t kHeader[] = {0x1D, 0x67};
    size_t h = MatchHeader(bytes, size, kHeader, sizeof kHeader);
    if (h == 0 || h == kNeedMore)
        return h;
    if (size < 6)
        return kNeedMore;
    unsigned n = bytes[4] | (bytes[5] << 8);
    std::string key = "counter." + std::to_string(n);
    if (bytes[2] == 0x30 && n < 0x80) {
        device.State().SetInt(key, 0);
    } else if (bytes[2] == 0x32) {
        std::string text = std::to_string(device.State().GetUint32(key, 0));
        std::vector<uint8_t> reply;
        reply.push_back(0x5F);
        reply.insert(reply.end(), text.begin(), text.end());
        reply.push_back(0x00);
        device.QueueReply(reply);
    }
    return 6;
}

}  // namespace vqsim
