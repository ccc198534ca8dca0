// The exports of a page library. Each reaches the library's controller through its current
// application object and answers the result of a missing controller when there is none. No
// exception leaves the library: a failure inside answers that same result.
#include "exportlayer/PluginExports.h"

#include "exportlayer/PluginApp.h"
#include "exportlayer/PluginViewCtrl.h"
#include "pageframework/CommonFormView.h"

namespace {

// This value also covers a menu change without a current page and an unknown menu state, so a
// caller can't tell those from a missing controller by the number.
const int kNoController = -1;
const int kNullRecord = -6;

// Runs body and turns a C++ exception into fallback. The exports below pass as fallback the same
// value they answer without a controller, so a new export has to choose both together.
template <class F>
int Guarded(int fallback, F body)
{
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}

} // namespace

extern "C" {

int __stdcall FORMVIEWDLL_Initialize(HWND mainFrame, HWND parent, HostDataBlock* host)
{
    return Guarded(kNoController, [&] {
        CPluginViewCtrl* ctrl = CurrentPluginController();
        return ctrl ? ctrl->InitializeViews(mainFrame, parent, host) : kNoController;
    });
}

int __stdcall FORMVIEWDLL_InitializeEngine(void* host)
{
    // The host pointer arrives untyped and is cast unchecked, so it has to point at a
    // HostDataBlock.
    return Guarded(kNoController, [&] {
        CPluginViewCtrl* ctrl = CurrentPluginController();
        return ctrl ? ctrl->InitializeEngine(static_cast<HostDataBlock*>(host)) : kNoController;
    });
}

int __stdcall FORMVIEWDLL_Finalize()
{
    return Guarded(0, [&] {
        CPluginViewCtrl* ctrl = CurrentPluginController();
        return ctrl ? ctrl->FinalizeViews() : 0;
    });
}

void* __stdcall FORMVIEWDLL_GetActiveView()
{
    try {
        CPluginViewCtrl* ctrl = CurrentPluginController();
        CCommonFormView* page = ctrl ? ctrl->CurrentView() : nullptr;
        // The caller gets the page's window handle, not the page object.
        return page ? static_cast<void*>(page->Handle()) : nullptr;
    } catch (...) {
        return nullptr;
    }
}

int __stdcall FORMVIEWDLL_ChangeMenuState(int state)
{
    return Guarded(kNoController, [&] {
        CPluginViewCtrl* ctrl = CurrentPluginController();
        // After FORMVIEWDLL_Finalize the controller still exists but its page list is empty, so
        // the pages are checked here before the state is looked at.
        if (!ctrl || ctrl->Views().empty() || !ctrl->CurrentView())
            return kNoController;
        switch (state) {
        case MENU_STATE_LEAVE:
            // Success differs by state: LeaveView answers 0, while ShowView and FocusView answer 1
            // and use 0 for failure.
            return ctrl->LeaveView();
        case MENU_STATE_SHOW:
            return ctrl->ShowView();
        case MENU_STATE_FOCUS:
            return ctrl->FocusView();
        default:
            return kNoController;
        }
    });
}

int __stdcall FORMVIEWDLL_GetPluginInfo(PluginDataInfo* info)
{
    return Guarded(kNoController, [&] {
        CPluginViewCtrl* ctrl = CurrentPluginController();
        // The controller is checked before the record, so a null record without a controller gives
        // -1, not -6.
        if (!ctrl)
            return kNoController;
        if (!info)
            return kNullRecord;
        *info = ctrl->PluginInfo();
        return 0;
    });
}

int __stdcall FORMVIEWDLL_ReadPrinterSettings()
{
    return Guarded(kNoController, [&] {
        CPluginViewCtrl* ctrl = CurrentPluginController();
        if (!ctrl)
            return kNoController;
        // 1 is the answer when there are no pages. With several pages each one is read and the
        // last answer stands: -60 followed by 1 gives 1.
        int result = 1;
        for (CCommonFormView* page : ctrl->Views())
            result = page->ReadPrinterSettings();
        return result;
    });
}

int __stdcall FORMVIEWDLL_SetDefaltDataToPluginDataMgr(uint32_t id)
{
    return Guarded(kNoController, [&] {
        CPluginViewCtrl* ctrl = CurrentPluginController();
        return ctrl ? ctrl->SetDefaultPluginData(id) : kNoController;
    });
}

int __stdcall FORMVIEWDLL_GetDependPluginData(PluginDataInfo* list, int* count)
{
    return Guarded(kNoController, [&] {
        CPluginViewCtrl* ctrl = CurrentPluginController();
        return ctrl ? ctrl->GetDependPluginData(list, count) : kNoController;
    });
}

int __stdcall FORMVIEWDLL_CallFunction(int code, void* argument)
{
    // Here 0 means no controller, unlike the -1 of most other exports.
    return Guarded(0, [&] {
        CPluginViewCtrl* ctrl = CurrentPluginController();
        return ctrl ? ctrl->CallFunction(code, argument) : 0;
    });
}

int __stdcall FORMVIEWDLL_CheckMenuState()
{
    return Guarded(0, [&] {
        CPluginViewCtrl* ctrl = CurrentPluginController();
        return ctrl ? ctrl->CheckMenuState() : 0;
    });
}

} // extern "C"
