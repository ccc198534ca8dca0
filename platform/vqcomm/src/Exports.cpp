// The exported functions of VQComm.dll: each one runs the library's operation, keeps every
// exception inside the library and writes its line to the wire log.
#include "Library.h"
#include "Paths.h"
#include "StatusMonitor.h"
#include "WireLog.h"

#include <cstring>
#include <type_traits>

using vqcomm::Library;
using vqcomm::StatusMonitor;
using vqcomm::WireLog;

namespace {

// Process-wide settings that the library only keeps.
struct Settings {
    // Read back by VQC_GetCaller. VQC_SetCaller admits 0 to 4, and it is 0 until set.
    uint32_t caller = 0;
    uint32_t modelType = 0;
    uint32_t responseAck = 0;
    uint32_t flowCtrlForced = 0;
    // Kept as given, but VQC_IsPortConnectorEnabled reports it only as 0 or 1.
    uint32_t portConnector = 0;
    VQC_DEVSTATE_PROC devState = nullptr;
    void* devStateContext = nullptr;
    VQC_BATSTATUS_PROC batStatus = nullptr;
    void* batStatusContext = nullptr;
    // The five arguments of VQC_RegistReciveDataCallBack in their order, or zeros when nothing is
    // registered.
    uint32_t receiveData[5] = {};
} g_settings;

// Runs an operation and turns any C++ exception into VQC_E_COMM, because callers across the C
// interface cannot catch it. Exports call Lib() inside the lambda, so an exception from reaching
// the instance is covered as well.
template <typename F>
uint32_t Safe(F f)
{
    try {
        return f();
    } catch (...) {
        return VQC_E_COMM;
    }
}

// Short formatters for the log lines: U writes decimal, X hexadecimal, and P a pointer as 32 bits
// or the word null.
std::string U(uint32_t v) { return std::to_string(v); }
std::string X(uint32_t v) { return WireLog::Hex32(v); }
std::string P(const void* p) { return p ? X(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p))) : "null"; }

// Formats wide text that may lack a terminator: reading stops at the first NUL or after the given
// number of units, whichever comes first.
std::string W(const wchar_t* text, size_t units)
{
    if (!text)
        return "null";
    size_t n = 0;
    while (n < units && text[n])
        ++n;
    std::string s = vqcomm::WideToUtf8(std::wstring(text, n));
    // Spaces separate the parts of a log line, so those inside a value become underscores: "Port
    // 1" is logged as "Port_1".
    for (char& c : s)
        if (c == ' ')
            c = '_';
    return s;
}

// Writes a record as kind:name, with each part cut at 260 units in case it has no terminator.
std::string Rec(const PortRecord* r)
{
    return r ? W(r->portKind, 260) + ":" + W(r->portName, 260) : "null";
}

// strnlen bounds the read, so a text that fills its buffer without a NUL is still logged within
// max bytes.
std::string Text(const char* s, size_t max)
{
    return s ? std::string(s, strnlen(s, max)) : std::string("null");
}

// Writes name(arguments) -> result, followed by the extra part when there is one. Exports call it
// after the operation, so output values can appear in the line and the result is already settled.
void Log(const char* name, const std::string& args, uint32_t result, const std::string& extra = std::string())
{
    try {
        if (!WireLog::Enabled())
            return;
        std::string line = std::string(name) + "(" + args + ") -> " + X(result);
        if (!extra.empty())
            line += " " + extra;
        WireLog::Write(line);
    } catch (...) {
        // the log is lost, the call is not
    }
}

Library& Lib() { return Library::Instance(); }

// Returns the success code so that a setter can store, log and return in the same shape as the
// other exports. It cannot throw, so its callers do without Safe.
uint32_t Keep(uint32_t* field, uint32_t value)
{
    *field = value;
    return VQC_OK;
}

// Hands out a value through a pointer. A null pointer gives VQC_E_BAD_ARGUMENT, and callers may
// read the output only when the result is VQC_OK.
uint32_t GetFlag(uint32_t* out, uint32_t value)
{
    if (!out)
        return VQC_E_BAD_ARGUMENT;
    *out = value;
    return VQC_OK;
}

}  // namespace

