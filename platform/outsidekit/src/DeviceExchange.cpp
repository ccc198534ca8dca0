#include "outsidekit/DeviceExchange.h"

#include <windows.h>

#include <algorithm>

namespace outside {

int Exchange(IVQCommEx* comm, const Bytes& command, ReplyKind kind, Bytes* reply, uint32_t timeoutMs)
{
    if (!comm)
        return OUT_E_NO_COMM;
    if (reply)
        reply->clear();
    comm->Purge();
    uint32_t written = 0;
    if (comm->Write(command.data(), static_cast<uint32_t>(command.size()), &written, timeoutMs) != 0 ||
        written != command.size())
        return OUT_E_COMM;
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
