#pragma once
// The dialog that sets the top and left margin of the validation or slip printable area in
// dots, with a preview that marks the margin being edited. Two further area values pass
// through it unchanged.
#include "ExEdit.h"
#include "StaticPrintableArea.h"
#include "pageframework/LangResMgr.h"
#include "pageframework/StaticItem.h"
#include "winkit/Dialog.h"
#include "winkit/UpDown.h"

#include <cstdint>
#include <string>

namespace tunepanel {

class CPrintableAreaSettingsDlg : public winkit::Dialog {
public:
    // `startPosition` is the print start position in millimetres.
    CPrintableAreaSettingsDlg(const std::wstring& title, const std::wstring& areaName, int32_t top, int32_t left,
                              int32_t third, int32_t fourth, double startPosition, const std::wstring& languageFolder,
                              uint32_t langId);

    int32_t Top() const { return top_; }
    int32_t Left() const { return left_; }
    int32_t Third() const { return third_; }
    int32_t Fourth() const { return fourth_; }
    CStaticPrintableArea& Preview() { return preview_; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;

private:
    // One margin: its edit, up-down and millimetre text, and the number it holds. A field the
    // user empties keeps that number until a new one is typed; leaving the field writes it
    // back, OK takes it, and the up-down steps from it.
    struct Margin {
        CExEdit edit;
        winkit::UpDown spin;
        CStaticItem millimetres;
        int mmId;
        int value;
    };
    void OnMarginChanged(Margin& margin);
    void OnMarginLeft(Margin& margin);
    void PutBack(Margin& margin);

    std::wstring title_;
    std::wstring areaName_;
    int32_t top_, left_, third_, fourth_;
    double startPosition_;
    std::wstring languageFolder_;
    uint32_t langId_;
    CLangResMgr texts_;
    Margin topMargin_, leftMargin_;
    CStaticItem startPositionText_;
    CStaticPrintableArea preview_;
};

} // namespace tunepanel
