// Stand-in for the maker's real-time command engine: the printer's name, real-time status
// bytes, cancelling a wait, and the bracket around each access of the barcode reader.
#include "outsidekit/DeviceExchange.h"
#include "outsidekit/EngineExports.h"
#include "services/IOutsideEngines.h"

#include <cstring>

using namespace outside;

namespace {

const uint32_t kTimeoutMs = 3000;

class CRapidcore : public IRapidcoreEngine {
public:
    explicit CRapidcore(IVQCommEx* comm) : m_comm(comm) {}

    int RegisterCallback(ENGINE_CALLBACK callback, void* context) override { return m_callback.RegisterCallback(callback, context); }
    int UnregisterCallback() override { return m_callback.UnregisterCallback(); }

    int Slot3(uintptr_t) override { return m_comm ? 1 : OUT_E_NO_COMM; }

    // (2, 0) before and (1, 0) after an access of the barcode reader.
    int Slot4(uintptr_t mode, uintptr_t) override
    {
        if (!m_comm)
            return OUT_E_NO_COMM;
        return (mode == 1 || mode == 2) ? 1 : OUT_E_ARGUMENT;
    }

    // Cancels what the device waits for: DLE DC4 8 (clear the buffers).
    int Slot5(uintptr_t) override
    {
        return Exchange(m_comm, {0x10, 0x14, 0x08, 0x01, 0x03, 0x14, 0x01, 0x06, 0x02, 0x08}, REPLY_NONE,
                        nullptr, kTimeoutMs);
    }

    // (0x66, buffer, size): the printer's name, NUL-terminated UTF-8.
    int Slot6(uintptr_t code, uintptr_t buffer, uintptr_t size) override
    {
        if (code != 0x66)
            return OUT_E_NOT_SUPPORTED;
        char* out = reinterpret_cast<char*>(buffer);
        if (!out || size == 0)
            return OUT_E_ARGUMENT;
        Bytes reply;
        int r = Exchange(m_comm, {0x1D, 0x49, 0x43}, REPLY_TO_NUL, &reply, kTimeoutMs);
        if (r != OUT_OK)
            return r;
        std::string name = ReplyText(reply, 0x5F);
        if (name.empty())
            return OUT_E_NO_DATA;
        if (name.size() + 1 > size)
            return OUT_E_BUFFER_SMALL;
        std::memcpy(out, name.c_str(), name.size() + 1);
        return 1;
    }

    // (status function, out byte, 0): one real-time status byte, DLE EOT n.
    int Slot7(uintptr_t function, uintptr_t out, uintptr_t) override
    {
        uint8_t* status = reinterpret_cast<uint8_t*>(out);
        if (!status)
            return OUT_E_ARGUMENT;
        Bytes reply;
        int r = Exchange(m_comm, {0x10, 0x04, static_cast<uint8_t>(function)}, REPLY_ONE_BYTE, &reply, kTimeoutMs);
        if (r != OUT_OK)
            return r;
        *status = reply[0];
        return 1;
    }

private:
    IVQCommEx* m_comm;
    COutsideCallback m_callback;
};

}  // namespace

OUTSIDE_ENGINE_EXPORTS(CRapidcore)
