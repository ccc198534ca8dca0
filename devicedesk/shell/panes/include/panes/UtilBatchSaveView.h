#pragma once
// The bottom pane of the main window: one Save button that writes the settings of every page
// to the device in one batch save (through its hidden batch-save page). It keeps the modified
// state that pages report while the user edits, shows the button only when some page takes
// part in batch saves, lets pages enable and disable it, and shows the save's result.
//
// Wiring by the main frame: create the window (Create), hand over the tree menu's items and
// the services (SetMenuItems, once the menu is built), then OnInitialUpdate. The frame
// forwards 0xBD1 to 0xBD4 to the pane's window (or calls the operations below).
#include "pageframework/BatchSaveViewCtrl.h"
#include "pageframework/LangResMgr.h"
#include "pageframework/MenuItemFunctions.h"
#include "winkit/FormView.h"

#include <cstdint>

class IAppInfo;
class IMessageBox;
struct HostDataBlock;

// Results that decide the pane's messages.
enum : int {
    BATCH_SAVE_NOT_READY = -6001,
};

class CUtilBatchSaveView : public winkit::FormView {
public:
    CUtilBatchSaveView();
    // Finalises the batch-save controller (its page goes with its window).
    ~CUtilBatchSaveView() override;

    // Creates the pane's window as a child of `parent`.
    bool Create(HWND parent, const RECT& rect, int id);
    // The tree menu's items (not owned), the main frame and the application's services.
    void SetMenuItems(IMenuItemFunctions* items, HWND mainFrame, IMessageBox* messageBox, IAppInfo* appInfo);
    // Initialises the batch-save page on the main frame, loads the texts and decides whether
    // the Save button shows (a page answers function 35 with 1, and the mode is not 4 or 6).
    void OnInitialUpdate(HWND mainFrame, HostDataBlock* host);

    // The flags pages report (0xBD1 to 0xBD4).
    void SetModified(uint32_t flags);
    void ClearModified();
    bool IsModified() const { return modified_ != 0; }
    uint32_t ChangeFlags() const { return changeFlags_; }
    // Enables or disables the Save button when it exists; 1.
    int EnableSave(bool enable);

    // Operations, in this order.
    virtual bool EraseBackground(HDC dc);
    // The Save button's click.
    virtual void OnSave();

    CBatchSaveViewCtrl& Controller() { return controller_; }
    const CLangResMgr& Texts() const { return texts_; }

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

protected:
    bool OnCommand(UINT id, UINT code, HWND control) override;
    // Runs the batch save on the hidden page; its result.
    virtual int RunBatchSave(IMenuItemFunctions* items);
    // Whether the last save took every setting to the device, also when the device was not
    // seen again after it (-64, -66).
    virtual bool LastSaveWroteEverything();

private:
    // Shows the message of a save result; true when the program is to close.
    bool ShowResult(int result);
    // The device holds what the pages hold: nothing is left unsaved.
    void SavedToDevice();
    // Whether a page that takes part in batch saves holds values to write (true without an
    // item list).
    bool AnyPageHasValuesToSave() const;

    HWND mainFrame_ = nullptr;
    HostDataBlock* host_ = nullptr;
    IMenuItemFunctions* items_ = nullptr;
    IMessageBox* messageBox_ = nullptr;
    IAppInfo* appInfo_ = nullptr;
    CLangResMgr texts_;
    CBatchSaveViewCtrl controller_;
    uint8_t modified_ = 0;
    uint32_t changeFlags_ = 0;
};
