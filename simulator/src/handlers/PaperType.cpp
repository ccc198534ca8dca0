// ESC c 0 n: selects the paper type ("paper.type").
#include "handlers/Handlers.h"

#include "simulator/SimDevice.h"

namespace vqsim {

size_t PaperTypeHandler::Take(const uint8_t* bytes, size_t size, SimDevice& device)
{
    static const uint8_t kHeader[] = {0x1B, 0x63, 0x30};
    const size_t h = MatchHeader(bytes, size, kHeader, sizeof kHeader);
    if (h == 0 || h == kNeedMore)
        return h;
    if (size < 4)
        return kNeedMore;
    device.State().SetInt("paper.type", bytes[3]);
    return 4;
}

}  // namespace vqsim
