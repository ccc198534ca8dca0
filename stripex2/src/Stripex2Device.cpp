/*
 * Routes control messages to the device and hands exchange requests to ExchangePs2Command.
 */
#include "stripex2/Stripex2Device.h"

#include "stripex2/Ps2Exchange.h"

namespace stripex2 {

uint32_t Stripex2Device::HandleDeviceIoControl(const IoctlParams& p) {
    if (p.code != IOCTL_STRIPEX2_PS2_EXCHANGE) return 0;
    // A null buffer counts as size 0: without input the exchange is refused, without output no
    // bytes are reported.
    return ExchangePs2Command(m_kbc, static_cast<const uint8_t*>(p.input), p.input ? p.inputSize : 0,
                              static_cast<uint8_t*>(p.output), p.output ? p.outputSize : 0, p.bytesReturned);
}

uint32_t Stripex2Device::ControlDispatch(uint32_t message, const IoctlParams* params) {
    switch (message) {
    case SYS_DYNAMIC_DEVICE_INIT: return OnSysDynamicDeviceInit() ? 1 : 0;
    case SYS_DYNAMIC_DEVICE_EXIT: return OnSysDynamicDeviceExit() ? 1 : 0;
    case W32_DEVICEIOCONTROL: return params ? HandleDeviceIoControl(*params) : 0;
    // Messages not handled here are answered with success.
    default: return 1;
    }
}

}  // namespace stripex2
