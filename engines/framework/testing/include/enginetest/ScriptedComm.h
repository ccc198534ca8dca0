#pragma once
// A communication object for in-process engine tests: records every write and answers a
// written command with the reply scripted for it. A read with nothing to give waits its whole
// time-out on the virtual clock and reports a time-out, as the library does.
#include "comminterface/IVQComm.h"
#include "engine/ByteSeq.h"
#include "enginetest/VirtualClock.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

class ScriptedComm : public IVQCommEx {
public:
    explicit ScriptedComm(enginetest::VirtualClock& clock) : m_clock(clock) {}

    // The reply that the device sends after `command` is written.
    void ReplyTo(const ByteSeq& command, const ByteSeq& reply) { m_replies[command] = reply; }

    // Every byte written, in order, and the writes one by one.
    ByteSeq Written() const
    {
        ByteSeq all;
        for (const ByteSeq& w : writes)
            all.insert(all.end(), w.begin(), w.end());
        return all;
    }

    std::vector<ByteSeq> writes;
    int reads = 0;
    int purges = 0;

    uint32_t Read(uint8_t* buffer, uint32_t size, uint32_t* got, uint32_t timeoutMs) override
    {
        ++reads;
        *got = 0;
        if (m_pending.empty()) {
            m_clock.Advance(timeoutMs);
            return VQC_E_TIMEOUT;
        }
        ByteSeq& reply = m_pending.front();
        const uint32_t n = std::min<uint32_t>(size, static_cast<uint32_t>(reply.size()));
        std::memcpy(buffer, reply.data(), n);
        reply.erase(reply.begin(), reply.begin() + n);
        if (reply.empty())
            m_pending.pop_front();
        *got = n;
        return VQC_OK;
    }

    uint32_t Write(const uint8_t* buffer, uint32_t size, uint32_t* written, uint32_t timeoutMs) override
    {
        ByteSeq bytes(buffer, buffer + size);
        writes.push_back(bytes);
        *written = size;
        auto it = m_replies.find(bytes);
        if (it != m_replies.end() && !it->second.empty())
            m_pending.push_back(it->second);
        return VQC_OK;
    }

    uint32_t Purge() override
    {
        ++purges;
        m_pending.clear();
        return VQC_OK;
    }

    uint32_t Lock() override { return VQC_OK; }
    uint32_t Unlock() override { return VQC_OK; }
    uint32_t SetFlowCtrlForced(uint32_t) override { return VQC_OK; }
    uint32_t RecoverySending() override { return VQC_OK; }
    uint32_t RegistReciveDataCallBack(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override { return VQC_OK; }
    uint32_t UnregistReciveDataCallBack(uint32_t) override { return VQC_OK; }
    bool GetPrinterDriverName(const std::wstring&, wchar_t out[260]) override
    {
        std::memset(out, 0, 260 * sizeof(wchar_t));
        return false;
    }

private:
    enginetest::VirtualClock& m_clock;
    std::map<ByteSeq, ByteSeq> m_replies;
    std::deque<ByteSeq> m_pending;
};
