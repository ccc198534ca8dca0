#pragma once
// A child window made from a dialog template (its style must include WS_CHILD): the form
// of a page, placed inside a frame or pane. Tab and arrow keys move between its controls.
#include "winkit/Dialog.h"

namespace winkit {

class FormView : public Dialog {
public:
    explicit FormView(UINT templateId, HINSTANCE module = nullptr) : Dialog(templateId, module) {}

    // Creates the form as a child of `parent` with control id `id`, placed at `rect`
    // (the template's own size when rect is empty), hidden until shown.
    bool CreateChild(HWND parent, const RECT& rect, int id);

protected:
    // A form has no OK or Cancel: Enter and Escape do not destroy it.
    void OnOK() override {}
    void OnCancel() override {}
    void OnClose() override {}
};

} // namespace winkit
