#pragma once
// What the driver needs of its platform: port I/O, the system's millisecond clock, and the
// parameters of a Win32 device I/O control request. The Windows 9x driver kit provides these in
// the driver; tests provide a simulated keyboard controller.
#include <cstddef>
#include <cstdint>

namespace stripex2 {

class IPortIo {
public:
    virtual ~IPortIo() {}
    virtual uint8_t In(uint16_t port) = 0;
    virtual void Out(uint16_t port, uint8_t value) = 0;
};

class IMsClock {
public:
    virtual ~IMsClock() {}
    virtual uint32_t NowMs() = 0;
};

// One Win32 DeviceIoControl request as the driver receives it.
struct IoctlParams {
    uint32_t code;
    const void* input;
    uint32_t inputSize;
    void* output;
    uint32_t outputSize;
    uint32_t* bytesReturned;
};

}  // namespace stripex2
