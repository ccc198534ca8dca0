/*
 * Supplies the base class with a dialog template, a language section and a counter table for each
 * of the three pages; all behaviour stays in the base. A row holds the id, resettable text,
 * cumulative text, reset button and kilometre flag, and rows are read in the order given.
 */
#include "MaintenanceCounterPages.h"

#include "statsboard_res.h"

// Counter 22 alone sets the kilometre flag, so its text depends on the dpi.
CMaintenanceCounterReciptDlg::CMaintenanceCounterReciptDlg()
    : CMaintenanceCounterBase(IDD_MC_RECEIPT, L"PRN_IF_MENTE_DETAIL_DLG",
                              {{22, IDC_MC_FEED_RESETTABLE, IDC_MC_FEED_TOTAL, IDC_MC_FEED_RESET, true},
                               {50, IDC_MC_CUT_RESETTABLE, IDC_MC_CUT_TOTAL, IDC_MC_CUT_RESET, false}})
{
}

CMaintenanceCounterCheckDlg::CMaintenanceCounterCheckDlg()
    : CMaintenanceCounterBase(IDD_MC_CHECK, L"PRN_MC_CHECK_DLG",
                              {{60, IDC_MC_CHECK1_RESETTABLE, IDC_MC_CHECK1_TOTAL, IDC_MC_CHECK1_RESET, false},
                               {61, IDC_MC_CHECK2_RESETTABLE, IDC_MC_CHECK2_TOTAL, IDC_MC_CHECK2_RESET, false},
                               {63, IDC_MC_CHECK3_RESETTABLE, IDC_MC_CHECK3_TOTAL, IDC_MC_CHECK3_RESET, false}})
{
}

CMaintenanceCounterCardDlg::CMaintenanceCounterCardDlg()
    : CMaintenanceCounterBase(IDD_MC_CARD, L"PRN_MC_CARD_DLG",
                              {{62, IDC_MC_CARD_RESETTABLE, IDC_MC_CARD_TOTAL, IDC_MC_CARD_RESET, false}})
{
}
