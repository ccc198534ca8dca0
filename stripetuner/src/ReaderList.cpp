/*
 * Finds the readers attached through each kind of interface and creates the port object that talks
 * to them. Serial ports come from the Ports device class and are told apart by registry values,
 * HID readers from the interface paths by vendor and product, and the PS/2 port is listed without
 * a search. An entry's index is a position in the enumeration that produced it, so it is good only
 * while the set of devices stays the same. Entries are allocated here and released by
 * FreeReaderList.
 */
#include "stripetuner/ReaderList.h"

#include "stripetuner/HidApi.h"
#include "stripetuner/HidPort.h"
#include "stripetuner/Ps2Port.h"
#include "stripetuner/ReaderUi.h"
#include "stripetuner/SerialPort.h"
#include "stripetuner/ZentraUsbIds.h"

#include <windows.h>
#include <devguid.h>
#include <setupapi.h>

#include <algorithm>
#include <cwctype>

namespace stripetuner {

namespace {

std::wstring Upper(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towupper(c));
    return s;
}

std::wstring Lower(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

// Accepts only REG_SZ values and leaves value alone on failure.
bool ReadString(HKEY key, const wchar_t* name, std::wstring& value) {
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) return false;
    // The size is in bytes, and a registry string may be stored without its terminator. "COM3"
    // with one is 10 bytes, so the buffer gets 6 characters, and the text is then cut at the first
    // null, to 4.
    std::wstring buf(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&buf[0]), &size) != ERROR_SUCCESS)
        return false;
    buf.resize(wcsnlen(buf.c_str(), buf.size()));
    value = buf;
    return true;
}

// Calls f(index, portName, hasSymbolic, symbolic) for each present member of the Ports class.
template <class F>
void ForEachSerialPort(F f) {
    HDEVINFO set = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE) return;
    SP_DEVINFO_DATA data = {};
    data.cbSize = sizeof data;
    // The index counts devices that are skipped below as well, so the numbers passed to f can have
    // gaps.
    for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &data); ++i) {
        HKEY key = SetupDiOpenDevRegKey(set, &data, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        if (key == INVALID_HANDLE_VALUE) continue;
        std::wstring name, symbolic;
        bool hasName = ReadString(key, L"PortName", name);
        bool hasSymbolic = ReadString(key, L"SymbolicName", symbolic);
        RegCloseKey(key);
        // A false result from f ends the walk; the device list is still released after the loop.
        if (hasName && !f(static_cast<int>(i), Upper(name), hasSymbolic, symbolic)) break;
    }
    SetupDiDestroyDeviceInfoList(set);
}

}  // namespace

// Returns 1 for a COM port without a symbolic name, 4 for one whose symbolic name contains a
// listed USB id, and 0 otherwise. So "com3" alone gives 1, and "LPT1" gives 0.
int ClassifySerialPort(const std::wstring& portName, bool hasSymbolicName, const std::wstring& symbolicName) {
    if (Upper(portName).compare(0, 3, L"COM") != 0) return 0;
    if (!hasSymbolicName) return 1;
    // Only the symbolic name is lowered, so the listed ids have to be in lower case to match.
    std::wstring lower = Lower(symbolicName);
    for (const char* id : kUsbSerialHardwareIds) {
        std::wstring wid(id, id + strlen(id));
        if (lower.find(wid) != std::wstring::npos) return 4;
    }
    return 0;
}

// Uses the same numbering as EnumerateReaders. The result is empty if the index is not found or
// belongs to a port that is not a COM port.
std::wstring SerialPortNameAt(int index) {
    std::wstring found;
    ForEachSerialPort([&](int i, const std::wstring& name, bool, const std::wstring&) {
        // True moves on to the next port; false stops once the wanted index has been reached.
        if (i != index) return true;
        if (name.compare(0, 3, L"COM") == 0) found = name;
        return false;
    });
    return found;
}

// Appends to the list without clearing it; an unknown type adds nothing.
void EnumerateReaders(int type, ReaderList& list) {
    if (type == 1 || type == 4) {
        ForEachSerialPort([&](int i, const std::wstring& name, bool hasSymbolic, const std::wstring& symbolic) {
            if (ClassifySerialPort(name, hasSymbolic, symbolic) == type) {
                ReaderListEntry* e = new ReaderListEntry;
                e->interfaceType = type;
                e->name = name;
                // The position in the Ports class, which SerialPortNameAt turns back into a name.
                e->index = i;
                list.push_back(e);
            }
            return true;
        });
    } else if (type == 2) {
        ReaderListEntry* e = new ReaderListEntry;
        e->interfaceType = 2;
        e->name = L"PS/2 Keyboard port";
        e->index = 0;
        list.push_back(e);
    } else if (type == 3 || type == 5) {
        IHidApi& api = HidApi();
        std::wstring path;
        for (DWORD i = 0; api.InterfacePath(i, path); ++i) {
            // Asking for no access rights is enough to read the attributes, and it also works for
            // keyboards, which the system holds.
            HANDLE h = api.Open(path, 0);
            if (h == INVALID_HANDLE_VALUE || !h) continue;
            uint16_t vid = 0, pid = 0;
            bool ok = api.GetAttributes(h, vid, pid);
            api.Close(h);
            if (ok && HidReaderType(vid, pid) == type) {
                ReaderListEntry* e = new ReaderListEntry;
                e->interfaceType = type;
                e->name = path;
                // The same index HidPort::Open hands to InterfacePath.
                e->index = static_cast<int>(i);
                list.push_back(e);
            }
        }
    }
}

// The list owns its entries, so pointers taken from it are invalid afterwards.
void FreeReaderList(ReaderList& list) {
    for (ReaderListEntry* e : list) delete e;
    list.clear();
}

// The caller owns the port and must delete it. Types 1 and 4 share one class, as do 3 and 5; an
// unknown type shows a message and gives null.
ReaderPort* CreateReaderPort(int type) {
    switch (type) {
    case 1: return new SerialPort(1);
    case 2: return new Ps2Port();
    case 3: return new HidPort(3);
    case 4: return new SerialPort(4);
    case 5: return new HidPort(5);
    default:
        ShowTimedMessage("ERROR Interface Type!");
        return nullptr;
    }
}

}  // namespace stripetuner
