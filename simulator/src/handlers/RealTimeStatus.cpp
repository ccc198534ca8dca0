// DLE EOT n: one real-time status byte for status function n ("rtstatus.<n>", else
// "rtstatus.default").
#include "handlers/Handlers.h"

#include "simulator/SimDevice.h"

#include <string>

namespace vqsim {

size_t RealTimeStatusHandler::Take(const uint8_t* bytes, size_t size, SimDevice& device)
{
    static const uint8_t kHeader[] = {0x10, 0x04};
    size_t h = MatchHeader(bytes, size, kHeader, sizeof kHeader);
    if (h == 0 || h == kNeedMore)
        return h;
    if (size < 3)
        return kNeedMore;
    SimState& s = device.State();
    long fallback = s.GetInt("rtstatus.default", 0x12);
    long value = s.GetInt("rtstatus." + std::to_string(bytes[2]), fallback);
    device.QueueReply({static_cast<uint8_t>(value)});
    return 3;
}

}  // namespace vqsim
