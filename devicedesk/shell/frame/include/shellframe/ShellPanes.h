#pragma once
// The status pane (top) and the batch-save pane (bottom) as the main frame drives them.
// The folders that provide the panes implement the two factory functions; the frame owns
// what they return and talks to the panes through these interfaces and window messages.
#include "pageframework/MenuItemFunctions.h"
#include "services/VQCommApi.h"
#include "shellframe/ShellContext.h"

#include <windows.h>
#include <functional>
#include <memory>

class CMenuItemList;
class CVQCEx;
class IAppInfo;
class IMessageBox;

class IStatusPane {
public:
    virtual ~IStatusPane() {}
    virtual HWND Window() const = 0;
    // The pane's first update (language, the printer-setting page, its texts).
    virtual void InitialUpdate() = 0;
    // The tree menu's items, once the plug-ins are loaded.
    virtual void SetMenuItems(CMenuItemList* items) = 0;
    // The start-up port result: 0 sets the communication state to 0 and rereads the
    // printer's information; anything else changes nothing.
    virtual void SetStartupResult(uint32_t result) = 0;
    // The communication object the pane holds (null without one) and its raw-status callback.
    virtual CVQCEx* Comm() const = 0;
    virtual VQC_RAWSTATUS_PROC StatusCallback() const = 0;
    // Tells the pane whether a job's communication-state dialog exists (the frame knows).
    virtual void SetJobRunningQuery(std::function<bool()> query) {}
};

class IBatchSavePane {
public:
    virtual ~IBatchSavePane() {}
    virtual HWND Window() const = 0;
    // Hands over the item list and the services, then the pane's first update.
    virtual void Connect(CMenuItemList* items, HWND frame, IMessageBox* messageBox, IAppInfo* appInfo) = 0;
    virtual void InitialUpdate() = 0;
    // 0xBD1: flags |= flags, modified := 1.
    virtual void SetModified(uint32_t flags) = 0;
    // 0xBD2: modified and flags := 0.
    virtual void ClearModified() = 0;
    // 0xBD3.
    virtual bool IsModified() const = 0;
    // 0xBD4: false when the pane has no Save button.
    virtual bool EnableSave(bool enable) = 0;
};

std::unique_ptr<IStatusPane> CreateStatusPane(HWND parent, UINT id, const ShellContext& context);
std::unique_ptr<IBatchSavePane> CreateBatchSavePane(HWND parent, UINT id, const ShellContext& context);
