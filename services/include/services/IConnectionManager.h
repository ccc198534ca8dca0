#pragma once
// Opens, tests and closes the port of the selected printer over the one communication object,
// and finds out the connected printer's name. Results are communication results (0 success).
#include "comminterface/IVQComm.h"
#include "services/PortRecord.h"

#include <cstdint>
#include <string>

class IConnectionManager {
public:
    virtual ~IConnectionManager() {}
    // The library fills record with its view of the port when the device answers.
    virtual uint32_t TestConnection(PortRecord* record, bool openAfter) = 0;
    virtual uint32_t Open(PortRecord* record, uint32_t mode) = 0;
    virtual uint32_t Close() = 0;
    virtual uint32_t Connect(uint32_t mode) = 0;
    virtual uint32_t Disconnect() = 0;
    virtual bool GetPrinterName(std::wstring& name, bool reloadDeviceInfo) = 0;
    virtual IVQComm* GetComm() = 0;
    virtual bool IsOpen() = 0;
    virtual bool IsConnected() = 0;
};
