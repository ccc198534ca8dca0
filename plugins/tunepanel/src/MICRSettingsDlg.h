#pragma once
// The dialog that sets endorsement printing without MICR and the MICR detection position in
// millimetres with one decimal (kept in tenths of a millimetre), with a preview that marks the
// position while it is edited. Switching the option on shows a notice once.
#include "ExEditDecimals.h"
#include "StaticCheckMICR.h"
#include "pageframework/ExComboBox.h"
#include "pageframework/LangResMgr.h"
#include "winkit/Dialog.h"
#include "winkit/UpDown.h"

#include <cstdint>
#include <string>

class IMessageBox;

namespace tunepanel {

class CMICRSettingsDlg : public winkit::Dialog {
public:
    CMICRSettingsDlg(const std::wstring& title, IMessageBox* messageBox, int32_t noMicr, int32_t position,
                     const std::wstring& languageFolder, uint32_t langId);

    // SP value 1 (the combo's item data) and SP value 2 (tenths of a millimetre; 0 when off).
    int32_t NoMicr() const { return noMicr_; }
    int32_t Position() const { return position_; }
    bool WarningShown() const { return warned_; }
    CStaticCheckMICR& Preview() { return preview_; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;

private:
    static void OnEditChanged(const std::wstring& text, void* context);
    void UpdateEnabled();
    int SelectedData() const;

    std::wstring title_;
    IMessageBox* messageBox_;
    int32_t noMicr_;
    int32_t position_;
    std::wstring languageFolder_;
    uint32_t langId_;
    bool warned_ = false;
    CLangResMgr texts_;
    CExComboBox combo_;
    CExEditDecimals edit_;
    winkit::UpDown spin_;
    CStaticCheckMICR preview_;
};

} // namespace tunepanel
