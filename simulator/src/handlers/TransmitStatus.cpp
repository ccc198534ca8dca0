// GS r n: the paper-sensor status byte (n = 1) and the status text (n = 81).
#include "handlers/Handlers.h"

#include "simulator/SimDevice.h"

namespace vqsim {

size_t TransmitStatusHandler::Take(const uint8_t* bytes, size_t size, SimDevice& device)
{
    static const uint8_t kHeader[] = {0x1D, 0x72};
    size_t h = MatchHeader(bytes, size, kHeader, sizeof kHeader);
    if (h == 0 || h == kNeedMore)
        return h;
    if (size < 3)
        return kNeedMore;
    switch (bytes[2]) {
    case 1: {
        // A real-time status byte never has bits 0x10 and 0x80 set.
        uint8_t b = static_cast<uint8_t>(device.State().GetInt("status.paper", 0)) & 0x6F;
        device.QueueReply({b});
        break;
    }
    case 81:
        device.QueueTextReply(0x42, device.State().Get("status.text", "0"));
        break;
    default:
        break;  // another n: taken and ignored
    }
    return 3;
}

}  // namespace vqsim
