#pragma once
// The hidden page behind the batch-save pane. Its job writes the settings of every page to the
// device in one run: each plug-in writes its direct commands, the device enters its
// user-setting mode, each plug-in writes its setting commands, the device leaves the mode and
// restarts, the job waits until it answers again, and each plug-in stores its page values.
#include "pageframework/BaseFormView.h"
#include "pageframework/MenuItemFunctions.h"

// Function codes the batch save sends to every plug-in.
enum : int {
    FN_WRITE_START_POSITION = 33,
    FN_WRITE_SETTINGS = 34,
    FN_STORE_PLUGIN_DATA = 48,
    FN_BEFORE_STORE_PLUGIN_DATA = 51,
};

// Results of the batch save beside the pages' own.
enum : int {
    BATCH_SAVE_BAD_ARGUMENT = -5000,  // no item list, no communication object
    BATCH_SAVE_NO_PAGE = -9998,
    BATCH_SAVE_MODE_IN_FAILED = -6500,
    BATCH_SAVE_MODE_OUT_FAILED = -6501,  // the mode exit could not be sent: the device may still be in its mode
    BATCH_SAVE_DEVICE_GONE = -66,
};

const UINT IDD_BATCH_SAVE_VIEW = 7010;

class CBatchSaveView : public CBaseFormView {
public:
    CBatchSaveView();

    // Operations, in this order.
    // Runs the batch save as a job over `itemList` (kept, not owned): the job's result;
    // -5000 without a list.
    virtual int StartBatchSave(IMenuItemFunctions* itemList);
    // The job itself, on the worker thread.
    virtual int RunBatchSave();

    // The job's thread procedure; `parameter` is the page. -9998 without one.
    static DWORD WINAPI BatchSaveThreadProc(LPVOID parameter);

    // Calls function `code` of every item's plug-in in menu order; the first result other than
    // 1, -9995 and PAGE_VALUES_UNREAD stops and is returned; else 1. A page that answers
    // PAGE_VALUES_UNREAD is passed over and noted (UnreadPagesPassedOver). -5000 without a list.
    int Broadcast(int code, void* argument);
    // Reopens the port after the save (open mode 1): 1; -5000 no communication object; -68
    // the library, the port selection or its initialisation failed; -60 ten opens failed.
    int ReconnectForSave();
    // Waits until the device answers on its port again, within the interface's limit:
    // WaitReady's result, the reconnect's failure, or -66.
    int WaitForDevice();

    IMenuItemFunctions* ItemList() const { return itemList_; }
    // Whether a broadcast of the current save passed over a page without the device's values.
    bool UnreadPagesPassedOver() const { return unreadPages_; }
    // Whether the last save took every page's settings to the device and the device left its
    // setting mode: what the device holds then, whether or not it was seen again afterwards.
    bool WroteEverything() const { return wroteEverything_; }

protected:
    // Hands a progress value to the job runner's progress callback.
    void ReportProgress(uint32_t percent);

private:
    int RunBatchSaveSteps();
    // Sends the mode exit, after resetting the device's input when the setting writes were
    // not whole, with a few tries: whether the device took it.
    bool LeaveSettingMode(bool writesWhole);
    void CloseAndWait();

    IMenuItemFunctions* itemList_ = nullptr;
    bool unreadPages_ = false;
    bool wroteEverything_ = false;
};
