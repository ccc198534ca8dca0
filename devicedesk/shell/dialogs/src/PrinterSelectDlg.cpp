/*
 * Lets the user pick a printer port from a list, then tests it, opens it and stores it in the host
 * data. Refresh rebuilds the rows from library ports or matching print queues and adds virtual
 * ports; each row carries a raw pointer to its PortRecord, so rows must be dropped before the
 * vectors behind them change. OnOKButton takes the selected row's record through test, open and
 * status check before the dialog ends. LoadLanguage fills the texts first and the list second, at
 * start and after a language change. Host data has to be set before the dialog opens.
 */
#include "dialogs/PrinterSelectDlg.h"

#include "CVQCEx.h"
#include "PortOpening.h"
#include "dialogs/AddPortDialog.h"
#include "dialogs/ErrorCorrespondenceDlg.h"
#include "dialogs/OposPortLookup.h"
#include "dialogs/resource.h"
#include "pageframework/ILocalizeManager.h"
#include "pageframework/IMessageBox.h"
#include "pageframework/LangFormat.h"
#include "services/CommState.h"
#include "services/IAppInfo.h"
#include "services/ICommandLineInfo.h"
#include "services/IConnectionManager.h"
#include "services/IModelInfo.h"
#include "services/IRequestApp.h"
#include "winkit/Module.h"
#include "winkit/WaitCursor.h"

#include <winspool.h>
#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

// The first two are answered here without a library call; the other two are compared with what the
// library or the connection test returns. Zero means success.
const uint32_t kNoLibrary = 0x80000000u;
const uint32_t kNoRecord = 0x80000001u;
const uint32_t kPortInUse = 0x8000000Bu;
const uint32_t kSmallBuffer = 0x80000008u;

void CopyText(wchar_t* field, size_t count, const std::wstring& text)
{
    // Clearing the whole field first removes old characters and leaves the last one as terminator,
    // since at most count - 1 are copied; longer text is cut.
    std::wmemset(field, 0, count);
    std::wcsncpy(field, text.c_str(), count - 1);
}

std::wstring Field(const wchar_t* field, size_t count)
{
    return std::wstring(field, wcsnlen(field, count));
}

bool Contains(const std::wstring& text, const wchar_t* part)
{
    return text.find(part) != std::wstring::npos;
}

// Whether a port name is one of the port drivers' virtual ports: its DOS device has no
// target, or none that names the kind's physical driver.
bool IsVirtualPort(const std::wstring& name)
{
    const wchar_t* physical = nullptr;
    if (name.compare(0, 3, L"COM") == 0)
        physical = L"Serial";
    else if (name.compare(0, 3, L"LPT") == 0)
        physical = L"Parallel";
    else
        return false;
    std::vector<wchar_t> targets(4096, L'\0');
    DWORD got = ::QueryDosDeviceW(name.c_str(), targets.data(), static_cast<DWORD>(targets.size()));
    if (got == 0)
        return true;
    // The buffer holds several strings, each ended by a zero, so the step is the length plus one.
    // A COM1 with the target \Device\Serial0 contains "Serial" and is therefore a physical port.
    for (size_t at = 0; at < got && targets[at]; at += wcsnlen(&targets[at], got - at) + 1)
        if (Contains(std::wstring(&targets[at], wcsnlen(&targets[at], got - at)), physical))
            return false;
    return true;
}

} // namespace

CPrinterSelectDlg::CPrinterSelectDlg() : Dialog(IDD_PRINTER_SELECT), host_(new HostDataBlock())
{
    std::memset(host_.get(), 0, sizeof(HostDataBlock));
}

CPrinterSelectDlg::~CPrinterSelectDlg()
{
    ClearEntries(queues_);
    ClearEntries(virtualPorts_);
    if (rowHeight_)
        ::ImageList_Destroy(rowHeight_);
    if (pictureBitmap_)
        ::DeleteObject(pictureBitmap_);
}

