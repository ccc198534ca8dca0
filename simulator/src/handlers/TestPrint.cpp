// GS ( A pL pH n m: the device's own test print. n is the paper it prints on (1 the receipt,
// 3 slip, 4 validation, 5 endorsement), m the pattern (2 the test page). After the page the
// device restarts, as it does after leaving the user-setting mode. A paper or pattern the
// device does not have is taken and ignored.
#include "handlers/Handlers.h"

#include "simulator/SimDevice.h"

namespace vqsim {

namespace {

const uint8_t kTestPage = 2;

bool KnownPaper(uint8_t paper)
{
    return paper == 1 || paper == 3 || paper == 4 || paper == 5;
}

}  // namespace

size_t TestPrintHandler::Take(const uint8_t* bytes, size_t size, SimDevice& device)
{
    static const uint8_t kHeader[] = {0x1D, 0x28, 0x41};
    size_t body = 0, bodySize = 0;
    const size_t n = MatchLengthFrame(bytes, size, kHeader, sizeof kHeader, &body, &bodySize);
    if (n == 0 || n == kNeedMore || bodySize != 2)
        return n;
    const uint8_t paper = bytes[body];
    const uint8_t pattern = bytes[body + 1];
    if (KnownPaper(paper) && pattern == kTestPage) {
        device.State().SetInt("testprint.paper", paper);
        device.Restart();
    }
    return n;
}

}  // namespace vqsim
