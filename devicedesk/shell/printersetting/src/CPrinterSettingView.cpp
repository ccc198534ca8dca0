/*
 * Names the connected device, checks that name against the program's model, stores the device's
 * identity in block 0x10001 and then calls the loaded plug-ins' readers in menu order. RunReadJob
 * works on the window's thread and hands ReadJob to the job runner; the worker leaves its findings
 * in three flags, which RunReadJob looks at after the runner has returned. When naming the device
 * or reading its identity fails, the device is probed for a setting mode left on, and the failed
 * step is repeated if it could be taken out of it. The engines and the library binding are held
 * until the page is destroyed.
 */
#include "printersetting/CPrinterSettingView.h"

#include "CVQCEx.h"
#include "TextConvert.h"
#include "pageframework/DeviceRestart.h"
#include "pageframework/FormViewCtrl.h"
#include "pageframework/IMessageBox.h"
#include "printersetting/printersetting_res.h"
#include "services/HostDataBlock.h"
#include "services/IConnectionManager.h"
#include "services/IEngineManager.h"
#include "services/IModelInfo.h"
#include "services/IRequestApp.h"
#include "services/ISettingManagers.h"
#include "services/IUnsavedEdits.h"

#include <cstring>
#include <cwchar>

namespace {

const wchar_t kSection[] = L"PRINTER_SETTING_VIEW";
const uint32_t kEnglish = 1033;
const int kEngineCustomizeValue = 3;
const int kEngineRealTimeCommand = 7;
const int kMessageOtherPrinter = 0;
const int kMessageNoPrinterName = 1;
const int kMessageReadFailed = 2;
// A customize value every device of the family has (the head-cleaning time). A device reads
// it in and out of its setting mode, but changes it only in that mode: a value written that
// reads back changed is an answer only the mode gives.
const uint8_t kProbeSetting = 118;
// The change written to tell the mode: the lowest bit of the minutes, so that the time stays a
// time. The value read first is written back before the mode is left.
const uint16_t kProbeChange = 0x0001;
// OEM text into a field of PRINTER_SETTING_TEXT_UNITS units, always NUL-terminated.
void OemToField(const char* text, wchar_t* field)
{
    // Clears the whole field, so nothing of a longer earlier text stays behind in the stored
    // block; the terminating NUL comes from here too.
    std::memset(field, 0, PRINTER_SETTING_TEXT_UNITS * sizeof(wchar_t));
    if (!text || !*text)
        return;
    // With a length of -1 the count includes the NUL, so "ABC" measures 4; 0 means the conversion
    // failed and leaves the field empty.
    int n = ::MultiByteToWideChar(CP_OEMCP, 0, text, -1, nullptr, 0);
    if (n <= 0)
        return;
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_OEMCP, 0, text, -1, &wide[0], n);
    wide.resize(std::wcslen(wide.c_str()));
    // At most 89 units are copied and copy writes no NUL, so the 90th unit keeps its zero: a text
    // of 200 characters is stored as its first 89.
    wide.copy(field, PRINTER_SETTING_TEXT_UNITS - 1);
}

}  // namespace

CPrinterSettingView::CPrinterSettingView() : CCommonFormView(IDD_PRINTER_SETTING_VIEW)
{
    std::memset(&work_, 0, sizeof work_);
}

CPrinterSettingView::~CPrinterSettingView()
{
    // The binding's own destructor calls Unbind again and then finds nothing left to undo.
    tallykeep_.Unbind();
    ReleaseEngines();
}

BOOL CPrinterSettingView::OnInitDialog()
{
    BOOL r = CCommonFormView::OnInitDialog();
    HostDataBlock* host = HostData();
    if (host && texts_.OpenLanguageFile(host->languageFolder, static_cast<uint32_t>(host->langId), kEnglish) >= 0)
        texts_.LoadLanguageSections(kSection);
    // Without a controller or host data there is no communication object to bind, which counts as
    // a failed bind. Neither fails the dialog: the read job finds the function missing and still
    // lets the plug-ins read.
    bindResult_ = Controller() && host ? tallykeep_.Bind(host->comm) : -24;
    return r;
}

