#pragma once
// A communication object for in-process engine tests over the simulated device: writes go to
// the device, reads return its queued replies whole. A read with nothing to give waits its
// whole time-out on the virtual clock, as the library does.
#include "comminterface/IVQComm.h"
#include "enginetest/VirtualClock.h"
#include "simulator/SimDevice.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

class SimComm : public IVQCommEx {
public:
    explicit SimComm(enginetest::VirtualClock& clock) : device(state), m_clock(clock) {}

    vqsim::SimState state;
    vqsim::SimDevice device;
    bool silent = false;  // the device takes the bytes but never answers

    uint32_t Read(uint8_t* buffer, uint32_t size, uint32_t* got, uint32_t timeoutMs) override
    {
        *got = 0;
        if (m_pending.empty() && !silent)
            device.PopReply(m_pending);
        if (m_pending.empty()) {
            m_clock.Advance(timeoutMs);
            return VQC_E_TIMEOUT;
        }
        const uint32_t n = std::min<uint32_t>(size, static_cast<uint32_t>(m_pending.size()));
        std::memcpy(buffer, m_pending.data(), n);
        m_pending.erase(m_pending.begin(), m_pending.begin() + n);
        *got = n;
        return VQC_OK;
    }

    uint32_t Write(const uint8_t* buffer, uint32_t size, uint32_t* written, uint32_t) override
    {
        device.Write(buffer, size);
        *written = size;
        return VQC_OK;
    }

    uint32_t Purge() override
    {
        m_pending.clear();
        device.ClearReplies();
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
    std::vector<uint8_t> m_pending;
};
