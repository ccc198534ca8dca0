/*
 * Runs a plug-in that has one device-information page and keeps one printer-information handle for
 * it. OnInitialize and InitializeEngine both go through MakeHandle, which makes the handle or
 * keeps the one it has and passes it on in the page value. FinalizeViews and the destructor give
 * it back. Being shown, a stored block, a refresh and a device read all end in NotifyPageShown on
 * the current view, which makes the page load again.
 */
#include "PrinterInformationViewCtrl.h"

#include "PrinterInformationView.h"
#include "TallykeepImports.h"
#include "exportlayer/FunctionCodes.h"
#include "pageframework/MenuItemFunctions.h"
#include "printersetting/PrinterSettingData.h"
#include "services/HostDataBlock.h"
#include "services/PluginDataDefaults.h"

#include <vector>

namespace {
const int kNoHandle = -4;
} // namespace

CPrinterInformationViewCtrl::CPrinterInformationViewCtrl()
{
    SetPluginInfo(PRINTER_SETTING_DATA_ID, PLUGIN_DATA_VERSION, 0);
}

CPrinterInformationViewCtrl::~CPrinterInformationViewCtrl()
{
    ReleaseHandle();
}

bool CPrinterInformationViewCtrl::MakeHandle(HostDataBlock* host)
{
    if (!handle_)
        handle_ = CreateInfoHandle(host ? host->comm : nullptr);
    // Set on each call, also when the handle was kept or could not be made, so the page value
    // follows handle_.
    SetPageValue(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle_)));
    return handle_ != nullptr;
}

void CPrinterInformationViewCtrl::ReleaseHandle()
{
    // The null check and the reset below let the destructor run after FinalizeViews without a
    // second release.
    if (handle_)
        ReleaseInfoHandle(&handle_);
    handle_ = nullptr;
}

int CPrinterInformationViewCtrl::OnInitialize()
{
    int r = CPluginViewCtrl::OnInitialize();
    if (r != 0)
        return r;
    return MakeHandle(Host()) ? 0 : kNoHandle;
}

int CPrinterInformationViewCtrl::InitializeEngine(HostDataBlock* host)
{
    return MakeHandle(host) ? 0 : kNoHandle;
}

int CPrinterInformationViewCtrl::FinalizeViews()
{
    ReleaseHandle();
    return CPluginViewCtrl::FinalizeViews();
}

int CPrinterInformationViewCtrl::SetDefaultPluginData(uint32_t id)
{
    if (id != PRINTER_SETTING_DATA_ID)
        return -1;
    // Zeroed first, so bytes that neither the header nor the defaults fill are stored as 0.
    std::vector<uint8_t> block(PRINTER_SETTING_DATA_SIZE, 0);
    GetPluginDataHeader(reinterpret_cast<PluginDataHeader*>(block.data()));
    FillDefaultPluginData(id, block.data());
    HostDataBlock* host = Host();
    if (!host || !host->pluginDataMgr)
        return -1;
    int r = host->pluginDataMgr->SetData(id, block.data(), PRINTER_SETTING_DATA_SIZE);
    // Success is 1 here, while a code from the store passes through unchanged.
    return r == PDM_OK ? 1 : r;
}

int CPrinterInformationViewCtrl::CallFunction(int code, void* argument)
{
    switch (code) {
    case FN_IS_AVAILABLE:
        return 1;
    case FN_STORE_PLUGIN_DATA:
    case FN_REFRESH:
        if (CCommonFormView* page = CurrentView())
            page->NotifyPageShown();
        return 1;
    case FN_DEVICE_READ:
        // The page on screen shows what the read found; a hidden one reloads when it is shown.
        if (CCommonFormView* page = CurrentView())
            if (page->IsWindow() && (::GetWindowLongW(page->Handle(), GWL_STYLE) & WS_VISIBLE) != 0)
                page->NotifyPageShown();
        return 1;
    default:
        return PF_NOT_SUPPORTED;
    }
}

void CPrinterInformationViewCtrl::OnShow()
{
    if (CCommonFormView* page = CurrentView())
        page->NotifyPageShown();
}

void CPrinterInformationViewCtrl::CreateViews()
{
    AddView(new PrinterInformationView);
}
