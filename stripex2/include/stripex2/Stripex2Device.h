#pragma once
// The STRIPEX2 device: its descriptor, its control messages and its one device I/O control
// request, which exchanges a reader command packet through the keyboard controller.
#include "stripex2/KeyboardController.h"

namespace stripex2 {

const char kDeviceName[] = "STRIPEX2";
const uint8_t kVersionMajor = 1;
const uint8_t kVersionMinor = 0;
const uint32_t kInitOrderUndefined = 0x80000000u;
const uint32_t kSdkLevel = 0x400;
const char kBanner[] = "VxD STRIPEX2 (VtoolsD)";

// Device type 0x22, function 0x801, direct input, any access.
const uint32_t IOCTL_STRIPEX2_PS2_EXCHANGE = (0x22u << 16) | (0u << 14) | (0x801u << 2) | 1u;
static_assert(IOCTL_STRIPEX2_PS2_EXCHANGE == 0x222005, "the exchange request code");

// Control messages of the virtual machine manager that the device answers.
const uint32_t SYS_DYNAMIC_DEVICE_INIT = 0x1B;
const uint32_t SYS_DYNAMIC_DEVICE_EXIT = 0x1C;
const uint32_t W32_DEVICEIOCONTROL = 0x23;

class Stripex2Device {
public:
    Stripex2Device(IPortIo& io, IMsClock& clock) : m_kbc(io, clock) {}

    bool OnSysDynamicDeviceInit() { return true; }
    bool OnSysDynamicDeviceExit() { return true; }
    // 0x222005 runs the exchange (0 success, 1 failure); every other code answers 0.
    uint32_t HandleDeviceIoControl(const IoctlParams& params);
    // The control dispatch: the two dynamic messages answer success, device I/O control goes to
    // HandleDeviceIoControl.
    uint32_t ControlDispatch(uint32_t message, const IoctlParams* params);

private:
    KeyboardController m_kbc;
};

}  // namespace stripex2
