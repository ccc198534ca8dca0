#pragma once
// The parallel page: the library's parallel ports and the port assignment tool.
#include "ports/CPortSettingsVPD.h"

class CPortSettingsParallel : public CPortSettingsVPD {
public:
    CPortSettingsParallel();

protected:
    const wchar_t* KindText() const override { return L"LPT"; }
    int TitleId() const override { return 2; }
    const wchar_t* DefaultTitle() const override { return L"Parallel"; }
};
