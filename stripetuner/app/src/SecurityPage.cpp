/*
 * Shows the masking, encryption and identity settings of the shared model and takes the user's
 * changes into it as they happen. Refresh carries the model to the controls and needs the combo
 * lists that OnInitDialog fills; OnCommand carries changes back. The security level and serial
 * number are only displayed. Mask text set by the page goes through SetMaskText, so that
 * OnMaskChanged does not take it for typing.
 */
#include "SecurityPage.h"

#include "AppUi.h"

namespace stripetuner {

namespace {

// A mask character is one printable byte from 0x1A to 0x7E.
bool IsMaskChar(const std::wstring& text) { return text.size() == 1 && text[0] >= 0x1A && text[0] <= 0x7E; }

}  // namespace

std::string SerialNumberText(const uint8_t* field, size_t size) {
    if (size < 2 || field[1] == 0xFF || field[1] <= 25) return std::string();
    size_t n = field[0];
    // The count byte comes from the reader's data, so it is cut to the bytes that follow it: in a
    // 10-byte field a count of 12 gives 9 characters.
    if (n > size - 1) n = size - 1;
    return std::string(reinterpret_cast<const char*>(field + 1), n);
}

CSecurityPage::CSecurityPage(ReaderContext* ctx) : CSettingsPage(IDD_SECURITY_PAGE, ctx, "Security", 0x4008) {
    m_defaultId = IDC_SECURITY_DEFAULT;
    AddRadioGroup(kEncryption, {IDC_CLEAR_TEXT, IDC_TRIPLE_DES, IDC_AES}, '0');
}

BOOL CSecurityPage::OnInitDialog() {
    m_level.Subclass(Item(IDC_SECURITY_LEVEL));
    m_serial.Subclass(Item(IDC_SERIAL_NUMBER));
    for (int i = 0; i <= 6; ++i)
        SendMessageW(Item(IDC_PREPAN), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(i).c_str()));
    for (int i = 0; i <= 4; ++i)
        SendMessageW(Item(IDC_POSTPAN), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(i).c_str()));
    return TRUE;
}

// An edit control sends EN_CHANGE while its text is being set, so m_showing must be raised around
// the call or OnMaskChanged would run again from inside itself.
void CSecurityPage::SetMaskText(const std::wstring& text) {
    m_showing = true;
    SetItemText(IDC_MASK_CHAR, text);
    m_showing = false;
}

void CSecurityPage::Refresh() {
    ReaderConfig& c = Config();
    std::wstring pre = std::to_wstring(c.Get(kPrePan)), post = std::to_wstring(c.Get(kPostPan));
    // A value that is not in the list makes the search return CB_ERR, which clears the selection;
    // a PostPAN of 7 shows as blank while the model keeps 7.
    SendMessageW(Item(IDC_PREPAN), CB_SETCURSEL,
                 SendMessageW(Item(IDC_PREPAN), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(pre.c_str())),
                 0);
    SendMessageW(Item(IDC_POSTPAN), CB_SETCURSEL,
                 SendMessageW(Item(IDC_POSTPAN), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(post.c_str())),
                 0);
    SetMaskText(std::wstring(1, static_cast<wchar_t>(c.Get(kMaskChar))));
    ShowDeclared();
    uint8_t level = c.Get(kSecurityLevel);
    SetItemText(IDC_SECURITY_LEVEL, std::wstring(1, static_cast<wchar_t>(level)));
    bool clear = false, others = false;
    switch (level) {
    case '0':
    case '3': clear = false; others = true; break;
    case '1': clear = true; others = false; break;
    case '2': clear = true; others = true; break;
    case '4': clear = false; others = false; break;
    default: clear = others = true; break;
    }
    EnableItem(IDC_CLEAR_TEXT, clear);
    EnableItem(IDC_TRIPLE_DES, others);
    EnableItem(IDC_AES, others);
    uint8_t enc = c.Get(kEncryption);
    // The encryption in force stays selectable even where the level rules it out: level '3'
    // disables clear text above, but with encryption '0' it is enabled again here.
    if (enc == '0') EnableItem(IDC_CLEAR_TEXT, true);
    if (enc == '1') EnableItem(IDC_TRIPLE_DES, true);
    if (enc == '2') EnableItem(IDC_AES, true);
    SetItemText(IDC_SERIAL_NUMBER, Wide(SerialNumberText(c.serialNumber, sizeof c.serialNumber)));
}