void CPrinterSelectDlg::SetHostData(const HostDataBlock& host)
{
    *host_ = host;
    // The port and interface type start empty, so what the host block holds afterwards comes from
    // a choice made through this object.
    host_->interfaceType = 0;
    std::memset(&host_->port, 0, sizeof(PortRecord));
}

bool CPrinterSelectDlg::HasLibrary() const
{
    // Checked before Functions() is used, so a missing service or an unloaded module turns into an
    // error code or an empty list.
    return services_.comm && services_.comm->Module();
}

int CPrinterSelectDlg::Mode() const
{
    // Modes 100 and 110 hide the port buttons, list ports with flag 1 and let OK go on after a
    // failed test; without a command line the mode is 0.
    return services_.commandLine ? services_.commandLine->GetMode() : 0;
}

std::wstring CPrinterSelectDlg::ModelName() const
{
    wchar_t name[256] = L"";
    if (services_.modelInfo)
        services_.modelInfo->GetItemTextW(ITEM_MODEL_NAME, name, 256, nullptr, 0);
    return name;
}

void CPrinterSelectDlg::Warn(const std::wstring& text, HWND owner)
{
    if (services_.messageBox)
        services_.messageBox->Show(owner, 0x20000, text.c_str(), nullptr);
}

// ---- operations the application uses without the dialog ----

bool CPrinterSelectDlg::GetSelectedQueueName(wchar_t* out) const
{
    if (!out)
        return false;
    // out must have room for 260 characters. It is cleared before the check below, so a missing
    // choice leaves an empty string.
    std::wmemset(out, 0, 260);
    if (chosenQueue_ < 0 || chosenQueue_ >= static_cast<int>(queues_.size()))
        return false;
    std::wcsncpy(out, queues_[chosenQueue_].name.c_str(), 259);
    return true;
}

// Rebuilds the port and queue lists and looks for the name behind the last slash of each port
// path. The returned pointer lies inside libraryRecords_ and is valid until the ports are
// enumerated again. A find also sets the host's port and, if a queue matches, the one that
// GetSelectedQueueName reports.
PortRecord* CPrinterSelectDlg::FindPortRecord(const wchar_t* portName)
{
    if (!portName)
        return nullptr;
    // Queue entries point into the records that the next call replaces, so they go first.
    ClearEntries(queues_);
    if (EnumerateLibraryPorts() == 0)
        CollectQueues();
    const std::wstring wanted = portName;
    PortRecord* found = nullptr;
    for (PortRecord& record : libraryRecords_)
        if (AfterLastSlash(Field(record.portPath, 260)) == wanted) {
            found = &record;
            break;
        }
    if (!found)
        return nullptr;
    for (size_t i = 0; i < queues_.size(); ++i) {
        std::wstring tail = AfterLastSlash(Field(queues_[i].record->portPath, 260));
        if (tail.compare(0, wanted.size(), wanted) == 0) {
            chosenQueue_ = static_cast<int>(i);
            break;
        }
    }
    StoreChosenPort(found);
    return found;
}

void CPrinterSelectDlg::StoreChosenPort(const PortRecord* record)
{
    if (!record)
        return;
    host_->port = *record;
    const std::wstring kind = Field(record->portKind, 260);
    // These are the host's interface numbers, not the text ids of InterfaceText: BT is 5 here and
    // 6 there. A kind outside the table leaves interfaceType as it was.
    static const struct { const wchar_t* kind; int32_t type; } kTypes[] = {
        {L"COM", 1}, {L"LPT", 2}, {L"USB", 3}, {L"NET", 4}, {L"BT", 5}};
    for (const auto& t : kTypes)
        if (kind == t.kind)
            host_->interfaceType = t.type;
}

uint32_t CPrinterSelectDlg::TestPort(const PortRecord* record)
{
    uint32_t r;
    if (!record)
        r = kNoRecord;
    else if (!HasLibrary())
        r = kNoLibrary;
    else {
        // The test writes the device's name into the record it is given: the caller's stays.
        PortRecord tested = *record;
        r = services_.comm->Functions().VQC_CommunicationTest(&tested);
    }
    lastTestResult_ = r;
    return r;
}

