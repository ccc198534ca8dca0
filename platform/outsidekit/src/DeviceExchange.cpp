#include "outsidekit/DeviceExchange.h"

#include <windows.h>

#include <algorithm>

namespace outside {

namespace {

// The pause before a write is tried again after the port took nothing.
const DWORD kWriteRetryMs = 100;

// Every byte of the command, as the engines write: a write the port took only in part is
// followed by the rest, so that the device never holds half a command. 1 when every byte was
// taken; -60 when the port fails, -64 when it takes nothing for timeoutMs.
int WriteWhole(IVQCommEx* comm, const Bytes& command, uint32_t timeoutMs)
{
    const size_t size = command.size();
    size_t sent = 0;
    DWORD progress = GetTickCount();
    while (sent < size) {
        const uint32_t offered = static_cast<uint32_t>(size - sent);
        uint32_t written = 0;
        const uint32_t r = comm->Write(command.data() + sent, offered, &written, timeoutMs);
        sent += std::min(written, offered);  // never trust a count above the offer
        if (r != VQC_OK && r != VQC_E_WRITE_INCOMPLETE)
            return OUT_E_COMM;
        if (sent == size)
            break;
        if (written > 0) {
            progress = GetTickCount();  // the time-out counts from the last write that took bytes
            continue;
        }
        if (GetTickCount() - progress >= timeoutMs)  // wrap-safe: unsigned difference
            return OUT_E_TIMEOUT;
        Sleep(kWriteRetryMs);
    }
    return OUT_OK;
}

}  // namespace

int Exchange(IVQCommEx* comm, const Bytes& command, ReplyKind kind, Bytes* reply, uint32_t timeoutMs)
{
    if (!comm)
        return OUT_E_NO_COMM;
    if (reply)
        reply->clear();
    comm->Purge();
    const int written = WriteWhole(comm, command, timeoutMs);
    if (written != OUT_OK)
        return written;
    if (kind == REPLY_NONE)
        return OUT_OK;

    Bytes got;
    DWORD start = GetTickCount();
    for (;;) {
        uint8_t buffer[512];
        uint32_t n = 0;
        uint32_t r = comm->Read(buffer, sizeof buffer, &n, 100);
        if (r != 0 && r != VQC_E_TIMEOUT && r != VQC_E_NO_DATA)
            return OUT_E_COMM;
        got.insert(got.end(), buffer, buffer + std::min<uint32_t>(n, sizeof buffer));
        bool whole = kind == REPLY_ONE_BYTE ? !got.empty()
                                            : std::find(got.begin(), got.end(), 0) != got.end();
        if (whole)
            break;
        if (GetTickCount() - start >= timeoutMs)
            return OUT_E_TIMEOUT;
    }
    if (reply)
        *reply = got;
    return OUT_OK;
}

std::string ReplyText(const Bytes& reply, uint8_t header)
{
    if (reply.size() < 2 || reply[0] != header)
        return std::string();
    auto nul = std::find(reply.begin() + 1, reply.end(), 0);
    if (nul == reply.end())
        return std::string();
    return std::string(reply.begin() + 1, nul);
}

}  // namespace outside
