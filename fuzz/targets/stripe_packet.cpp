// The stripe reader's command packet: whatever the id and data, a packet that is built has
// its frame (STX, letter, id, length, data, ETX, LRC over the rest), and a refused one has size 0.
#include "FuzzCheck.h"

#include "stripetuner/ReaderPacket.h"

#include <cstring>

using namespace stripetuner;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t id = in.Byte();
    const size_t capacity = in.Byte() * 5;
    const std::vector<uint8_t> body = in.Rest();

    std::vector<uint8_t> out(capacity + 1, 0xCC);  // one guard byte beyond the capacity
    size_t packetSize = capacity;
    const bool built = BuildCommandPacket(id, body.size(), body.data(), capacity ? out.data() : nullptr, &packetSize);
    FUZZ_CHECK(out[capacity] == 0xCC, "nothing is written beyond the capacity");
    if (!built) {
        FUZZ_CHECK(packetSize == 0, "a refused packet has size 0");
        return 0;
    }
    FUZZ_CHECK(packetSize >= 5 && packetSize <= capacity, "a packet fits its buffer");
    FUZZ_CHECK(out[0] == kStx && out[packetSize - 2] == kEtx, "STX ... ETX");
    FUZZ_CHECK(ComputeLrc(out.data(), packetSize - 1) == out[packetSize - 1], "the LRC closes the packet");
    FUZZ_CHECK(out[2] == id, "the function id follows the letter");
    if (packetSize > 5) {
        FUZZ_CHECK(out[3] == body.size() && packetSize == body.size() + 6, "the length byte counts the data");
        FUZZ_CHECK(body.empty() || std::memcmp(out.data() + 4, body.data(), body.size()) == 0, "the data as given");
    }
    return 0;
}
