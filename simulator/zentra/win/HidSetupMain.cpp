// ZentraHidSetup.exe [product id in hex]: installs and starts the simulated HID reader in the
// prefix. It copies ZentraHid.sys from beside the program into the system's driver folder,
// registers the driver as a demand-start kernel driver service (with the product id the reader
// shows, when one is given), registers the root device ROOT\ZENTRA\HIDREADER served by it and
// starts the service: Wine's driver host then loads the driver for the device, and the HID class
// driver lists the reader among the HID device interfaces. It ends once the reader is listed
// (exit code 0) or after 20 seconds (1). Running it again changes nothing but the product id,
// which takes effect at the next start of the driver.
#include <windows.h>
#include <initguid.h>
#include <devguid.h>
#include <setupapi.h>
extern "C" {
#include <hidsdi.h>
}

#include "stripetuner/ZentraUsbIds.h"

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

const wchar_t kService[] = L"ZentraHid";
const wchar_t kDriverFile[] = L"ZentraHid.sys";
const wchar_t kDeviceId[] = L"ROOT\\ZENTRA\\HIDREADER";
const wchar_t kHardwareIds[] = L"root\\zentrahid\0";  // a multi-string: one id
const DWORD kListedWaitMs = 20000;
const DWORD kListedPollMs = 100;

int Fail(const char* what) {
    std::fprintf(stderr, "ZentraHidSetup: %s (error %lu)\n", what, GetLastError());
    return 1;
}

bool ReadWhole(const std::wstring& path, std::string& bytes) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD size = GetFileSize(h, nullptr), got = 0;
    bool ok = size != INVALID_FILE_SIZE;
    if (ok) {
        bytes.resize(size);
        ok = !size || (ReadFile(h, &bytes[0], size, &got, nullptr) && got == size);
    }
    CloseHandle(h);
    return ok;
}

bool SameContents(const std::wstring& a, const std::wstring& b) {
    std::string x, y;
    return ReadWhole(a, x) && ReadWhole(b, y) && x == y;
}

bool CopyDriver(std::wstring& target) {
    wchar_t self[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (!n || n >= MAX_PATH) return false;
    std::wstring source = self;
    source = source.substr(0, source.find_last_of(L'\\') + 1) + kDriverFile;
    wchar_t system[MAX_PATH];
    n = GetSystemDirectoryW(system, MAX_PATH);
    if (!n || n >= MAX_PATH) return false;
    target = std::wstring(system) + L"\\drivers\\" + kDriverFile;
    // Once installed, the driver is loaded whenever the prefix starts, and its file cannot be
    // replaced while it runs: the same file is left as it is.
    return SameContents(source, target) || CopyFileW(source.c_str(), target.c_str(), FALSE) != FALSE;
}

bool InstallService(const std::wstring& image) {
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (!manager) return false;
    SC_HANDLE service = CreateServiceW(manager, kService, L"Zentra simulated HID reader", SERVICE_ALL_ACCESS,
                                       SERVICE_KERNEL_DRIVER, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                       image.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!service && GetLastError() == ERROR_SERVICE_EXISTS) service = OpenServiceW(manager, kService, SERVICE_ALL_ACCESS);
    bool ok = service != nullptr;
    if (service) CloseServiceHandle(service);
    CloseServiceHandle(manager);
    return ok;
}

// The product id in the service key: the driver reads it when it starts.
bool SetProductId(DWORD productId) {
    std::wstring path = std::wstring(L"System\\CurrentControlSet\\Services\\") + kService;
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return false;
    LONG r = productId ? RegSetValueExW(key, L"ProductId", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&productId),
                                        sizeof productId)
                       : RegDeleteValueW(key, L"ProductId");
    RegCloseKey(key);
    return r == ERROR_SUCCESS || (!productId && r == ERROR_FILE_NOT_FOUND);
}

