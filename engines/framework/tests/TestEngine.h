#pragma once
// A CEngineBase with its send and receive steps and receive buffer opened for tests, on a
// scripted device in virtual time.
#include "engine/EngineBase.h"
#include "engine/EngineResult.h"
#include "enginetest/FakeComm.h"
#include "enginetest/VirtualClock.h"

#include <gtest/gtest.h>

class TestEngine : public CEngineBase {
public:
    explicit TestEngine(IVQCommEx* comm) : CEngineBase(comm) {}
    using CEngineBase::ReceiveBytes;
    using CEngineBase::SendBytes;
    const ByteSeq& Received() const { return m_received; }
    ENGINE_CALLBACK Callback() const { return m_callback; }
    void* Context() const { return m_context; }
};

class EngineFixture : public ::testing::Test {
protected:
    uint32_t Elapsed() const { return clock.now - t0; }

    enginetest::ScopedVirtualClock clock;
    enginetest::FakeComm comm{clock};
    TestEngine engine{&comm};
    uint32_t t0 = clock.now;
};

// A parser with a scripted sequence of results; the last repeats.
class ScriptedParser : public CBaseParser {
public:
    explicit ScriptedParser(std::vector<int> results) : m_results(std::move(results)) {}
    int Parse(const ByteSeq& received) override
    {
        seen.push_back(received);
        const int r = m_results[std::min(m_next, m_results.size() - 1)];
        ++m_next;
        m_data.clear();
        if (r == ENG_OK)
            m_data = received;
        return r;
    }
    std::vector<ByteSeq> seen;

private:
    std::vector<int> m_results;
    size_t m_next = 0;
};

// A commander that holds fixed bytes, or fails GetBytes when it holds none.
class FixedCommand : public CBaseCommand {
public:
    explicit FixedCommand(ByteSeq bytes) { m_bytes = std::move(bytes); }
};
