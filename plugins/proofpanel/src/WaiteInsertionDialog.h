#pragma once
// The sheet-insertion wait of the slip, validation and endorsement prints: selects the cut
// sheet, then waits on its own thread until the device reports the sheet inserted and ready.
// The user may cancel while the device waits for the sheet. The page reads Result() after the
// modal run: 1 inserted, 3 cancelled, -6001 the device did not start waiting, a status read
// failed or the sheet could not be selected; -9999 when no wait ran.
#include "pageframework/LangResMgr.h"
#include "winkit/Dialog.h"

#include <windows.h>
#include <cstdint>

class ICutPaperCtrlManager;
class IRealTimeCmdManager;

class CWaiteInsertionDialog : public winkit::Dialog {
public:
    // `sheetKind` 0 slip, 1 validation, 5 endorsement; the texts of the language section
    // IDD_DLG_WAITE_INSERTION come from `languageFolder` (the host's language, English
    // as the fallback).
    CWaiteInsertionDialog(ICutPaperCtrlManager* cutPaper, IRealTimeCmdManager* realTime, int sheetKind,
                          const wchar_t* languageFolder, uint32_t langId);
    ~CWaiteInsertionDialog() override;

    int Result() const { return result_; }

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

    // Posted by the wait thread when it has its result.
    static const UINT kWaitEnded = 0x5F4;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    // Cancel button, Escape and closing: ask the wait to stop.
    void OnCancel() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    static DWORD WINAPI WaitThread(void* self);
    int Wait();
    int ReadStatus(uint8_t* status);
    bool Cancelled();
    void OnWaitEnded();

    ICutPaperCtrlManager* cutPaper_;
    IRealTimeCmdManager* realTime_;
    int sheetKind_;
    CLangResMgr texts_;
    CRITICAL_SECTION lock_;
    bool cancel_ = false;
    HANDLE thread_ = nullptr;
    HANDLE ended_ = nullptr;
    int result_ = -9999;
};
