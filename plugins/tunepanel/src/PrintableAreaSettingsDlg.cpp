/*
 * Edits two whole-number margins, each with an edit, an up-down and a text showing the same
 * distance in millimetres. Each edit change goes to OnMarginChanged, which either accepts the
 * number into the margin's value or writes the last accepted one back. That value is what an
 * emptied field returns to and what OnOK hands over. The preview only follows the focus, marking
 * the margin being edited.
 */
#include "PrintableAreaSettingsDlg.h"

#include "SettingTexts.h"
#include "resource.h"

#include <cwchar>

namespace tunepanel {

namespace {
const uint32_t kEnglish = 1033;
// Upper limits of the two up-downs, and so of the numbers that OnMarginChanged accepts.
const int kTopMax = 359;
const int kLeftMax = 1331;
const int kPreviewFeedText = 100;
const int kPreviewAreaText1 = 101;
const int kPreviewAreaText2 = 102;
} // namespace

CPrintableAreaSettingsDlg::CPrintableAreaSettingsDlg(const std::wstring& title, const std::wstring& areaName,
                                                     int32_t top, int32_t left, int32_t third, int32_t fourth,
                                                     double startPosition, const std::wstring& languageFolder,
                                                     uint32_t langId)
    : winkit::Dialog(IDD_PRINTABLE_AREA), title_(title), areaName_(areaName), top_(top), left_(left), third_(third),
      fourth_(fourth), startPosition_(startPosition), languageFolder_(languageFolder), langId_(langId)
{
}

BOOL CPrintableAreaSettingsDlg::OnInitDialog()
{
    try {
        // When no language file opens, the sections are not loaded and the dialog is still set up.
        if (texts_.OpenLanguageFile(languageFolder_.c_str(), langId_, kEnglish) >= 0)
            texts_.LoadLanguageSections(L"DLG_PRINTABLE_AREA_SETTINGS");
        preview_.SubclassDlgItem(Handle(), IDC_AREA_PREVIEW);
        preview_.SetTexts(texts_.GetLangString(LANG_STR, kPreviewFeedText), texts_.GetLangString(LANG_STR, kPreviewAreaText1),
                          texts_.GetLangString(LANG_STR, kPreviewAreaText2));
        // The values and the ids of the millimetre texts are filled in before the up-downs are
        // attached, because from then on a change of an edit runs OnMarginChanged, which uses
        // both.
        topMargin_.mmId = IDC_AREA_TOP_MM;
        topMargin_.value = top_;
        leftMargin_.mmId = IDC_AREA_LEFT_MM;
        leftMargin_.value = left_;
        topMargin_.edit.SubclassDlgItem(Handle(), IDC_AREA_TOP);
        leftMargin_.edit.SubclassDlgItem(Handle(), IDC_AREA_LEFT);
        topMargin_.spin.Attach(Item(IDC_AREA_TOP_SPIN));
        leftMargin_.spin.Attach(Item(IDC_AREA_LEFT_SPIN));
        topMargin_.millimetres.SubclassDlgItem(Handle(), IDC_AREA_TOP_MM);
        leftMargin_.millimetres.SubclassDlgItem(Handle(), IDC_AREA_LEFT_MM);
        startPositionText_.SubclassDlgItem(Handle(), IDC_AREA_START_POSITION);
        // The values sit on the dialog's own face, not on the white of the page's items.
        for (CStaticItem* value : {&topMargin_.millimetres, &leftMargin_.millimetres, &startPositionText_})
            value->SetBackgroundColor(::GetSysColor(COLOR_BTNFACE));

        SetItemText(IDC_AREA_NAME, areaName_);
        // The ranges come before the positions, since an up-down limits a new position to the
        // range it has at that moment.
        topMargin_.spin.SetRange(0, kTopMax);
        leftMargin_.spin.SetRange(0, kLeftMax);
        topMargin_.spin.SetPos(top_);
        leftMargin_.spin.SetPos(left_);
        // Writing the edit raises EN_CHANGE, and this is how the millimetre text gets its first
        // content.
        topMargin_.edit.SetText(std::to_wstring(top_));
        leftMargin_.edit.SetText(std::to_wstring(left_));
        texts_.ApplyCaptions(Handle());
        SetText(title_);
        SetItemText(IDC_AREA_START_POSITION, MillimetresText(startPosition_));
        return TRUE;
    } catch (...) {
        // Nothing may leave a window procedure.
        return TRUE;
    }
}

void CPrintableAreaSettingsDlg::PutBack(Margin& margin)
{
    // The kept value must lie within the up-down's range. Writing the edit raises EN_CHANGE again,
    // and the nested OnMarginChanged ends there only because number and position agree.
    margin.spin.SetPos(margin.value);
    margin.edit.SetText(std::to_wstring(margin.value));
}

void CPrintableAreaSettingsDlg::OnMarginChanged(Margin& margin)
{
    const std::wstring text = margin.edit.GetText();
    // An empty field is one the user is typing anew; it keeps its number meanwhile. (The
    // up-down would read the empty text as 0.)
    if (text.empty())
        return;
    // The up-down reads the edit's number when it is one within its range.
    const int position = margin.spin.GetPos();
    wchar_t* end = nullptr;
    // The end pointer shows whether the whole text was a number: "12a" stops at the "a" and is put
    // back.
    const long number = std::wcstol(text.c_str(), &end, 10);
    // A number outside the range cannot equal the position. With 359 kept for the top margin,
    // typing another 9 gives 3599, and the field returns to 359.
    if (*end == L'\0' && number == position) {
        margin.value = position;
        SetItemText(margin.mmId, DotsAsMillimetres(position));
    } else {
        PutBack(margin);
    }
}

void CPrintableAreaSettingsDlg::OnMarginLeft(Margin& margin)
{
    // OnMarginChanged lets an empty field stand while it is being typed in, so the number has to
    // come back here at the latest.
    if (margin.edit.GetText().empty())
        PutBack(margin);
    preview_.SetHighlight(CStaticPrintableArea::HIGHLIGHT_NONE);
}

bool CPrintableAreaSettingsDlg::OnCommand(UINT id, UINT code, HWND control)
{
    try {
        if (id == IDC_AREA_TOP || id == IDC_AREA_LEFT) {
            const bool top = id == IDC_AREA_TOP;
            Margin& margin = top ? topMargin_ : leftMargin_;
            switch (code) {
            case EN_SETFOCUS:
                preview_.SetHighlight(top ? CStaticPrintableArea::HIGHLIGHT_TOP : CStaticPrintableArea::HIGHLIGHT_LEFT);
                return true;
            case EN_KILLFOCUS:
                OnMarginLeft(margin);
                return true;
            case EN_CHANGE:
                // Changes that arrive before the up-down is attached are ignored; there is no
                // position yet to compare with.
                if (margin.spin.IsWindow())
                    OnMarginChanged(margin);
                return true;
            }
        }
        return winkit::Dialog::OnCommand(id, code, control);
    } catch (...) {
        // Nothing may leave a window procedure.
        return true;
    }
}

bool CPrintableAreaSettingsDlg::OnNotify(NMHDR* header, LRESULT* result)
{
    try {
        // Any spin other than the top one counts as the left margin only after its id has been
        // checked too.
        const bool top = header->idFrom == IDC_AREA_TOP_SPIN;
        if ((top || header->idFrom == IDC_AREA_LEFT_SPIN) && header->code == UDN_DELTAPOS) {
            // An emptied field steps from the number it keeps, not from the 0 that the
            // up-down read from the empty text.
            Margin& margin = top ? topMargin_ : leftMargin_;
            auto* change = reinterpret_cast<NMUPDOWN*>(header);
            // The up-down adds the step to iPos itself afterwards. With 35 kept, iPos 0 and a step
            // of 1, the step becomes 36 and the new position is 36. A filled field keeps its plain
            // step.
            if (margin.edit.GetText().empty())
                change->iDelta += margin.value - change->iPos;
            *result = 0;
            return true;
        }
        return winkit::Dialog::OnNotify(header, result);
    } catch (...) {
        // Nothing may leave a window procedure.
        return true;
    }
}

void CPrintableAreaSettingsDlg::OnOK()
{
    // Taken from the accepted values rather than the edits, so confirming with an emptied field
    // gives its last number. Without this step, as on cancelling, the margins stay as the
    // constructor got them.
    top_ = topMargin_.value;
    left_ = leftMargin_.value;
    EndDialog(IDOK);
}

} // namespace tunepanel