uint32_t CPrinterSelectDlg::OpenChosenPort(PortRecord* record)
{
    if (!record)
        return kNoRecord;
    if (!HasLibrary())
        return kNoLibrary;
    // One open: the user is asked again rather than kept waiting.
    PortOpenPlan plan;
    plan.tries = 1;
    plan.select = record;
    plan.selected = record;
    plan.mode = 1;
    // Preset to a failure, so the answer is not success unless the open writes it.
    uint32_t r = kNoLibrary;
    plan.result = &r;
    OpenPortWithRetries(*services_.comm, plan);
    return r;
}

// ---- the dialog ----

BOOL CPrinterSelectDlg::OnInitDialog()
{
    Dialog::OnInitDialog();
    chosenQueue_ = -1;
    langDlg_.Host() = *host_;
    langDlg_.LoadTexts(0x409);

    if (services_.appInfo) {
        // The name is kept because OnDestroy must remove the property under the same one before
        // the window is gone.
        propertyName_ = L"VQ_UTILITY_" + services_.appInfo->ModelName();
        ::SetPropW(Handle(), propertyName_.c_str(), reinterpret_cast<HANDLE>(::GetModuleHandleW(nullptr)));
        SetText(FormatLangText(L"%s Ver.%s", {services_.appInfo->UtilityName(), services_.appInfo->UtilityVersion()}));
    }

    heading_.SubclassDlgItem(Handle(), IDC_PRINTER_HEADING);
    heading_.SetBackgroundColor(::GetSysColor(COLOR_BTNFACE));
    picture_.SubclassDlgItem(Handle(), IDC_PRINTER_PICTURE);
    pictureBitmap_ = static_cast<HBITMAP>(
        ::LoadImageW(winkit::ResourceModule(), MAKEINTRESOURCEW(IDB_PRINTER_PICTURE), IMAGE_BITMAP, 0, 0, 0));
    if (pictureBitmap_)
        picture_.SetBitmap(pictureBitmap_);

    list_.Attach(Item(IDC_PRINTER_LIST));
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    RECT client = list_.ClientRect();
    int rows = static_cast<int>(list_.Send(LVM_GETCOUNTPERPAGE));
    // A list view makes its rows at least as high as its small images, so an otherwise unused
    // image list raises them by a fifth: 200 pixels with 10 rows give 20, then 24. The test for
    // rows also avoids a division by zero.
    if (rows > 0) {
        int height = (client.bottom - client.top) / rows * 120 / 100;
        if (height > 0) {
            rowHeight_ = ::ImageList_Create(1, height, ILC_COLOR, 1, 1);
            if (rowHeight_)
                list_.Send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(rowHeight_));
        }
    }

    // Needs the list attached above, since it sets up the columns and fills the rows.
    if (LoadLanguage() == -1) {
        OnCancelButton();
        return TRUE;
    }

    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    bool known = ::GetVersionExW(&version) != FALSE;
#pragma GCC diagnostic pop
    // Windows 5.0 fails this test, 5.1 and 6.0 pass it; a failed version query also leaves the
    // language button disabled.
    bool xpOrLater = known && version.dwPlatformId == VER_PLATFORM_WIN32_NT &&
                     (version.dwMajorVersion > 5 || (version.dwMajorVersion == 5 && version.dwMinorVersion != 0));
    ::EnableWindow(Item(IDC_SELECT_LANGUAGE), xpOrLater);

    int mode = Mode();
    if (mode == 100 || mode == 110) {
        ::ShowWindow(Item(IDC_PRINTER_HINT), SW_HIDE);
        ::ShowWindow(Item(IDC_ADD_PORT), SW_HIDE);
        ::ShowWindow(Item(IDC_DELETE_PORT), SW_HIDE);
    }
    return TRUE;
}

