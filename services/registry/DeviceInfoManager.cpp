/*
 * Loads the Identcore library, binds its exports into m_x, and turns each engine operation into a
 * call through one of those pointers with m_handle first. The Load that takes a folder must
 * succeed before an operation can reach the engine. Strings go out as a pointer and a 32-bit
 * length, and GetIntValue builds a numeric read from GetValueLength and GetValue. SetLoadOption
 * only stores a flag, which the no-argument Load and GetBlockData later pass on as 1 or 0.
 */
#include "DeviceInfoManager.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// Same order as the fields of Exports, because BindExports fills them by position: a name moved
// here alone would be called through the wrong signature.
const char* const kExports[] = {
    "GetJOSNParser", "Load", "Unload", "IsLoad", "GetValueLength", "GetValue", "SetValue",
    "SetDeviceInfo", "ModeIn", "ModeOut", "GetCommand", "SetBlockData", "GetBlockData",
    "DeleteBlockData", "GetBlockDataInfo",
};

// Leading blanks skipped, an optional sign, digits up to the first non-digit; none gives 0.
int ReadDecimal(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = false;
    if (*text == '-' || *text == '+')
        negative = *text++ == '-';
    long long v = 0;
    while (*text >= '0' && *text <= '9') {
        v = v * 10 + (*text++ - '0');
        // Capping at each digit keeps the next v * 10 from overflowing, however long the text. The
        // cap is 2147483648 so that -2147483648 stays reachable; a positive value is lowered to
        // 2147483647 below.
        if (v > 0x80000000LL)
            v = 0x80000000LL;
    }
    if (negative)
        v = -v;
    if (v > 0x7FFFFFFF)
        v = 0x7FFFFFFF;
    return static_cast<int>(v);
}
}  // namespace

CDeviceInfoManager::CDeviceInfoManager() : m_loadOption(false)
{
    ClearExports();
}

CDeviceInfoManager::~CDeviceInfoManager()
{
    // Finalises the engine while its library is still loaded; the base destructor repeats the call
    // and finds nothing left to do.
    CManagerBase::UnloadEngine();
    ClearExports();
}

void CDeviceInfoManager::ClearExports()
{
    std::memset(&m_x, 0, sizeof m_x);
}

int CDeviceInfoManager::Load(void* initArg, const std::wstring& folder)
{
    return LoadEngine(folder, L"Identcore.dll", initArg, kExports, 15, reinterpret_cast<FARPROC*>(&m_x));
}

// Tests m_handle as well as the pointer because UnloadEngine clears the handle but leaves m_x
// filled. The ## drops the comma when an operation has no further arguments.
#define DI_CALL(fn, ...) \
    ((!m_handle || !m_x.fn) ? ENGINE_ERR_UNAVAILABLE : m_x.fn(m_handle, ##__VA_ARGS__))

int CDeviceInfoManager::GetJOSNParser(uint32_t a, uint32_t b) { return DI_CALL(GetJOSNParser, a, b); }
int CDeviceInfoManager::Load() { return DI_CALL(Load, m_loadOption ? 1 : 0); }
int CDeviceInfoManager::Unload() { return DI_CALL(Unload); }
int CDeviceInfoManager::IsLoad() { return DI_CALL(IsLoad); }
int CDeviceInfoManager::ModeIn() { return DI_CALL(ModeIn); }
int CDeviceInfoManager::ModeOut() { return DI_CALL(ModeOut); }
int CDeviceInfoManager::GetBlockDataInfo(uint32_t a) { return DI_CALL(GetBlockDataInfo, a); }

int CDeviceInfoManager::GetCommand(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f)
{
    if (!m_handle)
        return ENGINE_ERR_UNAVAILABLE;
    return m_x.GetCommand ? m_x.GetCommand(m_handle, a, b, c, d, e, f) : 0;
}

int CDeviceInfoManager::SetDeviceInfo(uint32_t a)
{
    if (!m_handle)
        return ENGINE_ERR_UNAVAILABLE;
    return m_x.SetDeviceInfo ? m_x.SetDeviceInfo(m_handle, a) : 0;
}

int CDeviceInfoManager::GetValueLength(const std::string& key, uint32_t* length)
{
    return DI_CALL(GetValueLength, key.data(), static_cast<uint32_t>(key.size()), length);
}

int CDeviceInfoManager::GetValue(const std::string& key, char* buffer, uint32_t size)
{
    if (!buffer || size == 0)
        return ENGINE_ERR_ARGUMENT;
    // Cleared before the call, so the caller sees zeros instead of old bytes even when no engine
    // is loaded.
    std::memset(buffer, 0, size);
    return DI_CALL(GetValue, key.data(), static_cast<uint32_t>(key.size()), buffer, size);
}

// Asks for the length, reads that many bytes and parses them, so the text "42x" gives 42. A result
// other than 1 is passed on and leaves *value untouched.
int CDeviceInfoManager::GetIntValue(const std::string& key, int* value)
{
    if (!value)
        return ENGINE_ERR_ARGUMENT;
    uint32_t length = 0;
    int r = GetValueLength(key, &length);
    if (r != 1)
        return r;
    // An empty value counts as 0; GetValue would refuse a size of 0 with ENGINE_ERR_ARGUMENT.
    if (length == 0) {
        *value = 0;
        return 1;
    }
    // One more byte than the engine asked for, so the text always ends with a NUL here.
    std::vector<char> buffer(length + 1, 0);
    r = GetValue(key, buffer.data(), length);
    if (r != 1)
        return r;
    *value = ReadDecimal(buffer.data());
    return 1;
}

int CDeviceInfoManager::SetBlockData(const std::string& a, const std::string& b, uint32_t c, uint32_t d, uint32_t e)
{
    return DI_CALL(SetBlockData, a.data(), static_cast<uint32_t>(a.size()), b.data(),
                   static_cast<uint32_t>(b.size()), c, d, e);
}

int CDeviceInfoManager::GetBlockData(const std::string& a, const std::string& b, uint32_t c, uint32_t d, uint32_t e, uint8_t)
{
    return DI_CALL(GetBlockData, a.data(), static_cast<uint32_t>(a.size()), b.data(),
                   static_cast<uint32_t>(b.size()), c, d, e, m_loadOption ? 1 : 0);
}

int CDeviceInfoManager::DeleteBlockData(const std::string& a, const std::string& b)
{
    return DI_CALL(DeleteBlockData, a.data(), static_cast<uint32_t>(a.size()), b.data(),
                   static_cast<uint32_t>(b.size()));
}

int CDeviceInfoManager::SetLoadOption(bool option)
{
    m_loadOption = option;
    return 1;
}

int CDeviceInfoManager::SetValue(const std::string& key, const std::string& value, uint32_t c)
{
    return DI_CALL(SetValue, key.data(), static_cast<uint32_t>(key.size()), value.data(),
                   static_cast<uint32_t>(value.size()), c);
}
