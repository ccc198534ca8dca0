/*
 * Routes device calls through a replaceable interface: DeviceIo hands out the installed object, or
 * the Win32-backed one while none is installed.
 */
#include "stripetuner/DeviceIo.h"

namespace stripetuner {

namespace {

class SystemDeviceIo : public IDeviceIo {
public:
    HANDLE Open(const wchar_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags) override {
        return CreateFileW(path, access, share, nullptr, disposition, flags, nullptr);
    }
    BOOL Control(HANDLE device, DWORD code, const void* input, DWORD inputSize, void* output, DWORD outputSize,
                 DWORD* bytesReturned) override {
        // DeviceIoControl needs a valid count pointer when no OVERLAPPED is given, so a local
        // takes the count and the caller may pass null.
        DWORD returned = 0;
        BOOL ok = DeviceIoControl(device, code, const_cast<void*>(input), inputSize, output, outputSize, &returned,
                                  nullptr);
        if (bytesReturned) *bytesReturned = returned;
        return ok;
    }
    void Close(HANDLE device) override { CloseHandle(device); }
};

SystemDeviceIo g_system;
IDeviceIo* g_io = nullptr;

}  // namespace

IDeviceIo& DeviceIo() { return g_io ? *g_io : g_system; }
// Only the pointer is kept, so the object must outlive its use; null brings back the system calls.
void SetDeviceIo(IDeviceIo* io) { g_io = io; }

}  // namespace stripetuner
