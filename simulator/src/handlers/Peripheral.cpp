// GS ( p: the barcode reader on the peripheral port. Function 1 answers its status as
// 37 70 ('0' + bits) 00 with bit 1 connected and bit 2 data waiting; function 2 answers the
// oldest scanned text as 37 71 text 00 and drops it. The scanned texts wait in
// "barcode.queue", hex-coded and separated by commas; "barcode.connected" is 1 or 0.
#include "handlers/Handlers.h"

#include "simulator/SimDevice.h"

#include <string>

namespace vqsim {

namespace {

std::string FromHex(const std::string& hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

}  // namespace

size_t PeripheralHandler::Take(const uint8_t* bytes, size_t size, SimDevice& device)
{
    static const uint8_t kHeader[] = {0x1D, 0x28, 0x70};
    size_t bodyOffset = 0, bodySize = 0;
    size_t n = MatchLengthFrame(bytes, size, kHeader, sizeof kHeader, &bodyOffset, &bodySize);
    if (n == 0 || n == kNeedMore || bodySize == 0)
        return n;
    SimState& s = device.State();
    std::string queue = s.Get("barcode.queue");
    switch (bytes[bodyOffset]) {
    case 1: {
        int bits = (s.GetInt("barcode.connected", 1) ? 1 : 0) | (queue.empty() ? 0 : 2);
        device.QueueTextReply(0x70, std::string(1, static_cast<char>('0' + bits)));
        break;
    }
    case 2: {
        size_t comma = queue.find(',');
        std::string first = queue.substr(0, comma);
        s.Set("barcode.queue", comma == std::string::npos ? std::string() : queue.substr(comma + 1));
        device.QueueTextReply(0x71, FromHex(first));
        break;
    }
    default:
        break;
    }
    return n;
}

}  // namespace vqsim
