/*
 * Fills the device-information page and opens the counter dialog from its button. OnInitialUpdate
 * obtains the device-information manager, which OnDestroy gives back. Each time the page is shown,
 * Refresh reads the printer setting block, stores the model name from the device in it and builds
 * the texts. The button goes through OpenMaintenanceCounters, which checks readiness, reconnects a
 * network port where needed and probes the device before it runs the modal dialog.
 */
#include "PrinterInformationView.h"

#include "CVQCEx.h"
#include "DetailDlg.h"
#include "DeviceInfoDocument.h"
#include "PrinterInformationText.h"
#include "pageframework/FormViewCtrl.h"
#include "pageframework/FrameMessages.h"
#include "pageframework/IMessageBox.h"
#include "printersetting/PrinterSettingData.h"
#include "services/HostDataBlock.h"
#include "services/IModelInfo.h"
#include "services/IOutsideManagers.h"
#include "statsboard_res.h"
#include "tallykeep/TallykeepApi.h"
#include "winkit/WaitCursor.h"

#include <cstring>
#include <cwchar>
#include <vector>

namespace {

const int kDeviceInfoEngine = 1;
const int kNotReadyMessage = 1;
const int kModelNameUnits = 80;
const int kPrinterInfoCode = 112;
const int kPrinterInfoSize = 82;
const int kSaveFileMode = 4;
const int kDeviceNameBytes = 160;

// Looks at no more than count units, so a field that fills its array without a NUL is still read
// within bounds.
std::wstring Field(const wchar_t* text, size_t count)
{
    return std::wstring(text, wcsnlen(text, count));
}

} // namespace

PrinterInformationView::PrinterInformationView() : CCommonFormView(IDD_PRINTER_INFORMATION) {}

PrinterInformationView::~PrinterInformationView() = default;

void PrinterInformationView::OnInitialUpdate()
{
    // A repeated call must not get the manager again, since OnDestroy releases it once.
    if (IsInitialized())
        return;
    winkit::WaitCursor wait;
    engines_ = static_cast<IEngineManager*>(RequestInterface(REQ_ENGINE_MANAGER));
    if (engines_) {
        IManagerBase* manager = nullptr;
        if (engines_->GetManager(kDeviceInfoEngine, &manager) == 0 && manager)
            deviceInfo_ = ManagerCast<IDeviceInfoManager>(manager);
    }
    CCommonFormView::OnInitialUpdate();
    PageTexts().ApplyCaptions(Handle());
    ::ShowWindow(Item(IDC_INFO_DIPSWITCH), SW_HIDE);
}

void PrinterInformationView::OnDestroy()
{
    // Releases only what GetManager delivered; clearing the pointer afterwards makes ReadModelName
    // return an empty text.
    if (engines_ && deviceInfo_)
        engines_->Release(kDeviceInfoEngine);
    deviceInfo_ = nullptr;
    CCommonFormView::OnDestroy();
}

int PrinterInformationView::NotifyPageShown()
{
    Refresh();
    HWND frame = MainFrameWindow();
    return frame ? static_cast<int>(::SendMessageW(frame, WM_UTIL_ENABLE_SAVE, 0, 0)) : 0;
}

std::wstring PrinterInformationView::ReadModelName()
{
    if (!deviceInfo_)
        return std::wstring();
    IDeviceInfoDocument* document = nullptr;
    if (deviceInfo_->GetJOSNParser(0, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&document))) != 1 || !document)
        return std::wstring();
    // Passes the buffer size in and receives the needed size back. If 300 bytes are needed, the
    // first call gives -5001, the buffer grows to 300 and the second call reads the text. The
    // upper limit keeps an implausible size from causing a huge allocation.
    uint32_t size = 256;
    std::vector<char> text(size, 0);
    int r = document->GetText("Setting/Product/ModelName", text.data(), &size);
    if (r == -5001 && size > text.size() && size < 0x10000) {
        text.assign(size, 0);
        r = document->GetText("Setting/Product/ModelName", text.data(), &size);
    }
    if (r != 1)
        return std::wstring();
    // Forces a terminator, which the conversion below relies on because it is given length -1.
    text.back() = 0;
    wchar_t wide[kModelNameUnits] = {};
    // Converted at full length first, because MultiByteToWideChar fails when the target is too
    // small instead of cutting the text.
    std::vector<wchar_t> whole(text.size() + 1, 0);
    int n = ::MultiByteToWideChar(CP_OEMCP, MB_PRECOMPOSED, text.data(), -1, whole.data(), static_cast<int>(whole.size()));
    if (n <= 0)
        return std::wstring();
    // A longer name is cut to what the field holds with its NUL.
    std::wcsncpy(wide, whole.data(), kModelNameUnits - 1);
    return wide;
}

std::wstring PrinterInformationView::ReadDpmSuffix()
{
    HostDataBlock* host = HostData();
    // Loaded just for this query. The handle must be finalized before FreeLibrary, as the
    // finalizing function lives in the library.
    HMODULE library = ::LoadLibraryW(L"Tallykeep.dll");
    if (!library)
        return std::wstring();
    std::wstring suffix;
    auto initialize = reinterpret_cast<PFN_TK_Initialize>(::GetProcAddress(library, "Initialize"));
    auto query = reinterpret_cast<PFN_TK_GetPrinterInfo>(::GetProcAddress(library, "GetPrinterInfo"));
    auto finalize = reinterpret_cast<PFN_TK_Finalize>(::GetProcAddress(library, "Finalize"));
    if (initialize && query && finalize) {
        void* handle = initialize(host ? host->comm : nullptr);
        if (handle) {
            uint8_t answer[kPrinterInfoSize] = {};
            int length = 0;
            // Any result but 1 leaves the suffix empty, so the name is shown without a speed.
            if (query(handle, kPrinterInfoCode, answer, kPrinterInfoSize, &length) == 1)
                suffix = DpmSuffix(answer[0]);
            finalize(&handle);
        }
    }
    ::FreeLibrary(library);
    return suffix;
}

