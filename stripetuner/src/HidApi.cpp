/*
 * Wraps the Windows calls for HID devices behind the IHidApi interface, so that the rest of the
 * program reaches them through HidApi() and another implementation can be put in their place. A
 * caller walks the interface paths by index, opens one, checks its attributes and capabilities,
 * and then exchanges feature reports on the handle. Handles and preparsed data belong to the
 * caller, who gives them back through Close and FreePreparsed.
 */
#include "stripetuner/HidApi.h"

#include <setupapi.h>
extern "C" {
#include <hidsdi.h>
#include <hidpi.h>
}

#include <vector>

namespace stripetuner {

namespace {

class SystemHidApi : public IHidApi {
public:
    // The index counts the present HID interfaces of every vendor. False means either that the
    // index is past the last one or that a query failed; path is then left as it was.
    bool InterfacePath(DWORD index, std::wstring& path) override {
        GUID guid;
        HidD_GetHidGuid(&guid);
        HDEVINFO set = SetupDiGetClassDevsW(&guid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
        if (set == INVALID_HANDLE_VALUE) return false;
        SP_DEVICE_INTERFACE_DATA data = {};
        data.cbSize = sizeof data;
        bool ok = SetupDiEnumDeviceInterfaces(set, nullptr, &guid, index, &data) != FALSE;
        if (ok) {
            DWORD size = 0;
            // This call only asks for the size. It is expected to fail for want of a buffer, so
            // its result is ignored.
            SetupDiGetDeviceInterfaceDetailW(set, &data, nullptr, 0, &size, nullptr);
            std::vector<BYTE> buf(size + sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W));
            auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buf.data());
            // The API wants the size of the fixed structure here, not that of the whole buffer.
            detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
            ok = SetupDiGetDeviceInterfaceDetailW(set, &data, detail, size, nullptr, nullptr) != FALSE;
            if (ok) path = detail->DevicePath;
        }
        SetupDiDestroyDeviceInfoList(set);
        return ok;
    }
    HANDLE Open(const std::wstring& path, DWORD access) override {
        return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    }
    void Close(HANDLE device) override { CloseHandle(device); }
    bool GetAttributes(HANDLE device, uint16_t& vendorId, uint16_t& productId) override {
        HIDD_ATTRIBUTES a = {};
        a.Size = sizeof a;
        if (!HidD_GetAttributes(device, &a)) return false;
        vendorId = a.VendorID;
        productId = a.ProductID;
        return true;
    }
    // On failure the outputs are untouched and nothing is left to free.
    bool GetCaps(HANDLE device, void*& preparsed, uint16_t& featureReportLength) override {
        PHIDP_PREPARSED_DATA data = nullptr;
        if (!HidD_GetPreparsedData(device, &data)) return false;
        HIDP_CAPS caps = {};
        if (HidP_GetCaps(data, &caps) != HIDP_STATUS_SUCCESS) {
            HidD_FreePreparsedData(data);
            return false;
        }
        preparsed = data;
        featureReportLength = caps.FeatureReportByteLength;
        return true;
    }
    void FreePreparsed(void* preparsed) override {
        if (preparsed) HidD_FreePreparsedData(static_cast<PHIDP_PREPARSED_DATA>(preparsed));
    }
    // The length includes the report ID in the first byte.
    bool SetFeature(HANDLE device, uint8_t* report, ULONG length) override {
        return HidD_SetFeature(device, report, length) != FALSE;
    }
    bool GetFeature(HANDLE device, uint8_t* report, ULONG length) override {
        return HidD_GetFeature(device, report, length) != FALSE;
    }
};

SystemHidApi g_system;
// Not owned: a replacement must live as long as it is set, and null brings back the system
// implementation.
IHidApi* g_api = nullptr;

}  // namespace

IHidApi& HidApi() { return g_api ? *g_api : g_system; }
void SetHidApi(IHidApi* api) { g_api = api; }

}  // namespace stripetuner
