#pragma once
// Window messages between the add-port dialog, its pages and the address dialog.
#define WM_UTIL_PORT_CHOSEN     0x5C2   // a page's OK (Enter): the dialog runs its OK
#define WM_UTIL_PORT_REFRESH    0x5C3   // the dialog runs its Search
#define WM_UTIL_SEARCH_SOCKET   0x10D9  // a search socket of the network page has data
#define WM_UTIL_IPCHANGE_DONE   0x10D9  // to the address dialog: the worker ended, wParam its result
