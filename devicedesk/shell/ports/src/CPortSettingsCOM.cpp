/*
 * Adds serial line settings to the port page. The choices and defaults come as comma-separated
 * numbers from the Port_COM configuration section, and their captions from the language table. A
 * setting without configured choices is hidden, and visibility later decides which values are
 * written to the port record.
 */
#include "ports/CPortSettingsCOM.h"

#include "pageframework/LangResMgr.h"
#include "ports/ports_res.h"
#include "services/IAppInfo.h"
#include "winkit/ComboBox.h"

#include <cwchar>
#include <vector>

namespace {

struct SerialList {
    int comboId;
    const wchar_t* key;
    // Slots must stay within serialParam, because GetSelectedPort uses them as indexes unchecked.
    int recordSlot;  // index into serialParam, -1 when the choice is not stored
};

// The label of each list is expected to have the list's id minus 10; hiding and caption lookup
// both rely on that.
const SerialList kLists[] = {
    {IDC_COM_BAUD, L"Baudrate", 0},
    {IDC_COM_PARITY, L"Parity", 1},
    {IDC_COM_DATABIT, L"DataBit", 2},
    {IDC_COM_STOPBIT, L"StopBit", -1},
    {IDC_COM_FLOW, L"FlowControl", 3},
};

// Reads one value of the section. No IAppInfo or a failed read gives an empty string, which hides
// the list concerned.
std::wstring ReadKey(IAppInfo* info, const std::wstring& key)
{
    wchar_t buffer[261] = {};
    if (!info || !info->ReadString(L"Port_COM", key.c_str(), buffer, 260))
        return std::wstring();
    return buffer;
}

// Keeps empty items: "9600,19200" gives two items, and "9600," gives "9600" and an empty one,
// because start then equals the length and the loop runs once more.
std::vector<std::wstring> SplitAtCommas(const std::wstring& text)
{
    std::vector<std::wstring> items;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(L',', start);
        if (comma == std::wstring::npos)
            comma = text.size();
        items.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

}  // namespace

CPortSettingsCOM::CPortSettingsCOM() : CPortSettingsVPD(IDD_PORT_COM, IDC_COM_PORTS) {}

BOOL CPortSettingsCOM::OnInitDialog()
{
    CPortSettingsVPD::OnInitDialog();
    LoadSerialChoices();
    return TRUE;
}

void CPortSettingsCOM::LoadSerialChoices()
{
    IAppInfo* info = static_cast<IAppInfo*>(Param());
    for (const SerialList& list : kLists) {
        winkit::ComboBox combo(Item(list.comboId));
        combo.ResetContent();
        std::wstring text = ReadKey(info, list.key);
        if (text.empty()) {
            ::ShowWindow(Item(list.comboId), SW_HIDE);
            ::ShowWindow(Item(list.comboId - 10), SW_HIDE);
            continue;
        }
        std::wstring defaultText = ReadKey(info, std::wstring(list.key) + L"Default");
        int selection = -1;
        for (const std::wstring& item : SplitAtCommas(text)) {
            // Text that does not start with a number yields 0.
            long number = std::wcstol(item.c_str(), nullptr, 10);
            std::wstring shown = LangTables() ? LangTables()->GetComboTextByData(list.comboId - 10, static_cast<int>(number))
                                              : std::wstring();
            int index = combo.AddString(shown);
            // A row that could not be added has no index to attach a number to.
            if (index < 0)
                continue;
            combo.SetItemData(index, static_cast<LPARAM>(number));
            // The default is compared as text with the plain decimal form, so "9600" matches but
            // "09600" does not. The first match wins.
            if (selection < 0 && std::to_wstring(number) == defaultText)
                selection = index;
        }
        // Without a matching default the first row is selected.
        combo.SetCurSel(selection >= 0 ? selection : 0);
    }
}

// Completes the enumerated record with the chosen line settings. Slots whose list is hidden,
// unstored or without a selection keep the value they had.
void CPortSettingsCOM::GetSelectedPort(PortRecord* out)
{
    CPortSettingsBase::GetSelectedPort(out);
    if (!out)
        return;
    for (const SerialList& list : kLists) {
        HWND handle = Item(list.comboId);
        // Tests the control's own style bit, because IsWindowVisible would also report false while
        // the whole page is hidden.
        if (list.recordSlot < 0 || !handle || !(::GetWindowLongW(handle, GWL_STYLE) & WS_VISIBLE))
            continue;
        winkit::ComboBox combo(handle);
        int index = combo.GetCurSel();
        if (index >= 0)
            out->serialParam[list.recordSlot] = static_cast<int32_t>(combo.GetItemData(index));
    }
}
