#pragma once
// Devicedesk's only top-level window: four fixed panes (status, tree menu, page area,
// batch save) in two splitters, the address of every page's requests (interface requests,
// the job's communication-state dialog, the status pane's questions, menu-item functions,
// the batch-save flags), and the closing of the program.
#include "pageframework/CommDialogHost.h"
#include "pageframework/LangResMgr.h"
#include "shellframe/CUtilDummyView.h"
#include "shellframe/CUtilSplitterWnd.h"
#include "shellframe/ShellContext.h"
#include "shellframe/ShellPanes.h"
#include "shellmenu/CUtilExpandMenuView.h"

#include <functional>
#include <memory>

class IAppInfo;
class IMessageBox;

class CMainFrame : public winkit::Window, public IMenuHost {
public:
    static const wchar_t kClassName[];

    explicit CMainFrame(const ShellContext& context);
    ~CMainFrame() override;

    // Creates the window with its panes (hidden), then gives the panes their first update:
    // the status pane, the tree menu (which loads the plug-ins), the batch-save pane.
    bool CreateFrame();

    // The frame's own operations.
    virtual LRESULT IsReady(WPARAM wp, LPARAM lp);
    virtual int CallMenuItem(UINT itemAndFunction, wchar_t* buffer);
    virtual int RequestInterface(int id, void** out);

    // IMenuHost
    void ConnectPanes(CMenuItemList* items) override;
    void SetMenuPaneSize(int width, int height) override;
    int LeavePage(const std::function<int()>& leave) override;

    void LayoutPanes();
    CUtilExpandMenuView* Menu() const { return menu_.get(); }
    IStatusPane* StatusPane() const { return status_.get(); }
    IBatchSavePane* BatchSavePane() const { return batchSave_.get(); }
    HWND PageArea() const { return pageArea_ ? pageArea_->Handle() : nullptr; }
    CUtilSplitterWnd& OuterSplitter() { return outer_; }
    CUtilSplitterWnd& InnerSplitter() { return inner_; }
    double ScaleX() const { return scaleX_; }
    double ScaleY() const { return scaleY_; }
    bool HasCommDialog() const { return comm_.HasDialog(); }
    // A close asked for while a job ran or a modal window held the frame, not yet carried out.
    bool IsCloseHeld() const { return closeHeld_; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    int OnCreate(CREATESTRUCTW* create) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnClose() override;
    void OnDestroy() override;

private:
    bool CreateClient();
    LRESULT Relay(UINT msg, WPARAM wp, LPARAM lp, bool post = false);
    LRESULT RunCommDialog(WPARAM wp, LPARAM lp);
    void StartStatusReports();
    void StopStatusReports();
    bool MustHoldClose() const;
    void ResumeHeldClose();
    // The control that had the focus when the frame was last deactivated (by a dialog or a
    // message box of a page, or another program) gets it back when the frame is active again.
    void RememberFocus();
    bool RestoreFocus();
    template <class T>
    T* Request(int id);
    // Runs a call into a page that may put its edits into the plug-in data store; what the
    // page changes counts as an edit when it reports a change (0xBD1) meanwhile.
    int ApplyingEdits(const std::function<int()>& call);

    ShellContext context_;
    CUtilSplitterWnd outer_;
    CUtilSplitterWnd inner_;
    CommDialogHost comm_;
    int menuWidth_ = 0;
    int menuHeight_ = 0;
    CMenuItemList* items_ = nullptr;
    CLangResMgr texts_;
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    bool closeHeld_ = false;
    // The changes reported with 0xBD1 so far.
    unsigned changeReports_ = 0;
    HWND focusToRestore_ = nullptr;

    std::unique_ptr<IStatusPane> status_;
    std::unique_ptr<CUtilExpandMenuView> menu_;
    std::unique_ptr<CUtilDummyView> pageArea_;
    std::unique_ptr<IBatchSavePane> batchSave_;
    IAppInfo* appInfo_ = nullptr;
};
