#pragma once
// The host's hidden printer-setting page. Its read job takes the connected printer's identity
// from the printer-information library into the printer setting data block (0x10001) and
// then has every loaded plug-in read its printer settings; after a fully successful read the
// plug-in data store is marked for saving. The status pane runs the job at start and whenever
// the device comes back.
#include "pageframework/CommonFormView.h"
#include "pageframework/FrameMessages.h"
#include "pageframework/LangResMgr.h"
#include "printersetting/CTallykeepBinding.h"
#include "printersetting/IMenuItemReaders.h"
#include "printersetting/PrinterSettingData.h"

#include <string>

class IConnectionManager;
class IManagerBase;

class CPrinterSettingView : public CCommonFormView {
public:
    CPrinterSettingView();
    ~CPrinterSettingView() override;

    // Takes the connection manager after the base's first update.
    void OnInitialUpdate() override;
    // {100, 20, 1000}; 1 (0 for a null out).
    int GetRetryTimeouts(uint32_t out[3]) override;

    // Runs the read job over the menu's items; the job's result (1 after a full read), or the
    // job runner's refusal. Once a read was made, every item's plug-in is told of it
    // (FN_DEVICE_READ): whether the device was named as this model and the pages read it. The
    // plug-in data store hears of the read (IUnsavedEdits): after a full read it holds what the
    // setting file keeps at exit.
    int RunReadJob(const IMenuItemReaders* items);
    // Fills block 0x10001 from the printer-information library: 1; -24 without the library;
    // the library's result when it refused. A non-empty name is stored instead of the library's.
    int ReadPrinterInformation(const std::wstring& printerName);

    // The job's body (worker thread).
    int ReadJob();

    const CLangResMgr& ViewTexts() const { return texts_; }
    CTallykeepBinding& Tallykeep() { return tallykeep_; }
    int TallykeepBindResult() const { return bindResult_; }

protected:
    BOOL OnInitDialog() override;

private:
    static DWORD WINAPI JobProc(void* parameter);
    void TakeEngines();
    void ReleaseEngines();
    void Progress(uint32_t percent) { Runner().ReportProgress(percent); }
    int ShowJobMessage(int number);
    // The device there now was not named as this model: the block keeps no identity of an
    // earlier one (the status pane and the device-information page show it unknown).
    void ForgetIdentity();
    void TellPagesOfTheRead();
    // Takes the device out of a setting mode that an earlier run left it in (a run ended
    // between entering and leaving it); true when the device was in it and is back.
    bool LeaveSettingModeLeftBehind();

    const IMenuItemReaders* items_ = nullptr;
    // Set by the job's thread, read after it ended: a read was made, and it named the device;
    // every page read it.
    bool readMade_ = false;
    bool identified_ = false;
    bool readWhole_ = false;
    PrinterSettingData work_;
    CTallykeepBinding tallykeep_;
    int bindResult_ = -24;
    IManagerBase* customizeValue_ = nullptr;
    IManagerBase* realTimeCommand_ = nullptr;
    IConnectionManager* connection_ = nullptr;
    CLangResMgr texts_;
};
