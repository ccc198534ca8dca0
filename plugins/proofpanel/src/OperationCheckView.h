#pragma once
// The operation-check page: test prints on a chosen output destination (the device's own test
// print after which it restarts, font prints and logo prints) and device tests (communication,
// scanner, barcode reader). Which tests exist comes from the model information or the page's
// language tables; each test takes a button. Results are reported in message boxes.
#include "IDeviceTester.h"
#include "IPrintTester.h"
#include "pageframework/CommonFormView.h"
#include "pageframework/ExComboBox.h"

#include <cstdint>
#include <vector>

class ICutPaperCtrlManager;
class IDeviceInfoManager;
class IEngineManager;
class IPrinterTestManager;
class IRealTimeCmdManager;

class COperationCheckView : public CCommonFormView {
public:
    COperationCheckView();
    ~COperationCheckView() override;

    void OnInitialUpdate() override;
    // Enables the controls; the batch-save button does not apply to this page.
    int NotifyPageShown() override;

    void EnableControls(bool on);

    // The button handlers; each answers the test's result after reporting it.
    int OnPrintTestButton(UINT id);
    int OnCommunicationTestButton();
    int OnDeviceTestButton(UINT id);

    // The output destination's item data; 1 when none is selected.
    int32_t Destination() const;
    const std::vector<IPrintTester*>& PrintTesters() const { return printTesters_; }
    const std::vector<IDeviceTester*>& DeviceTesters() const { return deviceTesters_; }

protected:
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    void TakeManagers();
    void ReleaseManagers();
    void SetupPrintTests();
    void SetupDeviceTests();
    void AddDeviceTester(int id, const std::wstring& caption);
    bool IsDeviceReady() const;
    void ShowMessage(int type, int number) const;

    int DeviceTestPrint();
    int RunPrintTester(IPrintTester* tester);
    int RunInsertionWait(int32_t destination);
    void FillPrintParams(PrintParams& params) const;
    int RunDeviceTester(IDeviceTester* tester);
    static DWORD WINAPI DeviceTestPrintJob(void* page);
    int DeviceTestPrintBody();

    IEngineManager* registry_ = nullptr;
    IDeviceInfoManager* deviceInfo_ = nullptr;
    IPrinterTestManager* printerTest_ = nullptr;
    ICutPaperCtrlManager* cutPaper_ = nullptr;
    IRealTimeCmdManager* realTime_ = nullptr;
    std::vector<IPrintTester*> printTesters_;
    std::vector<IDeviceTester*> deviceTesters_;
    CExComboBox destination_;
    int32_t printDestination_ = 1;
    // The control that had the focus when a test turned the controls off (which leaves the
    // focus nowhere); it gets it back when they come on again.
    HWND focusBeforeTest_ = nullptr;
};
