#pragma once
// The about box: the program icon, its name and version and the rights notice.
#include "winkit/Dialog.h"

class CAboutDlg : public winkit::Dialog {
public:
    CAboutDlg();
};
