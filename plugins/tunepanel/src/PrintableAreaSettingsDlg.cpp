#include "PrintableAreaSettingsDlg.h"

#include "SettingTexts.h"
#include "resource.h"

#include <cwchar>

namespace tunepanel {

namespace {
const uint32_t kEnglish = 1033;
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
        if (texts_.OpenLanguageFile(languageFolder_.c_str(), langId_, kEnglish) >= 0)
            texts_.LoadLanguageSections(L"DLG_PRINTABLE_AREA_SETTINGS");
        preview_.SubclassDlgItem(Handle(), IDC_AREA_PREVIEW);
        preview_.SetTexts(texts_.GetLangString(LANG_STR, kPreviewFeedText), texts_.GetLangString(LANG_STR, kPreviewAreaText1),
                          texts_.GetLangString(LANG_STR, kPreviewAreaText2));
        topEdit_.SubclassDlgItem(Handle(), IDC_AREA_TOP);
        leftEdit_.SubclassDlgItem(Handle(), IDC_AREA_LEFT);
        topSpin_.Attach(Item(IDC_AREA_TOP_SPIN));
        leftSpin_.Attach(Item(IDC_AREA_LEFT_SPIN));
        topMm_.SubclassDlgItem(Handle(), IDC_AREA_TOP_MM);
        leftMm_.SubclassDlgItem(Handle(), IDC_AREA_LEFT_MM);
        startPositionText_.SubclassDlgItem(Handle(), IDC_AREA_START_POSITION);

        SetItemText(IDC_AREA_NAME, areaName_);
        topSpin_.SetRange(0, kTopMax);
        leftSpin_.SetRange(0, kLeftMax);
        topSpin_.SetPos(top_);
        leftSpin_.SetPos(left_);
        topEdit_.SetText(std::to_wstring(top_));
        leftEdit_.SetText(std::to_wstring(left_));
        texts_.ApplyCaptions(Handle());
        SetText(title_);
        SetItemText(IDC_AREA_START_POSITION, MillimetresText(startPosition_));
        return TRUE;
    } catch (...) {
        // Nothing may leave a window procedure.
        return TRUE;
    }
}

void CPrintableAreaSettingsDlg::OnMarginChanged(CExEdit& edit, winkit::UpDown& spin, int mmId)
{
    const int position = spin.GetPos();
    const std::wstring text = edit.GetText();
    wchar_t* end = nullptr;
    const long number = std::wcstol(text.c_str(), &end, 10);
    if (number == position) {
        SetItemText(mmId, DotsAsMillimetres(position));
    } else {
        edit.SetText(std::to_wstring(position));
    }
}

void CPrintableAreaSettingsDlg::OnMarginLeft(CExEdit& edit, winkit::UpDown& spin)
{
    if (edit.GetText().empty())
        edit.SetText(std::to_wstring(spin.GetPos()));
    preview_.SetHighlight(CStaticPrintableArea::HIGHLIGHT_NONE);
}

bool CPrintableAreaSettingsDlg::OnCommand(UINT id, UINT code, HWND control)
{
    try {
        if (id == IDC_AREA_TOP || id == IDC_AREA_LEFT) {
            const bool top = id == IDC_AREA_TOP;
            CExEdit& edit = top ? topEdit_ : leftEdit_;
            winkit::UpDown& spin = top ? topSpin_ : leftSpin_;
            switch (code) {
            case EN_SETFOCUS:
                preview_.SetHighlight(top ? CStaticPrintableArea::HIGHLIGHT_TOP : CStaticPrintableArea::HIGHLIGHT_LEFT);
                return true;
            case EN_KILLFOCUS:
                OnMarginLeft(edit, spin);
                return true;
            case EN_CHANGE:
                if (spin.IsWindow())
                    OnMarginChanged(edit, spin, top ? IDC_AREA_TOP_MM : IDC_AREA_LEFT_MM);
                return true;
            }
        }
        return winkit::Dialog::OnCommand(id, code, control);
    } catch (...) {
        // Nothing may leave a window procedure.
        return true;
    }
}

void CPrintableAreaSettingsDlg::OnOK()
{
    top_ = topSpin_.GetPos();
    left_ = leftSpin_.GetPos();
    EndDialog(IDOK);
}

} // namespace tunepanel
