/*
 * Binds VQComm.dll at run time and forwards calls to it. Load fills a table of function pointers
 * and keeps the library only if no entry is missing. A non-null m_module therefore means a
 * complete table, and the forwarding methods test nothing else before they call through it. Unbind
 * ends that state and serves the destructor, a repeated Load and a failed one. Nothing here locks,
 * so Load must not run while another thread is inside a call.
 */
#include "VQC.h"

#include <cstring>

namespace {

// T is taken from the field, so nothing checks that the exported function really has that
// signature; name and field must be paired with care.
template <typename T>
void Fetch(HMODULE module, const char* name, T& field)
{
    // An absent name stores null, which the check at the end of Load relies on. The step through
    // void* avoids the compiler's warning about casts between unrelated function types.
    field = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

VQC::VQC() : m_module(nullptr)
{
    // The table starts all null, so an entry is either null or an address from the loaded library.
    std::memset(&m_fn, 0, sizeof m_fn);
}

VQC::~VQC()
{
    Unbind();
}

void VQC::Unbind()
{
    // Each successful LoadLibraryW is matched by one FreeLibrary; clearing the handle afterwards
    // makes a second Unbind harmless.
    if (m_module)
        FreeLibrary(m_module);
    m_module = nullptr;
    std::memset(&m_fn, 0, sizeof m_fn);  // nothing may point into a freed library
}

uint32_t VQC::Load()
{
    // Releases an earlier binding first, so a repeated Load does not leave an extra reference to
    // the library.
    Unbind();
    // The bare name must not be looked up in the current folder, where anybody may have put a
    // file of that name.
    SetDllDirectoryW(L"");
    HMODULE module = LoadLibraryW(L"VQComm.dll");
    // The object is already unbound at this point, so a failed load leaves it in the same state as
    // a new one.
    if (!module)
        return VQC_E_NOT_BOUND;
    // Stored before the lookups, so that the Unbind on an incomplete table finds the handle and
    // frees it.
    m_module = module;

    // Names must match the exports exactly, including case. A function added to the table needs
    // its line here, or the check below finds a null entry and rejects the library.
    Fetch(module, "VQC_EnumPort", m_fn.VQC_EnumPort);
    Fetch(module, "VQC_AddPort", m_fn.VQC_AddPort);
    Fetch(module, "VQC_RemovePort", m_fn.VQC_RemovePort);
    Fetch(module, "VQC_SetPort", m_fn.VQC_SetPort);
    Fetch(module, "VQC_GetPort", m_fn.VQC_GetPort);
    Fetch(module, "VQC_PortSetting", m_fn.VQC_PortSetting);
    Fetch(module, "VQC_Open", m_fn.VQC_Open);
    Fetch(module, "VQC_Close", m_fn.VQC_Close);
    Fetch(module, "VQC_Lock", m_fn.VQC_Lock);
    Fetch(module, "VQC_Unlock", m_fn.VQC_Unlock);
    Fetch(module, "VQC_Read", m_fn.VQC_Read);
    Fetch(module, "VQC_Write", m_fn.VQC_Write);
    Fetch(module, "VQC_GetStatus", m_fn.VQC_GetStatus);
    Fetch(module, "VQC_Initialize", m_fn.VQC_Initialize);
    Fetch(module, "VQC_Purge", m_fn.VQC_Purge);
    Fetch(module, "VQC_Reset", m_fn.VQC_Reset);
    Fetch(module, "VQC_RegisterStatusProc", m_fn.VQC_RegisterStatusProc);
    Fetch(module, "VQC_UnregisterStatusProc", m_fn.VQC_UnregisterStatusProc);
    Fetch(module, "VQC_CommunicationTest", m_fn.VQC_CommunicationTest);
    Fetch(module, "VQC_EnumDevPort", m_fn.VQC_EnumDevPort);
    Fetch(module, "VQC_Backup", m_fn.VQC_Backup);
    Fetch(module, "VQC_Restore", m_fn.VQC_Restore);
    Fetch(module, "VQC_FileCheck", m_fn.VQC_FileCheck);
    Fetch(module, "VQC_SetDisableOffOffline", m_fn.VQC_SetDisableOffOffline);
    Fetch(module, "VQC_SetResponseACK", m_fn.VQC_SetResponseACK);
    Fetch(module, "VQC_GetDeviceName", m_fn.VQC_GetDeviceName);
    Fetch(module, "VQC_SetFlowCtrlForced", m_fn.VQC_SetFlowCtrlForced);
    Fetch(module, "VQC_Terminate", m_fn.VQC_Terminate);
    Fetch(module, "VQC_GetSerialNumber", m_fn.VQC_GetSerialNumber);
    Fetch(module, "VQC_GetAccessVersion", m_fn.VQC_GetAccessVersion);
    Fetch(module, "VQC_FindPort", m_fn.VQC_FindPort);
    Fetch(module, "VQC_RegisterDeviceStateCallback", m_fn.VQC_RegisterDeviceStateCallback);
    Fetch(module, "VQC_UnregisterDeviceStateCallback", m_fn.VQC_UnregisterDeviceStateCallback);
    Fetch(module, "VQC_RecoverySending", m_fn.VQC_RecoverySending);
    Fetch(module, "VQC_ReopenPort", m_fn.VQC_ReopenPort);
    Fetch(module, "VQC_GetFirmVersion", m_fn.VQC_GetFirmVersion);
    Fetch(module, "VQC_SetModelType", m_fn.VQC_SetModelType);
    Fetch(module, "VQC_IsWatermarkSupported", m_fn.VQC_IsWatermarkSupported);
    Fetch(module, "VQC_IsARPSupported", m_fn.VQC_IsARPSupported);
    Fetch(module, "VQC_SetPortConnector", m_fn.VQC_SetPortConnector);
    Fetch(module, "VQC_IsSupported", m_fn.VQC_IsSupported);
    Fetch(module, "VQC_IsPortConnectorEnabled", m_fn.VQC_IsPortConnectorEnabled);
    Fetch(module, "VQC_GetPortName", m_fn.VQC_GetPortName);
    Fetch(module, "VQC_RegisterBatStatusProc", m_fn.VQC_RegisterBatStatusProc);
    Fetch(module, "VQC_UnregisterBatStatusProc", m_fn.VQC_UnregisterBatStatusProc);
    Fetch(module, "VQC_IsEnableCommand", m_fn.VQC_IsEnableCommand);
    Fetch(module, "VQC_SetCaller", m_fn.VQC_SetCaller);
    Fetch(module, "VQC_GetCaller", m_fn.VQC_GetCaller);

    // Walks the table as an array of pointers, which works as long as it holds function pointers
    // and nothing else. With 48 entries of 4 bytes, 192 / 4 gives the indexes 0 to 47.
    void* const* entry = reinterpret_cast<void* const*>(&m_fn);
    for (size_t i = 0; i < sizeof m_fn / sizeof(void*); ++i) {
        // One missing function is enough to refuse the library, which spares the callers a null
        // test for each entry.
        if (!entry[i]) {
            Unbind();  // an incomplete library is not used at all
            return VQC_E_NOT_BOUND;
        }
    }
    return VQC_OK;
}

// Buffer, sizes and timeout go to the library unchanged and unchecked. Without a library *got is
// not written, so the caller must look at the result first.
uint32_t VQC::Read(uint8_t* buffer, uint32_t size, uint32_t* got, uint32_t timeoutMs)
{
    return m_module ? m_fn.VQC_Read(buffer, size, got, timeoutMs) : VQC_E_NOT_BOUND;
}

uint32_t VQC::Write(const uint8_t* buffer, uint32_t size, uint32_t* written, uint32_t timeoutMs)
{
    return m_module ? m_fn.VQC_Write(buffer, size, written, timeoutMs) : VQC_E_NOT_BOUND;
}

uint32_t VQC::Purge()
{
    return m_module ? m_fn.VQC_Purge() : VQC_E_NOT_BOUND;
}

uint32_t VQC::Lock()
{
    return m_module ? m_fn.VQC_Lock() : VQC_E_NOT_BOUND;
}

uint32_t VQC::Unlock()
{
    return m_module ? m_fn.VQC_Unlock() : VQC_E_NOT_BOUND;
}

uint32_t VQC::SetFlowCtrlForced(uint32_t value)
{
    return m_module ? m_fn.VQC_SetFlowCtrlForced(value) : VQC_E_NOT_BOUND;
}

uint32_t VQC::RecoverySending()
{
    return m_module ? m_fn.VQC_RecoverySending() : VQC_E_NOT_BOUND;
}

// Passes on the library's answer as it is, including VQC_E_OPEN for a port that is already open;
// OpenPortWithRetries is what turns that into success.
uint32_t VQC::Open(uint32_t mode)
{
    return m_module ? m_fn.VQC_Open(mode) : VQC_E_NOT_BOUND;
}

// Closes the port but keeps the library bound, so Open can follow without another Load.
uint32_t VQC::Close()
{
    return m_module ? m_fn.VQC_Close() : VQC_E_NOT_BOUND;
}

// Without a library *status keeps its old value; only the return value tells the two cases apart.
uint32_t VQC::GetStatus(uint32_t* status)
{
    return m_module ? m_fn.VQC_GetStatus(status) : VQC_E_NOT_BOUND;
}

uint32_t VQC::Reset()
{
    return m_module ? m_fn.VQC_Reset() : VQC_E_NOT_BOUND;
}

uint32_t VQC::SetDisableOffOffline()
{
    return m_module ? m_fn.VQC_SetDisableOffOffline() : VQC_E_NOT_BOUND;
}

uint32_t VQC::SetResponseACK(uint32_t value)
{
    return m_module ? m_fn.VQC_SetResponseACK(value) : VQC_E_NOT_BOUND;
}