void CPrinterSettingView::OnInitialUpdate()
{
    CCommonFormView::OnInitialUpdate();
    connection_ = static_cast<IConnectionManager*>(RequestInterface(REQ_CONNECTION_MANAGER));
}

int CPrinterSettingView::GetRetryTimeouts(uint32_t out[3])
{
    if (!out)
        return 0;
    out[0] = 100;
    out[1] = 20;
    out[2] = 1000;
    return 1;
}

// Asks only for an engine that is still null, so calls from both RunReadJob and
// ReadPrinterInformation take an engine once, matching the single Release; one that could not be
// had is asked for again next time.
void CPrinterSettingView::TakeEngines()
{
    auto* engines = static_cast<IEngineManager*>(RequestInterface(REQ_ENGINE_MANAGER));
    if (!engines)
        return;
    if (!customizeValue_)
        engines->GetManager(kEngineCustomizeValue, &customizeValue_);
    if (!realTimeCommand_)
        engines->GetManager(kEngineRealTimeCommand, &realTimeCommand_);
}

void CPrinterSettingView::ReleaseEngines()
{
    if (!customizeValue_ && !realTimeCommand_)
        return;
    auto* engines = static_cast<IEngineManager*>(RequestInterface(REQ_ENGINE_MANAGER));
    // The pointers are cleared even when the engine manager is not reachable.
    if (engines) {
        if (customizeValue_)
            engines->Release(kEngineCustomizeValue);
        if (realTimeCommand_)
            engines->Release(kEngineRealTimeCommand);
    }
    customizeValue_ = nullptr;
    realTimeCommand_ = nullptr;
}

int CPrinterSettingView::RunReadJob(const IMenuItemReaders* items)
{
    // The worker and TellPagesOfTheRead both use this pointer, so the items must stay alive until
    // this call returns; null means that only the identity is read.
    items_ = items;
    TakeEngines();
    // Reset before the start because the runner may refuse the job: readMade_ then stays false,
    // and no plug-in is told of a read.
    readMade_ = false;
    identified_ = false;
    readWhole_ = false;
    Runner().SetJobProc(&CPrinterSettingView::JobProc);
    auto* edits = static_cast<IUnsavedEdits*>(RequestInterface(REQ_UNSAVED_EDITS));
    if (edits)
        edits->BeginReadingDevice();
    int r = Runner().RunJob(MainFrameWindow(), nullptr, this, Handle());
    if (edits)
        edits->EndReadingDevice(readWhole_);
    // The job's thread has ended: what it found is read here, on the window's thread.
    if (readMade_)
        TellPagesOfTheRead();
    return r;
}

void CPrinterSettingView::TellPagesOfTheRead()
{
    // The plug-ins get the address of this local, which is valid only during their call.
    int outcome = identified_ ? DEVICE_IDENTIFIED : DEVICE_NOT_IDENTIFIED;
    const int count = items_ ? items_->ItemCount() : 0;
    for (int i = 0; i < count; ++i)
        if (PFN_FORMVIEWDLL_CallFunction call = items_->ItemCallFunction(i))
            call(FN_DEVICE_READ, &outcome);
}

DWORD WINAPI CPrinterSettingView::JobProc(void* parameter)
{
    // An exception leaving a thread procedure would end the program, so it becomes the result
    // -9999. The cast to DWORD keeps the bits, so -64 is -64 again once converted back to int.
    try {
        return static_cast<DWORD>(static_cast<CPrinterSettingView*>(parameter)->ReadJob());
    } catch (...) {
        return static_cast<DWORD>(-9999);
    }
}

