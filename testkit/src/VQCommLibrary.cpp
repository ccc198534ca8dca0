/*
 * Loads VQComm.dll at run time and binds its VQC_ exports to members, so callers use them like
 * plain functions. Results are codes where nonzero means failure, and the helpers stop at the
 * first one. A port goes through SetPort, Open and Initialize before Exchange can use it.
 */
#include "testkit/VQCommLibrary.h"

#include <cstring>

namespace vqtest {

VQCommLibrary::VQCommLibrary()
{
    m_module = LoadLibraryW(L"VQComm.dll");
    if (!m_module)
        return;
    m_loaded = true;
// One missing export clears m_loaded, but the rest are still bound and the module stays loaded
// until the destructor.
#define VQT_BIND(name, params)                                                                   \
    name = reinterpret_cast<PFN_VQC_##name>(reinterpret_cast<void*>(GetProcAddress(m_module, "VQC_" #name))); \
    if (!name)                                                                                    \
        m_loaded = false;
    VQC_FUNCTION_LIST(VQT_BIND)
    VQC_CALLBACK_FUNCTION_LIST(VQT_BIND)
#undef VQT_BIND
}

VQCommLibrary::~VQCommLibrary()
{
    if (m_module) {
        // Each pointer is tested because binding may have been partial. Both calls must precede
        // FreeLibrary, which unmaps their code.
        if (Close)
            Close();
        if (Terminate)
            Terminate();
        FreeLibrary(m_module);
    }
}

PortRecord VQCommLibrary::Record(const wchar_t* kind, const wchar_t* name)
{
    PortRecord r;
    std::memset(&r, 0, sizeof r);
    wcsncpy(r.portKind, kind, 259);
    wcsncpy(r.portName, name, 259);
    return r;
}

uint32_t VQCommLibrary::OpenPort(const PortRecord* record)
{
    // Null skips SetPort and opens with the selection as it stands.
    if (record) {
        uint32_t r = SetPort(record);
        if (r)
            return r;
    }
    uint32_t r = Open(0);
    return r ? r : Initialize();
}

uint32_t VQCommLibrary::Exchange(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& reply, uint32_t timeoutMs)
{
    reply.clear();
    uint32_t written = 0;
    uint32_t r = Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written, timeoutMs);
    if (r)
        return r;
    std::vector<uint8_t> buf(65791);
    uint32_t got = 0;
    r = Read(buf.data(), static_cast<uint32_t>(buf.size()), &got, timeoutMs);
    // Bytes that arrived before a failed read are kept beside its error code.
    reply.assign(buf.begin(), buf.begin() + got);
    return r;
}

}  // namespace vqtest
