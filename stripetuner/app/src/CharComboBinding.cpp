#include "CharComboBinding.h"

#include "AppUi.h"
#include "stripetuner/CharNames.h"

namespace stripetuner {

void FillCharNameCombo(HWND combo) {
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < CharNameCount(); ++i) {
        std::wstring name = Wide(CharNameText(i));
        LRESULT at = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        SendMessageW(combo, CB_SETITEMDATA, at, CharNameCode(i));
    }
}

void CharComboBinding::Attach(HWND page, ReaderConfig* config) {
    m_page = page;
    m_config = config;
    edit.Subclass(GetDlgItem(page, editId));
    edit.Send(EM_LIMITTEXT, limit);
    edit.onChange = [this] { Store(); };
    FillCharNameCombo(GetDlgItem(page, comboId));
}

void CharComboBinding::Show() {
    m_showing = true;
    Bytes bytes;
    if (single) bytes.push_back(m_config->Get(setting));
    else bytes = m_config->GetString(setting);
    edit.SetBytes(bytes);
    SendMessageW(GetDlgItem(m_page, comboId), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    m_showing = false;
}

void CharComboBinding::Store() {
    if (m_showing) return;
    if (single) m_config->Set(setting, edit.GetFirstByte());
    else m_config->SetString(setting, edit.BytesHeld());
}

bool IsComboChoice(HWND combo, UINT code) {
    // The list reports the end of a choice while it is still open; a closed combo walked with
    // the arrow keys reports one too, and that is no choice.
    return code == CBN_SELENDOK && SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0);
}

void InsertChosenChar(HWND combo, CCharEdit& edit) {
    LRESULT sel = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (sel == CB_ERR) return;
    edit.InsertChar(static_cast<uint8_t>(SendMessageW(combo, CB_GETITEMDATA, sel, 0)));
    // Posted: the combo takes the list's selection as its own while it closes, after this.
    PostMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

bool CharComboBinding::OnComboNotify(int id, UINT code) {
    if (id != comboId) return false;
    HWND combo = GetDlgItem(m_page, comboId);
    if (IsComboChoice(combo, code)) InsertChosenChar(combo, edit);
    return true;
}

}  // namespace stripetuner
