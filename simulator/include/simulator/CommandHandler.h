#pragma once
// One family of device commands that the simulated VQ-K710 understands.
#include <cstddef>
#include <cstdint>

namespace vqsim {

class SimDevice;

class ICommandHandler {
public:
    virtual ~ICommandHandler() {}

    // Returned by Take when the bytes begin this handler's command but it is not complete yet.
    static const size_t kNeedMore = static_cast<size_t>(-1);

    // Looks at the unparsed input from its first byte. Returns the number of bytes it takes as
    // one command (and acts on it: changes the device's state, queues a reply whole), 0 when the
    // bytes are not its command, or kNeedMore.
    virtual size_t Take(const uint8_t* bytes, size_t size, SimDevice& device) = 0;
};

}  // namespace vqsim
