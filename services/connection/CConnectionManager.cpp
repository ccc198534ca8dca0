/*
 * Opens, tests and closes the printer port through one communication object and finds out the
 * connected printer's name. Two flags record progress: m_connected follows the bare port, while
 * m_opened also needs a successful initialisation. Opening selects the port, connects with retries
 * and then initialises; closing runs the other way round. The name comes from one of three sources
 * chosen by the model information, and a name read from the device is also written into the port's
 * record. Managers taken from the engine registry are released on every path once obtained.
 */
#include "CConnectionManager.h"

#include "PortOpening.h"
#include "TextConvert.h"
#include "services/IAppInfo.h"
#include "services/IModelInfo.h"
#include "services/IOutsideManagers.h"
#include "services/ISettingManagers.h"

#include <cstring>
#include <vector>

namespace {

const ModelItemId kItemModelNameDleDc4 = 0x10001;
const ModelItemId kItemDeviceInfoGroup = 0x300;
const ModelItemId kItemCheckCommand = 0xF0020300;
const uint32_t kNameBuffer = 260;

// The text of a buffer up to its first NUL, never past the buffer's end.
std::string TextOf(const std::vector<char>& buffer)
{
    // The size check comes first, so a buffer filled without a NUL gives its whole content and is
    // not read past its end.
    size_t n = 0;
    while (n < buffer.size() && buffer[n])
        ++n;
    return std::string(buffer.data(), n);
}

}  // namespace

// The result is null without an application or when it leaves the pointer unset. The cast from
// void* is unchecked, so T must be exactly the interface the application stores for this id.
template <class T>
T* CConnectionManager::Request(int id)
{
    void* p = nullptr;
    if (m_app)
        m_app->RequestInterface(id, &p);
    return static_cast<T*>(p);
}

// The test result is returned at once when it is nonzero, with the flags untouched. On success the
// record is overwritten with the library's current port, and that completed record is what Open
// then selects.
uint32_t CConnectionManager::TestConnection(PortRecord* record, bool openAfter)
{
    if (!m_comm.Module())
        return VQC_E_NOT_BOUND;
    const VQCFunctionTable& f = m_comm.Functions();
    uint32_t r = f.VQC_CommunicationTest(record);
    if (r != 0)
        return r;
    f.VQC_GetPort(record);
    return openAfter ? Open(record, 0) : 0;
}

// The flag drops first, so any early return leaves the manager not open. If only the
// initialisation fails, m_connected stays true while m_opened is false. A null record keeps the
// port the library has selected.
uint32_t CConnectionManager::Open(PortRecord* record, uint32_t mode)
{
    m_opened = false;
    if (m_comm.Module()) {
        if (record)
            m_comm.Functions().VQC_SetPort(record);
        m_comm.Functions().VQC_GetPort(record);
    }
    uint32_t r = Connect(mode);
    if (r != 0)
        return r;
    if (!m_comm.Module())
        return VQC_E_NOT_BOUND;
    r = m_comm.Functions().VQC_Initialize();
    if (r == 0)
        m_opened = true;
    return r;
}

uint32_t CConnectionManager::Connect(uint32_t mode)
{
    m_connected = false;
    PortOpenPlan plan;
    plan.tries = kOpenTries;
    plan.mode = mode;
    // Open initialises the port itself after connecting, so the loop must not do it as well.
    plan.initialise = false;
    // Preset so that a loop ending without a result of its own still gives an error and not zero.
    uint32_t r = VQC_E_NOT_BOUND;
    plan.result = &r;
    if (OpenPortWithRetries(m_comm, plan) != PortOpenOutcome::Opened)
        return r;
    m_connected = true;
    return 0;
}

uint32_t CConnectionManager::Disconnect()
{
    uint32_t r = m_comm.Close();
    m_connected = false;
    return r;
}

// The port is closed before the library is terminated. The caller gets the result of the
// termination, not that of the closing, and both flags end up false whatever the library answers.
uint32_t CConnectionManager::Close()
{
    Disconnect();
    uint32_t r = m_comm.Module() ? m_comm.Functions().VQC_Terminate() : VQC_E_NOT_BOUND;
    m_opened = false;
    return r;
}

bool CConnectionManager::ReadNameByRealTime(std::string& utf8)
{
    IEngineManager* engines = Request<IEngineManager>(REQ_ENGINE_MANAGER);
    IManagerBase* p = nullptr;
    if (!engines || engines->GetManager(ENGINE_REAL_TIME_CMD, &p) != 0)
        return false;
    std::vector<char> buffer(kNameBuffer, 0);
    // Only an answer of 1 counts as success. The text has been written to the local buffer by
    // then, so the manager can be released before it is read.
    bool ok = ManagerCast<IRealTimeCmdManager>(p)->Op6(0x66, reinterpret_cast<uintptr_t>(buffer.data()),
                                                       kNameBuffer) == 1;
    engines->Release(ENGINE_REAL_TIME_CMD);
    if (ok)
        utf8 = TextOf(buffer);
    return ok;
}

