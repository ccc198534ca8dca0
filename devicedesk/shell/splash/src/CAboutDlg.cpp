/*
 * Binds the about box to the dialog template IDD_ABOUTBOX, adding no behaviour.
 */
#include "shellsplash/CAboutDlg.h"

#include "ShellResource.h"

CAboutDlg::CAboutDlg() : winkit::Dialog(IDD_ABOUTBOX) {}
