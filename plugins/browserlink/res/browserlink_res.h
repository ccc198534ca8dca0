#pragma once
// Resource ids of the web-configuration page.
#define IDD_WEBCONFIG_VIEW 10
#define IDC_WEBCONFIG_GROUP 1000
#define IDC_WEBCONFIG_TEXT 1001
#define IDC_WEBCONFIG_OPEN 1002
