// The device exchange of every engine: send, receive, parse, acknowledge, probe.
#include "engine/EngineBase.h"

#include "engine/EngineClock.h"
#include "engine/EngineResult.h"
#include "engine/TransmitStatus.h"

#include <algorithm>

namespace {

const uint32_t kWriteChunk = 0x400000;     // at most 4 MiB per Write
const uint32_t kReadBufferSize = 0x100FF;  // one Read's buffer
const uint32_t kIoTimeoutMs = 100;         // each Write and Read
const uint32_t kRetrySleepMs = 100;        // after an incomplete write or an empty read
const uint32_t kReplyDelayMs = 50;         // between sending and the first read
const uint32_t kAckTimeoutMs = 5000;
const uint32_t kProbeTimeoutMs = 1;
const uint8_t kAck = 0x06;

uint32_t Now()
{
    return GetEngineClock()->NowMs();
}

void SleepFor(uint32_t ms)
{
    GetEngineClock()->SleepMs(ms);
}

// Wrap-safe: the millisecond counter rolls over after about 49 days.
uint32_t Since(uint32_t start)
{
    return Now() - start;
}

}  // namespace

CEngineBase::CEngineBase(IVQCommEx* comm)
    : m_comm(comm), m_callback(nullptr), m_context(nullptr)
{
}

CEngineBase::~CEngineBase() {}

int CEngineBase::RegisterCallback(ENGINE_CALLBACK callback, void* context)
{
    if (!callback || !context)
        return ENG_E_NO_COMM;
    std::lock_guard<std::mutex> hold(m_lock);
    m_callback = callback;
    m_context = context;
    return ENG_OK;
}

int CEngineBase::UnregisterCallback()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_callback = nullptr;
    m_context = nullptr;
    return ENG_OK;
}

int CEngineBase::SendBytes(const ByteSeq& bytes, uint32_t* written, uint32_t timeoutMs)
{
    if (!m_comm || bytes.empty() || !written)
        return ENG_E_NO_COMM;

    uint32_t result = m_comm->Purge();
    if (result != VQC_OK)
        return MapCommError(result);

    m_received.clear();
    uint32_t start = Now();
    const size_t total = bytes.size();
    size_t sent = 0;

    for (;;) {
        const uint32_t chunk = static_cast<uint32_t>(std::min<size_t>(total - sent, kWriteChunk));
        uint32_t accepted = 0;
        result = m_comm->Write(bytes.data() + sent, chunk, &accepted, kIoTimeoutMs);
        sent += std::min(accepted, chunk);  // never trust a count above what was offered

        if (sent == total && (result == VQC_OK || result == VQC_E_WRITE_INCOMPLETE)) {
            result = VQC_OK;
            break;
        }
        if (result == VQC_OK && accepted > 0) {
            start = Now();  // the time-out counts from the last write that made progress
            continue;
        }
        if (result == VQC_OK || result == VQC_E_WRITE_INCOMPLETE) {
            // Incomplete, or "success" without a single byte taken: wait and retry
            // until the time-out runs out, so a stuck port cannot hold us for ever.
            if (Since(start) > timeoutMs) {
                result = VQC_E_TIMEOUT;
                break;
            }
            SleepFor(kRetrySleepMs);
            continue;
        }
        if (result == VQC_E_PORT_IN_USE) {
            if (Since(start) > timeoutMs)
                result = VQC_E_TIMEOUT;
            break;
        }
        break;
    }

    *written = static_cast<uint32_t>(sent);
    return MapCommError(result);
}

int CEngineBase::ReceiveBytes(uint32_t timeoutMs)
{
    if (!m_comm)
        return ENG_E_NO_COMM;

    m_received.clear();
    const uint32_t start = Now();
    uint32_t result;

    for (;;) {
        std::vector<uint8_t> buffer(kReadBufferSize, 0);
        uint32_t got = 0;
        result = m_comm->Read(buffer.data(), kReadBufferSize, &got, kIoTimeoutMs);
        if (result != VQC_OK && result != VQC_E_TIMEOUT && result != VQC_E_NO_DATA)
            return MapCommError(result);

        got = std::min(got, kReadBufferSize);
        m_received.insert(m_received.end(), buffer.begin(), buffer.begin() + got);
        m_lastReadGaveBytes = got > 0;
        if (result == VQC_OK)
            break;
        if (timeoutMs == 0 || Since(start) > timeoutMs)
            break;
        SleepFor(kRetrySleepMs);
    }

    if (m_received.empty())
        result = VQC_E_TIMEOUT;
    return MapCommError(result);
}

int CEngineBase::Send(const ByteSeq& bytes, uint32_t timeoutMs)
{
    const ByteSeq copy(bytes);
    uint32_t written = 0;
    return SendBytes(copy, &written, timeoutMs);
}

