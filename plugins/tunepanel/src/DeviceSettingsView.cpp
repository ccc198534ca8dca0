#include "DeviceSettingsView.h"

#include "CVQCEx.h"
#include "DeviceSettingsCommands.h"
#include "DeviceSettingsReader.h"
#include "MICRSettingsDlg.h"
#include "PrintableAreaSettingsDlg.h"
#include "SettingTexts.h"
#include "pageframework/FrameMessages.h"
#include "pageframework/MenuItemFunctions.h"
#include "pageframework/PageClock.h"
#include "resource.h"
#include "services/HostDataBlock.h"
#include "services/IModelInfo.h"
#include "services/IPluginDataMgr.h"
#include "services/IRequestApp.h"
#include "services/ISettingManagers.h"

#include <cstring>
#include <cwchar>

namespace tunepanel {

namespace {

const uint32_t kEnglish = 1033;
const int kPowerSavingUnitsPerMinute = 600;
const int kPowerSavingMinMinutes = 1;
const int kPowerSavingMaxMinutes = 60;
// The print start position combo's item data is 10 - position.
const int kStartPositionBase = 10;
const int kStartPositionMax = 5;
const uint32_t kNoTimeLimit = 0xFFFFFFFF;
// A port that takes none of the rest of a write for this long has failed it.
const uint32_t kWriteStallMs = 5000;
const uint32_t kWriteRetryMs = 100;  // after a write that took nothing

const int kArgumentError = -5000;
const int kBufferTooSmall = -5001;
const int kNoData = -6000;
const int kWriteFailed = -6001;
const int kNotSupported = -9995;
const int kNoComm = -9998;
// The start mode in which the per-printer setting file, not a device, is the source.
const int32_t kSaveFileMode = 4;
// Hands a read of the device (lParam: its DeviceRead) from the read job's thread to the
// page's window.
const UINT kDeviceReadMessage = WM_APP + 0x2D1;

// Whether an image read from the store is a block the store was given: its header names the
// block, and its size is no longer the 0 of a block that was only registered.
bool IsStoredBlock(const uint8_t* image, uint32_t id)
{
    PluginDataHeader header;
    std::memcpy(&header, image, sizeof header);
    return header.magic == PLUGIN_DATA_MAGIC && header.id == id && header.size != 0;
}

// Writes every byte, in one transfer with no time limit as long as the port takes it all: a
// write that the port took only in part is followed by the rest, so that the device never holds
// half a command. 1 when every byte was taken; -6001 when the port fails or takes nothing for
// kWriteStallMs. After a failure the device's input is reset, so that the part it took cannot
// swallow the next command.
int WriteWhole(CVQCEx* comm, const std::vector<uint8_t>& bytes)
{
    const size_t size = bytes.size();
    size_t sent = 0;
    uint64_t lastProgress = PageClock().NowMs();
    while (sent < size) {
        const uint32_t offered = static_cast<uint32_t>(size - sent);
        uint32_t written = 0;
        const uint32_t r = comm->Write(bytes.data() + sent, offered, &written, kNoTimeLimit);
        sent += written < offered ? written : offered;  // never trust a count above the offer
        if (r != VQC_OK && r != VQC_E_WRITE_INCOMPLETE)
            break;
        if (sent == size)
            return 1;
        if (written > 0) {
            lastProgress = PageClock().NowMs();
            continue;
        }
        if (PageClock().NowMs() - lastProgress >= kWriteStallMs)
            break;
        PageClock().SleepMs(kWriteRetryMs);
    }
    if (sent > 0)
        comm->Reset();
    return kWriteFailed;
}

// Selects the item with this data; the first item when none has it.
void SelectByData(const CExComboBox& combo, LPARAM data)
{
    int index = combo.FindItemData(data);
    combo.SetCurSel(index == CB_ERR ? 0 : index);
}

// The item data of the selection (the first item when none is selected); false for an empty
// combo box.
bool SelectedData(const CExComboBox& combo, int* data)
{
    if (combo.GetCount() <= 0)
        return false;
    int index = combo.GetCurSel();
    *data = static_cast<int>(combo.GetItemData(index == CB_ERR ? 0 : index));
    return true;
}

} // namespace

CDeviceSettingsView::CDeviceSettingsView() : CCommonFormView(IDD_DEVICE_SETTINGS) {}

CDeviceSettingsView::~CDeviceSettingsView()
{
    ReleaseManagers();
}

bool CDeviceSettingsView::TakeManagers()
{
    if (holdsCustomize_ && holdsSwitches_)
        return true;
    IEngineManager* engines = static_cast<IEngineManager*>(RequestInterface(REQ_ENGINE_MANAGER));
    if (!engines && HostData())
        engines = HostData()->engineManager;  // the same registry, named in the host block
    if (!engines)
        return false;
    if (!holdsCustomize_) {
        IManagerBase* base = nullptr;
        if (engines->GetManager(ENGINE_CUSTOMIZE_VALUE, &base) == 0 && base) {
            customize_ = ManagerCast<ICustomizeValueManager>(base);
            holdsCustomize_ = true;
        }
    }
    if (!holdsSwitches_) {
        IManagerBase* base = nullptr;
        if (engines->GetManager(ENGINE_MEMORY_SWITCH, &base) == 0 && base) {
            switches_ = ManagerCast<IMemorySwitchManager>(base);
            holdsSwitches_ = true;
        }
    }
    return holdsCustomize_ && holdsSwitches_;
}

void CDeviceSettingsView::ReleaseManagers()
{
    if (!holdsCustomize_ && !holdsSwitches_)
        return;
    HostDataBlock* host = HostData();
    IEngineManager* engines = static_cast<IEngineManager*>(RequestInterface(REQ_ENGINE_MANAGER));
    if (!engines && host)
        engines = host->engineManager;
    if (engines) {
        if (holdsCustomize_)
            engines->Release(ENGINE_CUSTOMIZE_VALUE);
        if (holdsSwitches_)
            engines->Release(ENGINE_MEMORY_SWITCH);
    }
    holdsCustomize_ = holdsSwitches_ = false;
    customize_ = nullptr;
    switches_ = nullptr;
}

void CDeviceSettingsView::OnDestroy()
{
    ReleaseManagers();
    CCommonFormView::OnDestroy();
}

void CDeviceSettingsView::OnInitialUpdate()
{
    if (IsInitialized())
        return;
    CCommonFormView::OnInitialUpdate();
    TakeManagers();

    cleaningTime_.SubclassDlgItem(Handle(), IDC_CLEANING_TIME);
    linePower_.SubclassDlgItem(Handle(), IDC_LINE_POWER);
    remoteWakeup_.SubclassDlgItem(Handle(), IDC_REMOTE_WAKEUP);
    autoLineFeed_.SubclassDlgItem(Handle(), IDC_AUTO_LINE_FEED);
    startPosition_.SubclassDlgItem(Handle(), IDC_START_POSITION);
    powerSaving_.SubclassDlgItem(Handle(), IDC_POWER_SAVING);
    powerSavingSpin_.Attach(Item(IDC_POWER_SAVING_SPIN));

    cleaningTime_.SetTime(0, 0);
    linePower_.ResetContent();
    remoteWakeup_.ResetContent();
    autoLineFeed_.ResetContent();
    startPosition_.ResetContent();
    powerSavingSpin_.SetRange(kPowerSavingMinMinutes, kPowerSavingMaxMinutes);
    powerSaving_.SetNumericRange(kPowerSavingMinMinutes, kPowerSavingMaxMinutes);

    PageTexts().ApplyCaptions(Handle());
    PageTexts().FillComboBoxes(Handle());
    if (HostDataBlock* host = HostData()) {
        if (micrTexts_.OpenLanguageFile(host->languageFolder, static_cast<uint32_t>(host->langId), kEnglish) >= 0)
            micrTexts_.LoadLanguageSections(L"DGL_NO_MICR_SETTINGS");
    }
    HideMicrGroupForModel();
    // Not NotifyPageShown: the page is made while another page may be current, and the
    // batch-save button is that page's to switch.
    ShowStoredValues();
}

void CDeviceSettingsView::HideMicrGroupForModel()
{
    IModelInfo* model = ModelInfo();
    if (!model)
        return;
    wchar_t name[260] = {};
    if (!model->GetItemTextW(ITEM_MODEL_NAME, name, 260, nullptr, 0))
        return;
    if (std::wcscmp(name, L"VQ-K300-HX") != 0 && std::wcscmp(name, L"VQ-K700-HX") != 0)
        return;
    for (int id = IDC_MICR_GROUP; id <= IDC_MICR_BUTTON; ++id)
        ::ShowWindow(Item(id), SW_HIDE);
}

bool CDeviceSettingsView::StoreIsTheSource() const
{
    const HostDataBlock* host = HostData();
    return !host || host->startMode == kSaveFileMode || !host->comm;
}

bool CDeviceSettingsView::ValuesUnread() const
{
    return !StoreIsTheSource() && (!deviceKnown_ || lastReadFailed_);
}

bool CDeviceSettingsView::LoadStoredBlocks(DeviceSettingsBlocks& into)
{
    return GetPluginData(kSettingsBlockId, into.Settings().data(), kSettingsBlockSize) == PDM_OK &&
           GetPluginData(kSwitchBlockId, into.Switches().data(), kSwitchBlockSize) == PDM_OK &&
           IsStoredBlock(into.Settings().data(), kSettingsBlockId) &&
           IsStoredBlock(into.Switches().data(), kSwitchBlockId);
}

bool CDeviceSettingsView::LoadBlocks()
{
    blocksLoaded_ = LoadStoredBlocks(blocks_);
    return blocksLoaded_;
}

bool CDeviceSettingsView::HaveBlocks()
{
    return blocksLoaded_ || LoadBlocks();
}

int CDeviceSettingsView::ReadPrinterSettings()
{
    // The read job calls this on its own thread; the images and the controls belong to the
    // window's thread, which answers sent messages while the job runs.
    DeviceRead read{1, DeviceSettingsBlocks()};
    ReadDevice(read);
    DWORD windowThread = IsWindow() ? ::GetWindowThreadProcessId(Handle(), nullptr) : 0;
    if (windowThread && windowThread != ::GetCurrentThreadId())
        ::SendMessageW(Handle(), kDeviceReadMessage, 0, reinterpret_cast<LPARAM>(&read));
    else
        TakeRead(read);
    return read.result;
}

void CDeviceSettingsView::ReadDevice(DeviceRead& read)
{
    if (!TakeManagers()) {
        read.result = ENGINE_ERR_UNAVAILABLE;
        return;
    }
    // Fields the device does not give keep what the store holds.
    if (!LoadStoredBlocks(read.values)) {
        read.result = kNoData;
        return;
    }
    read.result = ReadDeviceSettings(customize_, switches_, read.values);
}

void CDeviceSettingsView::TakeRead(const DeviceRead& read)
{
    // What the user typed and has not applied yet belongs to the images before they change.
    CollectValues();
    if (read.result != 1) {
        // The images keep the user's edits for a later read; the device's values are unknown.
        lastReadFailed_ = true;
    } else {
        if (deviceKnown_ && blocksLoaded_) {
            blocks_.Rebase(device_, read.values);
        } else {
            blocks_ = read.values;
            blocks_.CommitReference();
        }
        blocksLoaded_ = true;
        device_ = read.values;
        deviceKnown_ = true;
        lastReadFailed_ = false;
        // The store gets what the device holds, then, over it, the edits already kept there:
        // the host's store tells the two apart, and gives back the device's values should the
        // edits be thrown away. Edits still only in the controls stay pending, so that
        // applying them marks the page modified.
        SetPluginData(kSettingsBlockId, device_.Settings().data(), kSettingsBlockSize);
        SetPluginData(kSwitchBlockId, device_.Switches().data(), kSwitchBlockSize);
        if (blocks_.ReferenceSettings() != device_.Settings())
            SetPluginData(kSettingsBlockId, blocks_.ReferenceSettings().data(), kSettingsBlockSize);
        if (blocks_.ReferenceSwitches() != device_.Switches())
            SetPluginData(kSwitchBlockId, blocks_.ReferenceSwitches().data(), kSwitchBlockSize);
    }
    // Before its first update the page has no controls to show anything in.
    if (!IsInitialized())
        return;
    ShowValues();
    if (IsShownPage())
        EnableSave();
}

void CDeviceSettingsView::ForgetDevice()
{
    TakeRead(DeviceRead{kNoData, DeviceSettingsBlocks()});
}

int CDeviceSettingsView::IsModified()
{
    // Without the device's values the page takes no edits: its inputs are disabled.
    if (ValuesUnread())
        return 0;
    CollectValues();
    return blocksLoaded_ && blocks_.IsModified() ? 1 : 0;
}

int CDeviceSettingsView::SaveSettings()
{
    if (ValuesUnread())
        return 1;
    CollectValues();
    StoreData(true);
    if (HWND frame = MainFrameWindow())
        ::SendMessageW(frame, WM_UTIL_SET_MODIFIED, 0, 0);
    return 1;
}

int CDeviceSettingsView::NotifyPageShown()
{
    ShowStoredValues();
    return EnableSave();
}

int CDeviceSettingsView::EnableSave()
{
    HWND frame = MainFrameWindow();
    return frame ? static_cast<int>(::SendMessageW(frame, WM_UTIL_ENABLE_SAVE, HasValuesToSave(), 0)) : 0;
}

bool CDeviceSettingsView::IsShownPage() const
{
    return IsWindow() && (::GetWindowLongW(Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

int CDeviceSettingsView::HasValuesToSave()
{
    return !ValuesUnread() && HaveBlocks() ? 1 : 0;
}

void CDeviceSettingsView::ShowStoredValues()
{
    // While the device's values are unknown the images keep the user's edits for the next
    // read, and the page shows nothing.
    if (!ValuesUnread()) {
        LoadBlocks();
        StoreData(false);
    }
    ShowValues();
}

void CDeviceSettingsView::ShowValues()
{
    if (!IsWindow())
        return;
    if (ValuesUnread()) {
        ShowNothingRead();
        return;
    }
    EnableInputs(true);
    controlsShowBlocks_ = blocksLoaded_;
    cleaningTime_.SetTime(blocks_.Setting(OFS_CLEAN_HOUR), blocks_.Setting(OFS_CLEAN_MINUTE));
    SelectByData(linePower_, blocks_.Switch(OFS_LINE_POWER_INFO));
    SelectByData(remoteWakeup_, blocks_.Switch(OFS_REMOTE_WAKEUP));
    SelectByData(autoLineFeed_, blocks_.Switch(OFS_AUTO_LINE_FEED));
    const int position = blocks_.Setting(OFS_START_POSITION);
    if (position < 0 || position > kStartPositionMax) {
        SelectByData(startPosition_, kStartPositionBase);
        startPosition_.Enable(false);
    } else {
        SelectByData(startPosition_, kStartPositionBase - position);
        startPosition_.Enable(true);
    }
    powerSavingSpin_.SetPos(blocks_.Setting(OFS_POWER_SAVING) / kPowerSavingUnitsPerMinute);
    powerSaving_.SetText(std::to_wstring(powerSavingSpin_.GetPos()));
    ShowMarginTexts();
    ShowMicrTexts();
    shown_ = ReadControls();
}

void CDeviceSettingsView::ShowNothingRead()
{
    controlsShowBlocks_ = false;
    EnableInputs(false);
    // No value of the store stands in for the device's: those are unknown.
    cleaningTime_.SetText(L"");
    for (const CExComboBox* combo : {&linePower_, &remoteWakeup_, &autoLineFeed_, &startPosition_})
        combo->SetCurSel(-1);
    powerSaving_.SetText(L"");
    for (int id : {IDC_VALIDATION_TOP, IDC_VALIDATION_LEFT, IDC_SLIP_TOP, IDC_SLIP_LEFT, IDC_NO_MICR_TEXT,
                   IDC_MICR_POSITION_TEXT})
        SetItemText(id, L"");
}

void CDeviceSettingsView::EnableInputs(bool enable)
{
    for (int id : {IDC_CLEANING_TIME, IDC_LINE_POWER, IDC_REMOTE_WAKEUP, IDC_AUTO_LINE_FEED, IDC_START_POSITION,
                   IDC_POWER_SAVING, IDC_POWER_SAVING_SPIN, IDC_VALIDATION_BUTTON, IDC_SLIP_BUTTON, IDC_MICR_BUTTON})
        ::EnableWindow(Item(id), enable ? TRUE : FALSE);
    if (cleaningTime_.Spin().IsWindow())
        cleaningTime_.Spin().Enable(enable);
}

void CDeviceSettingsView::ShowMarginTexts()
{
    SetItemText(IDC_VALIDATION_TOP, DotsAsMillimetres(blocks_.Setting(CustomizeOffset(120))));
    SetItemText(IDC_VALIDATION_LEFT, DotsAsMillimetres(blocks_.Setting(CustomizeOffset(122))));
    SetItemText(IDC_SLIP_TOP, DotsAsMillimetres(blocks_.Setting(CustomizeOffset(124))));
    SetItemText(IDC_SLIP_LEFT, DotsAsMillimetres(blocks_.Setting(CustomizeOffset(126))));
}

void CDeviceSettingsView::ShowMicrTexts()
{
    const int sp1 = blocks_.Setting(OFS_SP1);
    SetItemText(IDC_NO_MICR_TEXT, micrTexts_.GetComboItemText(IDC_MICR_DLG_NO_MICR, sp1 + 1));
    SetItemText(IDC_MICR_POSITION_TEXT, MicrPositionText(sp1, blocks_.Setting(OFS_SP2)));
}

CDeviceSettingsView::ControlValues CDeviceSettingsView::ReadControls() const
{
    ControlValues values;
    cleaningTime_.GetTime(&values.hour, &values.minute);
    values.minutes = powerSavingSpin_.GetPos();
    SelectedData(linePower_, &values.linePower);
    SelectedData(remoteWakeup_, &values.remoteWakeup);
    SelectedData(autoLineFeed_, &values.autoLineFeed);
    SelectedData(startPosition_, &values.startPosition);
    return values;
}

void CDeviceSettingsView::CollectValues()
{
    // Controls that never showed the store's values, or show nothing for want of the
    // device's, hold nothing of the user's.
    if (!IsWindow() || !controlsShowBlocks_ || ValuesUnread())
        return;
    // Only what the user changed is taken: a value the controls cannot show exactly (a
    // power-saving time between whole minutes, a switch value no item has) stays as it is.
    const ControlValues now = ReadControls();
    if (now.hour != shown_.hour || now.minute != shown_.minute) {
        blocks_.SetSetting(OFS_CLEAN_HOUR, now.hour);
        blocks_.SetSetting(OFS_CLEAN_MINUTE, now.minute);
    }
    if (now.minutes != shown_.minutes)
        blocks_.SetSetting(OFS_POWER_SAVING, now.minutes * kPowerSavingUnitsPerMinute);
    if (now.linePower != shown_.linePower)
        blocks_.SetSwitch(OFS_LINE_POWER_INFO, now.linePower);
    if (now.remoteWakeup != shown_.remoteWakeup)
        blocks_.SetSwitch(OFS_REMOTE_WAKEUP, now.remoteWakeup);
    if (now.autoLineFeed != shown_.autoLineFeed)
        blocks_.SetSwitch(OFS_AUTO_LINE_FEED, now.autoLineFeed);
    const int position = blocks_.Setting(OFS_START_POSITION);
    if (position >= 0 && position <= kStartPositionMax && now.startPosition != shown_.startPosition)
        blocks_.SetSetting(OFS_START_POSITION, kStartPositionBase - now.startPosition);
    shown_ = now;
}

int CDeviceSettingsView::StoreData(bool write)
{
    if (write && !HaveBlocks())
        return kNoData;
    // The store keeps what it holds: the images hold nothing the device gave.
    if (write && ValuesUnread())
        return 1;
    blocks_.CommitReference();
    if (write) {
        SetPluginData(kSettingsBlockId, blocks_.Settings().data(), kSettingsBlockSize);
        SetPluginData(kSwitchBlockId, blocks_.Switches().data(), kSwitchBlockSize);
    }
    return 1;
}

int CDeviceSettingsView::WriteStartPosition()
{
    if (!HaveBlocks())
        return kNoData;
    if (ValuesUnread())
        return PAGE_VALUES_UNREAD;
    const int position = blocks_.Setting(OFS_START_POSITION);
    if (position == -1)
        return kNotSupported;
    CVQCEx* comm = HostData() ? HostData()->comm : nullptr;
    if (!comm)
        return kNoComm;
    int r = WriteWhole(comm, StartPositionBytes(position));
    if (r == 1)
        device_.SetSetting(OFS_START_POSITION, position);
    return r;
}

int CDeviceSettingsView::WriteSettings()
{
    if (!HaveBlocks())
        return kNoData;
    if (!TakeManagers())
        return ENGINE_ERR_UNAVAILABLE;
    if (ValuesUnread())
        return PAGE_VALUES_UNREAD;
    int r = BuildSettingCommands(customize_, switches_, blocks_, built_);
    if (r != 1)
        return r;
    CVQCEx* comm = HostData() ? HostData()->comm : nullptr;
    if (!comm)
        return kNoComm;
    r = WriteWhole(comm, built_);
    // The start position went before, so the device now holds every value of the page.
    if (r == 1) {
        device_.Settings() = blocks_.Settings();
        device_.Switches() = blocks_.Switches();
    }
    return r;
}

int CDeviceSettingsView::ApplyIfModified()
{
    return IsModified() == 1 ? SaveSettings() : 1;
}

int CDeviceSettingsView::BuildStartPosition(int* length)
{
    if (!length)
        return kArgumentError;
    if (!HaveBlocks()) {
        *length = 0;
        return kNoData;
    }
    if (ValuesUnread()) {
        built_.clear();
        *length = 0;
        return PAGE_VALUES_UNREAD;
    }
    TakeManagers();
    int r = BuildStartPositionCommand(customize_, blocks_.Setting(OFS_START_POSITION), built_);
    *length = static_cast<int>(built_.size());
    return r;
}

int CDeviceSettingsView::BuildSettings(int* length)
{
    if (!length)
        return kArgumentError;
    if (!HaveBlocks()) {
        *length = 0;
        return kNoData;
    }
    if (!TakeManagers()) {
        built_.clear();
        *length = 0;
        return ENGINE_ERR_UNAVAILABLE;
    }
    if (ValuesUnread()) {
        built_.clear();
        *length = 0;
        return PAGE_VALUES_UNREAD;
    }
    int r = BuildSettingCommands(customize_, switches_, blocks_, built_);
    *length = static_cast<int>(built_.size());
    return r;
}

int CDeviceSettingsView::CopyCommands(CommandCopyRequest* request)
{
    if (!request || built_.empty() || !request->buffer)
        return kArgumentError;
    if (request->size < static_cast<int32_t>(built_.size()))
        return kBufferTooSmall;
    std::memcpy(request->buffer, built_.data(), built_.size());
    built_.clear();
    return 1;
}

int CDeviceSettingsView::GetReportLineCount(int* count)
{
    if (!count)
        return kArgumentError;
    *count = kReportEntries;
    return 1;
}

std::wstring CDeviceSettingsView::CaptionOf(int id) const
{
    std::wstring text;
    if (PageTexts().GetLangString(LANG_CAP, id, text) != 0)
        text = ItemText(id);
    return text;
}

std::wstring CDeviceSettingsView::ComboText(const CExComboBox& combo) const
{
    int index = combo.GetCurSel();
    return index == CB_ERR ? std::wstring() : combo.GetItemText(index);
}

int CDeviceSettingsView::GetReportLines(SettingsReportRequest* request)
{
    if (!request || !request->lines || request->count < 4)
        return kArgumentError;
    NotifyPageShown();
    std::memset(request->lines, 0, kReportBufferBytes);

    int hour = 0, minute = 0;
    cleaningTime_.GetTime(&hour, &minute);
    wchar_t time[16];
    std::swprintf(time, 16, L"%02d:%02d", hour, minute);
    const std::wstring entries[kReportEntries][2] = {
        {CaptionOf(IDC_CLEANING_LABEL), time},
        {CaptionOf(IDC_LINE_POWER_LABEL), ComboText(linePower_)},
        {CaptionOf(IDC_REMOTE_WAKEUP_LABEL), ComboText(remoteWakeup_)},
        {CaptionOf(IDC_AUTO_LINE_FEED_LABEL), ComboText(autoLineFeed_)},
        {CaptionOf(IDC_START_POSITION_LABEL), ComboText(startPosition_)},
        {CaptionOf(IDC_POWER_SAVING_LABEL), powerSaving_.GetText() + L" " + CaptionOf(IDC_POWER_SAVING_UNIT)},
    };
    for (int e = 0; e < kReportEntries; ++e) {
        for (int line = 0; line < 2; ++line) {
            wchar_t* out = request->lines + (e * 2 + line) * kReportLineChars;
            const std::wstring& text = entries[e][line];
            const size_t n = text.size() < size_t(kReportLineChars - 1) ? text.size() : size_t(kReportLineChars - 1);
            std::wmemcpy(out, text.data(), n);
        }
    }
    return 1;
}

void CDeviceSettingsView::OnPowerSavingChanged()
{
    if (ValuesUnread())
        return;  // blank on purpose
    const int position = powerSavingSpin_.GetPos();
    const std::wstring text = powerSaving_.GetText();
    if (std::wcstol(text.c_str(), nullptr, 10) != position || text.empty())
        powerSaving_.SetText(std::to_wstring(position));
}

void CDeviceSettingsView::OpenPrintableArea(int groupId, int topNumber, int leftNumber, int thirdNumber,
                                            int fourthNumber)
{
    HostDataBlock* host = HostData();
    int data = kStartPositionBase;
    SelectedData(startPosition_, &data);
    CPrintableAreaSettingsDlg dialog(ItemText(IDC_PRINTABLE_AREA_GROUP), ItemText(groupId),
                                     blocks_.Setting(CustomizeOffset(topNumber)),
                                     blocks_.Setting(CustomizeOffset(leftNumber)),
                                     blocks_.Setting(CustomizeOffset(thirdNumber)),
                                     blocks_.Setting(CustomizeOffset(fourthNumber)), static_cast<double>(data),
                                     host ? host->languageFolder : L"",
                                     host ? static_cast<uint32_t>(host->langId) : kEnglish);
    BeginResource();
    INT_PTR result = dialog.DoModal(Handle());
    EndResource();
    if (result != IDOK)
        return;
    blocks_.SetSetting(CustomizeOffset(topNumber), dialog.Top());
    blocks_.SetSetting(CustomizeOffset(leftNumber), dialog.Left());
    blocks_.SetSetting(CustomizeOffset(thirdNumber), dialog.Third());
    blocks_.SetSetting(CustomizeOffset(fourthNumber), dialog.Fourth());
    ShowMarginTexts();
}

void CDeviceSettingsView::OnValidationArea()
{
    OpenPrintableArea(IDC_VALIDATION_GROUP, 120, 122, 121, 123);
}

void CDeviceSettingsView::OnSlipArea()
{
    OpenPrintableArea(IDC_SLIP_GROUP, 124, 126, 125, 127);
}

void CDeviceSettingsView::OnMicrSettings()
{
    HostDataBlock* host = HostData();
    const int sp2 = blocks_.Setting(OFS_SP2);
    CMICRSettingsDlg dialog(ItemText(IDC_MICR_GROUP), MessageBox(), blocks_.Setting(OFS_SP1), sp2 == 0 ? 1 : sp2,
                            host ? host->languageFolder : L"",
                            host ? static_cast<uint32_t>(host->langId) : kEnglish);
    BeginResource();
    INT_PTR result = dialog.DoModal(Handle());
    EndResource();
    if (result != IDOK)
        return;
    blocks_.SetSetting(OFS_SP1, dialog.NoMicr());
    blocks_.SetSetting(OFS_SP2, dialog.Position());
    ShowMicrTexts();
}

LRESULT CDeviceSettingsView::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg != kDeviceReadMessage)
        return CCommonFormView::WindowProc(msg, wp, lp);
    try {
        if (lp)
            TakeRead(*reinterpret_cast<const DeviceRead*>(lp));
    } catch (...) {
        // Nothing may leave a window procedure.
    }
    return 0;
}

bool CDeviceSettingsView::OnCommand(UINT id, UINT code, HWND control)
{
    try {
        switch (id) {
        case IDC_VALIDATION_BUTTON:
            if (code == BN_CLICKED)
                OnValidationArea();
            return true;
        case IDC_SLIP_BUTTON:
            if (code == BN_CLICKED)
                OnSlipArea();
            return true;
        case IDC_MICR_BUTTON:
            if (code == BN_CLICKED)
                OnMicrSettings();
            return true;
        case IDC_POWER_SAVING:
            if (code == EN_CHANGE && powerSavingSpin_.IsWindow()) {
                OnPowerSavingChanged();
                return true;
            }
            break;
        }
        return CCommonFormView::OnCommand(id, code, control);
    } catch (...) {
        // Nothing may leave a window procedure.
        return true;
    }
}

} // namespace tunepanel
