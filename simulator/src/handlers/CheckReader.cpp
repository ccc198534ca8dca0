// FS commands of the check reader: FS a 0 n reads the oldest queued check and answers
// '_', its status, its text and NUL; FS ( f (the reader set-up), FS a 1, FS a 2, FS b and
// FS c are taken silently.
#include "handlers/Handlers.h"

#include "simulator/CheckQueue.h"
#include "simulator/SimDevice.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vqsim {

namespace {

const char* const kFirst = "check.first";
const char* const kEnd = "check.end";

std::string KeyOf(long n)
{
    return "check." + std::to_string(n);
}

}  // namespace

void PushCheck(SimState& state, const QueuedCheck& check)
{
    const long end = state.GetInt(kEnd, 0);
    if (!state.Has(kFirst))
        state.SetInt(kFirst, 0);
    char status[3];
    std::snprintf(status, sizeof status, "%02X", check.status);
    state.Set(KeyOf(end), std::string(status) + ":" + check.micr);
    state.SetInt(kEnd, end + 1);
}

bool PopCheck(SimState& state, QueuedCheck* check)
{
    const long first = state.GetInt(kFirst, 0);
    const long end = state.GetInt(kEnd, 0);
    if (first >= end)
        return false;
    const std::string entry = state.Get(KeyOf(first));
    state.Erase(KeyOf(first));
    state.SetInt(kFirst, first + 1);
    check->status = static_cast<uint8_t>(std::strtoul(entry.substr(0, 2).c_str(), nullptr, 16));
    check->micr = entry.size() > 3 ? entry.substr(3) : std::string();
    return true;
}

size_t QueuedChecks(const SimState& state)
{
    const long first = state.GetInt(kFirst, 0);
    const long end = state.GetInt(kEnd, 0);
    return end > first ? static_cast<size_t>(end - first) : 0;
}

void ClearChecks(SimState& state)
{
    QueuedCheck c;
    while (PopCheck(state, &c)) {
    }
    state.Erase(kFirst);
    state.Erase(kEnd);
}

size_t CheckReaderHandler::Take(const uint8_t* bytes, size_t size, SimDevice& device)
{
    static const uint8_t kFs[] = {0x1C};
    if (MatchHeader(bytes, size, kFs, 1) != 1)
        return 0;
    if (size < 2)
        return kNeedMore;
    switch (bytes[1]) {
    case 0x61: {  // FS a n
        if (size < 3)
            return kNeedMore;
        if (bytes[2] == 0x31 || bytes[2] == 0x32)
            return 3;
        if (bytes[2] != 0x30)
            return 0;
        if (size < 4)
            return kNeedMore;
        QueuedCheck check;
        if (PopCheck(device.State(), &check)) {
            std::vector<uint8_t> reply = {0x5F, check.status};
            reply.insert(reply.end(), check.micr.begin(), check.micr.end());
            reply.push_back(0x00);
            device.QueueReply(reply);
        }
        return 4;
    }
    case 0x62:  // FS b
    case 0x63:  // FS c
        return 2;
    case 0x28: {  // FS ( f: the reader set-up, sent as one unit with a zero count
        static const uint8_t kSetup[] = {0x1C, 0x28, 0x66, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00};
        static const uint8_t kFsParenF[] = {0x1C, 0x28, 0x66};
        const size_t h = MatchHeader(bytes, size, kFsParenF, sizeof kFsParenF);
        if (h == 0 || h == kNeedMore)
            return h;
        const size_t whole = MatchHeader(bytes, size, kSetup, sizeof kSetup);
        if (whole == kNeedMore || whole == sizeof kSetup)
            return whole;
        return MatchLengthFrame(bytes, size, kFsParenF, sizeof kFsParenF, nullptr, nullptr);
    }
    default:
        return 0;
    }
}

}  // namespace vqsim
