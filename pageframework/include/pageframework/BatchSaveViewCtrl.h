#pragma once
// The controller of the batch-save pane: its one page is the hidden batch-save page.
#include "pageframework/FormViewCtrl.h"

class CBatchSaveViewCtrl : public CFormViewCtrl {
public:
    void CreateViews() override;
};