bool RegisterDevice() {
    HDEVINFO set = SetupDiCreateDeviceInfoList(&GUID_DEVCLASS_SYSTEM, nullptr);
    if (set == INVALID_HANDLE_VALUE) return false;
    SP_DEVINFO_DATA device = {};
    device.cbSize = sizeof device;
    bool ok;
    if (!SetupDiCreateDeviceInfoW(set, kDeviceId, &GUID_DEVCLASS_SYSTEM, nullptr, nullptr, 0, &device)) {
        ok = GetLastError() == ERROR_DEVINST_ALREADY_EXISTS;
    } else {
        ok = SetupDiSetDeviceRegistryPropertyW(set, &device, SPDRP_HARDWAREID,
                                               reinterpret_cast<const BYTE*>(kHardwareIds), sizeof kHardwareIds) &&
             SetupDiSetDeviceRegistryPropertyW(set, &device, SPDRP_SERVICE, reinterpret_cast<const BYTE*>(kService),
                                               sizeof kService) &&
             SetupDiCallClassInstaller(DIF_REGISTERDEVICE, set, &device);
    }
    SetupDiDestroyDeviceInfoList(set);
    return ok;
}

bool StartDriver() {
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!manager) return false;
    SC_HANDLE service = OpenServiceW(manager, kService, SERVICE_START);
    bool ok = service && (StartServiceW(service, 0, nullptr) || GetLastError() == ERROR_SERVICE_ALREADY_RUNNING);
    if (service) CloseServiceHandle(service);
    CloseServiceHandle(manager);
    return ok;
}

// Whether a HID device interface of the reader maker is present.
bool ReaderListed() {
    GUID guid;
    HidD_GetHidGuid(&guid);
    HDEVINFO set = SetupDiGetClassDevsW(&guid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) return false;
    bool found = false;
    SP_DEVICE_INTERFACE_DATA data = {};
    data.cbSize = sizeof data;
    for (DWORD i = 0; !found && SetupDiEnumDeviceInterfaces(set, nullptr, &guid, i, &data); ++i) {
        union {
            SP_DEVICE_INTERFACE_DETAIL_DATA_W detail;
            BYTE bytes[sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W) + 1024 * sizeof(wchar_t)];
        } buffer;
        buffer.detail.cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        if (!SetupDiGetDeviceInterfaceDetailW(set, &data, &buffer.detail, sizeof buffer, nullptr, nullptr)) continue;
        HANDLE device = CreateFileW(buffer.detail.DevicePath, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        if (device == INVALID_HANDLE_VALUE) continue;
        HIDD_ATTRIBUTES attributes = {};
        attributes.Size = sizeof attributes;
        found = HidD_GetAttributes(device, &attributes) && attributes.VendorID == stripetuner::kZentraVendorId;
        CloseHandle(device);
    }
    SetupDiDestroyDeviceInfoList(set);
    return found;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    DWORD productId = 0;
    if (argc > 2 || (argc == 2 && (productId = std::wcstoul(argv[1], nullptr, 16)) == 0) || productId > 0xFFFF) {
        std::fprintf(stderr, "usage: ZentraHidSetup [product id in hex, such as 0111]\n");
        return 2;
    }
    std::wstring image;
    if (!CopyDriver(image))
        return Fail("cannot copy ZentraHid.sys into the driver folder (an older one may be running: restart the prefix)");
    if (!InstallService(image)) return Fail("cannot register the driver service");
    if (!SetProductId(productId)) return Fail("cannot set the product id");
    if (!RegisterDevice()) return Fail("cannot register the root device");
    if (!StartDriver()) return Fail("cannot start the driver service");
    for (DWORD waited = 0; waited < kListedWaitMs; waited += kListedPollMs) {
        if (ReaderListed()) return 0;
        Sleep(kListedPollMs);
    }
    std::fprintf(stderr, "ZentraHidSetup: the reader is not listed among the HID devices\n");
    return 1;
}
