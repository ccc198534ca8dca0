#pragma once
// VQComm.dll loaded by its bare name, with every function bound by name. Tests call the
// library through it the way the programs do.
#include "services/VQCommApi.h"

#include <windows.h>

#include <vector>

namespace vqtest {

class VQCommLibrary {
public:
    VQCommLibrary();  // loads the library; Loaded() tells whether every function was found
    ~VQCommLibrary();
    VQCommLibrary(const VQCommLibrary&) = delete;
    VQCommLibrary& operator=(const VQCommLibrary&) = delete;

    bool Loaded() const { return m_loaded; }
    HMODULE Module() const { return m_module; }

#define VQT_MEMBER(name, params) PFN_VQC_##name name = nullptr;
    VQC_FUNCTION_LIST(VQT_MEMBER)
    VQC_CALLBACK_FUNCTION_LIST(VQT_MEMBER)
#undef VQT_MEMBER

    // A zero-filled record of a port.
    static PortRecord Record(const wchar_t* kind, const wchar_t* name);
    // SetPort, Open and Initialize of the given (or the selected) port: the first failure.
    uint32_t OpenPort(const PortRecord* record = nullptr);
    // Writes the bytes and reads one reply (each with the time-out); the reply's bytes.
    uint32_t Exchange(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& reply, uint32_t timeoutMs = 1000);

private:
    HMODULE m_module = nullptr;
    bool m_loaded = false;
};

}  // namespace vqtest
