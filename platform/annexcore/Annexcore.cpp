// Stand-in for the maker's peripheral-equipment engine. It hands out the barcode reader on
// the device's peripheral port, which the device reports with GS ( p: function 1 answers the
// status ('0' + bits: 1 connected, 2 data waiting), function 2 the next scanned text.
#include "outsidekit/DeviceExchange.h"
#include "outsidekit/EngineExports.h"
#include "services/IOutsideEngines.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

using namespace outside;

namespace {

const uint32_t kTimeoutMs = 2000;
const uint32_t kPollMs = 200;

// Two threads may use a reader: the caller's, through Read and Open, and its own polling thread.
// Both talk to the device under m_deviceLock, so one request's reply cannot be taken by the other.
class CBarcodeReader : public IBarcodeReader {
public:
    explicit CBarcodeReader(IVQCommEx* comm) : m_comm(comm), m_stop(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~CBarcodeReader() override
    {
        // The polling thread waits on m_stop and uses the members, so it has to be joined before
        // the handle is closed.
        UnregisterStatusCallback();
        CloseHandle(m_stop);
    }

    // The callback runs on the reader's own thread with each new status, and never after
    // unregistering has returned.
    int RegisterStatusCallback(BARCODE_STATUS_CALLBACK callback, void* context) override
    {
        if (!callback)
            return OUT_E_ARGUMENT;
        // The old thread is joined before the callback and context change, because Poll reads both
        // without a lock. Unregistering leaves m_stop set, and without the reset below the new
        // thread would end at its first wait.
        UnregisterStatusCallback();
        m_callback = callback;
        m_context = context;
        ResetEvent(m_stop);
        m_thread = std::thread([this] { Poll(); });
        return 1;
    }
    int UnregisterStatusCallback() override
    {
        // Joining waits for a running exchange or callback to finish, so this must not be called
        // from inside the callback: the thread would be joining itself.
        if (m_thread.joinable()) {
            SetEvent(m_stop);
            m_thread.join();
        }
        m_callback = nullptr;
        return 1;
    }
    int Enable(int on) override
    {
        m_enabled = on != 0;
        return m_comm ? 1 : OUT_E_NO_COMM;
    }
    int Open() override
    {
        uint8_t status = 0;
        int r = ReadStatus(&status);
        return r == 1 ? 1 : r;
    }
    int Read(uint8_t* buffer, uint32_t size, uint32_t* count, uint32_t) override
    {
        if (!count)
            return OUT_E_ARGUMENT;
        std::lock_guard<std::mutex> lock(m_deviceLock);
        // Text left over from a call with too small a buffer is served first, without asking the
        // device again.
        if (m_pending.empty()) {
            Bytes reply;
            int r = Exchange(m_comm, {0x1D, 0x28, 0x70, 0x01, 0x00, 0x02}, REPLY_TO_NUL, &reply, kTimeoutMs);
            if (r != OUT_OK)
                return r;
            std::string text = ReplyText(reply, 0x37);
            if (!text.empty() && static_cast<uint8_t>(text[0]) == 0x71)
                m_pending.assign(text.begin() + 1, text.end());
        }
        // The text is kept on this path. With 10 bytes waiting and size 4, count becomes 10 and
        // the call fails; a second call with 10 bytes gets the same text. No text at all is a
        // success with count 0.
        if (m_pending.size() > size || (!buffer && !m_pending.empty())) {
            *count = static_cast<uint32_t>(m_pending.size());
            return OUT_E_BUFFER_SMALL;
        }
        if (!m_pending.empty())
            std::memcpy(buffer, m_pending.data(), m_pending.size());
        *count = static_cast<uint32_t>(m_pending.size());
        m_pending.clear();
        return 1;
    }
    int Close() override { return 1; }
    bool IsDataWaiting(uint32_t status) override { return (status & 2) != 0; }
    bool IsConnected(uint32_t status) override { return (status & 1) != 0; }

private:
    int ReadStatus(uint8_t* status)
    {
        std::lock_guard<std::mutex> lock(m_deviceLock);
        Bytes reply;
        int r = Exchange(m_comm, {0x1D, 0x28, 0x70, 0x01, 0x00, 0x01}, REPLY_TO_NUL, &reply, kTimeoutMs);
        if (r != OUT_OK)
            return r;
        std::string text = ReplyText(reply, 0x37);
        // A valid reply is 0x70 followed by a digit from '0' to '3'. For example '3' gives status
        // 3, connected with data waiting.
        if (text.size() < 2 || static_cast<uint8_t>(text[0]) != 0x70 || text[1] < '0' || text[1] > '3')
            return OUT_E_NO_DATA;
        *status = static_cast<uint8_t>(text[1] - '0');
        return 1;
    }

    void Poll()
    {
        int last = -1;
        // The wait is both the pause between polls and the stop signal: a timeout means poll
        // again, a set event ends the loop.
        while (WaitForSingleObject(m_stop, kPollMs) == WAIT_TIMEOUT) {
            uint8_t status = 0;
            if (ReadStatus(&status) != 1)
                continue;
            // A status is reported when it changes, and on every poll while data waits. Statuses
            // 1, 1, 3, 3, 1 call back for 1, 3, 3, 1; the initial -1 makes the first one count as
            // a change. The device lock is already released here, so the callback may call Read.
            if (static_cast<int>(status) != last || (status & 2)) {
                last = status;
                m_callback(status, m_context);
            }
        }
    }

    IVQCommEx* m_comm;
    HANDLE m_stop;
    std::thread m_thread;
    std::mutex m_deviceLock;
    BARCODE_STATUS_CALLBACK m_callback = nullptr;
    void* m_context = nullptr;
    bool m_enabled = false;
    std::string m_pending;
};

class CAnnexcore : public IAnnexcoreEngine {
public:
    explicit CAnnexcore(IVQCommEx* comm) : m_comm(comm) {}

    int RegisterCallback(ENGINE_CALLBACK callback, void* context) override { return m_callback.RegisterCallback(callback, context); }
    int UnregisterCallback() override { return m_callback.UnregisterCallback(); }

    // (1, IBarcodeReader** out): hands out the barcode reader.
    int Slot3(uintptr_t kind, uintptr_t out) override
    {
        IBarcodeReader** reader = reinterpret_cast<IBarcodeReader**>(out);
        if (kind != 1 || !reader)
            return OUT_E_ARGUMENT;
        if (!m_comm)
            return OUT_E_NO_COMM;
        // The engine owns the reader and gives out the same pointer until Slot4 destroys it, which
        // also stops its polling thread.
        if (!m_reader)
            m_reader.reset(new CBarcodeReader(m_comm));
        *reader = m_reader.get();
        return 1;
    }
    // (1): gives the barcode reader back.
    int Slot4(uintptr_t kind) override
    {
        if (kind != 1)
            return OUT_E_ARGUMENT;
        m_reader.reset();
        return 1;
    }
    int Slot5(uintptr_t) override { return OUT_E_NOT_SUPPORTED; }
    int Slot6(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) override { return OUT_E_NOT_SUPPORTED; }

private:
    IVQCommEx* m_comm;
    COutsideCallback m_callback;
    std::unique_ptr<CBarcodeReader> m_reader;
};

}  // namespace

OUTSIDE_ENGINE_EXPORTS(CAnnexcore)
