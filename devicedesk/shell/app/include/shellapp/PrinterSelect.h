#pragma once
// The printer-selection dialog as start-up drives it: it works on a copy of the host data
// block, lists and tests the ports, and opens the chosen one. Start-up also uses its search,
// test and open operations directly for a port that the command line names.
#include "services/HostDataBlock.h"
#include "services/PortRecord.h"

#include <windows.h>
#include <cstdint>
#include <memory>
#include <string>

class CConnectionManager;
class CVQCEx;
class IAppInfo;
class ICommandLineInfo;
class IManagerBase;
class IMessageBox;
class IModelInfoManager;
class IRequestApp;

struct PrinterChoiceServices {
    IMessageBox* messageBox = nullptr;
    ICommandLineInfo* commandLine = nullptr;
    IAppInfo* appInfo = nullptr;
    IModelInfoManager* modelInfo = nullptr;
    IManagerBase* customizeValue = nullptr;
    IManagerBase* realTime = nullptr;
    IRequestApp* requestApp = nullptr;
    CConnectionManager* connection = nullptr;
    CVQCEx* comm = nullptr;
};

class IPrinterSelect {
public:
    virtual ~IPrinterSelect() {}
    // The dialog's copy of the host data block.
    virtual HostDataBlock& HostData() = 0;
    virtual void SetDriverNameFilter(const std::wstring& filter) = 0;
    virtual void SetPrinterNameFilter(const std::wstring& filter) = 0;
    // IDOK or IDCANCEL.
    virtual INT_PTR DoModal(HWND parent) = 0;
    // The port record of a status-driver port name (stored as the chosen one), or null.
    virtual PortRecord* FindPortRecord(const wchar_t* portName) = 0;
    virtual void StoreChosenPort(const PortRecord* record) = 0;
    virtual uint32_t TestPort(const PortRecord* record) = 0;
    virtual uint32_t OpenChosenPort(PortRecord* record) = 0;
    virtual bool GetSelectedQueueName(wchar_t* out) = 0;
    virtual uint32_t LastTestResult() const = 0;
};

// Builds the dialog with a copy of `host` and the services.
std::unique_ptr<IPrinterSelect> CreatePrinterSelect(const HostDataBlock& host, const PrinterChoiceServices& services);
