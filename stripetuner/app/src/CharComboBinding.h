#pragma once
// A byte-string edit with its combo box of non-printable characters, bound to one setting of
// the model: every change of the edit is copied into the setting, and a character chosen in the
// combo is inserted at the edit's caret.
#include "CharEdit.h"
#include "ReaderContext.h"

#include <memory>

namespace stripetuner {

class CharComboBinding {
public:
    CharComboBinding(int editId, int comboId, uint8_t setting, int limit, bool single)
        : editId(editId), comboId(comboId), setting(setting), limit(limit), single(single) {}

    // Subclasses the edit, sets its limit and fills the combo with the character names.
    void Attach(HWND page, ReaderConfig* config);
    // Shows the setting.
    void Show();
    // A notification of a combo; true when it was this binding's combo. A character chosen
    // from its list goes into the edit.
    bool OnComboNotify(int id, UINT code);

    int editId;
    int comboId;
    uint8_t setting;
    int limit;
    bool single;  // a one-character setting (not a string)
    CCharEdit edit;

private:
    void Store();
    HWND m_page = nullptr;
    ReaderConfig* m_config = nullptr;
    bool m_showing = false;
};

// Fills a combo box with the names of the character table, the code as item data.
void FillCharNameCombo(HWND combo);
// True for the notification of an item chosen from the open list (a click, or Enter after
// walking it with the arrow keys); the arrow keys alone only walk the list.
bool IsComboChoice(HWND combo, UINT code);
// Inserts the character chosen in a combo of character names at the edit's caret. The combo is
// a list of characters to insert, not a value: once the choice is over it shows no name again.
void InsertChosenChar(HWND combo, CCharEdit& edit);

}  // namespace stripetuner
