// A plug-in-like DLL with its own copy of winkit, for the tests of what crosses modules.
#include "winkit/Dialog.h"
#include "probe_res.h"

namespace {

class ProbeDialog : public winkit::Dialog {
public:
    ProbeDialog() : Dialog(IDD_PROBE_DIALOG) {}
    int cancels = 0;

protected:
    void OnCancel() override { ++cancels; }
};

ProbeDialog* g_dialog = nullptr;

} // namespace

extern "C" {

HWND WINAPI ProbeCreateDialog(HWND parent)
{
    if (!g_dialog)
        g_dialog = new ProbeDialog;
    if (!g_dialog->IsWindow() && !g_dialog->CreateModeless(parent))
        return nullptr;
    g_dialog->Show(SW_SHOW);
    return g_dialog->Handle();
}

int WINAPI ProbeCancelCount()
{
    return g_dialog ? g_dialog->cancels : -1;
}

int WINAPI ProbeOwnsWindow(HWND hwnd)
{
    return winkit::Window::FromHandle(hwnd) != nullptr ? 1 : 0;
}

void WINAPI ProbeDestroy()
{
    delete g_dialog;
    g_dialog = nullptr;
}

} // extern "C"
