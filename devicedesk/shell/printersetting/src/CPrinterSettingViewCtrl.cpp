/*
 * Gives the block its id, version and size, builds its default content for the store, and makes
 * the one page, which View looks up among the base's views.
 */
#include "printersetting/CPrinterSettingViewCtrl.h"

#include "printersetting/CPrinterSettingView.h"
#include "printersetting/PrinterSettingData.h"
#include "services/PluginDataDefaults.h"

#include <cstring>
#include <vector>

CPrinterSettingViewCtrl::CPrinterSettingViewCtrl()
{
    SetPluginInfo(PRINTER_SETTING_DATA_ID, PLUGIN_DATA_VERSION, PRINTER_SETTING_DATA_SIZE);
}

int CPrinterSettingViewCtrl::SetDefaultPluginData(uint32_t id)
{
    if (id != PRINTER_SETTING_DATA_ID)
        return -1;
    std::vector<uint8_t> block(PRINTER_SETTING_DATA_SIZE, 0);
    PluginDataHeader header;
    GetPluginDataHeader(&header);
    std::memcpy(block.data(), &header, sizeof header);
    // Filled in after the header and before the single SetData, so the store receives a complete
    // block.
    FillDefaultPluginData(id, block.data());
    IPluginDataMgr* store = Host() ? Host()->pluginDataMgr : nullptr;
    if (!store)
        return -1;
    return store->SetData(id, block.data(), PRINTER_SETTING_DATA_SIZE);
}

void CPrinterSettingViewCtrl::CreateViews()
{
    AddView(new CPrinterSettingView());
}

CPrinterSettingView* CPrinterSettingViewCtrl::View() const
{
    // Searched afresh on each call, so no pointer of its own can outlast the page.
    for (CCommonFormView* page : Views())
        if (auto* view = dynamic_cast<CPrinterSettingView*>(page))
            return view;
    return nullptr;
}
