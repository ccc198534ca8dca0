/*
 * Routes the host's numbered function calls to the device-settings page and supplies default
 * contents for the two data blocks that page works on. A call passes through CallFunction, which
 * casts the untyped argument to what the chosen page method expects and hands back that method's
 * result, so code and argument type must match. Fetching commands takes two calls in order: a
 * build call that reports the length, then a copy call into a buffer of at least that size.
 */
#include "DeviceSettingsViewCtrl.h"

#include "DeviceSettingsBlocks.h"
#include "DeviceSettingsView.h"
#include "exportlayer/FunctionCodes.h"
#include "pageframework/MenuItemFunctions.h"
#include "services/HostDataBlock.h"
#include "services/IPluginDataMgr.h"
#include "services/PluginDataDefaults.h"

#include <vector>

namespace tunepanel {

namespace {
// Differs from the page's own -5000, -5001, -6000 and -6001, so a caller can tell a missing page
// from a failed operation.
const int kNoPage = -5002;
} // namespace

CDeviceSettingsViewCtrl::CDeviceSettingsViewCtrl()
{
    SetPluginInfo(kSettingsBlockId, PLUGIN_DATA_VERSION, 0);
}

// The unchecked cast holds because CreateViews adds only this view type; adding another type there
// would break it. The result can be null, so callers test it.
CDeviceSettingsView* CDeviceSettingsViewCtrl::Page() const
{
    return static_cast<CDeviceSettingsView*>(CurrentView());
}

void CDeviceSettingsViewCtrl::CreateViews()
{
    AddView(new CDeviceSettingsView);
}

void CDeviceSettingsViewCtrl::OnShow()
{
    if (CDeviceSettingsView* page = Page())
        page->NotifyPageShown();
}

int CDeviceSettingsViewCtrl::SetDefaultPluginData(uint32_t)
{
    HostDataBlock* host = Host();
    IPluginDataMgr* store = host ? host->pluginDataMgr : nullptr;
    if (!store)
        return PDM_E_UNKNOWN_ID;

    std::vector<uint8_t> settings(kSettingsBlockSize, 0);
    GetPluginDataHeader(reinterpret_cast<PluginDataHeader*>(settings.data()));
    FillDefaultPluginData(kSettingsBlockId, settings.data());
    int r = store->SetData(kSettingsBlockId, settings.data(), kSettingsBlockSize);

    // The settings block above is overwritten on each call, but the switch block is registered and
    // filled only when the store has no entry for it, so existing switch values survive a reset to
    // defaults.
    if (store->FindIndex(kSwitchBlockId) == -1) {
        const PluginDataRecord record{kSwitchBlockId, PLUGIN_DATA_VERSION, 0, kSwitchBlockSize};
        store->AddData(&record);
        std::vector<uint8_t> switches(kSwitchBlockSize, 0);
        MakePluginDataHeader(reinterpret_cast<PluginDataHeader*>(switches.data()), kSwitchBlockId,
                             PLUGIN_DATA_VERSION, kSwitchBlockSize);
        FillDefaultPluginData(kSwitchBlockId, switches.data());
        r = store->SetData(kSwitchBlockId, switches.data(), kSwitchBlockSize);
    }
    return r;
}

int CDeviceSettingsViewCtrl::CallFunction(int code, void* argument)
{
    // Answered before the page is looked up, so both give 1 even when no page exists.
    if (code == FN_IS_AVAILABLE || code == FN_HAS_SAVE_DATA)
        return 1;
    CDeviceSettingsView* page = Page();
    switch (code) {
    case FN_GET_REPORT_LINE_COUNT:
        return page ? page->GetReportLineCount(static_cast<int*>(argument)) : kNoPage;
    case FN_GET_REPORT_LINES:
        return page ? page->GetReportLines(static_cast<SettingsReportRequest*>(argument)) : kNoPage;
    case FN_BUILD_SETTING_COMMANDS:
        return page ? page->BuildSettings(static_cast<int*>(argument)) : kNoPage;
    case FN_COPY_COMMANDS:
    case FN_COPY_COMMANDS_2:
        return page ? page->CopyCommands(static_cast<CommandCopyRequest*>(argument)) : kNoPage;
    case FN_BUILD_START_POSITION_COMMAND:
        return page ? page->BuildStartPosition(static_cast<int*>(argument)) : kNoPage;
    case FN_WRITE_START_POSITION:
        return page ? page->WriteStartPosition() : kNoPage;
    case FN_WRITE_SETTINGS:
        return page ? page->WriteSettings() : kNoPage;
    case FN_STORE_PLUGIN_DATA:
        return page ? page->StoreData(true) : kNoPage;
    case FN_REFRESH:
        if (!page)
            return kNoPage;
        page->NotifyPageShown();
        return 1;
    case FN_APPLY_IF_MODIFIED:
        return page ? page->ApplyIfModified() : kNoPage;
    case FN_HAS_VALUES_TO_SAVE:
        return page ? page->HasValuesToSave() : kNoPage;
    // Gives 1 even without a page or with a null argument, unlike the page-bound codes, which
    // answer -5002 when there is no page.
    case FN_DEVICE_READ:
        // A device that was read has already been shown by the page's own read.
        if (page && argument && *static_cast<const int*>(argument) == DEVICE_NOT_IDENTIFIED)
            page->ForgetDevice();
        return 1;
    default:
        return PF_NOT_SUPPORTED;
    }
}

} // namespace tunepanel
