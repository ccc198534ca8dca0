/*
 * Joins the library binding of VQC with the interface that engines and pages use. The constructor
 * loads the library and then looks up four extra callback functions, which may be absent. The
 * transfer operations are passed on to VQC, which answers when no library is bound. The callback
 * operations check their own pointer instead. The printer-driver lookup is independent of the
 * library and asks the Windows spooler.
 */
#include "CVQCEx.h"

#include <winspool.h>

#include <cstring>
#include <vector>

namespace {

template <typename T>
void Fetch(HMODULE module, const char* name, T& field)
{
    field = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

CVQCEx::CVQCEx()
    : m_registRawStatus(nullptr), m_unregistRawStatus(nullptr), m_registReciveData(nullptr),
      m_unregistReciveData(nullptr)
{
    // The result is not kept: after a failed load m_module is null, the four pointers stay null
    // and the operations report VQC_E_NOT_BOUND.
    Load();
    if (m_module) {
        // Optional: a library without them is still used.
        Fetch(m_module, "VQC_RegistRawStatusCallBack", m_registRawStatus);
        Fetch(m_module, "VQC_UnregistRawStatusCallback", m_unregistRawStatus);
        Fetch(m_module, "VQC_RegistReciveDataCallBack", m_registReciveData);
        Fetch(m_module, "VQC_UnregistReciveDataCallBack", m_unregistReciveData);
    }
}

CVQCEx::~CVQCEx()
{
    // This body runs before the VQC destructor frees the library, so the pointers are cleared
    // while their targets are still loaded.
    m_registRawStatus = nullptr;
    m_unregistRawStatus = nullptr;
    m_registReciveData = nullptr;
    m_unregistReciveData = nullptr;
}

uint32_t CVQCEx::RegistRawStatusCallBack(VQC_RAWSTATUS_PROC callback, void* context)
{
    // The argument is checked first, so a null callback gives the same answer with or without a
    // library.
    if (!callback)
        return VQC_E_BAD_ARGUMENT;
    if (!m_registRawStatus)
        return VQC_E_NOT_BOUND;
    return m_registRawStatus(callback, context);
}

uint32_t CVQCEx::UnregistRawStatusCallback()
{
    // With no function to call, nothing can have been registered through this object, so removal
    // counts as done.
    return m_unregistRawStatus ? m_unregistRawStatus() : VQC_OK;
}

uint32_t CVQCEx::Read(uint8_t* buffer, uint32_t size, uint32_t* got, uint32_t timeoutMs)
{
    // The qualified name reaches the base class; a plain Read here would call this method again
    // without end. The same holds for the forwards below.
    return VQC::Read(buffer, size, got, timeoutMs);
}

uint32_t CVQCEx::Write(const uint8_t* buffer, uint32_t size, uint32_t* written, uint32_t timeoutMs)
{
    return VQC::Write(buffer, size, written, timeoutMs);
}

uint32_t CVQCEx::Purge()
{
    return VQC::Purge();
}

uint32_t CVQCEx::Lock()
{
    return VQC::Lock();
}

uint32_t CVQCEx::Unlock()
{
    return VQC::Unlock();
}

uint32_t CVQCEx::SetFlowCtrlForced(uint32_t value)
{
    return VQC::SetFlowCtrlForced(value);
}

uint32_t CVQCEx::RecoverySending()
{
    return VQC::RecoverySending();
}

uint32_t CVQCEx::RegistReciveDataCallBack(uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5)
{
    return m_registReciveData ? m_registReciveData(a1, a2, a3, a4, a5) : VQC_E_NOT_BOUND;
}

uint32_t CVQCEx::UnregistReciveDataCallBack(uint32_t a1)
{
    return m_unregistReciveData ? m_unregistReciveData(a1) : VQC_E_NOT_BOUND;
}

// True means that the queue could be opened; out may still be empty if the spooler gave no driver
// name.
bool CVQCEx::GetPrinterDriverName(const std::wstring& queueName, wchar_t out[260])
{
    std::memset(out, 0, 260 * sizeof(wchar_t));
    if (queueName.empty())
        return false;
    PRINTER_DEFAULTSW access = {nullptr, nullptr, PRINTER_READ};
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(queueName.c_str()), &printer, &access))
        return false;
    DWORD needed = 0;
    // Expected to fail: with no buffer it only reports the size needed for the structure and its
    // strings.
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    if (needed >= sizeof(PRINTER_INFO_2W)) {
        std::vector<BYTE> info(needed);
        if (GetPrinterW(printer, 2, info.data(), needed, &needed)) {
            const PRINTER_INFO_2W* p2 = reinterpret_cast<const PRINTER_INFO_2W*>(info.data());
            // pDriverName points into info, so the name is copied before that buffer goes. At most
            // 259 characters leave the last zero from the memset in place.
            if (p2->pDriverName)
                wcsncpy(out, p2->pDriverName, 259);
        }
    }
    ClosePrinter(printer);
    return true;
}
