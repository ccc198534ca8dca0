/*
 * Edits an on/off choice and a position that is shown with one decimal but kept as a whole number
 * of tenths. The up-down holds the current position: typing reaches it through OnEditChanged, and
 * its arrows write the edit, whose change callback then moves it. The members returned to the
 * caller change only in OnOK, so cancelling leaves the constructor's values.
 */
#include "MICRSettingsDlg.h"

#include "SettingTexts.h"
#include "pageframework/IMessageBox.h"
#include "resource.h"

#include <cwchar>

namespace tunepanel {

namespace {
const uint32_t kEnglish = 1033;
const int kPositionMin = 1;
// In tenths, the same upper limit as the 2184.4 given to the edit.
const int kPositionMax = 21844;
const int kNoticeMessage = 100;
const int kOn = 1;
} // namespace

CMICRSettingsDlg::CMICRSettingsDlg(const std::wstring& title, IMessageBox* messageBox, int32_t noMicr, int32_t position,
                                   const std::wstring& languageFolder, uint32_t langId)
    : winkit::Dialog(IDD_MICR_SETTINGS), title_(title), messageBox_(messageBox), noMicr_(noMicr), position_(position),
      languageFolder_(languageFolder), langId_(langId)
{
}

BOOL CMICRSettingsDlg::OnInitDialog()
{
    try {
        // A failed open only skips loading the sections; the dialog still comes up.
        if (texts_.OpenLanguageFile(languageFolder_.c_str(), langId_, kEnglish) >= 0)
            texts_.LoadLanguageSections(L"DGL_NO_MICR_SETTINGS");
        combo_.SubclassDlgItem(Handle(), IDC_MICR_DLG_NO_MICR);
        edit_.SubclassDlgItem(Handle(), IDC_MICR_DLG_POSITION);
        spin_.Attach(Item(IDC_MICR_DLG_POSITION_SPIN));
        preview_.SubclassDlgItem(Handle(), IDC_MICR_DLG_PREVIEW);
        preview_.SetCaption(texts_.GetLangString(LANG_CAP, IDC_MICR_DLG_PREVIEW_CAPTION));

        spin_.SetRange(0, 65535);
        texts_.ApplyCaptions(Handle());
        texts_.FillComboBoxes(Handle());
        // The search needs the filled combo box; a value that is not among its items selects the
        // first one.
        int index = combo_.FindItemData(noMicr_);
        combo_.SetCurSel(index == CB_ERR ? 0 : index);
        spin_.SetRange(kPositionMin, kPositionMax);
        spin_.SetPos(position_);
        // Set before UpdateEnabled below, so opening the dialog with the option already on shows
        // no notice.
        if (noMicr_ != 0)
            warned_ = true;
        // Must precede SetRange, which counts the decimals into the text limit.
        edit_.SetDecimals(1);
        edit_.SetRange(0.1, 2184.4);
        SetText(title_);
        // Set before the first text, so that writing it already passes through OnEditChanged.
        edit_.SetChangeCallback(&CMICRSettingsDlg::OnEditChanged, this);
        edit_.SetText(TenthsText(position_));
        UpdateEnabled();
        return TRUE;
    } catch (...) {
        // Nothing may leave a window procedure.
        return TRUE;
    }
}

int CMICRSettingsDlg::SelectedData() const
{
    int index = combo_.GetCurSel();
    if (index == CB_ERR)
        return 0;
    return static_cast<int>(combo_.GetItemData(index));
}

void CMICRSettingsDlg::UpdateEnabled()
{
    const bool on = SelectedData() == kOn;
    ::EnableWindow(Item(IDC_MICR_DLG_POSITION_LABEL), on);
    ::EnableWindow(Item(IDC_MICR_DLG_POSITION), on);
    ::EnableWindow(Item(IDC_MICR_DLG_UNIT), on);
    if (on && !warned_) {
        // Marked before the box is shown, so a further call made while it is open cannot show it
        // twice.
        warned_ = true;
        if (messageBox_)
            messageBox_->Show(Handle(), MSGBOX_INFORMATION2, texts_.GetMultiLineMessage(kNoticeMessage).c_str(), nullptr);
    }
}

void CMICRSettingsDlg::OnEditChanged(const std::wstring& text, void* context)
{
    auto* self = static_cast<CMICRSettingsDlg*>(context);
    if (!self || !self->spin_.IsWindow())
        return;
    // An emptied field is one the user is typing anew: the position keeps its number meanwhile
    // (read as a number, the empty text would become the lowest position).
    if (text.empty())
        return;
    std::wstring digits = text;
    // Dropping the point turns millimetres into tenths: "12.3" becomes 123. Without a point a zero
    // is added, so "12" becomes 120.
    const size_t point = digits.find(L'.');
    if (point == std::wstring::npos)
        digits += L"0";
    else
        digits.erase(point, 1);
    self->spin_.SetPos(static_cast<int>(std::wcstol(digits.c_str(), nullptr, 10)));
}

bool CMICRSettingsDlg::OnCommand(UINT id, UINT code, HWND control)
{
    try {
        if (id == IDC_MICR_DLG_NO_MICR && code == CBN_SELCHANGE) {
            UpdateEnabled();
            return true;
        }
        // EN_KILLFOCUS arrives before the edit completes its text. Refilling an empty field here
        // keeps the old position; otherwise the edit would turn it into the lowest value.
        if (id == IDC_MICR_DLG_POSITION && (code == EN_SETFOCUS || code == EN_KILLFOCUS)) {
            // Leaving an emptied field writes back the number it kept.
            if (code == EN_KILLFOCUS && edit_.GetText().empty())
                edit_.SetText(TenthsText(spin_.GetPos()));
            preview_.SetHighlight(code == EN_SETFOCUS);
            return true;
        }
        return winkit::Dialog::OnCommand(id, code, control);
    } catch (...) {
        // Nothing may leave a window procedure.
        return true;
    }
}

bool CMICRSettingsDlg::OnNotify(NMHDR* header, LRESULT* result)
{
    try {
        if (header->idFrom == IDC_MICR_DLG_POSITION_SPIN && header->code == UDN_DELTAPOS) {
            auto* change = reinterpret_cast<NMUPDOWN*>(header);
            // The notification comes before the up-down moves. At 123 with a step of 1 the edit
            // gets the text for 124, and its callback sets the position.
            edit_.SetText(TenthsText(change->iPos + change->iDelta));
            // The callback has already moved the position, so a remaining step would be added a
            // second time.
            change->iDelta = 0;
            *result = 0;
            return true;
        }
        return winkit::Dialog::OnNotify(header, result);
    } catch (...) {
        // Nothing may leave a window procedure.
        return true;
    }
}

void CMICRSettingsDlg::OnOK()
{
    noMicr_ = SelectedData();
    // Read from the up-down, not from the text, so an emptied field still gives its last number.
    position_ = noMicr_ != 0 ? spin_.GetPos() : 0;
    EndDialog(IDOK);
}

} // namespace tunepanel
