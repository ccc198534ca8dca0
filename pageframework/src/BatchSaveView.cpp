#include "pageframework/BatchSaveView.h"

#include "CVQCEx.h"
#include "PortOpening.h"
#include "pageframework/DeviceRestart.h"
#include "pageframework/FormViewCtrl.h"
#include "services/HostDataBlock.h"
#include "services/ISettingManagers.h"

namespace {

const int kModeInTries = 5;
// The mode exit goes out again when the port did not take it; the device stays in its
// setting mode until it arrives.
const int kModeOutTries = 3;
const int kGeneralFailure = -9999;

void* IntArgument(int value)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(value));
}

} // namespace

CBatchSaveView::CBatchSaveView() : CBaseFormView(IDD_BATCH_SAVE_VIEW) {}

int CBatchSaveView::StartBatchSave(IMenuItemFunctions* itemList)
{
    if (!itemList)
        return BATCH_SAVE_BAD_ARGUMENT;
    itemList_ = itemList;
    SetJobProc(&CBatchSaveView::BatchSaveThreadProc);
    return RunEngineJob(this, Handle());
}

DWORD WINAPI CBatchSaveView::BatchSaveThreadProc(LPVOID parameter)
{
    if (!parameter)
        return static_cast<DWORD>(BATCH_SAVE_NO_PAGE);
    try {
        return static_cast<DWORD>(static_cast<CBatchSaveView*>(parameter)->RunBatchSave());
    } catch (...) {
        return static_cast<DWORD>(kGeneralFailure);
    }
}

int CBatchSaveView::Broadcast(int code, void* argument)
{
    if (!itemList_)
        return BATCH_SAVE_BAD_ARGUMENT;
    const int count = itemList_->ItemCount();
    for (int i = 0; i < count; ++i) {
        PFN_FORMVIEWDLL_CallFunction call = itemList_->ItemCallFunction(i);
        if (!call)
            continue;
        int r = call(code, argument);
        if (r == PAGE_VALUES_UNREAD) {
            unreadPages_ = true;
            continue;
        }
        if (r != 1 && r != PF_NOT_SUPPORTED)
            return r;
    }
    return 1;
}

void CBatchSaveView::ReportProgress(uint32_t percent)
{
    Runner().ReportProgress(percent);
}

int CBatchSaveView::RunBatchSave()
{
    return RunBatchSaveSteps();
}

int CBatchSaveView::RunBatchSaveSteps()
{
    unreadPages_ = false;
    wroteEverything_ = false;
    ReportProgress(10);
    int result = Broadcast(FN_WRITE_START_POSITION, IntArgument(1));
    if (result != 1)
        return result;
    ReportProgress(15);
    ReportProgress(20);

    bool modeLeft = true;
    if (customizeValue_) {
        bool entered = false;
        for (int i = 0; i < kModeInTries && !entered; ++i) {
            if (customizeValue_->ModeIn() == 1) {
                entered = true;
                ReportProgress(30);
                ReportProgress(40);
                result = Broadcast(FN_WRITE_SETTINGS, IntArgument(1));
                if (result == 1)
                    ReportProgress(50);
            }
        }
        if (!entered)
            result = BATCH_SAVE_MODE_IN_FAILED;
        modeLeft = LeaveSettingMode(result == 1);
    } else {
        // Without the customize-value engine the device cannot be put into its user-setting
        // mode: no setting command is written.
        result = ENGINE_ERR_UNAVAILABLE;
    }

    CloseAndWait();
    const int back = WaitForDevice();

    void* argument = IntArgument(result);
    int r = Broadcast(FN_BEFORE_STORE_PLUGIN_DATA, argument);
    if (r != 1)
        result = r;
    r = Broadcast(FN_STORE_PLUGIN_DATA, argument);
    if (r != 1)
        result = r;
    // Everything else went well, but not every page was saved.
    if (result == 1 && unreadPages_)
        result = PAGE_VALUES_UNREAD;
    wroteEverything_ = result == 1 && modeLeft;
    if (!modeLeft) {
        // The user must hear of this before anything else: the device does not print.
        result = BATCH_SAVE_MODE_OUT_FAILED;
    } else if (back != 1 && (result == 1 || result == PAGE_VALUES_UNREAD)) {
        // The settings went out, but the device was not seen again: the user is told.
        result = back == PF_E_TIMEOUT ? static_cast<int>(PF_E_TIMEOUT) : static_cast<int>(BATCH_SAVE_DEVICE_GONE);
    }
    ReportProgress(100);
    return result;
}

bool CBatchSaveView::LeaveSettingMode(bool writesWhole)
{
    // A write that failed may have left part of a command in the device, which would take the
    // first bytes of the mode exit as its rest: the device's input is reset first.
    if (!writesWhole && comm_ && comm_->Module())
        comm_->Reset();
    for (int i = 0; i < kModeOutTries; ++i) {
        if (customizeValue_->ModeOut() == 1)
            return true;
        if (comm_ && comm_->Module())
            comm_->Reset();
    }
    return false;
}

void CBatchSaveView::CloseAndWait()
{
    if (comm_)
        comm_->Close();
    restart::WaitForRestartToBegin(host_ ? host_->interfaceType : 0, [this](uint32_t i, uint32_t steps) {
        ReportProgress(static_cast<uint32_t>(50 + i * (10.0 / steps)));
    });
}

int CBatchSaveView::WaitForDevice()
{
    if (!host_ || !comm_)
        return BATCH_SAVE_DEVICE_GONE;
    const bool back = restart::WaitForAnswer(*comm_, host_->port, host_->interfaceType,
                                             [this](uint32_t i, uint32_t steps) {
                                                 ReportProgress(static_cast<uint32_t>(60 + i * (15.0 / steps)));
                                             });
    if (!back)
        return BATCH_SAVE_DEVICE_GONE;
    int r = ReconnectForSave();
    return r == 1 ? WaitReady() : r;
}

int CBatchSaveView::ReconnectForSave()
{
    if (!comm_)
        return BATCH_SAVE_BAD_ARGUMENT;
    if (!host_) {
        comm_->Close();
        return PF_E_OPEN;
    }
    switch (restart::Reopen(*comm_, host_->port, 1)) {
    case PortOpenOutcome::Opened:
        return 1;
    case PortOpenOutcome::NotOpened:
        return PF_E_COMM;
    default:
        return PF_E_OPEN;
    }
}