void PrinterInformationView::Refresh()
{
    // If the block cannot be read, the function leaves at once and the texts already on the page
    // stay.
    PrinterSettingData block{};
    if (GetPluginData(PRINTER_SETTING_DATA_ID, &block, sizeof(block)) != 0)
        return;
    std::wstring printerName = Field(block.printerName, PRINTER_SETTING_TEXT_UNITS);
    std::wstring name;
    if (!printerName.empty()) {
        std::wstring model = ReadModelName();
        // Cleared first so that no rest of a longer name survives; an empty model therefore also
        // erases the stored one. At most 79 units are copied.
        std::memset(block.modelName, 0, sizeof(block.modelName));
        std::wcsncpy(block.modelName, model.c_str(), kModelNameUnits - 1);
        SetPluginData(PRINTER_SETTING_DATA_ID, &block, sizeof(block));
        name = ShownPrinterName(printerName, model);
    } else {
        HostDataBlock* host = HostData();
        // With no printer name, save-file mode takes the name from the model information; without
        // that the name stays empty, and other modes show "Unknown".
        if (host && host->startMode == kSaveFileMode) {
            wchar_t model[256] = {};
            if (ModelInfo())
                ModelInfo()->GetItemTextW(ITEM_MODEL_NAME, model, 256, nullptr, 0);
            name = model;
        } else {
            name = L"Unknown";
        }
    }

    if (GetPluginData(PRINTER_SETTING_DATA_ID, &block, sizeof(block)) == 0) {
        // Compares the stored printer name, not the text built above, which may already have the
        // model in brackets. The speed is queried for these two names only.
        std::wstring stored = Field(block.printerName, PRINTER_SETTING_TEXT_UNITS);
        if ((stored == L"VQ-K310-HX" || stored == L"VQ-K710-HX") && !name.empty())
            name += ReadDpmSuffix();
    }

    std::wstring firmware = Field(block.firmwareVersion, PRINTER_SETTING_TEXT_UNITS);
    SetItemText(IDC_INFO_NAME, name);
    SetItemText(IDC_INFO_FONT, ShownFont(Field(block.font, PRINTER_SETTING_TEXT_UNITS), firmware));
    SetItemText(IDC_INFO_SERIAL, Field(block.serialNumber, PRINTER_SETTING_TEXT_UNITS));
    SetItemText(IDC_INFO_FIRMWARE, firmware);
}

void PrinterInformationView::ShowWarning1()
{
    if (MessageBox()) {
        std::wstring text = PageTexts().GetLangString(LANG_MSG, kNotReadyMessage);
        MessageBox()->Show(Handle(), MSGBOX_WARNING, text.c_str(), nullptr);
    }
}

void PrinterInformationView::OpenMaintenanceCounters()
{
    // Stays 0 when there is no frame to ask, which leads to the warning. SendMessageW returns
    // after the frame has handled the message, so passing a local's address works.
    uint8_t ready = 0;
    HWND frame = MainFrameWindow();
    if (frame)
        ::SendMessageW(frame, WM_UTIL_IS_READY, 0, reinterpret_cast<LPARAM>(&ready));
    if (!ready) {
        ShowWarning1();
        return;
    }
    HostDataBlock* host = HostData();
    if (!host)
        return;
    {
        // The inner scope ends the wait cursor before a warning or the dialog appears.
        winkit::WaitCursor wait;
        if (host->port.cmdLineC == 0 && std::wcsncmp(host->port.portKind, L"NET", 260) == 0)
            Reconnect(0);
    }
    // Fetched after the reconnect, so a connection object replaced by it would be picked up here.
    CVQCEx* comm = host->comm;
    char deviceName[kDeviceNameBytes] = {};
    // The name serves as a probe that the device answers; the tests run in this order because each
    // relies on the one before it.
    if (!comm || !comm->Module() || comm->Functions().VQC_GetDeviceName(deviceName) != VQC_OK) {
        ShowWarning1();
        return;
    }

    DetailDlgParams params;
    params.interfaceType = host->interfaceType;
    params.dpi = static_cast<uint32_t>(host->dpi);
    params.comm = comm;
    // The page value carries the library handle; if it is 0, each counter page cancels itself on
    // creation.
    params.infoHandle = reinterpret_cast<void*>(static_cast<uintptr_t>(PageValue()));
    params.deviceInfo = deviceInfo_;
    params.modelInfo = ModelInfo();
    params.messageBox = MessageBox();
    params.languageFolder = Field(host->languageFolder, 260);
    params.langId = static_cast<uint32_t>(host->langId);
    BeginResource();
    CDetailDlg dialog(this, params);
    // Returns once the dialog is closed, so the pointers lent through params are needed no longer
    // than this call.
    dialog.DoModal(Handle());
    EndResource();
}

bool PrinterInformationView::OnCommand(UINT id, UINT code, HWND control)
{
    if (id == IDC_INFO_COUNTERS && code == BN_CLICKED) {
        try {
            OpenMaintenanceCounters();
        } catch (...) {
            // the dialog does not open; no exception leaves the window procedure
        }
        // The click counts as handled whether or not the dialog opened.
        return true;
    }
    return CCommonFormView::OnCommand(id, code, control);
}
