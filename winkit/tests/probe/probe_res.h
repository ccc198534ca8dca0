/*
 * Ids shared by the probe's dialog code and its resources.
 */
#pragma once
#define IDD_PROBE_DIALOG 300
#define IDC_PROBE_EDIT   3001