// Reloading unloads first, which makes the load check below fetch the information anew. Without
// it, information already loaded is used as it is.
bool CConnectionManager::ReadNameByDeviceInfo(std::string& utf8, bool reload)
{
    IEngineManager* engines = Request<IEngineManager>(REQ_ENGINE_MANAGER);
    IManagerBase* p = nullptr;
    if (!engines || engines->GetManager(ENGINE_DEVICE_INFO, &p) != 0)
        return false;
    IDeviceInfoManager* info = ManagerCast<IDeviceInfoManager>(p);
    if (reload)
        info->Unload();
    if (!info->IsLoad() && info->Load() != 1) {
        engines->Release(ENGINE_DEVICE_INFO);
        return false;
    }
    std::vector<char> buffer(kNameBuffer, 0);
    std::string key = std::string("PrinterSpec") + "/" + "Product" + "/" + "TypeName";
    bool ok = info->GetValue(key, buffer.data(), kNameBuffer) == 1;
    // The product name is only asked for when the device gives no type name.
    if (!ok) {
        key = std::string("PrinterSpec") + "/" + "Product" + "/" + "ProductName";
        ok = info->GetValue(key, buffer.data(), kNameBuffer) == 1;
    }
    engines->Release(ENGINE_DEVICE_INFO);
    if (ok)
        utf8 = TextOf(buffer);
    return ok;
}

bool CConnectionManager::CheckByCustomizeValue(std::wstring& name)
{
    IModelInfoManager* model = Request<IModelInfoManager>(REQ_MODEL_INFO_MANAGER);
    IAppInfo* appInfo = Request<IAppInfo>(REQ_APP_INFO);
    IEngineManager* engines = Request<IEngineManager>(REQ_ENGINE_MANAGER);
    IManagerBase* p = nullptr;
    if (!model || !appInfo || !engines || engines->GetManager(ENGINE_CUSTOMIZE_VALUE, &p) != 0)
        return false;
    ICustomizeValueManager* cv = ManagerCast<ICustomizeValueManager>(p);
    bool found = false;
    int number = 0;
    char option[kNameBuffer] = {};
    if (model->GetItemInt(kItemCheckCommand, &number, option, sizeof option)) {
        uint8_t n = static_cast<uint8_t>(number);
        // The option text selects the query: value 1 with option "98" asks IsSupportSP(1), while
        // value 119 with an empty option asks IsSupport(119).
        int supported = std::strcmp(option, "98") == 0 ? cv->IsSupportSP(n) : cv->IsSupport(n);
        if (supported == 1) {
            name = appInfo->ModelName();
            found = true;
        }
    }
    engines->Release(ENGINE_CUSTOMIZE_VALUE);
    return found;
}

// Starts from the library's current record so that only the device name changes and the port's
// kind and name survive. The port is closed before the change and opened again in mode 1 after it.
void CConnectionManager::RenamePort(const std::wstring& name)
{
    m_comm.Close();
    if (!m_comm.Module())
        return;
    PortRecord record;
    std::memset(&record, 0, sizeof record);
    m_comm.Functions().VQC_GetPort(&record);
    // Cuts the name to 259 characters, so one of 300 loses its last 41. The field is zeroed first,
    // so nothing of a longer old name remains behind a shorter one.
    size_t n = name.size() < 259 ? name.size() : 259;
    std::memset(record.deviceName, 0, sizeof record.deviceName);
    std::memcpy(record.deviceName, name.data(), n * sizeof(wchar_t));
    m_comm.Functions().VQC_SetPort(&record);
    m_comm.Open(1);
}

// The name is cleared first, so a failure never leaves the caller's old text in place.
bool CConnectionManager::GetPrinterName(std::wstring& name, bool reloadDeviceInfo)
{
    name.clear();
    IModelInfoManager* model = Request<IModelInfoManager>(REQ_MODEL_INFO_MANAGER);
    if (!model)
        return false;
    int dleDc4 = 0;
    std::string utf8;
    bool ok;
    // A missing item counts like a nonzero one and leads to the real-time command. Only an
    // explicit 0 goes on to the device information or, where that is not supported, to the
    // customize value.
    if (!model->GetItemInt(kItemModelNameDleDc4, &dleDc4, nullptr, 0) || dleDc4 != 0) {
        ok = ReadNameByRealTime(utf8);
    } else if (model->IsItemSupported(kItemDeviceInfoGroup)) {
        ok = ReadNameByDeviceInfo(utf8, reloadDeviceInfo);
    } else {
        // This name is the application's model name and not one read from the device, so the port
        // is not renamed.
        return CheckByCustomizeValue(name);
    }
    if (!ok)
        return false;
    name = Utf8ToWide(utf8);
    RenamePort(name);
    return true;
}
