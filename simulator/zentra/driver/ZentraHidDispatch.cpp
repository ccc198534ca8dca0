// The simulated HID reader inside ZentraHid.sys: one reader behind feature reports for the life of
// the driver; requests come one at a time from the HID class driver. The reader keeps its settings
// across restarts of the driver in a file of the machine's common application data.
#include "ZentraHidDispatch.h"

#include "ReaderMemoryFile.h"
#include "stripetuner/ZentraUsbIds.h"
#include "zentra/ZentraHidDevice.h"

#include <cstring>

namespace {

const unsigned short kDefaultProductId = 0x0111;  // a plain HID reader of the newer generation

bool IsOlderGeneration(unsigned short productId) {
    const stripetuner::HidProduct* product = stripetuner::FindHidProduct(productId);
    return product && product->olderGeneration;
}

struct Hid {
    explicit Hid(unsigned short productId)
        : device(reader, stripetuner::kZentraVendorId, productId, IsOlderGeneration(productId), ZENTRA_HID_FEATURE_LENGTH) {}
    zentra::ZentraReader reader;
    zentra::ZentraHidDevice device;
    zentra::ReaderMemoryFile memory{L"C:\\ProgramData\\Zentra", L"C:\\ProgramData\\Zentra\\zentrahid-reader.mem"};
};

Hid* g_hid = nullptr;

// Whether a report of this length can be taken; `withId` tells whether it starts with its id.
bool ReportShape(unsigned int length, bool& withId) {
    withId = length == ZENTRA_HID_FEATURE_LENGTH;
    return withId || length == ZENTRA_HID_FEATURE_LENGTH - 1;
}

}  // namespace

int ZentraHidStartup(unsigned short productId) {
    if (!g_hid) {
        g_hid = new Hid(productId ? productId : kDefaultProductId);
        g_hid->memory.Load(g_hid->reader);
    }
    return g_hid != nullptr;
}

void ZentraHidShutdown(void) {
    delete g_hid;
    g_hid = nullptr;
}

unsigned short ZentraHidVendorId(void) { return stripetuner::kZentraVendorId; }

unsigned short ZentraHidProductId(void) { return g_hid ? g_hid->device.productId : kDefaultProductId; }

int ZentraHidSetFeature(const unsigned char* report, unsigned int length) {
    bool withId = false;
    if (!g_hid || !report || !ReportShape(length, withId)) return -1;
    if (withId && report[0] != 0) return -1;
    unsigned char whole[ZENTRA_HID_FEATURE_LENGTH] = {0};
    std::memcpy(whole + (withId ? 0 : 1), report, length);
    int answered = g_hid->reader.commandsAnswered;
    bool ok = g_hid->device.SetFeature(whole, sizeof whole);
    if (g_hid->reader.commandsAnswered != answered) g_hid->memory.Keep(g_hid->reader);
    return ok ? static_cast<int>(length) : -1;
}

int ZentraHidGetFeature(unsigned char* report, unsigned int length) {
    bool withId = false;
    if (!g_hid || !report || !ReportShape(length, withId)) return -1;
    unsigned char whole[ZENTRA_HID_FEATURE_LENGTH];
    if (!g_hid->device.GetFeature(whole, sizeof whole)) return -1;
    std::memcpy(report, whole + (withId ? 0 : 1), length);
    return static_cast<int>(length);
}
