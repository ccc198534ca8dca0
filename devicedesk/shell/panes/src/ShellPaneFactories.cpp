// The main frame's factories of its status and batch-save panes: each pane behind the
// interface the frame drives it through.
#include "panes/UtilBatchSaveView.h"
#include "panes/UtilStatusView.h"
#include "shellframe/ShellPanes.h"
#include "shellmenu/MenuItemList.h"

namespace {

// The tree menu's items as the printer-setting page's read job sees them.
class MenuReaders : public IMenuItemReaders {
public:
    // Borrowed, not owned, and null until SetMenuItems supplies a list; the three readers then
    // answer 0 or null.
    CMenuItemList* list = nullptr;
    int ItemCount() const override { return list ? list->ItemCount() : 0; }
    PFN_FORMVIEWDLL_ReadPrinterSettings ItemReadPrinterSettings(int index) const override
    {
        CMenuItem* item = list ? list->At(index) : nullptr;
        // Null covers a missing list, a missing item and a DLL that is not loaded, so the function
        // pointer is never taken from an unloaded DLL.
        return item && item->dll.IsLoaded() ? item->dll.ReadPrinterSettings : nullptr;
    }
    PFN_FORMVIEWDLL_CallFunction ItemCallFunction(int index) const override
    {
        return list ? list->ItemCallFunction(index) : nullptr;
    }
};

HWND MainFrameOf(HWND pane)
{
    // GA_ROOT climbs the whole parent chain, so the frame is found even if the pane sits inside
    // another child window. The pane's window must already exist.
    return ::GetAncestor(pane, GA_ROOT);
}

class StatusPane : public IStatusPane {
public:
    explicit StatusPane(const ShellContext& context) : context_(context) {}
    bool Create(HWND parent, UINT id)
    {
        RECT rect = {0, 0, 1, 1};
        if (!view_.Create(parent, rect, static_cast<int>(id)))
            return false;
        view_.Show(SW_SHOW);
        return true;
    }

    HWND Window() const override { return view_.Handle(); }
    void InitialUpdate() override { view_.OnInitialUpdate(MainFrameOf(view_.Handle()), context_.host); }
    void SetMenuItems(CMenuItemList* items) override
    {
        readers_.list = items;
        // The view tests this pointer for null to skip a reread, so a missing list must arrive as
        // null and not as an adapter with no items.
        view_.SetMenuItems(items ? &readers_ : nullptr);
    }
    void SetStartupResult(uint32_t result) override { view_.SetStartupResult(result); }
    CVQCEx* Comm() const override { return context_.host ? context_.host->comm : nullptr; }
    VQC_RAWSTATUS_PROC StatusCallback() const override { return &StatusPane::Callback; }
    void SetJobRunningQuery(std::function<bool()> query) override { view_.SetJobRunningQuery(std::move(query)); }

private:
    // Registered with this object (the frame's pane) as the context.
    static uint32_t __stdcall Callback(uint32_t type, const int32_t* data, void* context)
    {
        // The context must have been registered as an IStatusPane pointer: a void pointer may only
        // be cast back to the type it came from, and the step down to StatusPane follows. Null
        // passes through both casts and yields 0.
        auto* pane = static_cast<StatusPane*>(static_cast<IStatusPane*>(context));
        return pane ? CUtilStatusView::RawStatusCallback(type, data, &pane->view_) : 0;
    }

    ShellContext context_;
    CUtilStatusView view_;
    // The view keeps the address of this adapter, so it has to be a member and not a local of
    // SetMenuItems.
    MenuReaders readers_;
};

class BatchSavePane : public IBatchSavePane {
public:
    explicit BatchSavePane(const ShellContext& context) : context_(context) {}
    bool Create(HWND parent, UINT id)
    {
        RECT rect = {0, 0, 1, 1};
        if (!view_.Create(parent, rect, static_cast<int>(id)))
            return false;
        view_.Show(SW_SHOW);
        return true;
    }

    HWND Window() const override { return view_.Handle(); }
    void Connect(CMenuItemList* items, HWND frame, IMessageBox* messageBox, IAppInfo* appInfo) override
    {
        // Must come before InitialUpdate, which walks these items once to decide whether the save
        // button is shown; without them it stays hidden.
        view_.SetMenuItems(items, frame, messageBox, appInfo);
    }
    void InitialUpdate() override { view_.OnInitialUpdate(MainFrameOf(view_.Handle()), context_.host); }
    void SetModified(uint32_t flags) override { view_.SetModified(flags); }
    void ClearModified() override { view_.ClearModified(); }
    bool IsModified() const override { return view_.IsModified(); }
    bool EnableSave(bool enable) override
    {
        // The view's own EnableSave returns 1 even without a button, so its absence is detected
        // here.
        if (!view_.Item(IDC_BATCH_SAVE_BUTTON))
            return false;
        view_.EnableSave(enable);
        return true;
    }

private:
    // Must stay equal to IDC_BATCH_SAVE in panes/resource.h.
    static const int IDC_BATCH_SAVE_BUTTON = 1026;
    ShellContext context_;
    CUtilBatchSaveView view_;
};

} // namespace

std::unique_ptr<IStatusPane> CreateStatusPane(HWND parent, UINT id, const ShellContext& context)
{
    std::unique_ptr<StatusPane> pane(new StatusPane(context));
    // On failure the half-built pane is destroyed here and the caller gets null. On success the
    // window exists, but InitialUpdate is still the caller's to call.
    if (!pane->Create(parent, id))
        return nullptr;
    return pane;
}

std::unique_ptr<IBatchSavePane> CreateBatchSavePane(HWND parent, UINT id, const ShellContext& context)
{
    std::unique_ptr<BatchSavePane> pane(new BatchSavePane(context));
    if (!pane->Create(parent, id))
        return nullptr;
    return pane;
}
