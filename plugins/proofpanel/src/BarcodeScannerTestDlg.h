#pragma once
// The barcode-reader test dialog: shows whether a reader is connected to the device's
// peripheral port and every text it reads. The reader library reports status changes on its
// own thread (posted here as a message); a reader thread of the dialog reads waiting data;
// the UI thread converts and shows it. A bad start ends the dialog with -41.
#include "winkit/Dialog.h"

#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

class CLangResMgr;
class IBarcodeReader;
class IPeripheralEquipmentManager;
class IRealTimeCmdManager;

class CBarcodeScannerTestDlg : public winkit::Dialog {
public:
    CBarcodeScannerTestDlg(IRealTimeCmdManager* realTime, IPeripheralEquipmentManager* peripheral,
                           const std::wstring& title, const CLangResMgr* texts);
    ~CBarcodeScannerTestDlg() override;

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

    // The status message posted by the reader library's callback (wParam the status).
    static const UINT kStatusMessage = 0x464;
    static const INT_PTR kBadStart = -41;

    // Received bytes as the edit shows them: up to the first NUL, from the ANSI code page,
    // each CR followed by an LF.
    static std::wstring ConvertReceived(const std::vector<uint8_t>& bytes);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { OnOK(); }
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnDestroy() override;

private:
    static void __stdcall StatusCallback(uint32_t status, void* context);
    static DWORD WINAPI ReaderThread(void* self);
    void ReadLoop();
    int ReadOnce(std::vector<uint8_t>& buffer, uint32_t* count);
    bool Start();
    void OnStatus(uint32_t status);
    void ShowEdit();
    void Stop();

    IRealTimeCmdManager* realTime_;
    IPeripheralEquipmentManager* peripheral_;
    IBarcodeReader* reader_ = nullptr;
    std::wstring title_;
    const CLangResMgr* texts_;
    HANDLE thread_ = nullptr;
    HANDLE stop_ = nullptr;
    HANDLE data_ = nullptr;
    HANDLE idle_ = nullptr;
    std::vector<uint8_t> received_;
    std::wstring connectedText_;
    std::wstring notConnectedText_;
    std::wstring editText_;
    CRITICAL_SECTION lock_;
    uint32_t lastStatus_ = 0;
    bool stopped_ = false;
};