void CPrinterSelectDlg::OnDestroy()
{
    if (!propertyName_.empty())
        ::RemovePropW(Handle(), propertyName_.c_str());
}

// Returns what OpenLanguageFile gave: -1 when no language file opened, 1 when English replaced the
// wanted language. The caller must close the dialog on -1, because nothing has been loaded then.
int CPrinterSelectDlg::LoadLanguage()
{
    int opened = texts_.OpenLanguageFile(host_->languageFolder, static_cast<uint32_t>(host_->langId), 0x409);
    if (opened == -1) {
        Warn(L"Could not find the required files.\nClosing application.", nullptr);
        return -1;
    }
    if (opened == 1) {
        Warn(L"Could not find the required files.\nDisplaying the screen in English.", nullptr);
        // The host data follows the fallback, so the language name shown and the setting written
        // later are English too.
        host_->langId = 0x409;
        CopyText(host_->langCode, 260, L"0409");
    }
    portAddTexts_.OpenLanguageFile(host_->languageFolder, static_cast<uint32_t>(host_->langId), 0x409);
    portAddTexts_.LoadLanguageSections(L"PORT_ADD_DLG");
    texts_.LoadLanguageSections(L"PRT_SELECT_DLG");
    texts_.ApplyCaptions(Handle());
    texts_.FillComboBoxes(Handle());
    texts_.SetupListColumns(Handle());

    std::wstring language = texts_.GetLangString(LANG_STR, 5) + L": " + langDlg_.GetLanguageName(host_->langId);
    SetItemText(IDC_CURRENT_LANGUAGE, language);

    // Refresh reads interface names from texts_, so it has to follow the loading above. Drawing is
    // off meanwhile, and turning it on again does not repaint by itself, hence the invalidation.
    list_.Send(WM_SETREDRAW, FALSE);
    Refresh();
    list_.Send(WM_SETREDRAW, TRUE);
    ::InvalidateRect(list_.Handle(), nullptr, TRUE);
    return opened;
}

// Leaves list rows and queue entries that point at these records dangling, so callers drop those
// first.
void CPrinterSelectDlg::FreeLibraryPorts()
{
    libraryPointers_.clear();
    libraryRecords_.clear();
}

// An entry's record is deleted just when the entry owns it. Copies of an entry share the pointer,
// so a list may be cleared this way in one place; the copies in FillList are simply dropped.
void CPrinterSelectDlg::ClearEntries(std::vector<PortListEntry>& entries)
{
    for (PortListEntry& entry : entries)
        if (entry.owned)
            delete entry.record;
    entries.clear();
}

uint32_t CPrinterSelectDlg::EnumerateLibraryPorts()
{
    FreeLibraryPorts();
    if (!HasLibrary())
        return kNoLibrary;
    int mode = Mode();
    uint32_t flag = (mode == 100 || mode == 110) ? 1 : 0;
    const VQCFunctionTable& fn = services_.comm->Functions();
    uint32_t count = 0;
    // The first call asks for the number, the second fills that many records. Zero ports is a
    // success with an empty list.
    uint32_t r = fn.VQC_EnumPort(nullptr, 0, &count, flag);
    if (r != 0 || count == 0)
        return r;
    libraryRecords_.assign(count, PortRecord());
    std::memset(libraryRecords_.data(), 0, count * sizeof(PortRecord));
    for (PortRecord& record : libraryRecords_)
        libraryPointers_.push_back(&record);
    uint32_t got = 0;
    r = fn.VQC_EnumPort(libraryPointers_.data(), count, &got, flag);
    if (r != 0)
        FreeLibraryPorts();
    return r;
}

void CPrinterSelectDlg::Refresh()
{
    // Every row points at a record of these lists: the rows go before the records do.
    list_.DeleteAllItems();
    ClearEntries(queues_);
    uint32_t r = EnumerateLibraryPorts();
    if (r == 0) {
        CollectQueues();
        FillList();
    }
    CollectVirtualPorts();
    AppendVirtualPorts();
    if (list_.GetItemCount() == 0) {
        EnableChoice(false);
    } else {
        list_.SelectItem(0);
        ::SetFocus(list_.Handle());
        EnableChoice(true);
    }
}

