// GS I n: the device's identity texts, each answered as '_', the text, NUL.
// n 'A' firmware version, 'C' model name, 'D' serial number, 'E' product id, 'p' the printer
// information block (its bytes as hexadecimal text).
#include "handlers/Handlers.h"

#include "simulator/SimDevice.h"

namespace vqsim {

size_t IdentityHandler::Take(const uint8_t* bytes, size_t size, SimDevice& device)
{
    static const uint8_t kHeader[] = {0x1D, 0x49};
    size_t h = MatchHeader(bytes, size, kHeader, sizeof kHeader);
    if (h == 0 || h == kNeedMore)
        return h;
    if (size < 3)
        return kNeedMore;
    const char* key = nullptr;
    switch (bytes[2]) {
    case 0x41: key = "ident.firmware"; break;
    case 0x43: key = "ident.model"; break;
    case 0x44: key = "ident.serial"; break;
    case 0x45: key = "ident.productid"; break;
    case 0x70: key = "ident.printerinfo"; break;
    default: return 3;  // another n: taken and not answered
    }
    std::string text = device.State().Get(key);
    std::vector<uint8_t> reply;
    reply.push_back(0x5F);
    reply.insert(reply.end(), text.begin(), text.end());
    reply.push_back(0x00);
    device.QueueReply(reply);
    return 3;
}

}  // namespace vqsim
