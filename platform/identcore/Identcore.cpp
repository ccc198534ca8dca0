// Stand-in for the maker's device-information engine. Load reads the device's identity
// (GS I n) into a small document of values by key path ("PrinterSpec/Product/TypeName").
#include "outsidekit/DeviceExchange.h"
#include "outsidekit/EngineExports.h"
#include "services/IOutsideEngines.h"

#include <cstring>
#include <map>
#include <string>

using namespace outside;

namespace {

const uint32_t kTimeoutMs = 3000;

class CIdentcore;

// The document view of the values, handed out by GetJOSNParser; reads the device when the
// values are not loaded yet.
class CDocument : public IDeviceInfoDocument {
public:
    explicit CDocument(CIdentcore& engine) : m_engine(engine) {}
    int Reserved1() override { return OUT_E_NOT_SUPPORTED; }
    int Reserved2() override { return OUT_E_NOT_SUPPORTED; }
    int Reserved3() override { return OUT_E_NOT_SUPPORTED; }
    int GetText(const char* key, char* buffer, uint32_t* size) override;

private:
    // The document is a member of the engine it refers to, so the reference stays valid as long as
    // the document exists.
    CIdentcore& m_engine;
};

// Holds the values by key path that both the exported functions and the document read. The
// document loads them on first use, while GetValue and GetValueLength answer just from what is
// already in the map.
class CIdentcore : public COutsideCallback {
public:
    explicit CIdentcore(IVQCommEx* comm) : m_comm(comm), m_loaded(false), m_document(*this) {}

    IDeviceInfoDocument* Document() { return &m_document; }

    int Load(int /*option: the device is always read*/)
    {
        // Each item is one request byte and the keys that receive its text; nullptr fills an
        // unused second key.
        struct Item {
            uint8_t n;
            const char* keys[2];
        } items[] = {
            {0x43, {"PrinterSpec/Product/TypeName", "PrinterSpec/Product/ProductName"}},
            {0x44, {"PrinterSpec/Product/SerialNumber", nullptr}},
            {0x41, {"PrinterSpec/Firmware/Version", nullptr}},
            {0x45, {"PrinterSpec/Product/NormalID", nullptr}},
        };
        // Values are gathered in a local map, so a failure in any exchange returns with the
        // earlier values and the loaded flag untouched.
        std::map<std::string, std::string> values;
        for (const Item& item : items) {
            Bytes reply;
            int r = Exchange(m_comm, {0x1D, 0x49, item.n}, REPLY_TO_NUL, &reply, kTimeoutMs);
            if (r != OUT_OK)
                return r;
            std::string text = ReplyText(reply, 0x5F);
            for (const char* key : item.keys)
                if (key)
                    values[key] = text;
        }
        // The model name is not asked for separately; it repeats the type name read above.
        values["Setting/Product/ModelName"] = values["PrinterSpec/Product/TypeName"];
        // The swap replaces the whole map, so values stored earlier through SetValue are dropped.
        m_values.swap(values);
        m_loaded = true;
        return 1;
    }
    int Unload()
    {
        m_values.clear();
        m_loaded = false;
        return 1;
    }
    int IsLoad() const { return m_loaded ? 1 : 0; }

    // The value's length with its NUL.
    int GetValueLength(const std::string& key, uint32_t* length) const
    {
        if (!length)
            return OUT_E_ARGUMENT;
        auto it = m_values.find(key);
        if (it == m_values.end())
            return OUT_E_NO_DATA;
        *length = static_cast<uint32_t>(it->second.size() + 1);
        return 1;
    }
    int GetValue(const std::string& key, char* buffer, uint32_t size) const
    {
        if (!buffer || size == 0)
            return OUT_E_ARGUMENT;
        auto it = m_values.find(key);
        if (it == m_values.end())
            return OUT_E_NO_DATA;
        // The NUL has to fit too: the text "ABC" needs a size of 4, and 3 is refused with nothing
        // copied.
        if (it->second.size() + 1 > size)
            return OUT_E_BUFFER_SMALL;
        std::memcpy(buffer, it->second.c_str(), it->second.size() + 1);
        return 1;
    }
    // Changes or adds a value in memory only. Nothing is sent to the device and the loaded flag
    // stays as it is, so the next Load discards the value.
    int SetValue(const std::string& key, const std::string& value)
    {
        m_values[key] = value;
        return 1;
    }

private:
    IVQCommEx* m_comm;
    bool m_loaded;
    std::map<std::string, std::string> m_values;
    CDocument m_document;
};

int CDocument::GetText(const char* key, char* buffer, uint32_t* size)
{
    if (!key || !size)
        return OUT_E_ARGUMENT;
    // A failed load is returned as it is and tried again on the next call, since the flag is still
    // off.
    if (!m_engine.IsLoad()) {
        int r = m_engine.Load(1);
        if (r != 1)
            return r;
    }
    uint32_t length = 0;
    int r = m_engine.GetValueLength(key, &length);
    if (r != 1)
        return r;
    // Supports asking twice: a null or short buffer puts the needed length, NUL included, into
    // size and fails; the caller then repeats the call with a buffer that large. On success size
    // keeps the caller's value.
    if (!buffer || *size < length) {
        *size = length;
        return OUT_E_BUFFER_SMALL;
    }
    return m_engine.GetValue(key, buffer, *size);
}

// The cast is unchecked, so h must hold the address of a CIdentcore; the exported functions test
// for null before calling this.
CIdentcore* E(void* h) { return static_cast<CIdentcore*>(h); }
// The length decides where the text ends, so it needs no NUL. A length that counts the NUL would
// make it part of the key, and the lookup would miss. Null gives an empty string.
std::string Key(const char* key, uint32_t length) { return key ? std::string(key, length) : std::string(); }

}  // namespace