void CPrinterSelectDlg::EnableChoice(bool enable)
{
    ::EnableWindow(Item(IDOK), enable);
    ::EnableWindow(Item(IDC_DELETE_PORT), enable);
}

// Uses the records of the last EnumerateLibraryPorts, so that must run first. With no driver
// filter it collects nothing, and FillList then shows the library ports themselves.
void CPrinterSelectDlg::CollectQueues()
{
    ClearEntries(queues_);
    if (driverFilter_.empty())
        return;
    DWORD needed = 0, count = 0;
    ::EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
    if (needed == 0)
        return;
    std::vector<BYTE> buffer(needed);
    if (!::EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count))
        return;
    static const wchar_t* kKinds[] = {L" Receipt5", L" Slip5", L" Validation5", L" Endorse5", L" Label5"};
    const PRINTER_INFO_2W* printers = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
        const PRINTER_INFO_2W& p = printers[i];
        std::wstring name = p.pPrinterName ? p.pPrinterName : L"";
        std::wstring driver = p.pDriverName ? p.pDriverName : L"";
        std::wstring port = p.pPortName ? p.pPortName : L"";
        if (!printerFilter_.empty() && name != printerFilter_)
            continue;
        if (!Contains(driver, driverFilter_.c_str()))
            continue;
        // The driver name needs the filter text and one of these parts, leading space included:
        // with the filter "ABC", "ABC Label5" passes and "ABC Label4" does not.
        if (std::none_of(std::begin(kKinds), std::end(kKinds), [&](const wchar_t* k) { return Contains(driver, k); }))
            continue;
        PortListEntry entry;
        entry.name = name;
        for (PortRecord& record : libraryRecords_)
            if (AfterLastSlash(Field(record.portPath, 260)) == port) {
                entry.record = &record;
                break;
            }
        // A queue whose port the library does not know gets its own record. Its kind stays empty,
        // so FillList gives it no row.
        if (!entry.record) {
            entry.record = new PortRecord();
            std::memset(entry.record, 0, sizeof(PortRecord));
            CopyText(entry.record->portName, 260, port);
            CopyText(entry.record->deviceName, 260, driver);
            entry.record->recordType = 3;
            entry.owned = true;
        }
        queues_.push_back(entry);
    }
}

std::wstring CPrinterSelectDlg::InterfaceText(const wchar_t* portKind) const
{
    const std::wstring kind = Field(portKind, 260);
    static const struct { const wchar_t* kind; int text; } kTexts[] = {
        {L"COM", 1}, {L"LPT", 2}, {L"USB", 3}, {L"NET", 4}, {L"BT", 6}};
    for (const auto& t : kTexts)
        if (kind == t.kind)
            return texts_.GetLangString(LANG_STR, t.text);
    return std::wstring();
}

void CPrinterSelectDlg::SetFirstColumnWidth(int widest)
{
    // A widest name of 150 pixels gives 180; below 100 the column stays at 120.
    list_.Send(LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(static_cast<int>(std::max(100, widest) * 1.2), 0));
}

void CPrinterSelectDlg::FillList()
{
    list_.DeleteAllItems();
    std::vector<PortListEntry> rows;
    const bool queues = !driverFilter_.empty();
    if (queues)
        rows = queues_;
    else
        for (PortRecord& record : libraryRecords_)
            rows.push_back(PortListEntry{Field(record.deviceName, 260), &record, false});
    int widest = 0;
    for (const PortListEntry& row : rows) {
        std::wstring kind = InterfaceText(row.record->portKind);
        if (kind.empty())
            continue;
        if (!queues && (!services_.modelInfo || !services_.modelInfo->IsModelAvailable(row.record->deviceName)))
            continue;
        int at = list_.InsertItem(list_.GetItemCount(), row.name, reinterpret_cast<LPARAM>(row.record));
        if (at < 0)
            continue;
        list_.SetItemText(at, 1, kind);
        list_.SetItemText(at, 2, Field(row.record->portName, 260));
        list_.SetItemText(at, 3, StatusPortText(Field(row.record->portPath, 260)));
        widest = std::max(widest, static_cast<int>(list_.Send(LVM_GETSTRINGWIDTHW, 0,
                                                                reinterpret_cast<LPARAM>(row.name.c_str()))));
    }
    SetFirstColumnWidth(widest);
}

