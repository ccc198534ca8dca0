#pragma once
// Resource ids of the page framework's own dialogs and animations; every program and
// plug-in that links the framework carries them in its own resources.
#define IDD_COMM_STATE      146   // the communication-state dialog
#define IDR_AVI_COMM        148   // its animation for the operation-check page
#define IDR_AVI_COMM_JOB    149   // its animation for the other jobs
#define IDD_WAIT_PROGRAM    193   // the wait dialog for a started program
#define IDC_COMM_ANIMATE    1028
#define IDC_COMM_PROGRESS   1029
#define IDC_WAIT_MESSAGE    1071
