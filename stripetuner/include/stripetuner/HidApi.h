#pragma once
// The HID and SetupAPI calls the HID reader connection makes, behind an interface so that a
// simulated reader can stand behind them.
#include <windows.h>

#include <cstdint>
#include <string>

namespace stripetuner {

class IHidApi {
public:
    virtual ~IHidApi() {}
    // The device path of the index-th present interface of the HID class; false past the last.
    virtual bool InterfacePath(DWORD index, std::wstring& path) = 0;
    // Opens a device path with the access given, shared for reading and writing.
    virtual HANDLE Open(const std::wstring& path, DWORD access) = 0;
    virtual void Close(HANDLE device) = 0;
    virtual bool GetAttributes(HANDLE device, uint16_t& vendorId, uint16_t& productId) = 0;
    // Gets the preparsed data and the capabilities; the feature report length from them.
    virtual bool GetCaps(HANDLE device, void*& preparsed, uint16_t& featureReportLength) = 0;
    virtual void FreePreparsed(void* preparsed) = 0;
    virtual bool SetFeature(HANDLE device, uint8_t* report, ULONG length) = 0;
    virtual bool GetFeature(HANDLE device, uint8_t* report, ULONG length) = 0;
};

// The calls in use: the system's, unless a replacement was installed.
IHidApi& HidApi();
// Installs a replacement (not owned); nullptr restores the system's calls.
void SetHidApi(IHidApi* api);

}  // namespace stripetuner