// Asks the library for COM and LPT device ports, keeps the virtual ones and tests each to learn
// its device name. Rows that point at the old records must be gone before the call, as in Refresh.
void CPrinterSelectDlg::CollectVirtualPorts()
{
    winkit::WaitCursor wait;
    ClearEntries(virtualPorts_);
    for (const wchar_t* kind : {L"COM", L"LPT"}) {
        if (!HasLibrary())
            break;
        const VQCFunctionTable& fn = services_.comm->Functions();
        uint32_t capacity = 128;
        std::vector<PortRecord> records;
        std::vector<PortRecord*> pointers;
        uint32_t needed = 0;
        uint32_t r = 0;
        for (int round = 0; round < 2; ++round) {
            records.assign(capacity, PortRecord());
            std::memset(records.data(), 0, capacity * sizeof(PortRecord));
            pointers.clear();
            for (PortRecord& record : records)
                pointers.push_back(&record);
            needed = 0;
            r = fn.VQC_EnumDevPort(kind, pointers.data(), capacity, &needed);
            // If 200 ports are reported for 128 places, one second round runs with 200. After that
            // the result is taken as it is, and counts of 100000 or more are not followed.
            if ((r == kSmallBuffer || needed > capacity) && round == 0 && needed > capacity && needed < 100000) {
                capacity = needed;
                continue;
            }
            break;
        }
        if (r != 0 && r != kSmallBuffer)
            continue;
        uint32_t reported = std::min(needed, capacity);
        for (uint32_t i = 0; i < reported; ++i) {
            std::wstring name = Field(records[i].portName, 260);
            if (!IsVirtualPort(name))
                continue;
            PortRecord* record = new PortRecord();
            std::memset(record, 0, sizeof(PortRecord));
            CopyText(record->portName, 260, name);
            CopyText(record->portKind, 260, kind);
            record->recordType = 0;
            // Here the record itself is tested, so the device name lands in it; a failed test
            // gives a general name and the port is still listed.
            if (fn.VQC_CommunicationTest(record) != 0)
                CopyText(record->deviceName, 260, L"VQ Device");
            virtualPorts_.push_back(PortListEntry{Field(record->deviceName, 260), record, true});
        }
    }
}

void CPrinterSelectDlg::AppendVirtualPorts()
{
    int widest = 0;
    for (const PortListEntry& entry : virtualPorts_) {
        // Added at the end, after the rows of FillList, which would delete them if it ran later.
        int at = list_.InsertItem(list_.GetItemCount(), entry.name, reinterpret_cast<LPARAM>(entry.record));
        if (at < 0)
            continue;
        list_.SetItemText(at, 1, InterfaceText(entry.record->portKind));
        std::wstring address = Field(entry.record->portName, 260);
        list_.SetItemText(at, 2, address);
        std::wstring status = L"Virtual port";
        std::wstring opos = FindOposPortByPhysicalPort(address);
        if (!opos.empty())
            status += L"(" + opos + L")";
        list_.SetItemText(at, 3, status);
        widest = std::max(widest, static_cast<int>(list_.Send(LVM_GETSTRINGWIDTHW, 0,
                                                                reinterpret_cast<LPARAM>(entry.name.c_str()))));
    }
    SetFirstColumnWidth(widest);
}

// ---- handlers ----

