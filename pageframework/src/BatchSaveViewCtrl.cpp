/*
 * Supplies the controller with a single page, the batch save view.
 */
#include "pageframework/BatchSaveViewCtrl.h"

#include "pageframework/BatchSaveView.h"

void CBatchSaveViewCtrl::CreateViews()
{
    AddView(new CBatchSaveView());
}
