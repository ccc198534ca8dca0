/*
 * Answers the HID calls from a list of simulated devices. Open turns a path into a made-up handle
 * that encodes the entry's position, and the later calls find the device again through Find, so a
 * handle has meaning only while the list stays as it was. The public counters follow opens and
 * closes, and preparsed data taken and freed.
 */
#include "SimHidApi.h"

namespace zentra {

namespace {
const uintptr_t kHandleBase = 0x5A000;
}

void SimHidApi::Add(ZentraHidDevice* device, const std::wstring& path) { m_devices.push_back({device, path}); }

bool SimHidApi::InterfacePath(DWORD index, std::wstring& path) {
    if (index >= m_devices.size()) return false;
    path = m_devices[index].path;
    return true;
}

HANDLE SimHidApi::Open(const std::wstring& path, DWORD access) {
    for (size_t i = 0; i < m_devices.size(); ++i) {
        if (_wcsicmp(m_devices[i].path.c_str(), path.c_str()) == 0) {
            if (held && access != 0) {
                SetLastError(ERROR_SHARING_VIOLATION);
                return INVALID_HANDLE_VALUE;
            }
            ++openHandles;
            openAccess.push_back(access);
            // The entry at index 2 gets 0x5A000 + 4 * 2 = 0x5A008.
            return reinterpret_cast<HANDLE>(kHandleBase + 4 * i);
        }
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
}

// Reverses the sum made in Open: 0x5A008 gives 8 / 4 = 2. The lower bound is tested first because
// the unsigned subtraction would wrap; a value off the steps of 4 or past the list gives null.
ZentraHidDevice* SimHidApi::Find(HANDLE h) {
    uintptr_t v = reinterpret_cast<uintptr_t>(h);
    if (v < kHandleBase || (v - kHandleBase) % 4) return nullptr;
    size_t i = (v - kHandleBase) / 4;
    return i < m_devices.size() ? m_devices[i].device : nullptr;
}

void SimHidApi::Close(HANDLE device) {
    if (Find(device)) --openHandles;
}

bool SimHidApi::GetAttributes(HANDLE h, uint16_t& vendorId, uint16_t& productId) {
    ZentraHidDevice* d = Find(h);
    if (!d) return false;
    vendorId = d->vendorId;
    productId = d->productId;
    return true;
}

bool SimHidApi::GetCaps(HANDLE h, void*& preparsed, uint16_t& featureReportLength) {
    ZentraHidDevice* d = Find(h);
    if (!d) return false;
    // The device itself serves as the preparsed data, so FreePreparsed only counts and releases no
    // memory.
    preparsed = d;
    ++preparsedHeld;
    featureReportLength = static_cast<uint16_t>(d->featureReportLength);
    return true;
}

void SimHidApi::FreePreparsed(void* preparsed) {
    if (preparsed) --preparsedHeld;
}

bool SimHidApi::SetFeature(HANDLE h, uint8_t* report, ULONG length) {
    ZentraHidDevice* d = Find(h);
    return d && d->SetFeature(report, length);
}

bool SimHidApi::GetFeature(HANDLE h, uint8_t* report, ULONG length) {
    ZentraHidDevice* d = Find(h);
    return d && d->GetFeature(report, length);
}

}  // namespace zentra
