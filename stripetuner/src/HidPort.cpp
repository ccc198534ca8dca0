/*
 * Talks to a USB reader through HID feature reports. Connect accepts a device only if its vendor
 * and product belong to the port's interface type, and keeps the handle, the preparsed data and
 * the report length together until Close. Transact cuts a command into reports, waits, and gathers
 * the reply with one of two polling loops, chosen by the product's generation. The reply has no
 * length of its own at this level, so both loops end by counting reads that bring nothing.
 */
#include "stripetuner/HidPort.h"

#include "stripetuner/HidApi.h"
#include "stripetuner/ReaderPacket.h"
#include "stripetuner/ReaderTiming.h"
#include "stripetuner/ZentraUsbIds.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace stripetuner {

namespace {

bool WindowsMajorIs5() { return LOBYTE(LOWORD(GetVersion())) == 5; }

bool AllZero(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}

}  // namespace

// Returns 0 for another vendor or an unlisted product, which matches neither type 3 nor type 5.
int HidReaderType(uint16_t vendorId, uint16_t productId) {
    if (vendorId != kZentraVendorId) return 0;
    const HidProduct* p = FindHidProduct(productId);
    return p ? p->interfaceType : 0;
}

// Anything other than 3 is taken as 5.
HidPort::HidPort(int interfaceType) : m_type(interfaceType == 3 ? 3 : 5) {}

HidPort::~HidPort() { Close(); }

bool HidPort::Open(int index) {
    if (IsOpen()) return true;
    // Remembered even if the open fails, because GetFirmwareVersion opens a closed port with it.
    m_index = index;
    std::wstring path;
    if (index < 0 || !HidApi().InterfacePath(static_cast<DWORD>(index), path)) return false;
    return Connect(path);
}

bool HidPort::Connect(const std::wstring& path) {
    if (path.empty()) return false;
    // A path that differs only in case is the same device and keeps its connection; another path
    // replaces it.
    if (IsOpen()) {
        if (_wcsicmp(path.c_str(), m_path.c_str()) == 0) return true;
        Close();
    }
    IHidApi& api = HidApi();
    // Windows keeps keyboard collections to itself and refuses read or write access to them. A
    // handle opened with no access rights can still carry feature reports.
    HANDLE h = api.Open(path, m_type == 3 ? 0 : GENERIC_READ | GENERIC_WRITE);
    if (h == INVALID_HANDLE_VALUE || !h) return false;
    uint16_t vid = 0, pid = 0;
    void* preparsed = nullptr;
    uint16_t featureLength = 0;
    // GetCaps comes last, so a device rejected by the earlier tests has no preparsed data to free.
    if (!api.GetAttributes(h, vid, pid) || HidReaderType(vid, pid) != m_type ||
        !api.GetCaps(h, preparsed, featureLength)) {
        api.Close(h);
        return false;
    }
    m_handle = h;
    m_productId = pid;
    m_preparsed = preparsed;
    m_featureLength = featureLength;
    m_path = path;
    return true;
}