bool CPrinterSelectDlg::OnCommand(UINT id, UINT code, HWND control)
{
    // Enter and Escape arrive as IDOK and IDCANCEL with code 0, the value of BN_CLICKED, so they
    // reach the same handlers as the buttons.
    if (code != BN_CLICKED)
        return Dialog::OnCommand(id, code, control);
    switch (id) {
    case IDOK: OnOKButton(); return true;
    case IDCANCEL: OnCancelButton(); return true;
    case IDC_ADD_PORT: OnAddPort(); return true;
    case IDC_DELETE_PORT: OnDeletePort(); return true;
    case IDC_SELECT_LANGUAGE: OnSelectLanguage(); return true;
    default: return Dialog::OnCommand(id, code, control);
    }
}

bool CPrinterSelectDlg::OnNotify(NMHDR* header, LRESULT* result)
{
    if (header->idFrom != IDC_PRINTER_LIST)
        return false;
    if (header->code == LVN_ITEMCHANGED) {
        OnListItemChanged(header, result);
        return true;
    }
    if (header->code == NM_DBLCLK) {
        OnListDoubleClick(header, result);
        return true;
    }
    return false;
}

void CPrinterSelectDlg::OnListItemChanged(NMHDR*, LRESULT* result)
{
    // The notice also comes when a row loses its selection, so the current selection is read
    // instead of the changed item.
    EnableChoice(list_.GetSelectedItem() >= 0);
    if (result)
        *result = 0;
}

void CPrinterSelectDlg::OnListDoubleClick(NMHDR* header, LRESULT* result)
{
    const NMITEMACTIVATE* activate = reinterpret_cast<const NMITEMACTIVATE*>(header);
    if (activate->iItem >= 0) {
        OnOKButton();
        if (result)
            *result = 0;
    } else if (result) {
        *result = -1;
    }
}

void CPrinterSelectDlg::WriteLanguageSetting()
{
    if (!services_.appInfo)
        return;
    // The folder must end in a backslash, as the file name is joined directly to it.
    const wchar_t* folder = services_.appInfo->GetFolder(0);
    std::wstring path = std::wstring(folder ? folder : L"") + L"SETTING.INI";
    ::WritePrivateProfileStringW(L"LANGUAGE", L"LANGID", host_->langCode, path.c_str());
}

void CPrinterSelectDlg::OnOKButton()
{
    winkit::WaitCursor wait;
    int row = list_.GetSelectedItem();
    if (row < 0) {
        Warn(texts_.GetLangString(LANG_MSG, 0), Handle());
        return;
    }
    PortRecord* record = reinterpret_cast<PortRecord*>(list_.GetItemData(row));
    if (!record) {
        return;
    }
    // Copied out first, so the name from the list is used below whatever the test does to the
    // record. The model is selected before the test so that the warning can name it.
    const std::wstring device = Field(record->deviceName, 260);
    if (services_.modelInfo)
        services_.modelInfo->SelectModel(device);

    uint32_t r = services_.connection ? services_.connection->TestConnection(record, false) : kNoLibrary;
    lastTestResult_ = r;
    int mode = Mode();
    if (mode != 100 && mode != 110 && r != 0) {
        // Port in use gives message 4, -67 (0xFFFFFFBD unsigned) gives 2 and other failures give
        // 3. The dialog stays open for another choice.
        int message = r == kPortInUse ? 4 : (r == static_cast<uint32_t>(-67) ? 2 : 3);
        Warn(FormatLangText(texts_.GetLangString(LANG_MSG, message), {ModelName()}), Handle());
        return;
    }
    // For these two device names the model stays as it is after the test instead of being selected
    // again.
    if (device != L"VQ-K700-HX" && device != L"VQ-K300-HX" && services_.modelInfo)
        services_.modelInfo->SelectModel(device);

    OpenChosenPort(record);
    StoreChosenPort(record);
    WriteLanguageSetting();

    uint32_t status = 0;
    // A status that cannot be read counts as COMM_STATE_NONE and does not stop the dialog from
    // ending.
    const int32_t state = HasLibrary() && services_.comm->Functions().VQC_GetStatus(&status) == 0
                              ? static_cast<int32_t>(status)
                              : COMM_STATE_NONE;
    // In these two states the user sees the remedy, the port is closed again and the selection
    // stays open for a retry. Otherwise the dialog ends without closing the port.
    if (state == COMM_STATE_UNRECOVERABLE || state == COMM_STATE_AUTOCUTTER) {
        CErrorCorrespondenceDlg error(state, host_->langId, Handle());
        error.SetLanguageFolder(host_->languageFolder);
        error.SetModelName(ModelName());
        error.DoModal();
        services_.comm->Functions().VQC_Close();
        return;
    }
    EndDialog(IDOK);
}

