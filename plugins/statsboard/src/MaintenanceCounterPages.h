#pragma once
// The three tab pages of the maintenance counters: receipt (paper feed in km and autocutter
// operations), check (counters 60, 61, 63) and card (counter 62).
#include "MaintenanceCounterBase.h"

class CMaintenanceCounterReciptDlg : public CMaintenanceCounterBase {
public:
    CMaintenanceCounterReciptDlg();
};

class CMaintenanceCounterCheckDlg : public CMaintenanceCounterBase {
public:
    CMaintenanceCounterCheckDlg();
};

class CMaintenanceCounterCardDlg : public CMaintenanceCounterBase {
public:
    CMaintenanceCounterCardDlg();
};