OUTSIDE_ENGINE_EXPORTS(CIdentcore)

extern "C" {

// (0, address of a document pointer): hands out the engine's document.
__stdcall int GetJOSNParser(void* h, uint32_t kind, uint32_t out)
{
    if (!h)
        return OUT_E_NO_COMM;
    // The address arrives as a 32-bit integer and is widened to pointer size before the cast.
    IDeviceInfoDocument** document = reinterpret_cast<IDeviceInfoDocument**>(static_cast<uintptr_t>(out));
    if (kind != 0 || !document)
        return OUT_E_ARGUMENT;
    *document = E(h)->Document();
    return 1;
}
__stdcall int Load(void* h, int option) { return h ? E(h)->Load(option) : OUT_E_NO_COMM; }
__stdcall int Unload(void* h) { return h ? E(h)->Unload() : OUT_E_NO_COMM; }
// Without a handle this answers 0, the same as not loaded, where the other functions return an
// error code.
__stdcall int IsLoad(void* h) { return h ? E(h)->IsLoad() : 0; }
__stdcall int GetValueLength(void* h, const char* key, uint32_t keyLength, uint32_t* length)
{
    return h ? E(h)->GetValueLength(Key(key, keyLength), length) : OUT_E_NO_COMM;
}
__stdcall int GetValue(void* h, const char* key, uint32_t keyLength, char* buffer, uint32_t size)
{
    return h ? E(h)->GetValue(Key(key, keyLength), buffer, size) : OUT_E_NO_COMM;
}
__stdcall int SetValue(void* h, const char* key, uint32_t keyLength, const char* value, uint32_t valueLength, uint32_t)
{
    return h ? E(h)->SetValue(Key(key, keyLength), Key(value, valueLength)) : OUT_E_NO_COMM;
}
// This and the functions below that do no work still tell a missing handle (OUT_E_NO_COMM) from an
// operation the engine does not offer.
__stdcall int SetDeviceInfo(void* h, uint32_t) { return h ? OUT_E_NOT_SUPPORTED : OUT_E_NO_COMM; }
__stdcall int ModeIn(void* h) { return h ? OUT_E_NOT_SUPPORTED : OUT_E_NO_COMM; }
__stdcall int ModeOut(void* h) { return h ? OUT_E_NOT_SUPPORTED : OUT_E_NO_COMM; }
__stdcall int GetCommand(void* h, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t)
{
    return h ? OUT_E_NOT_SUPPORTED : OUT_E_NO_COMM;
}
__stdcall int SetBlockData(void* h, const char*, uint32_t, const char*, uint32_t, uint32_t, uint32_t, uint32_t)
{
    return h ? OUT_E_NOT_SUPPORTED : OUT_E_NO_COMM;
}
__stdcall int GetBlockData(void* h, const char*, uint32_t, const char*, uint32_t, uint32_t, uint32_t, uint32_t, int)
{
    return h ? OUT_E_NOT_SUPPORTED : OUT_E_NO_COMM;
}
__stdcall int DeleteBlockData(void* h, const char*, uint32_t, const char*, uint32_t)
{
    return h ? OUT_E_NOT_SUPPORTED : OUT_E_NO_COMM;
}
__stdcall int GetBlockDataInfo(void* h, uint32_t) { return h ? OUT_E_NOT_SUPPORTED : OUT_E_NO_COMM; }

}  // extern "C"
