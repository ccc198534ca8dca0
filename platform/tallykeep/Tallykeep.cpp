// Stand-in for the maker's printer-information library. A handle is made from the program's
// communication object; the identity texts and the printer information block come from the
// device (GS I n), the maintenance counters from GS g 2 (read) and GS g 0 (reset).
#include "CVQCEx.h"
#include "tallykeep/TallykeepApi.h"
#include "outsidekit/DeviceExchange.h"
#include "outsidekit/EngineExports.h"

#include <cstdlib>
#include <cstring>
#include <string>

using namespace outside;

namespace {

// Given to each exchange separately, so a request for three identity texts starts three exchanges
// with 3000 ms each.
const uint32_t kTimeoutMs = 3000;
const int kPrinterInfoCode = 112;
const int kPrinterInfoSize = 82;

// Returns 0 to 15, or -1 for any other character, so callers must test the sign before they shift
// the value.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The object behind a handle. It borrows the communication object and owns the strings whose
// pointers it hands out, so those pointers die with the handle at the latest.
class CTallykeep : public COutsideCallback {
public:
    explicit CTallykeep(IVQCommEx* comm) : m_comm(comm) {}

    // One identity text (GS I n); empty when the device does not answer.
    int ReadIdentity(uint8_t n, std::string& out)
    {
        Bytes reply;
        int r = Exchange(m_comm, {0x1D, 0x49, n}, REPLY_TO_NUL, &reply, kTimeoutMs);
        // A failed exchange empties the text as well, so a value from an earlier request cannot
        // pass for a fresh one.
        out = r == OUT_OK ? ReplyText(reply, 0x5F) : std::string();
        return r;
    }

    int GetPrinterInformation(PrinterInformationRequest* request)
    {
        if (!request)
            return OUT_E_ARGUMENT;
        uint32_t mask = request->mask;
        // Each row ties a mask bit to the identity code to ask for, the member string that keeps
        // the text alive and the request field that will point to it.
        struct Item {
            uint32_t bit;
            uint8_t n;
            std::string* text;
            const char** out;
        } items[] = {
            {0x01, 0x44, &m_serial, &request->serialNumber},
            {0x02, 0x43, &m_name, &request->printerName},
            {0x08, 0x41, &m_firmware, &request->firmwareVersion},
        };
        for (const Item& item : items) {
            if (!(mask & item.bit))
                continue;
            // The first failure ends the request. Fields filled by earlier rows keep their
            // pointers, and later rows are not asked.
            int r = ReadIdentity(item.n, *item.text);
            if (r != OUT_OK)
                return r;
            *item.out = item.text->c_str();
        }
        // No exchange is made for this bit or for the font. m_third is never assigned, so the
        // caller gets an empty string and not a null pointer.
        if (mask & 0x04)
            request->thirdText = m_third.c_str();
        if (mask & 0x10)
            request->font = m_font.c_str();
        return OUT_OK;
    }

    int GetPrinterName(char* out, uint32_t size)
    {
        if (!out || size == 0)
            return OUT_E_ARGUMENT;
        // A local string is used instead of m_name, so a printerName pointer handed out earlier by
        // GetPrinterInformation stays valid.
        std::string name;
        int r = ReadIdentity(0x43, name);
        if (r != OUT_OK)
            return r;
        // The terminator needs a place too: the 10 characters of "VQ-K710-LN" need a size of 11.
        // With less, nothing is written to the buffer.
        if (name.size() + 1 > size)
            return OUT_E_BUFFER_SMALL;
        std::memcpy(out, name.c_str(), name.size() + 1);
        return OUT_OK;
    }

    int GetDeviceID(int* id)
    {
        if (!id)
            return OUT_E_ARGUMENT;
        std::string text;
        // atoi reads the leading decimal digits, so "27" gives 27 and a text without leading
        // digits gives 0.
        int r = ReadIdentity(0x45, text);
        if (r != OUT_OK)
            return r;
        *id = std::atoi(text.c_str());
        return OUT_OK;
    }

    // Code 112: the device's 82-byte printer information block (GS I p answers its bytes as
    // hexadecimal text; bytes it does not name are 0). Bits 0x18 of byte 0 carry the
    // scanner's speed.
    int GetPrinterInfo(int code, uint8_t* buffer, int size, int* length)
    {
        if (code != kPrinterInfoCode)
            return OUT_E_NOT_SUPPORTED;
        if (!buffer || !length)
            return OUT_E_ARGUMENT;
        // The needed length is reported before the device is asked, so a caller can learn it with
        // a short buffer and call again.
        if (size < kPrinterInfoSize) {
            *length = kPrinterInfoSize;
            return OUT_E_BUFFER_SMALL;
        }
        std::string text;
        int r = ReadIdentity(0x70, text);
        if (r != OUT_OK)
            return r;
        // Starting from zeros gives the bytes the device leaves out their value. Two characters
        // make one byte, so an odd length or more than 164 characters is refused, while an empty
        // text yields a block of zeros.
        uint8_t block[kPrinterInfoSize] = {};
        if (text.size() % 2 != 0 || text.size() / 2 > sizeof block)
            return OUT_E_NO_DATA;
        for (size_t i = 0; i < text.size(); i += 2) {
            int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
            if (high < 0 || low < 0)
                return OUT_E_NO_DATA;
            // "A5" gives high 10 and low 5, and 10 * 16 + 5 is 0xA5.
            block[i / 2] = static_cast<uint8_t>(high << 4 | low);
        }
        // The copy waits until every digit has passed, so a bad text leaves the caller's buffer
        // and length untouched.
        std::memcpy(buffer, block, sizeof block);
        *length = kPrinterInfoSize;
        return OUT_OK;
    }

