#pragma once
// The page area of the main window: an empty form that is the parent of every page. When it
// is resized it tells all its descendants the new size, so that the pages fit the pane.
#include "winkit/FormView.h"

class CUtilDummyView : public winkit::FormView {
public:
    CUtilDummyView();
    bool CreatePane(HWND parent, UINT id);

protected:
    void OnSize(UINT type, int cx, int cy) override;
};