int CEngineBase::Receive(ByteSeq* out, uint32_t timeoutMs)
{
    if (!out)
        return ENG_E_ARGUMENT;
    out->clear();
    const int result = ReceiveBytes(timeoutMs);
    if (result == ENG_OK)
        out->insert(out->end(), m_received.begin(), m_received.end());
    return result;
}

int CEngineBase::Execute(ICommander* command, IParser* parser, uint32_t timeoutMs)
{
    std::vector<ICommander*> commands;
    std::vector<IParser*> parsers;
    if (command)
        commands.push_back(command);
    if (parser)
        parsers.push_back(parser);
    return Exchange(commands, parsers, timeoutMs);
}

int CEngineBase::Exchange(const std::vector<ICommander*>& commands,
                          const std::vector<IParser*>& parsers, uint32_t timeoutMs)
{
    if (!m_comm)
        return ENG_E_NO_COMM;

    const uint32_t t0 = Now();
    // A failed exchange lasts at least its whole time-out.
    auto failed = [&](int result) {
        const uint32_t elapsed = Since(t0);
        if (elapsed < timeoutMs)
            SleepFor(timeoutMs - elapsed);
        return result;
    };
    const bool anyParser =
        std::any_of(parsers.begin(), parsers.end(), [](IParser* p) { return p != nullptr; });

    if (!commands.empty()) {
        ByteSeq all;
        for (ICommander* c : commands) {
            if (!c)
                continue;
            ByteSeq part;
            if (c->GetBytes(&part) != ENG_OK)
                break;  // send what was gathered so far
            all.insert(all.end(), part.begin(), part.end());
        }
        uint32_t written = 0;
        const int sent = SendBytes(all, &written, timeoutMs);
        if (sent != ENG_OK)
            return failed(sent);
        if (!anyParser)
            return ENG_OK;
        SleepFor(kReplyDelayMs);
    }

    for (;;) {
        const int received = ReceiveBytes(timeoutMs);
        if (received != ENG_OK)
            return failed(received);

        bool acknowledged = false;
        while (!acknowledged) {
            int result = ENG_E_MISMATCH;  // when there is no parser to offer the reply to
            for (IParser* p : parsers) {
                if (!p)
                    continue;
                result = p->Parse(m_received);
                if (result == ENG_OK)
                    return ENG_OK;
                if (result == ENG_NEED_ACK) {
                    uint32_t written = 0;
                    const int ack = SendBytes(ByteSeq(1, kAck), &written, kAckTimeoutMs);
                    if (ack != ENG_OK)
                        return failed(ack);
                    acknowledged = true;  // the device sends its reply after the ACK
                    break;
                }
            }
            // No parser took what came: a port may hand a reply over in pieces, so what came
            // may be the start of it. Read on and offer the whole again.
            if (!acknowledged && !ReceiveMore(t0, timeoutMs))
                return failed(result);
        }
    }
}

bool CEngineBase::ReceiveMore(uint32_t t0, uint32_t timeoutMs)
{
    // Within the exchange's time, or while the device is still sending (a time-out shorter
    // than its pieces, as the support probe's); the read buffer's size bounds a device that
    // never stops.
    bool sending = m_lastReadGaveBytes;
    while (m_received.size() < kReadBufferSize) {
        const uint32_t elapsed = Since(t0);
        const uint32_t left = elapsed < timeoutMs ? timeoutMs - elapsed : 0;
        if (left == 0 && !sending)
            return false;
        std::vector<uint8_t> buffer(kReadBufferSize, 0);
        uint32_t got = 0;
        const uint32_t result =
            m_comm->Read(buffer.data(), kReadBufferSize, &got, left == 0 ? kIoTimeoutMs : std::min(left, kIoTimeoutMs));
        if (result != VQC_OK && result != VQC_E_TIMEOUT && result != VQC_E_NO_DATA)
            return false;
        got = std::min(got, kReadBufferSize);
        m_received.insert(m_received.end(), buffer.begin(), buffer.begin() + got);
        m_lastReadGaveBytes = got > 0;
        if (got > 0)
            return true;
        sending = false;
        const uint32_t now = Since(t0);
        if (now < timeoutMs)
            SleepFor(std::min(timeoutMs - now, kRetrySleepMs));
    }
    return false;
}

int CEngineBase::IsSupport(ICommander* query, IParser* queryParser)
{
    if (!query || !queryParser)
        return ENG_E_ARGUMENT;

    while (ReceiveBytes(0) == ENG_OK) {
    }

    CTransmitStatusCommand status;
    status.Build(1, 0, nullptr);
    CTransmitStatusParser statusParser(1);
    int result = Exchange({query, &status}, {&statusParser, queryParser}, kProbeTimeoutMs);
    if (result == ENG_OK) {
        // Only the status byte came back: the device ignored the query.
        ByteSeq data;
        result = queryParser->GetData(&data) == ENG_OK ? ENG_OK : ENG_E_NOT_SUPPORTED;
    }

    ReceiveBytes(0);
    return result;
}
