/*
 * Numbers the probe's resources; the test pages pass IDD_PROBE_PAGE to CCommonFormView.
 */
#pragma once
#define IDD_PROBE_PAGE 77
#define IDC_PROBE_TEXT 1001