int CPrinterSettingView::ShowJobMessage(int number)
{
    std::wstring text = texts_.GetLangString(LANG_MSG, number);
    if (MessageBox())
        MessageBox()->Show(Runner().progressWindow, MSGBOX_WARNING, text.c_str(), nullptr);
    Progress(100);
    return number;
}

int CPrinterSettingView::ReadJob()
{
    // Set before anything can fail, so the plug-ins also hear of a read that could not name the
    // device.
    readMade_ = true;
    Progress(1);
    Progress(5);

    wchar_t model[257] = {};
    if (ModelInfo())
        ModelInfo()->GetItemTextW(ITEM_MODEL_NAME, model, 256, nullptr, 0);

    // The device is named afresh by every read: the one there now may have been swapped for
    // another while it was away.
    std::wstring name;
    bool named = connection_ && connection_->GetPrinterName(name, true);
    // A device still in its setting mode may refuse to give its name, so the name is asked for a
    // second time, but only after the device was brought out of that mode.
    if (!named && connection_ && LeaveSettingModeLeftBehind())
        named = connection_->GetPrinterName(name, true);
    if (!named) {
        // The result is 1 for an unnamed or foreign device as well; identified_, left false, and
        // the message tell the difference.
        ForgetIdentity();
        ShowJobMessage(kMessageNoPrinterName);
        return 1;
    }
    // Two fixed names and the model name pass directly. Another name must equal the model's type
    // name and is then replaced: with type name TM-OTHER and model VQ-K710, a device calling
    // itself TM-OTHER is stored as VQ-K710.
    if (name != L"VQ-K710-HX" && name != L"VQ-K710-LN" && name != model) {
        char typeName[257] = {};
        if (ModelInfo())
            ModelInfo()->GetValue("DeviceInfo/TypeName", typeName, 256, nullptr, 0);
        if (Utf8ToWide(typeName) != name) {
            ForgetIdentity();
            ShowJobMessage(kMessageOtherPrinter);
            return 1;
        }
        name = model;
    }
    // Stays true whatever fails later, so the plug-ins hear that the device was identified even
    // when its settings were not fully read.
    identified_ = true;

    int loaded = 0;
    int count = items_ ? items_->ItemCount() : 0;
    for (int i = 0; i < count; ++i)
        if (items_->ItemReadPrinterSettings(i))
            ++loaded;
    // Two steps for the name and the identity, one for each loaded plug-in. Two plug-ins give n =
    // 4 and the reports 25, 50, 75 and 100; without plug-ins n is 2, so the division is always
    // defined.
    const int n = loaded + 2;
    Progress(100 / n);
    Progress(200 / n);

    int r = ReadPrinterInformation(name);
    if (r != 1 && LeaveSettingModeLeftBehind())
        r = ReadPrinterInformation(name);
    // A failed identity does not stop the plug-ins from reading, but the read no longer counts as
    // whole.
    bool failed = r != 1;
    int k = 0;
    for (int i = 0; i < count; ++i) {
        PFN_FORMVIEWDLL_ReadPrinterSettings read = items_->ItemReadPrinterSettings(i);
        if (!read)
            continue;
        // Overwrites the identity's result, so the job returns the answer of the last reader
        // called; failed keeps any earlier failure.
        r = read();
        Progress(static_cast<uint32_t>((300 + 100 * k) / n));
        ++k;
        if (r != 1)
            failed = true;
        // -64 ends the walk and the remaining readers are not called; after another failure the
        // next one still gets its turn.
        if (r == -64)
            break;
    }

    if (!failed) {
        readWhole_ = true;
        Progress(100);
        return r;
    }
    ShowJobMessage(kMessageReadFailed);
    return r;
}

