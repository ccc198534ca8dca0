// GS ( G: the paper-handling functions. Function 32 answers '7', ':', its value ("cut.fn32")
// and NUL; function 60 reads the oldest queued check and answers '7', '?', its status, three
// reserved bytes, its text and NUL; function 80 selects the sheet ("cut.sheet"). Every other
// function is taken silently.
#include "handlers/Handlers.h"

#include "simulator/CheckQueue.h"
#include "simulator/SimDevice.h"

namespace vqsim {

size_t CutPaperHandler::Take(const uint8_t* bytes, size_t size, SimDevice& device)
{
    static const uint8_t kHeader[] = {0x1D, 0x28, 0x47};
    size_t body = 0, bodySize = 0;
    const size_t n = MatchLengthFrame(bytes, size, kHeader, sizeof kHeader, &body, &bodySize);
    if (n == 0 || n == kNeedMore || bodySize == 0)
        return n;
    const uint8_t function = bytes[body];
    const uint8_t* data = bytes + body + 1;
    const size_t dataSize = bodySize - 1;
    SimState& state = device.State();
    switch (function) {
    case 32: {
        const uint8_t value = static_cast<uint8_t>(state.GetInt("cut.fn32", 0x30));
        device.QueueReply({0x37, 0x3A, value, 0x00});
        break;
    }
    case 60: {
        QueuedCheck check;
        if (PopCheck(state, &check)) {
            std::vector<uint8_t> reply = {0x37, 0x3F, check.status, 0x30, 0x30, 0x30};
            reply.insert(reply.end(), check.micr.begin(), check.micr.end());
            reply.push_back(0x00);
            device.QueueReply(reply);
        }
        break;
    }
    case 80:
        if (dataSize >= 1)
            state.SetInt("cut.sheet", data[0]);
        break;
    default:
        break;
    }
    return n;
}

}  // namespace vqsim
