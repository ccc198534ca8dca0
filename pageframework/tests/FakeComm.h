#pragma once
// A communication object whose library functions are the test's own: opens, the
// initialisation, the port selection, the status and the communication test answer as the
// test sets them, and every call is recorded.
#include "CVQCEx.h"

#include <string>
#include <vector>

namespace pagetest {

struct FakeCommState {
    int openFailures = 0;        // opens that fail before one succeeds; -1: every open fails
    uint32_t initializeResult = 0;
    uint32_t setPortResult = 0;
    uint32_t getPortResult = 0;
    uint32_t statusResult = 0;
    int commTestFailures = 0;    // tests that fail before the device answers; -1: never answers
    std::vector<std::string> calls;
    std::vector<uint32_t> openModes;
    std::wstring lastSetPortName;

    int Count(const std::string& name) const;
};

extern FakeCommState g_fakeComm;

class FakeComm : public CVQCEx {
public:
    FakeComm();
    ~FakeComm() override;
    // The library counts as not loaded from now on.
    void Unbind() { m_module = nullptr; }

private:
    HMODULE loaded_;
};

} // namespace pagetest
