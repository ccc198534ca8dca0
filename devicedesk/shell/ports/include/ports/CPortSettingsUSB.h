#pragma once
// The USB page: the library's USB ports, listed as "USB-" and the port's address.
#include "ports/CPortSettingsBase.h"

class CPortSettingsUSB : public CPortSettingsBase {
public:
    CPortSettingsUSB();

protected:
    const wchar_t* KindText() const override { return L"USB"; }
    std::wstring ListPrefix() const override { return L"USB-"; }
    int TitleId() const override { return 3; }
    const wchar_t* DefaultTitle() const override { return L"USB"; }
};