void CSecurityPage::OnMaskChanged() {
    if (m_showing) return;
    std::wstring text = ItemText(IDC_MASK_CHAR);
    HWND edit = Item(IDC_MASK_CHAR);
    // The edit and the model are put right before a message shows: the message box takes the
    // focus, and the edit's focus check must then find a valid character, not a second case.
    if (text.size() > 1) {
        // Only the last character is kept, so "*#" becomes "#".
        text = text.substr(text.size() - 1);
        SetMaskText(text);
        if (IsMaskChar(text)) {
            Config().Set(kMaskChar, static_cast<uint8_t>(text[0]));
            // With the text selected, the next typed character replaces it instead of making a
            // second one.
            SendMessageW(edit, EM_SETSEL, 0, -1);
        } else {
            SetMaskText(L"*");
            Config().Set(kMaskChar, '*');
        }
        AppMessageBox(Handle(), "Only one char is allowed!", "Warning", MB_OK | MB_ICONWARNING);
        // The variable still holds the rejected character, not the '*' now in the edit, so this
        // second message appears just for an invalid one.
        if (!IsMaskChar(text)) AppMessageBox(Handle(), "this MaskChar is invalid!", ProgramTitle(), MB_OK);
        return;
    }
    if (IsMaskChar(text)) {
        Config().Set(kMaskChar, static_cast<uint8_t>(text[0]));
        SendMessageW(edit, EM_SETSEL, 0, -1);
        return;
    }
    SetMaskText(L"*");
    Config().Set(kMaskChar, '*');
    AppMessageBox(Handle(), "this MaskChar is invalid!", ProgramTitle(), MB_OK);
}

bool CSecurityPage::OnCommand(UINT id, UINT code, HWND control) {
    if (code == EN_CHANGE && id == IDC_MASK_CHAR) {
        OnMaskChanged();
        return true;
    }
    if (code == EN_KILLFOCUS && id == IDC_MASK_CHAR) {
        if (GetWindowTextLengthW(Item(IDC_MASK_CHAR)) == 0) {
            SetMaskText(L"*");
            Config().Set(kMaskChar, '*');
            AppMessageBox(Handle(), "MaskChar cannot be null!", ProgramTitle(), MB_OK);
        }
        return true;
    }
    if (code == CBN_SELCHANGE && (id == IDC_PREPAN || id == IDC_POSTPAN)) {
        LRESULT sel = SendMessageW(Item(id), CB_GETCURSEL, 0, 0);
        // The selected index is stored as the value itself, which holds because the lists run from
        // 0 upwards without gaps.
        if (sel != CB_ERR) Config().Set(id == IDC_PREPAN ? kPrePan : kPostPan, static_cast<uint8_t>(sel));
        return true;
    }
    // The message offers no way to decline: control falls through to the base class, which handles
    // the click as usual.
    if (code == BN_CLICKED && (id == IDC_TRIPLE_DES || id == IDC_AES) && Config().Get(kSecurityLevel) == '2') {
        AppMessageBox(Handle(),
                      "Select this Encryption Type will permanently set reader into encrypted mode.\n"
                      "It can NOT be set back to non-encrypt mode again.",
                      ProgramTitle(), MB_OK);
    }
    return CSettingsPage::OnCommand(id, code, control);
}

void CSecurityPage::OnDefaultPage() {
    ResetSecurityDefaults(Config());
    Refresh();
}

}  // namespace stripetuner
