/*
 * Tests the port and compares the device's model name with that of the model information. Check
 * drops the current connection, tests a copy of the port record, connects again and only then
 * compares names. Run calls it between the 0 and 100 percent reports, so the progress reaches its
 * end whichever way Check returns.
 */
#include "CommunicationDeviceTester.h"

#include "services/IConnectionManager.h"
#include "services/IModelInfo.h"
#include "services/IOutsideManagers.h"
#include "services/PortRecord.h"

#include <cwchar>
#include <string>

CCommunicationDeviceTester::~CCommunicationDeviceTester()
{
    if (registry_ && realTime_)
        registry_->Release(ENGINE_REAL_TIME_CMD);
}

void CCommunicationDeviceTester::SetEngineManager(IEngineManager* registry)
{
    if (!registry || realTime_)
        return;
    IManagerBase* manager = nullptr;
    if (registry->GetManager(ENGINE_REAL_TIME_CMD, &manager) == 0 && manager) {
        // The registry is stored only together with a manager, so the destructor releases just
        // what was taken.
        registry_ = registry;
        realTime_ = ManagerCast<IRealTimeCmdManager>(manager);
    }
}

void CCommunicationDeviceTester::Progress(uint32_t percent) const
{
    if (progress_)
        progress_(percent, context_);
}

std::wstring CCommunicationDeviceTester::ModelName() const
{
    wchar_t name[256] = {};
    if (modelInfo_)
        modelInfo_->GetItemTextW(ITEM_MODEL_NAME, name, 256, nullptr, 0);
    name[255] = 0;
    return name;
}

int CCommunicationDeviceTester::Check()
{
    if (!connection_ || !port_)
        return COMM_TEST_FAILED;
    connection_->Disconnect();
    Progress(20);
    // TestConnection takes a pointer to a writable record, while the host's record may only be
    // read; hence the copy.
    PortRecord copy = *port_;
    Progress(30);
    uint32_t tested = connection_->TestConnection(&copy, false);
    Progress(60);
    if (tested != 0)
        return COMM_TEST_FAILED;

    connection_->Connect(0);
    if (realTime_)
        realTime_->Op4(0);
    Progress(70);
    Progress(80);

    // Ends the fixed array at its last element, so the comparison cannot run past it.
    copy.deviceName[259] = 0;
    // A matching name in the port record is enough; the printer name is requested only when the
    // two differ.
    if (ModelName() == copy.deviceName)
        return 1;
    std::wstring printer;
    if (!connection_->GetPrinterName(printer, true))
        return COMM_TEST_FAILED;
    std::wstring model = ModelName();
    Progress(90);
    return printer == model ? 1 : COMM_TEST_OTHER_MODEL;
}

int CCommunicationDeviceTester::Run()
{
    Progress(0);
    int result = Check();
    Progress(100);
    return result;
}