extern "C" {

// Declares every function of the two lists before the definitions. With C linkage a name cannot be
// overloaded, so a definition whose parameters differ from its list entry does not compile.
#define VQC_EXPORT(name, params) uint32_t __stdcall VQC_##name params;
VQC_FUNCTION_LIST(VQC_EXPORT)
VQC_CALLBACK_FUNCTION_LIST(VQC_EXPORT)
#undef VQC_EXPORT

uint32_t __stdcall VQC_EnumPort(PortRecord** array, uint32_t count, uint32_t* countOut, uint32_t flag)
{
    uint32_t r = Safe([&] { return Lib().EnumPort(array, count, countOut, flag); });
    // The array is logged as an address only. The count is an output and is read after the call,
    // if the caller asked for it.
    Log("VQC_EnumPort", "array=" + P(array) + ",count=" + U(count) + ",flag=" + U(flag), r,
        countOut ? "countOut=" + U(*countOut) : std::string());
    return r;
}

uint32_t __stdcall VQC_AddPort(const PortRecord* record)
{
    uint32_t r = Safe([&] { return Lib().AddPort(record); });
    Log("VQC_AddPort", "record=" + Rec(record), r);
    return r;
}

uint32_t __stdcall VQC_RemovePort(const PortRecord* record)
{
    uint32_t r = Safe([&] { return Lib().RemovePort(record); });
    Log("VQC_RemovePort", "record=" + Rec(record), r);
    return r;
}

uint32_t __stdcall VQC_SetPort(const PortRecord* record)
{
    uint32_t r = Safe([&] { return Lib().SetPort(record); });
    // The device name goes into the extra part, since Rec shows only kind and name.
    Log("VQC_SetPort", "record=" + Rec(record), r,
        record ? "device=" + W(record->deviceName, 260) : std::string());
    return r;
}

uint32_t __stdcall VQC_GetPort(PortRecord* record)
{
    uint32_t r = Safe([&] { return Lib().GetPort(record); });
    // The record is an output, so its address is logged as the argument and its contents only
    // after success.
    Log("VQC_GetPort", "record=" + P(record), r, r == VQC_OK ? "port=" + Rec(record) : std::string());
    return r;
}

uint32_t __stdcall VQC_PortSetting(PortRecord* record)
{
    // Only the pointer is checked; the record stays unchanged and success is reported at once.
    uint32_t r = record ? VQC_OK : VQC_E_BAD_ARGUMENT;  // the stand-in has no settings dialog
    Log("VQC_PortSetting", "record=" + Rec(record), r);
    return r;
}

uint32_t __stdcall VQC_Open(uint32_t mode)
{
    uint32_t r = Safe([&] { return Lib().Open(mode); });
    Log("VQC_Open", "mode=" + U(mode), r);
    return r;
}

uint32_t __stdcall VQC_Close()
{
    uint32_t r = Safe([&] { return Lib().Close(); });
    Log("VQC_Close", "", r);
    return r;
}

uint32_t __stdcall VQC_Lock()
{
    uint32_t r = Safe([&] { return Lib().Lock(); });
    Log("VQC_Lock", "", r);
    return r;
}

uint32_t __stdcall VQC_Unlock()
{
    uint32_t r = Safe([&] { return Lib().Unlock(); });
    Log("VQC_Unlock", "", r);
    return r;
}

uint32_t __stdcall VQC_Read(uint8_t* buffer, uint32_t size, uint32_t* got, uint32_t timeoutMs)
{
    uint32_t r = Safe([&] { return Lib().Read(buffer, size, got, timeoutMs); });
    // The byte count is optional for the log: without it n is 0 and no bytes are shown. With 3
    // bytes read the line ends in got=3 and R= with those bytes.
    uint32_t n = got ? *got : 0;
    Log("VQC_Read", "size=" + U(size) + ",timeout=" + U(timeoutMs), r,
        "got=" + U(n) + (n ? " R=" + WireLog::Hex(buffer, n) : std::string()));
    return r;
}

uint32_t __stdcall VQC_Write(const uint8_t* buffer, uint32_t size, uint32_t* written, uint32_t timeoutMs)
{
    uint32_t r = Safe([&] { return Lib().Write(buffer, size, written, timeoutMs); });
    // The log shows the bytes reported as written, not the whole request: 10 bytes offered and 4
    // written give size=10, written=4 and the first 4 bytes after W=.
    uint32_t n = written ? *written : 0;
    Log("VQC_Write", "size=" + U(size) + ",timeout=" + U(timeoutMs), r,
        "written=" + U(n) + (n ? " W=" + WireLog::Hex(buffer, n) : std::string()));
    return r;
}

uint32_t __stdcall VQC_GetStatus(uint32_t* status)
{
    uint32_t r = Safe([&] { return Lib().GetStatus(status); });
    // The value is read through the pointer only after success; otherwise the line shows just the
    // address and the result.
    Log("VQC_GetStatus", "status=" + P(status), r, r == VQC_OK ? "value=" + X(*status) : std::string());
    return r;
}

uint32_t __stdcall VQC_Initialize()
{
    uint32_t r = Safe([&] { return Lib().Initialize(); });
    Log("VQC_Initialize", "", r);
    return r;
}

uint32_t __stdcall VQC_Purge()
{
    uint32_t r = Safe([&] { return Lib().Purge(); });
    Log("VQC_Purge", "", r);
    return r;
}

uint32_t __stdcall VQC_Reset()
{
    uint32_t r = Safe([&] { return Lib().Reset(); });
    Log("VQC_Reset", "", r);
    return r;
}

uint32_t __stdcall VQC_RegisterStatusProc(VQC_STATUS_PROC proc, uint32_t context)
{
    // Status callbacks belong to StatusMonitor and not to Library. The context is a plain 32-bit
    // number here, while the raw status callback takes a pointer.
    uint32_t r = Safe([&] { return StatusMonitor::Instance().RegisterProc(proc, context); });
    Log("VQC_RegisterStatusProc", "proc=" + P(reinterpret_cast<const void*>(proc)) + ",context=" + X(context), r);
    return r;
}

uint32_t __stdcall VQC_UnregisterStatusProc()
{
    uint32_t r = Safe([&] { return StatusMonitor::Instance().UnregisterProc(); });
    Log("VQC_UnregisterStatusProc", "", r);
    return r;
}

uint32_t __stdcall VQC_CommunicationTest(PortRecord* record)
{
    uint32_t r = Safe([&] { return Lib().CommunicationTest(record); });
    Log("VQC_CommunicationTest", "record=" + Rec(record), r);
    return r;
}

uint32_t __stdcall VQC_EnumDevPort(const wchar_t* kind, PortRecord** array, uint32_t capacity, uint32_t* needed)
{
    uint32_t r = Safe([&] { return Lib().EnumDevPort(kind, array, capacity, needed); });
    // The needed count is logged whatever the result, so a call with too small a capacity can be
    // followed in the log.
    Log("VQC_EnumDevPort", "kind=" + W(kind, 64) + ",array=" + P(array) + ",capacity=" + U(capacity), r,
        needed ? "needed=" + U(*needed) : std::string());
    return r;
}

uint32_t __stdcall VQC_Backup(const wchar_t* file)
{
    // A null name is told apart from a valid call to an operation the library does not offer. The
    // file itself is not opened; restore and file check answer the same way.
    uint32_t r = file ? VQC_E_NOT_SUPPORTED : VQC_E_BAD_ARGUMENT;
    Log("VQC_Backup", "file=" + W(file, 260), r);
    return r;
}

uint32_t __stdcall VQC_Restore(const wchar_t* file)
{
    uint32_t r = file ? VQC_E_NOT_SUPPORTED : VQC_E_BAD_ARGUMENT;
    Log("VQC_Restore", "file=" + W(file, 260), r);
    return r;
}

uint32_t __stdcall VQC_FileCheck(const wchar_t* file)
{
    uint32_t r = file ? VQC_E_NOT_SUPPORTED : VQC_E_BAD_ARGUMENT;
    Log("VQC_FileCheck", "file=" + W(file, 260), r);
    return r;
}

uint32_t __stdcall VQC_SetDisableOffOffline()
{
    // Accepted without storing anything, so repeated calls make no difference.
    Log("VQC_SetDisableOffOffline", "", VQC_OK);
    return VQC_OK;
}

uint32_t __stdcall VQC_SetResponseACK(uint32_t value)
{
    uint32_t r = Keep(&g_settings.responseAck, value);
    Log("VQC_SetResponseACK", "value=" + U(value), r);
    return r;
}

uint32_t __stdcall VQC_GetDeviceName(char* name160)
{
    uint32_t r = Safe([&] { return Lib().GetDeviceName(name160); });
    // The name is read back only after success and within 160 bytes, the buffer size the parameter
    // name asks of the caller.
    Log("VQC_GetDeviceName", "buffer=" + P(name160), r, r == VQC_OK ? "name=" + Text(name160, 160) : std::string());
    return r;
}

uint32_t __stdcall VQC_GetPortName(const PortRecord* record, wchar_t* out, uint32_t capacity)
{
    uint32_t r = Safe([&] { return Lib().GetPortName(record, out, capacity); });
    // The capacity also bounds the log's reading of the output, so a name that fills the buffer
    // exactly is not read past its end.
    Log("VQC_GetPortName", "record=" + Rec(record) + ",capacity=" + U(capacity), r,
        r == VQC_OK ? "name=" + W(out, capacity) : std::string());
    return r;
}

uint32_t __stdcall VQC_SetFlowCtrlForced(uint32_t value)
{
    uint32_t r = Keep(&g_settings.flowCtrlForced, value);
    Log("VQC_SetFlowCtrlForced", "value=" + U(value), r);
    return r;
}

uint32_t __stdcall VQC_Terminate()
{
    uint32_t r = Safe([&] { return Lib().Terminate(); });
    Log("VQC_Terminate", "", r);
    return r;
}

uint32_t __stdcall VQC_GetSerialNumber(char* out160)
{
    // Takes the text from the device state under this key. The log line carries the buffer's
    // address and not the serial number; VQC_GetFirmVersion does the same for its key.
    uint32_t r = Safe([&] { return Lib().GetStateText("ident.serial", out160); });
    Log("VQC_GetSerialNumber", "buffer=" + P(out160), r);
    return r;
}

uint32_t __stdcall VQC_GetAccessVersion(uint32_t* version)
{
    // A fixed number that does not depend on the port or the device, so it can be asked before
    // opening.
    uint32_t r = GetFlag(version, 0x00010000u);
    Log("VQC_GetAccessVersion", "version=" + P(version), r);
    return r;
}

uint32_t __stdcall VQC_FindPort(PortRecord* record)
{
    uint32_t r = Safe([&] { return Lib().FindPort(record); });
    // The record is logged like that of VQC_GetPort: address first, contents only when a port was
    // found.
    Log("VQC_FindPort", "record=" + P(record), r, r == VQC_OK ? "port=" + Rec(record) : std::string());
    return r;
}

uint32_t __stdcall VQC_RegisterDeviceStateCallback(VQC_DEVSTATE_PROC proc, void* context)
{
    // Kept only: the simulated device reports no device-state changes.
    g_settings.devState = proc;
    // A later registration replaces both the function and its context; there is room for one pair.
    g_settings.devStateContext = context;
    Log("VQC_RegisterDeviceStateCallback", "proc=" + P(reinterpret_cast<const void*>(proc)), VQC_OK);
    return VQC_OK;
}

uint32_t __stdcall VQC_UnregisterDeviceStateCallback()
{
    // Succeeds even when nothing was registered. Both fields are cleared together so that no
    // context stays behind without its function.
    g_settings.devState = nullptr;
    g_settings.devStateContext = nullptr;
    Log("VQC_UnregisterDeviceStateCallback", "", VQC_OK);
    return VQC_OK;
}

uint32_t __stdcall VQC_RecoverySending()
{
    uint32_t r = Safe([&] { return Lib().RecoverySending(); });
    Log("VQC_RecoverySending", "", r);
    return r;
}

uint32_t __stdcall VQC_ReopenPort()
{
    uint32_t r = Safe([&] { return Lib().ReopenPort(); });
    Log("VQC_ReopenPort", "", r);
    return r;
}

uint32_t __stdcall VQC_GetFirmVersion(char* out160)
{
    uint32_t r = Safe([&] { return Lib().GetStateText("ident.firmware", out160); });
    Log("VQC_GetFirmVersion", "buffer=" + P(out160), r);
    return r;
}

uint32_t __stdcall VQC_SetModelType(uint32_t type)
{
    uint32_t r = Keep(&g_settings.modelType, type);
    Log("VQC_SetModelType", "type=" + U(type), r);
    return r;
}

uint32_t __stdcall VQC_IsWatermarkSupported(uint32_t* out)
{
    // The answer 0 comes with VQC_OK: the question succeeded and the feature is absent. Callers
    // must check the output and not just the result.
    uint32_t r = GetFlag(out, 0);
    Log("VQC_IsWatermarkSupported", "out=" + P(out), r);
    return r;
}

uint32_t __stdcall VQC_IsARPSupported(uint32_t* out)
{
    uint32_t r = GetFlag(out, 0);
    Log("VQC_IsARPSupported", "out=" + P(out), r);
    return r;
}

uint32_t __stdcall VQC_SetPortConnector(uint32_t value)
{
    uint32_t r = Keep(&g_settings.portConnector, value);
    Log("VQC_SetPortConnector", "value=" + U(value), r);
    return r;
}

uint32_t __stdcall VQC_IsSupported(uint32_t feature, uint32_t* out)
{
    // Feature 6 is the only one the simulated device has.
    uint32_t r = GetFlag(out, feature == 6 ? 1u : 0u);
    // Feature 6 logs value=1 and feature 5 value=0, both with VQC_OK. A null output gives an
    // error, and then the value is not read.
    Log("VQC_IsSupported", "feature=" + U(feature), r, r == VQC_OK ? "value=" + U(*out) : std::string());
    return r;
}

uint32_t __stdcall VQC_IsPortConnectorEnabled(uint32_t* out)
{
    // Any nonzero setting counts as enabled: after VQC_SetPortConnector(5) the answer is 1. Before
    // any call it is 0.
    uint32_t r = GetFlag(out, g_settings.portConnector ? 1u : 0u);
    Log("VQC_IsPortConnectorEnabled", "out=" + P(out), r);
    return r;
}

uint32_t __stdcall VQC_RegisterBatStatusProc(VQC_BATSTATUS_PROC proc, void* context)
{
    // Kept only: the simulated device has no battery.
    g_settings.batStatus = proc;
    // Holds one function and context pair, like the device-state registration.
    g_settings.batStatusContext = context;
    Log("VQC_RegisterBatStatusProc", "proc=" + P(reinterpret_cast<const void*>(proc)), VQC_OK);
    return VQC_OK;
}

uint32_t __stdcall VQC_UnregisterBatStatusProc()
{
    g_settings.batStatus = nullptr;
    g_settings.batStatusContext = nullptr;
    Log("VQC_UnregisterBatStatusProc", "", VQC_OK);
    return VQC_OK;
}

uint32_t __stdcall VQC_IsEnableCommand(uint32_t command, uint32_t* out)
{
    // Every command number gets the answer 1; the number serves only the log.
    uint32_t r = GetFlag(out, 1);
    Log("VQC_IsEnableCommand", "command=" + U(command), r);
    return r;
}

uint32_t __stdcall VQC_SetCaller(uint32_t caller)
{
    // A caller above 4 is refused and the earlier value stays, so 5 after 2 leaves VQC_GetCaller
    // answering 2.
    uint32_t r = caller <= 4 ? Keep(&g_settings.caller, caller) : VQC_E_BAD_ARGUMENT;
    Log("VQC_SetCaller", "caller=" + U(caller), r);
    return r;
}

uint32_t __stdcall VQC_GetCaller(uint32_t* caller)
{
    uint32_t r = GetFlag(caller, g_settings.caller);
    Log("VQC_GetCaller", "caller=" + P(caller), r);
    return r;
}

uint32_t __stdcall VQC_RegistRawStatusCallBack(VQC_RAWSTATUS_PROC proc, void* context)
{
    // Goes to StatusMonitor like the plain status callback, but through a registration of its own
    // with its own unregister call.
    uint32_t r = Safe([&] { return StatusMonitor::Instance().RegisterRaw(proc, context); });
    Log("VQC_RegistRawStatusCallBack", "proc=" + P(reinterpret_cast<const void*>(proc)) + ",context=" + P(context), r);
    return r;
}

uint32_t __stdcall VQC_UnregistRawStatusCallback()
{
    uint32_t r = Safe([&] { return StatusMonitor::Instance().UnregisterRaw(); });
    Log("VQC_UnregistRawStatusCallback", "", r);
    return r;
}

uint32_t __stdcall VQC_RegistReciveDataCallBack(uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5)
{
    // Kept only: the simulated device sends no unasked data.
    uint32_t v[5] = {a1, a2, a3, a4, a5};
    // The arguments are gathered in an array of the same size as the setting, so one copy replaces
    // all five and nothing of an earlier registration remains.
    std::memcpy(g_settings.receiveData, v, sizeof v);
    Log("VQC_RegistReciveDataCallBack",
        X(a1) + "," + X(a2) + "," + X(a3) + "," + X(a4) + "," + X(a5), VQC_OK);
    return VQC_OK;
}

uint32_t __stdcall VQC_UnregistReciveDataCallBack(uint32_t a1)
{
    // Clears all five values whatever the argument is; a1 appears only in the log.
    std::memset(g_settings.receiveData, 0, sizeof g_settings.receiveData);
    Log("VQC_UnregistReciveDataCallBack", X(a1), VQC_OK);
    return VQC_OK;
}

}  // extern "C"

// Every export has exactly the type its table entry declares.
#define VQC_CHECK_TYPE(name, params) \
    static_assert(std::is_same<decltype(&VQC_##name), PFN_VQC_##name>::value, #name);
// The comparison includes the return type and the calling convention. A caller that casts an
// export's address to its PFN_VQC_ type depends on both, because a stdcall function removes its
// own arguments from the stack.
VQC_FUNCTION_LIST(VQC_CHECK_TYPE)
VQC_CALLBACK_FUNCTION_LIST(VQC_CHECK_TYPE)
#undef VQC_CHECK_TYPE
