#pragma once
// The HID and SetupAPI calls answered by simulated HID devices (readers and others).
#include "stripetuner/HidApi.h"
#include "zentra/ZentraHidDevice.h"

#include <string>
#include <vector>

namespace zentra {

class SimHidApi : public stripetuner::IHidApi {
public:
    // Adds a device interface; the device is not owned. Devices are listed in the order added.
    void Add(ZentraHidDevice* device, const std::wstring& path);
    void Clear() { m_devices.clear(); }

    bool InterfacePath(DWORD index, std::wstring& path) override;
    HANDLE Open(const std::wstring& path, DWORD access) override;
    void Close(HANDLE device) override;
    bool GetAttributes(HANDLE device, uint16_t& vendorId, uint16_t& productId) override;
    bool GetCaps(HANDLE device, void*& preparsed, uint16_t& featureReportLength) override;
    void FreePreparsed(void* preparsed) override;
    bool SetFeature(HANDLE device, uint8_t* report, ULONG length) override;
    bool GetFeature(HANDLE device, uint8_t* report, ULONG length) override;

    int openHandles = 0;
    int preparsedHeld = 0;
    std::vector<DWORD> openAccess;  // the access of every Open, in order
    // Another program holds the devices: an open that asks for read or write access fails
    // (the enumeration's opens without access rights still succeed).
    bool held = false;

private:
    struct Entry {
        ZentraHidDevice* device;
        std::wstring path;
    };
    ZentraHidDevice* Find(HANDLE h);
    std::vector<Entry> m_devices;
};

}  // namespace zentra
