/*
 * Runs the device's command stream. Write buffers incoming bytes and offers the front of the
 * buffer to the handlers in list order; their answers go into a reply queue, which PopReply
 * empties oldest first. MatchHeader and MatchLengthFrame give handlers a common result: 0 for no
 * match, kNeedMore for an unfinished one, otherwise the length matched.
 */
#include "simulator/SimDevice.h"

namespace vqsim {

const char* const kDefaultsFileName = "VQSimDefaults.txt";

SimDevice::SimDevice(SimState& state) : m_state(state), m_handlers(MakeHandlers()) {}

void SimDevice::Write(const uint8_t* bytes, size_t size)
{
    if (bytes && size) {
        m_input.insert(m_input.end(), bytes, bytes + size);
        m_log.insert(m_log.end(), bytes, bytes + size);
    }
    size_t pos = 0;
    while (pos < m_input.size()) {
        const uint8_t* p = m_input.data() + pos;
        size_t left = m_input.size() - pos;
        size_t taken = 0;
        bool needMore = false;
        const bool inMode = m_state.GetInt("ust.mode", 0) != 0;
        for (auto& h : m_handlers) {
            // In its user-setting mode the device takes any other command whole and ignores it:
            // no change, no answer.
            const bool ignore = inMode && !h->WorksInSettingMode();
            // Take has its effects before it returns, so ignoring a command means undoing it: the
            // state and the reply count are noted first and put back afterwards.
            SimState before;
            const size_t replies = m_replies.size();
            if (ignore)
                before = m_state;
            size_t n = h->Take(p, left, *this);
            if (ignore && n != 0 && n != ICommandHandler::kNeedMore) {
                m_state = before;
                m_replies.resize(replies);
                m_restartPending = false;
            }
            if (n == ICommandHandler::kNeedMore) {
                // Not final: a later handler may still take these bytes, and the loop waits for
                // more input only when none does.
                needMore = true;
                continue;
            }
            if (n > 0) {
                taken = n > left ? left : n;
                break;
            }
        }
        if (taken > 0)
            pos += taken;
        else if (needMore)
            break;  // wait for the rest of the command
        else
            ++pos;  // nobody knows this byte: dropped
    }
    // Bytes from pos on are an unfinished command and stay for the next Write to complete.
    m_input.erase(m_input.begin(), m_input.begin() + static_cast<std::ptrdiff_t>(pos));
}

bool SimDevice::PopReply(std::vector<uint8_t>& reply)
{
    if (m_replies.empty())
        return false;
    reply = std::move(m_replies.front());
    m_replies.pop_front();
    return true;
}

void SimDevice::QueueTextReply(uint8_t identifier, const std::string& text)
{
    std::vector<uint8_t> r;
    r.reserve(text.size() + 3);
    r.push_back(0x37);
    r.push_back(identifier);
    r.insert(r.end(), text.begin(), text.end());
    r.push_back(0x00);
    QueueReply(r);
}

uint32_t SimDevice::AutoStatus() const
{
    return static_cast<uint32_t>(m_state.GetInt("status.auto", 0));
}

uint32_t SimDevice::DetailStatus() const
{
    return static_cast<uint32_t>(m_state.GetInt("status.detail", 0));
}

// A mismatch gives 0 even on short input: against 1D 28 45, input 1D 28 needs more, while 1D 49 is
// refused.
size_t MatchHeader(const uint8_t* bytes, size_t size, const uint8_t* header, size_t headerSize)
{
    for (size_t i = 0; i < headerSize; ++i) {
        if (i >= size)
            return ICommandHandler::kNeedMore;
        if (bytes[i] != header[i])
            return 0;
    }
    return headerSize;
}

size_t MatchLengthFrame(const uint8_t* bytes, size_t size, const uint8_t* header, size_t headerSize,
                        size_t* bodyOffset, size_t* bodySize)
{
    size_t h = MatchHeader(bytes, size, header, headerSize);
    if (h == 0 || h == ICommandHandler::kNeedMore)
        return h;
    if (size < headerSize + 2)
        return ICommandHandler::kNeedMore;
    // Low byte first: after a three-byte header, 03 00 means a body of 3 and a total of 3 + 2 + 3
    // = 8.
    size_t body = bytes[headerSize] | (static_cast<size_t>(bytes[headerSize + 1]) << 8);
    size_t total = headerSize + 2 + body;
    if (size < total)
        return ICommandHandler::kNeedMore;
    if (bodyOffset)
        *bodyOffset = headerSize + 2;
    if (bodySize)
        *bodySize = body;
    return total;
}

}  // namespace vqsim
