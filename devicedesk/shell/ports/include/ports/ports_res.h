/*
 * Gives the add-port, address and password dialogs the numbers by which they load a template and
 * find a control at run time. Nothing but the number links code and resource, so a value has to
 * agree with the linked templates, and the controls within one dialog need different ids.
 */
#pragma once
// Dialog templates and control ids of the add-port dialog, its pages and the address and
// password dialogs (linked into the program with shell_ports_resources).
#define IDD_ADD_PORT            190
#define IDD_IP_ADDRESS          198
#define IDD_INPUT_PASSWORD      203
#define IDD_PORT_PARALLEL       7011
#define IDD_PORT_USB            7012
#define IDD_PORT_COM            7013
#define IDD_PORT_NETWORK        7014
#define IDD_PORT_BLUETOOTH      7015

// Add-port dialog.
#define IDC_ADDPORT_SEARCH      5001
#define IDC_ADDPORT_TEST        5002
#define IDC_ADDPORT_TEXT        5005
#define IDC_ADDPORT_GROUP       5006
// The radio ids must stay consecutive: the dialog adds a page's position to the first one and
// subtracts the first one again on a click, so 1058 stands for the page at index 2.
#define IDC_ADDPORT_RADIO1      1056
#define IDC_ADDPORT_RADIO5      1060

// Pages.
#define IDC_PORT_LABEL          5003
#define IDC_PORT_TOOL           5004
#define IDC_COM_LABEL_BAUD      5101
#define IDC_COM_LABEL_PARITY    5102
#define IDC_COM_LABEL_DATABIT   5103
#define IDC_COM_LABEL_STOPBIT   5104
#define IDC_COM_LABEL_FLOW      5105
#define IDC_COM_PORTS           5110
#define IDC_COM_BAUD            5111
#define IDC_COM_PARITY          5112
#define IDC_COM_DATABIT         5113
#define IDC_COM_STOPBIT         5114
#define IDC_COM_FLOW            5115
#define IDC_LPT_PORTS           5210
#define IDC_USB_PORTS           5310
#define IDC_NET_LABEL           5401
#define IDC_NET_TOOL            5402
#define IDC_NET_BUTTON_A        1026
#define IDC_NET_ADDRESS         5411
#define IDC_NET_LIST            5412
#define IDC_NET_CHANGE_ADDRESS  1027
#define IDC_BT_CONNECTOR        5501
#define IDC_BT_PORTS            5510

// Address dialog.
#define IDC_IP_ADDRESS          1074
#define IDC_IP_MASK             1075
#define IDC_IP_GATEWAY          1076
#define IDC_IP_LOCATION         1077
#define IDC_IP_ADMIN            1078
#define IDC_IP_DHCP             1079
#define IDC_IP_PROGRESS         1080
#define IDC_IP_LABEL_ADDRESS    1081
#define IDC_IP_LABEL_MASK       1082
#define IDC_IP_LABEL_GATEWAY    1083
#define IDC_IP_LABEL_LOCATION   1084
#define IDC_IP_LABEL_ADMIN      1085
#define IDC_IP_SERIAL           1102

// Password dialog.
#define IDC_PW_EDIT             11030
// Title and label come in pairs, 0 and 1; the password dialog picks a pair by its flag and takes
// the title of that pair as its window caption.
#define IDC_PW_TITLE0           11031
#define IDC_PW_LABEL0           11032
#define IDC_PW_TITLE1           11033
#define IDC_PW_LABEL1           11034
