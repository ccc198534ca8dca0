#pragma once
// The Bluetooth page: the library's Bluetooth ports and the maker's Bluetooth connector
// program; after the connector has run, the port it set up is chosen.
#include "ports/CPortSettingsBase.h"

class CPortSettingsBluetooth : public CPortSettingsBase {
public:
    CPortSettingsBluetooth();

    // The chosen record, always with the kind text "BT".
    void GetSelectedPort(PortRecord* out) override;
    // Starts the connector in the wait dialog, then has the add-port dialog search again and
    // chooses the virtual serial port the connector's settings name.
    virtual void RunTool();

    const std::wstring& ConnectorPath() const { return connectorPath_; }
    // Program Files\KORVA\VQ Bluetooth Connector\VUVerivivozUreridaro.exe when it exists.
    static std::wstring FindConnectorProgram();
    // Selects the list entry named by the connector's settings file (all-users application
    // data \KORVA\VUVUDudovarur\VQBTSetting.ini, [Setting] VirtualComPort).
    void SelectVirtualComPort();

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    const wchar_t* KindText() const override { return L"BT"; }
    int TitleId() const override { return 5; }
    const wchar_t* DefaultTitle() const override { return L"Bluetooth"; }

private:
    std::wstring connectorPath_;
};
