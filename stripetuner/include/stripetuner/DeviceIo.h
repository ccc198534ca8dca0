#pragma once
// Opening a driver's device and sending it device I/O control requests, behind an interface so
// that a stand-in for the keyboard hook driver can answer instead of a kernel driver.
#include <windows.h>

namespace stripetuner {

class IDeviceIo {
public:
    virtual ~IDeviceIo() {}
    virtual HANDLE Open(const wchar_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags) = 0;
    virtual BOOL Control(HANDLE device, DWORD code, const void* input, DWORD inputSize, void* output,
                         DWORD outputSize, DWORD* bytesReturned) = 0;
    virtual void Close(HANDLE device) = 0;
};

// The calls in use: CreateFile, DeviceIoControl and CloseHandle unless a replacement was installed.
IDeviceIo& DeviceIo();
// Installs a replacement (not owned); nullptr restores the system's calls.
void SetDeviceIo(IDeviceIo* io);

// Requests of the keyboard hook driver "\\.\tallowgate".
const DWORD IOCTL_TALLOWGATE_SET_CAPS_LOCK = 0x222014;
const DWORD IOCTL_TALLOWGATE_WRITE_COMMAND = 0x22201C;
const DWORD IOCTL_TALLOWGATE_READ_REPLY = 0x222020;
const DWORD IOCTL_TALLOWGATE_BEGIN_EXCHANGE = 0x22204C;
const DWORD IOCTL_TALLOWGATE_END_EXCHANGE = 0x222050;

}  // namespace stripetuner
