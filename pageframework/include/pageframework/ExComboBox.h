#pragma once
// A combo box that shows a tooltip: mouse moves over it are relayed to the tooltip control.
#include "winkit/ComboBox.h"

class CExComboBox : public winkit::ComboBox {
public:
    CExComboBox() = default;
    ~CExComboBox() override;

    // Takes ownership of a tooltip control (destroyed with this object); null: none.
    void SetToolTip(HWND toolTip);
    HWND ToolTip() const { return toolTip_; }

protected:
    void OnMouseMove(UINT keys, POINT point) override;

private:
    HWND toolTip_ = nullptr;
};
