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
    static constexpr size_t kNeedMore = static_cast<size_t>(-1);

    // Looks at the unparsed input from its first byte. Returns the number of bytes it takes as
    // one command (and acts on it: changes the device's state, queues a reply whole), 0 when the
    // bytes are not its command, or kNeedMore.
    virtual size_t Take(const uint8_t* bytes, size_t size, SimDevice& device) = 0;

    // Whether the device carries out this family's commands in its user-setting mode, where it
    // takes every other command without acting on it or answering.
    virtual bool WorksInSettingMode() const { return false; }
};

// Helpers for handlers.

// Whether the input begins with the header: its length when it does, 0 when it does not, and
// kNeedMore when the input is a proper beginning of the header.
size_t MatchHeader(const uint8_t* bytes, size_t size, const uint8_t* header, size_t headerSize);

// A command of the form header, pL, pH, then pL + 256 * pH bytes of body (the body usually
// starts with a function byte). Returns the whole command's length, 0 or kNeedMore as Take
// does; on a whole command sets *bodyOffset and *bodySize.
size_t MatchLengthFrame(const uint8_t* bytes, size_t size, const uint8_t* header, size_t headerSize,
                        size_t* bodyOffset, size_t* bodySize);

}  // namespace vqsim