bool CPrinterSettingView::LeaveSettingModeLeftBehind()
{
    HostDataBlock* host = HostData();
    CVQCEx* comm = host ? host->comm : nullptr;
    ICustomizeValueManager* settings =
        customizeValue_ ? ManagerCast<ICustomizeValueManager>(customizeValue_) : nullptr;
    if (!settings || !comm || !comm->Module())
        return false;
    // Only a device in its setting mode takes the changed value; the one it had is put back
    // before it leaves the mode, which applies what the device holds then.
    uint16_t value = 0;
    // Being readable does not prove the mode; this read supplies the value to put back.
    if (settings->Get(kProbeSetting, &value) != 1)
        return false;
    // Flipping the lowest bit turns 0x062D (06:45) into 0x062C (06:44). Minute 58 becomes 59 and
    // 59 becomes 58, so 60 is never reached.
    CustomizeValueEntry entry{kProbeSetting, static_cast<uint16_t>(value ^ kProbeChange)};
    uint16_t seen = value;
    // The result of Set does not show whether the device took the value, so it is read back.
    // Outside the mode the old value comes back and the probe ends with nothing to restore.
    if (settings->Set(&entry, 1) != 1 || settings->Get(kProbeSetting, &seen) != 1 || seen != entry.value)
        return false;
    entry.value = value;
    if (settings->Set(&entry, 1) != 1 || settings->Get(kProbeSetting, &seen) != 1 || seen != value)
        return false;
    if (settings->ModeOut() != 1)
        return false;

    // Leaving the mode restarts the device: waited for as after a save.
    comm->Close();
    // The order matters: an answer given before the device goes down could otherwise be taken for
    // its return.
    restart::WaitForRestartToBegin(host->interfaceType, nullptr);
    if (!restart::WaitForAnswer(*comm, host->port, host->interfaceType, nullptr))
        return false;
    return restart::Reopen(*comm, host->port, 0) == PortOpenOutcome::Opened;
}

void CPrinterSettingView::ForgetIdentity()
{
    // Starts from the stored block, so the kept numbers survive; the texts and informationRead are
    // cleared.
    GetOwnPluginData(&work_, sizeof work_);
    for (wchar_t* field : {work_.serialNumber, work_.printerName, work_.thirdText, work_.firmwareVersion, work_.font,
                           work_.modelName})
        std::memset(field, 0, PRINTER_SETTING_TEXT_UNITS * sizeof(wchar_t));
    work_.informationRead = 0;
    SetOwnPluginData(&work_, sizeof work_);
    // Posted, not sent, so the worker does not wait for the window's thread.
    if (MainFrameWindow())
        ::PostMessageW(MainFrameWindow(), WM_UTIL_STATUS_REFRESH, 0, 0);
}

int CPrinterSettingView::ReadPrinterInformation(const std::wstring& printerName)
{
    TakeEngines();
    // Fetched first so that the fields not filled here, such as modelName, go back as they were.
    GetOwnPluginData(&work_, sizeof work_);
    if (!tallykeep_.HasGetPrinterInformation())
        return -24;

    PrinterInformationRequest request;
    std::memset(&request, 0, sizeof request);
    request.mask = printerName.empty() ? TK_MASK_ALL : TK_MASK_WITHOUT_NAME;
    // On a refusal nothing is written back, so the stored block keeps its earlier content.
    int r = tallykeep_.GetPrinterInformation(&request);
    if (r != 1)
        return r;

    if (!printerName.empty()) {
        std::memset(work_.printerName, 0, sizeof work_.printerName);
        printerName.copy(work_.printerName, PRINTER_SETTING_TEXT_UNITS - 1);
    } else {
        OemToField(request.printerName, work_.printerName);
    }
    OemToField(request.serialNumber, work_.serialNumber);
    OemToField(request.thirdText, work_.thirdText);
    OemToField(request.firmwareVersion, work_.firmwareVersion);
    OemToField(request.font, work_.font);
    work_.informationRead = 1;

    SetOwnPluginData(&work_, sizeof work_);
    if (MainFrameWindow())
        ::PostMessageW(MainFrameWindow(), WM_UTIL_STATUS_REFRESH, 0, 0);
    return 1;
}
