#pragma once
// The top pane of the main window: the printer's name, the port through which it is reached
// and the device's current state. It keeps the communication state that decides whether a job
// may start, learns the device's state from the communication library's raw-status callback
// (which only stores the word and posts a message; everything else runs on the UI thread),
// opens the error correspondence dialog on an unrecoverable or autocutter error, and owns the
// controller of the hidden printer-setting page, whose read job it runs at start and whenever
// the device comes back from offline; a read made, whether it succeeded or failed, is not
// made again until the device's state changes. When the port must be reopened for that read
// and does not open at the first try, the further tries run on a thread of their own, each
// under the job lock: nine a second apart, then (the user told once) one every five seconds
// until the port opens, also while the user reads that message; a page that could not open
// the port again (0x4D4) starts the slow tries. Each round's outcome comes back to the
// window's thread as a message, where the read follows once the device's state admits it
// (and the message is closed); while the tries go on no job is admitted and the pane answers
// "not ready".
//
// Wiring by the main frame: construct, hand over the printer-setting controller
// (SetPrinterSettingController), create the window (Create), OnInitialUpdate; once the tree
// menu is built: SetMenuItems, SetStartupResult, then register RawStatusCallback with the
// communication object (context: the pane). The frame relays 0x4C8 to 0x4D2 and 0x4D4 to the
// window.
#include "dialogs/ErrorCorrespondenceDlg.h"
#include "pageframework/FormViewCtrl.h"
#include "PortOpening.h"
#include "pageframework/LangResMgr.h"
#include "pageframework/StaticItem.h"
#include "pageframework/StaticPictureItem.h"
#include "printersetting/IMenuItemReaders.h"
#include "services/CommState.h"
#include "winkit/FormView.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CVQCEx;
class ICommandLineInfo;
class IMessageBox;
class IModelInfoManager;
struct HostDataBlock;

// The printer-setting page's read job over the tree menu's items: 1 on success.
typedef std::function<int(const IMenuItemReaders* items)> PrinterInfoReadJob;

class CUtilStatusView : public winkit::FormView {
public:
    CUtilStatusView();
    ~CUtilStatusView() override;

    // The printer-setting page's controller (owned; initialised by OnInitialUpdate) and its
    // read job: the program's own page unless replaced before OnInitialUpdate. Without a
    // controller no block defaults are stored and a reread answers -24.
    void SetPrinterSettingController(std::unique_ptr<CFormViewCtrl> controller, PrinterInfoReadJob readJob);
    // Tells whether a job's communication-state dialog exists (the main frame knows); none
    // is assumed without it.
    void SetJobRunningQuery(std::function<bool()> query) { jobRunning_ = std::move(query); }

    bool Create(HWND parent, const RECT& rect, int id);
    // Loads the texts, initialises the printer-setting controller, registers its data block,
    // places the texts and shows the first state (offline until a status arrives).
    void OnInitialUpdate(HWND mainFrame, HostDataBlock* host);

    void SetMenuItems(const IMenuItemReaders* items) { items_ = items; }
    // The start-up port result: 0 makes the state online and reads the printer information.
    void SetStartupResult(uint32_t result);

    // The communication library's raw-status callback (its thread); `context` is the pane.
    static uint32_t __stdcall RawStatusCallback(uint32_t type, const int32_t* data, void* context);

    // Handlers, in this order (each also reached by its message).
    virtual int GetCommState(int32_t* state);
    virtual bool EraseBackground(HDC dc);
    virtual int RefreshTexts();
    // 1 without the tree menu's items; the read job's result; -60 when the port could not be
    // reopened (the user is told); kRereadStarted when the port did not open at once: its
    // reopen goes on off this thread and the read follows once it is open.
    virtual int RereadPrinterInformation();
    static constexpr int kRereadStarted = 2;
    virtual int MonitorOn();
    virtual int MonitorOff();
    virtual int OnReserved();
    virtual int OnBatteryStatus(uint16_t word);
    virtual int OnStatusChanged(int signal);
    virtual int OnDetailStatusChanged();
    virtual int IsReadyForJob(uint8_t* ready);
    virtual int GetStatusWord(uint32_t* word);

    int32_t CommState() const { return state_; }
    bool Monitoring() const { return monitoring_ != 0; }
    bool OfflinePending() const { return offlinePending_ != 0; }
    uint32_t StatusWord() const { return statusWord_; }
    uint32_t DetailWord() const { return detailWord_; }
    CErrorCorrespondenceDlg* ErrorDialog() const { return errorDialog_; }
    CFormViewCtrl* PrinterSettingController() const { return printerSetting_.get(); }
    bool Reopening() const { return reopen_ != nullptr; }

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    std::wstring ModelName() const;
    std::wstring PortValue() const;
    void RegisterBlock(uint32_t id, uint32_t version, uint32_t size);
    void ShowErrorCorrespondence(int32_t state);
    // Whether the communication library has the port open.
    bool PortOpen() const;
    struct Reopen;
    // Starts a round of `tries` opens on a thread, each after a pause of `pauseMs`; false when
    // no thread could be made.
    bool StartRound(Reopen& round, int tries, uint32_t pauseMs);
    int OnReopened(PortOpenOutcome outcome);
    // A page could not open the port again (0x4D4): offline, and the port is tried on.
    int OnPortNotOpened();
    // Shows that the port could not be opened; a read asked for while the message is open
    // follows its close.
    int ReopenFailed();
    // The read that follows a reopen, when the device's state admits it.
    int ReadReopenedPort(bool remotePort);
    // The state the job admission sees: offline while a reopen runs.
    int32_t AdmissionState() const;
    // The read job and what follows it, the port open.
    int ReadWithOpenPort(bool remotePort);
    void ShowState(int32_t state);
    // The state that the library reports for the port just opened (offline without one).
    void ShowStateOfOpenPort();

    HWND mainFrame_ = nullptr;
    HostDataBlock* host_ = nullptr;
    CStaticItem printer_;
    CStaticItem port_;
    CStaticItem state_text_;
    CStaticItem detail_;
    CStaticItem label_;
    CStaticPictureItem picture_;
    CStaticPictureItem battery_;
    HBITMAP batteryBitmap_ = nullptr;
    CVQCEx* comm_ = nullptr;
    const IMenuItemReaders* items_ = nullptr;
    std::unique_ptr<CFormViewCtrl> printerSetting_;
    PrinterInfoReadJob readJob_;
    std::function<bool()> jobRunning_;
    int32_t state_ = COMM_STATE_NONE;
    uint16_t lastBattery_ = 0xFFFF;
    int32_t monitoring_ = 1;
    int32_t offlinePending_ = 1;
    CLangResMgr texts_;
    CErrorCorrespondenceDlg* errorDialog_ = nullptr;
    std::atomic<uint32_t> statusWord_{0};
    std::atomic<uint32_t> detailWord_{0};
    std::unique_ptr<Reopen> reopen_;
    bool noticeOpen_ = false;       // the message that the port could not be opened is shown
    bool readAfterNotice_ = false;  // a read waits for its close
    IMessageBox* messageBox_ = nullptr;
    ICommandLineInfo* commandLine_ = nullptr;
    IModelInfoManager* modelInfo_ = nullptr;
    int32_t lastShown_ = -1;
};