// May be called on a closed port. m_index is kept for a later reopen.
bool HidPort::Close() {
    IHidApi& api = HidApi();
    if (m_preparsed) api.FreePreparsed(m_preparsed);
    m_preparsed = nullptr;
    m_featureLength = 0;
    if (m_handle != INVALID_HANDLE_VALUE) api.Close(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
    m_path.clear();
    return true;
}

// On entry replyLength is the capacity of reply, on return the bytes received, which can be above
// zero even when the result is false.
bool HidPort::Transact(const uint8_t* command, size_t commandLength, uint8_t* reply, size_t& replyLength) {
    size_t capacity = replyLength;
    replyLength = 0;
    if (m_handle == INVALID_HANDLE_VALUE || !m_preparsed || m_featureLength < 2 || !command || !reply) return false;
    IHidApi& api = HidApi();
    // Byte 0 of a report is its ID, here 0. With a report length of 9 the payload is 8, and a
    // 20-byte command goes out as 8, 8 and 4 bytes, the last padded with zeros.
    const size_t payload = m_featureLength - 1u;
    std::vector<uint8_t> report(m_featureLength);
    bool pause = !WindowsMajorIs5();

    for (size_t sent = 0; sent < commandLength; sent += payload) {
        size_t chunk = commandLength - sent < payload ? commandLength - sent : payload;
        bool ok = false;
        for (int attempt = 0; attempt < 3 && !ok; ++attempt) {
            if (attempt) ReaderSleep(10);
            // The report is built afresh for each of the three tries, which also clears what the
            // previous chunk left behind.
            std::fill(report.begin(), report.end(), 0);
            std::memcpy(report.data() + 1, command + sent, chunk);
            ok = api.SetFeature(m_handle, report.data(), m_featureLength);
        }
        if (!ok) return false;
        if (pause) ReaderSleep(1);
    }

    ReaderSleep(300);
    const HidProduct* product = FindHidProduct(m_productId);
    if (!product) return false;
    size_t received = 0;
    bool collected = product->olderGeneration ? CollectOlder(reply, capacity, received, report.data(), payload)
                                              : CollectNewer(reply, capacity, received, report.data(), payload);
    replyLength = received;
    if (!collected) return false;
    // For a command whose second byte is kLetterSet, a reply is a success only if it begins with
    // kAck.
    if (commandLength > 1 && command[1] == kLetterSet && (received == 0 || reply[0] != kAck)) return false;
    return true;
}

// Ends at the third consecutive read that fails or holds nothing but a leading 0x15; a report with
// data restarts the count.
bool HidPort::CollectOlder(uint8_t* reply, size_t capacity, size_t& received, uint8_t* report, size_t payload) {
    IHidApi& api = HidApi();
    int emptyInARow = 0;
    for (;;) {
        std::memset(report, 0, payload + 1);
        bool read = api.GetFeature(m_handle, report, static_cast<ULONG>(payload + 1));
        bool empty15 = read && report[1] == 0x15 && AllZero(report + 2, payload - 1);
        if (read && !empty15) {
            emptyInARow = 0;
            // A report is stored whole or not at all: with a capacity of 128 and a payload of 60,
            // the third report would need 180 and ends the exchange as failed.
            if (received + payload > capacity) return false;
            std::memcpy(reply + received, report + 1, payload);
            received += payload;
            continue;
        }
        if (++emptyInARow == 3) {
            // A lone 0x15 becomes the reply only when nothing else has arrived; after real data it
            // is dropped.
            if (read && !(empty15 && received > 0)) {
                if (received + payload > capacity) return false;
                std::memcpy(reply + received, report + 1, payload);
                received += payload;
            }
            return true;
        }
        ReaderSleep(300);
    }
}

// Here a failed read or an all-zero report counts as empty. The count runs over the whole reply
// and is not restarted by data, so the fifth empty read ends it.
bool HidPort::CollectNewer(uint8_t* reply, size_t capacity, size_t& received, uint8_t* report, size_t payload) {
    IHidApi& api = HidApi();
    int empty = 0;
    while (empty < 5) {
        std::memset(report, 0, payload + 1);
        bool read = api.GetFeature(m_handle, report, static_cast<ULONG>(payload + 1));
        if (!read || AllZero(report + 1, payload)) {
            ++empty;
            ReaderSleep(100);
            continue;
        }
        if (received + payload > capacity) return false;
        std::memcpy(reply + received, report + 1, payload);
        received += payload;
    }
    return true;
}

bool HidPort::GetFirmwareVersion(std::string& text) {
    firmwareText.clear();
    if (IsOpen() || Open(m_index)) {
        const ShortCommand command(kFuncFirmwareVersion);
        uint8_t reply[128];
        size_t length = sizeof reply;
        if (Transact(command.bytes, command.size, reply, length)) Close();
        // Called whatever Transact returned, since the reply is judged by its own check byte.
        TakeVersionReply(reply, length);
    }
    text = firmwareText;
    return !firmwareText.empty();
}

}  // namespace stripetuner
