/*
 * Holds one shared add-port runner; getting it yields null until set.
 */
#include "dialogs/AddPortDialog.h"

namespace {
AddPortDialogRunner g_runner = nullptr;
}

void SetAddPortDialogRunner(AddPortDialogRunner runner)
{
    g_runner = runner;
}

AddPortDialogRunner GetAddPortDialogRunner()
{
    return g_runner;
}
