// ZentraPortSetup.exe COMn [symbolic name]: registers a serial port in the Ports device class,
// so that the device enumeration lists it the way it lists a port with a driver. A port already
// listed under that name is left as it is.
#include <windows.h>
#include <initguid.h>
#include <devguid.h>
#include <setupapi.h>

#include <cstdio>
#include <string>

namespace {

// Walks the present devices of the Ports class and compares, ignoring case, the PortName in each
// one's device key, the value wmain writes below. A device without a readable key or value is
// passed over and the walk goes on; a device list that cannot be opened counts as not listed.
bool Listed(const std::wstring& name) {
    HDEVINFO set = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE) return false;
    SP_DEVINFO_DATA d = {};
    d.cbSize = sizeof d;
    bool found = false;
    for (DWORD i = 0; !found && SetupDiEnumDeviceInfo(set, i, &d); ++i) {
        HKEY k = SetupDiOpenDevRegKey(set, &d, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        if (k == INVALID_HANDLE_VALUE) continue;
        wchar_t value[64] = L"";
        // One character is held back from the zeroed buffer, so the text stays terminated even
        // when the registry value was stored without its terminator: 126 of 128 bytes are offered.
        DWORD size = sizeof value - sizeof(wchar_t);
        if (RegQueryValueExW(k, L"PortName", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS)
            found = _wcsicmp(value, name.c_str()) == 0;
        RegCloseKey(k);
    }
    SetupDiDestroyDeviceInfoList(set);
    return found;
}

void SetString(HKEY key, const wchar_t* name, const std::wstring& value) {
    // The size is in bytes and includes the terminator, as REG_SZ requires: COM5 gives (4 + 1) * 2
    // = 10.
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ZentraPortSetup COMn [symbolic name]\n");
        return 2;
    }
    std::wstring name = argv[1];
    // This has to come before the creation, because DICD_GENERATE_ID makes a new device instance
    // on each run.
    if (Listed(name)) return 0;
    HDEVINFO set = SetupDiCreateDeviceInfoList(&GUID_DEVCLASS_PORTS, nullptr);
    SP_DEVINFO_DATA d = {};
    d.cbSize = sizeof d;
    // Registration must succeed before the key is created: SetupAPI gives a device key only to a
    // registered device.
    if (!SetupDiCreateDeviceInfoW(set, L"Ports", &GUID_DEVCLASS_PORTS, nullptr, nullptr, DICD_GENERATE_ID, &d) ||
        !SetupDiRegisterDeviceInfo(set, &d, 0, nullptr, nullptr, nullptr)) {
        std::fprintf(stderr, "ZentraPortSetup: cannot register the device (%lu)\n", GetLastError());
        return 1;
    }
    HKEY key = SetupDiCreateDevRegKeyW(set, &d, DICS_FLAG_GLOBAL, 0, DIREG_DEV, nullptr, nullptr);
    if (key == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "ZentraPortSetup: cannot create the device key\n");
        return 1;
    }
    SetString(key, L"PortName", name);
    if (argc > 2) SetString(key, L"SymbolicName", argv[2]);
    RegCloseKey(key);
    SetupDiDestroyDeviceInfoList(set);
    return 0;
}
