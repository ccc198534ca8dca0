#pragma once
// A scripted communication object for engine tests. Writes and reads follow queued steps;
// when a queue is empty the default step applies (a write takes everything, a read finds
// nothing and takes its whole time-out). Each call can cost virtual time. Every call is logged.
#include "comminterface/IVQComm.h"
#include "enginetest/VirtualClock.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <vector>

namespace enginetest {

typedef std::vector<uint8_t> Bytes;

struct FakeWrite {
    uint32_t result = VQC_OK;
    int64_t accept = -1;     // bytes taken; -1 all offered
    uint32_t costMs = 0;
};

struct FakeRead {
    static const uint32_t kWholeTimeout = 0xFFFFFFFFu;
    uint32_t result = VQC_E_TIMEOUT;
    Bytes bytes;
    uint32_t costMs = kWholeTimeout;  // virtual time the call takes
};

struct CommCall {
    char kind;          // 'P' purge, 'W' write, 'R' read
    uint32_t at;        // virtual time when called
    uint32_t size;      // bytes offered or buffer size
    uint32_t timeoutMs;
    Bytes bytes;        // bytes taken by a write or returned by a read
    uint32_t result;
};

class FakeComm : public IVQCommEx {
public:
    explicit FakeComm(VirtualClock& clock) : m_clock(clock) {}

    // Queues a reply that the next read returns whole.
    void Reply(const Bytes& bytes, uint32_t costMs = 0)
    {
        FakeRead r;
        r.result = VQC_OK;
        r.bytes = bytes;
        r.costMs = costMs;
        reads.push_back(r);
    }
    void ScriptWrite(uint32_t result, int64_t accept, uint32_t costMs = 0)
    {
        FakeWrite w;
        w.result = result;
        w.accept = accept;
        w.costMs = costMs;
        writes.push_back(w);
    }
    size_t Count(char kind) const
    {
        return static_cast<size_t>(std::count_if(calls.begin(), calls.end(),
                                                 [kind](const CommCall& c) { return c.kind == kind; }));
    }
    std::vector<CommCall> CallsOf(char kind) const
    {
        std::vector<CommCall> out;
        for (const CommCall& c : calls)
            if (c.kind == kind)
                out.push_back(c);
        return out;
    }

    uint32_t Read(uint8_t* buffer, uint32_t size, uint32_t* got, uint32_t timeoutMs) override
    {
        FakeRead step = defaultRead;
        if (!reads.empty()) {
            step = reads.front();
            reads.pop_front();
        }
        CommCall call{'R', m_clock.now, size, timeoutMs, {}, step.result};
        const uint32_t n = std::min<uint32_t>(size, static_cast<uint32_t>(step.bytes.size()));
        if (n)
            std::memcpy(buffer, step.bytes.data(), n);
        if (got)
            *got = n;
        call.bytes.assign(step.bytes.begin(), step.bytes.begin() + n);
        calls.push_back(call);
        m_clock.Advance(step.costMs == FakeRead::kWholeTimeout ? timeoutMs : step.costMs);
        return step.result;
    }

    uint32_t Write(const uint8_t* buffer, uint32_t size, uint32_t* written, uint32_t timeoutMs) override
    {
        FakeWrite step = defaultWrite;
        if (!writes.empty()) {
            step = writes.front();
            writes.pop_front();
        }
        const uint32_t n = step.accept < 0 ? size : static_cast<uint32_t>(std::min<int64_t>(step.accept, size));
        CommCall call{'W', m_clock.now, size, timeoutMs, Bytes(buffer, buffer + n), step.result};
        calls.push_back(call);
        if (written)
            *written = overReport ? size + 7 : n;
        m_clock.Advance(step.costMs);
        written_.insert(written_.end(), buffer, buffer + n);
        if (onWrite)
            onWrite(Bytes(buffer, buffer + n));
        return step.result;
    }

    uint32_t Purge() override
    {
        calls.push_back(CommCall{'P', m_clock.now, 0, 0, {}, purgeResult});
        return purgeResult;
    }
    uint32_t Lock() override { return VQC_OK; }
    uint32_t Unlock() override { return VQC_OK; }
    uint32_t SetFlowCtrlForced(uint32_t) override { return VQC_OK; }
    uint32_t RecoverySending() override { return VQC_OK; }
    uint32_t RegistReciveDataCallBack(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override { return VQC_OK; }
    uint32_t UnregistReciveDataCallBack(uint32_t) override { return VQC_OK; }
    bool GetPrinterDriverName(const std::wstring&, wchar_t out[260]) override
    {
        out[0] = 0;
        return false;
    }

    // Every byte taken by writes, in order.
    const Bytes& Written() const { return written_; }

    std::deque<FakeWrite> writes;
    std::deque<FakeRead> reads;
    FakeWrite defaultWrite;
    FakeRead defaultRead;
    uint32_t purgeResult = VQC_OK;
    bool overReport = false;  // report more bytes written than offered
    std::function<void(const Bytes&)> onWrite;
    std::vector<CommCall> calls;

private:
    VirtualClock& m_clock;
    Bytes written_;
};

}  // namespace enginetest