void CPrinterSelectDlg::OnCancelButton()
{
    WriteLanguageSetting();
    EndDialog(IDCANCEL);
}

void CPrinterSelectDlg::OnAddPort()
{
    AddPortDialogRunner runner = GetAddPortDialogRunner();
    if (!runner)
        return;
    PortRecord* added = new PortRecord();
    std::memset(added, 0, sizeof(PortRecord));
    std::unique_ptr<PortRecord> owner(added);
    std::wstring caption = ItemText(IDC_ADD_PORT);
    if (runner(Handle(), caption.c_str(), services_.requestApp, services_.messageBox, added) != IDOK)
        return;
    // An empty kind means the runner delivered no port.
    if (added->portKind[0] == 0 || !HasLibrary())
        return;
    if (services_.comm->Functions().VQC_AddPort(added) != 0)
        return;
    // Refresh replaces the records behind the rows, but added is separate and can still be
    // compared. The new port is found by kind and name together, and selecting it overrides the
    // first row that Refresh chose.
    Refresh();
    for (int i = 0; i < list_.GetItemCount(); ++i) {
        const PortRecord* row = reinterpret_cast<const PortRecord*>(list_.GetItemData(i));
        if (row && Field(row->portKind, 260) == Field(added->portKind, 260) &&
            Field(row->portName, 260) == Field(added->portName, 260)) {
            list_.SelectItem(i);
            list_.Send(LVM_ENSUREVISIBLE, static_cast<WPARAM>(i), FALSE);
            ::SetFocus(list_.Handle());
            break;
        }
    }
}

void CPrinterSelectDlg::OnDeletePort()
{
    // Only Yes deletes: Escape and the close box answer IDCANCEL, a failed box 0.
    int answer = services_.messageBox
                     ? services_.messageBox->Show(Handle(), 0x40000, texts_.GetLangString(LANG_MSG, 1).c_str(), nullptr)
                     : IDNO;
    if (answer != IDYES)
        return;
    int row = list_.GetSelectedItem();
    if (row < 0 || !HasLibrary())
        return;
    const PortRecord* record = reinterpret_cast<const PortRecord*>(list_.GetItemData(row));
    // Refresh invalidates record, so nothing may use it afterwards; a failed removal leaves the
    // list as it is.
    if (record && services_.comm->Functions().VQC_RemovePort(record) == 0)
        Refresh();
}

void CPrinterSelectDlg::OnSelectLanguage()
{
    if (langDlg_.DoModal(Handle()) != IDOK)
        return;
    winkit::WaitCursor wait;
    ILocalizeManager* localize = nullptr;
    if (services_.requestApp)
        services_.requestApp->RequestInterface(REQ_LOCALIZE_MANAGER, reinterpret_cast<void**>(&localize));
    if (localize)
        localize->SetLangID(static_cast<uint32_t>(langDlg_.Host().langId));
    // Language id and code are copied singly, so a port already stored in the host data is kept.
    host_->langId = langDlg_.Host().langId;
    std::memcpy(host_->langCode, langDlg_.Host().langCode, sizeof(host_->langCode));
    int loaded = LoadLanguage();
    wait.End();
    if (loaded == -1)
        OnCancelButton();
}
