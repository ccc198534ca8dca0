#pragma once
// Owns the one communication object for the whole run and opens, tests and closes the port
// through it.
#include "CVQCEx.h"
#include "services/IConnectionManager.h"
#include "services/IRequestApp.h"

class CConnectionManager : public IConnectionManager {
public:
    CConnectionManager() = default;

    void SetRequestApp(IRequestApp* app) { m_app = app; }
    CVQCEx& CommObject() { return m_comm; }

    uint32_t TestConnection(PortRecord* record, bool openAfter) override;
    uint32_t Open(PortRecord* record, uint32_t mode) override;
    uint32_t Close() override;
    uint32_t Connect(uint32_t mode) override;
    uint32_t Disconnect() override;
    bool GetPrinterName(std::wstring& name, bool reloadDeviceInfo) override;
    IVQComm* GetComm() override { return &m_comm; }
    bool IsOpen() override { return m_opened; }
    bool IsConnected() override { return m_connected; }

    // Tries to open the port this many times, one straight after another; a port already
    // open counts as opened.
    static const int kOpenTries = 10;

private:
    // The printer name by the real-time command engine or the device information, as UTF-8.
    bool ReadNameByRealTime(std::string& utf8);
    bool ReadNameByDeviceInfo(std::string& utf8, bool reload);
    bool CheckByCustomizeValue(std::wstring& name);
    // Writes the name into the current port's record and reopens the port.
    void RenamePort(const std::wstring& name);
    template <class T>
    T* Request(int id);

    CVQCEx m_comm;
    bool m_opened = false;
    bool m_connected = false;
    IRequestApp* m_app = nullptr;
};
