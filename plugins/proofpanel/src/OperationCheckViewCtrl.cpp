/*
 * Registers the plug-in under its data id, creates its single page and passes a show on to the
 * current view, if there is one.
 */
#include "OperationCheckViewCtrl.h"

#include "OperationCheckView.h"

COperationCheckViewCtrl::COperationCheckViewCtrl()
{
    SetPluginInfo(kDataId, PLUGIN_DATA_VERSION, 0);
}

void COperationCheckViewCtrl::CreateViews()
{
    AddView(new COperationCheckView());
}

void COperationCheckViewCtrl::OnShow()
{
    if (CCommonFormView* page = CurrentView())
        page->NotifyPageShown();
}
