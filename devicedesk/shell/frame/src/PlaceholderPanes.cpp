// Plain stand-ins for the status and batch-save panes, for a build without them: the status
// stand-in keeps the communication state the start-up gives it and answers the frame's
// questions from it; the batch-save stand-in keeps the modified flag and has no Save button.
#include "pageframework/FrameMessages.h"
#include "shellframe/ShellPanes.h"
#include "winkit/Window.h"

namespace {

const wchar_t kClass[] = L"VQUtilPlainPane";

class PlainPane : public winkit::Window {
public:
    // The pane starts one pixel square, with no size of its own to offer. A false result makes the
    // factories at the end return null.
    bool CreatePane(HWND parent, UINT id)
    {
        // Windows takes a system colour as a class brush only as its index plus one.
        RegisterClass(kClass, 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        RECT r = {0, 0, 1, 1};
        return Create(kClass, L"", WS_CHILD | WS_VISIBLE, 0, r, parent, id);
    }
};

class PlainStatusPane : public PlainPane, public IStatusPane {
public:
    HWND Window() const override { return Handle(); }
    // 16 is the one value that WM_UTIL_IS_READY answers with 0; a later SetStartupResult(0) ends
    // it.
    void InitialUpdate() override { state_ = 16; }
    void SetMenuItems(CMenuItemList*) override {}
    void SetStartupResult(uint32_t result) override
    {
        // A failure leaves the state alone: after InitialUpdate, a result of 0x80000000 keeps it
        // at 16.
        if (result == 0)
            state_ = 0;
    }
    CVQCEx* Comm() const override { return nullptr; }
    VQC_RAWSTATUS_PROC StatusCallback() const override { return nullptr; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        switch (msg) {
        case WM_UTIL_GET_COMM_STATE:
            // The state goes out through the pointer in wp, and the message itself returns 0
            // either way, so a caller has to read its own variable.
            if (wp)
                *reinterpret_cast<int32_t*>(wp) = state_;
            return 0;
        case WM_UTIL_IS_READY:
            // Here the pointer is in lp and only one byte is written. State 0 gives 1, state 16
            // gives 0.
            if (lp)
                *reinterpret_cast<uint8_t*>(lp) = state_ == 16 ? 0 : 1;
            return 0;
        default:
            return PlainPane::WindowProc(msg, wp, lp);
        }
    }

private:
    int32_t state_ = -1;
};

class PlainBatchSavePane : public PlainPane, public IBatchSavePane {
public:
    HWND Window() const override { return Handle(); }
    void Connect(CMenuItemList*, HWND, IMessageBox*, IAppInfo*) override {}
    void InitialUpdate() override {}
    void SetModified(uint32_t flags) override
    {
        // Flags add up until ClearModified: 1 and then 2 leave 3. A call with 0 adds none but
        // still marks the pane modified.
        flags_ |= flags;
        modified_ = true;
    }
    void ClearModified() override
    {
        flags_ = 0;
        modified_ = false;
    }
    bool IsModified() const override { return modified_; }
    bool EnableSave(bool) override { return false; }

private:
    uint32_t flags_ = 0;
    bool modified_ = false;
};

}  // namespace

std::unique_ptr<IStatusPane> CreateStatusPane(HWND parent, UINT id, const ShellContext&)
{
    auto pane = std::make_unique<PlainStatusPane>();
    if (!pane->CreatePane(parent, id))
        return nullptr;
    return pane;
}

std::unique_ptr<IBatchSavePane> CreateBatchSavePane(HWND parent, UINT id, const ShellContext&)
{
    auto pane = std::make_unique<PlainBatchSavePane>();
    if (!pane->CreatePane(parent, id))
        return nullptr;
    return pane;
}
