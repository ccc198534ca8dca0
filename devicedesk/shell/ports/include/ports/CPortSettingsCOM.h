#pragma once
// The serial page: the library's serial ports and five lists of serial parameters whose
// choices come from the application information ([Port_COM]).
#include "ports/CPortSettingsVPD.h"

class CPortSettingsCOM : public CPortSettingsVPD {
public:
    CPortSettingsCOM();

    // The chosen record with the item values of the visible parameter lists.
    void GetSelectedPort(PortRecord* out) override;

    // Fills the five parameter lists (hides a list and its label without choices).
    void LoadSerialChoices();

protected:
    BOOL OnInitDialog() override;
    const wchar_t* KindText() const override { return L"SERIAL"; }
    int TitleId() const override { return 1; }
    const wchar_t* DefaultTitle() const override { return L"Serial"; }
};