    // kind 0 the resettable value, 1 the cumulative value.
    int GetMaintenanceCounter(int counter, int kind, uint32_t* value)
    {
        if (!value || counter < 0 || counter > 0x7F || (kind != 0 && kind != 1))
            return OUT_E_ARGUMENT;
        // The low seven bits carry the counter and the top bit selects the cumulative value, which
        // is why counters end at 0x7F. Counter 20 is sent as 20 for kind 0 and as 148 for kind 1.
        uint8_t n = static_cast<uint8_t>(counter | (kind ? 0x80 : 0));
        Bytes reply;
        int r = Exchange(m_comm, {0x1D, 0x67, 0x32, 0x00, n, 0x00}, REPLY_TO_NUL, &reply, kTimeoutMs);
        if (r != OUT_OK)
            return r;
        std::string text = ReplyText(reply, 0x5F);
        // Only plain digits pass. strtoul alone would turn "12x" into 12 and an empty text into 0,
        // and the caller could not tell that from a real count.
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
            return OUT_E_NO_DATA;
        *value = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
        return OUT_OK;
    }

    int ResetMaintenanceCounter(int counter)
    {
        if (counter < 0 || counter > 0x7F)
            return OUT_E_ARGUMENT;
        // The top bit stays clear, so the reset addresses the resettable value and not the
        // cumulative one. No reply is asked for, hence the null reply pointer.
        uint8_t n = static_cast<uint8_t>(counter);
        return Exchange(m_comm, {0x1D, 0x67, 0x30, 0x00, n, 0x00}, REPLY_NONE, nullptr, kTimeoutMs);
    }

private:
    // Borrowed and not deleted here: the communication object must outlive the handle.
    IVQCommEx* m_comm;
    // The texts handed out stay the library's until the next request.
    std::string m_serial, m_name, m_third, m_firmware;
    std::string m_font = "ANK";
};

// The cast is unchecked, so the handle must come from Initialize and must not have been finalized.
CTallykeep* Of(void* handle) { return static_cast<CTallykeep*>(handle); }

}  // namespace

extern "C" {

__stdcall void* Initialize(CVQCEx* comm)
{
    if (!comm)
        return nullptr;
    // An exception must not cross the exported C interface, so a failed allocation becomes a null
    // handle.
    try {
        return new CTallykeep(comm->CommEx());
    } catch (...) {
        return nullptr;
    }
}

// Takes the address of the handle to clear the caller's copy, which makes a second call with the
// same variable harmless.
__stdcall void Finalize(void** handle)
{
    if (handle && *handle) {
        delete Of(*handle);
        *handle = nullptr;
    }
}

__stdcall int RegisterCallback(void* handle, ENGINE_CALLBACK callback, void* context)
{
    return handle ? Of(handle)->RegisterCallback(callback, context) : OUT_E_NO_COMM;
}

__stdcall int UnregisterCallback(void* handle)
{
    return handle ? Of(handle)->UnregisterCallback() : OUT_E_NO_COMM;
}

__stdcall int GetPrinterInformation(void* handle, PrinterInformationRequest* request, int /*reserved*/)
{
    // A null handle is answered without touching the object, and an exception such as a failed
    // string allocation becomes -9999. The exports below follow the same pattern.
    try {
        return handle ? Of(handle)->GetPrinterInformation(request) : OUT_E_NO_COMM;
    } catch (...) {
        return -9999;
    }
}

__stdcall int GetPrinterName(void* handle, char* out, uint32_t size)
{
    try {
        return handle ? Of(handle)->GetPrinterName(out, size) : OUT_E_NO_COMM;
    } catch (...) {
        return -9999;
    }
}

__stdcall int GetDeviceID(void* handle, int* id)
{
    try {
        return handle ? Of(handle)->GetDeviceID(id) : OUT_E_NO_COMM;
    } catch (...) {
        return -9999;
    }
}

__stdcall int GetPrinterInfo(void* handle, int code, uint8_t* buffer, int size, int* length)
{
    try {
        return handle ? Of(handle)->GetPrinterInfo(code, buffer, size, length) : OUT_E_NO_COMM;
    } catch (...) {
        return -9999;
    }
}

__stdcall int GetMaintenanceCounter(void* handle, int counter, int kind, uint32_t* value)
{
    try {
        return handle ? Of(handle)->GetMaintenanceCounter(counter, kind, value) : OUT_E_NO_COMM;
    } catch (...) {
        return -9999;
    }
}

__stdcall int ResetMaintenanceCounter(void* handle, int counter)
{
    try {
        return handle ? Of(handle)->ResetMaintenanceCounter(counter) : OUT_E_NO_COMM;
    } catch (...) {
        return -9999;
    }
}

}  // extern "C"
