#pragma once
// A communication object over an in-process simulated device: what is written reaches the
// device at once, and a read returns the oldest queued reply.
#include "comminterface/IVQComm.h"
#include "simulator/SimDevice.h"

#include <algorithm>
#include <cstring>
#include <mutex>

class CSimComm : public IVQCommEx {
public:
    CSimComm() : m_device(m_state) {}

    vqsim::SimState& State() { return m_state; }
    std::vector<uint8_t> Written() { std::lock_guard<std::mutex> l(m_lock); return m_written; }

    uint32_t Read(uint8_t* buffer, uint32_t size, uint32_t* got, uint32_t) override
    {
        std::lock_guard<std::mutex> l(m_lock);
        *got = 0;
        if (m_rest.empty() && !m_device.PopReply(m_rest))
            return VQC_E_TIMEOUT;
        uint32_t n = std::min<uint32_t>(size, static_cast<uint32_t>(m_rest.size()));
        std::memcpy(buffer, m_rest.data(), n);
        m_rest.erase(m_rest.begin(), m_rest.begin() + n);
        *got = n;
        return 0;
    }
    // Each write takes at most `bytes` bytes and answers `result` (0, as a port that says all
    // went well, or "write not complete") when it took fewer than it was given.
    void TakeAtMost(uint32_t bytes, uint32_t result)
    {
        m_takeAtMost = bytes;
        m_shortResult = result;
    }
    uint32_t Write(const uint8_t* buffer, uint32_t size, uint32_t* written, uint32_t) override
    {
        std::lock_guard<std::mutex> l(m_lock);
        const uint32_t take = std::min(size, m_takeAtMost);
        m_written.insert(m_written.end(), buffer, buffer + take);
        m_device.Write(buffer, take);
        *written = take;
        return take < size ? m_shortResult : 0;
    }
    uint32_t Purge() override
    {
        std::lock_guard<std::mutex> l(m_lock);
        m_device.ClearReplies();
        m_rest.clear();
        return 0;
    }
    uint32_t Lock() override { return 0; }
    uint32_t Unlock() override { return 0; }
    uint32_t SetFlowCtrlForced(uint32_t) override { return 0; }
    uint32_t RecoverySending() override { return 0; }
    uint32_t RegistReciveDataCallBack(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override { return 0; }
    uint32_t UnregistReciveDataCallBack(uint32_t) override { return 0; }
    bool GetPrinterDriverName(const std::wstring&, wchar_t out[260]) override { out[0] = 0; return false; }

private:
    std::mutex m_lock;
    vqsim::SimState m_state;
    vqsim::SimDevice m_device;
    std::vector<uint8_t> m_rest;
    std::vector<uint8_t> m_written;
    uint32_t m_takeAtMost = 0xFFFFFFFFu;
    uint32_t m_shortResult = 0;
};
