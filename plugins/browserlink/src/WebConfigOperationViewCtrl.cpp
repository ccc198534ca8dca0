/*
 * Offers the library's one page to the host, depending on the port's kind, and passes the showing
 * of the page on to the view.
 */
#include "WebConfigOperationViewCtrl.h"

#include "WebConfigOperationView.h"
#include "exportlayer/FunctionCodes.h"
#include "services/HostDataBlock.h"

#include <cwchar>

CWebConfigOperationViewCtrl::CWebConfigOperationViewCtrl()
{
    SetPluginInfo(0x10015, PLUGIN_DATA_VERSION, 0);
}

int CWebConfigOperationViewCtrl::CallFunction(int code, void*)
{
    if (code != FN_IS_AVAILABLE)
        return PF_NOT_SUPPORTED;
    HostDataBlock* host = Host();
    // Case and length both count: "net" and "NET2" are refused, as is a missing host block.
    if (host && std::wcsncmp(host->port.portKind, L"NET", 260) == 0)
        return 1;
    return FN_NOT_AVAILABLE;
}

void CWebConfigOperationViewCtrl::OnShow()
{
    if (CCommonFormView* page = CurrentView())
        page->NotifyPageShown();
}

void CWebConfigOperationViewCtrl::CreateViews()
{
    AddView(new CWebConfigOperationView);
}
