/*
 * Drives a page of print and device tests, each started by a button. OnInitialUpdate takes the
 * engine managers, then creates the testers named by the page's texts or the model information and
 * assigns them to buttons by position. A click disables the controls, runs the tester's Prepare,
 * job and Finish in that order, shows a message for the result and enables the controls again.
 * Jobs go through the shared Runner, which is given the job function before each RunJob. The
 * testers borrow the page's managers, so they are deleted before the managers are released.
 */
#include "OperationCheckView.h"

#include "BarcodeScannerTester.h"
#include "BasicPrintTester.h"
#include "CommunicationDeviceTester.h"
#include "LogoPrintTester.h"
#include "ProofpanelResource.h"
#include "ScanDeviceTester.h"
#include "WaiteInsertionDialog.h"
#include "exportlayer/PluginPageServices.h"
#include "pageframework/FormViewCtrl.h"
#include "pageframework/FrameMessages.h"
#include "pageframework/IMessageBox.h"
#include "services/HostDataBlock.h"
#include "services/IModelInfo.h"
#include "services/IOutsideManagers.h"
#include "services/IPluginDataMgr.h"
#include "services/ISettingManagers.h"
#include "winkit/WaitCursor.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const int kPrintTable = 100;
const int kDeviceTable = 200;
const int kNotReady = -6001;

// Messages of the page.
const int kMsgCommOk = 0;
const int kMsgCommFailed = 1;
const int kMsgFailed = 2;
const int kMsgPrinted = 4;
const int kMsgOtherModel = 6;
const int kMsgDeviceTestDone = 13;
const int kMsgInsertSheet = 100;

const uint32_t kPrinterSettingsId = 0x10005;
const uint32_t kPrinterSettingsSize = 304;
const uint32_t kPaperOffset = 32;
const uint32_t kEmulationOffset = 60;
const uint8_t kCvPaperWidth = 3;
const uint8_t kCvEmulation = 11;

const UINT kDeviceButtons[] = {6201, 6202, 6203, 6204, 6205};
const UINT kPrintButtons[] = {IDC_PRINT_TEST_1, IDC_PRINT_TEST_2, IDC_PRINT_TEST_3};
const int kDriverControls[] = {IDC_DRIVER_GROUP, IDC_DRIVER_LABEL, IDC_DRIVER_COMBO, IDC_DRIVER_BUTTON};

// Copies the value out bytewise, so the offset needs no alignment. A block too short for it gives
// 0: offset 32 needs at least 36 bytes.
int32_t ReadInt(const std::vector<uint8_t>& block, uint32_t offset)
{
    int32_t value = 0;
    if (block.size() >= offset + sizeof value)
        std::memcpy(&value, block.data() + offset, sizeof value);
    return value;
}

} // namespace

COperationCheckView::COperationCheckView() : CCommonFormView(IDD_OPERATION_CHECK)
{
    // Animation 148 and a show delay of 500 ms for this page's jobs.
    Runner().SetDialogStyle(1, 500);
}

COperationCheckView::~COperationCheckView()
{
    for (IPrintTester* tester : printTesters_)
        delete tester;
    // Some device testers release their own engines through the registry when deleted, so this
    // comes before ReleaseManagers.
    for (IDeviceTester* tester : deviceTesters_)
        delete tester;
    printTesters_.clear();
    deviceTesters_.clear();
    ReleaseManagers();
}

void COperationCheckView::OnInitialUpdate()
{
    // A repeated call would create the testers a second time and fill further buttons with them.
    if (IsInitialized())
        return;
    CCommonFormView::OnInitialUpdate();
    destination_.Subclass(Item(IDC_DESTINATION));
    PageTexts().ApplyCaptions(Handle());
    PageTexts().FillComboBoxes(Handle());
    // Must come before both setup calls, which hand printerTest_, deviceInfo_ and registry_ to the
    // testers.
    TakeManagers();
    SetupPrintTests();
    for (int id : kDriverControls)
        ::ShowWindow(Item(id), SW_HIDE);
    SetupDeviceTests();
}

// Takes the managers one after another and gives up at the first refusal, so the later pointers
// stay null. Code that uses them has to check, as ReleaseManagers does to release only what was
// obtained.
void COperationCheckView::TakeManagers()
{
    registry_ = static_cast<IEngineManager*>(RequestInterface(REQ_ENGINE_MANAGER));
    if (!registry_ && HostData())
        registry_ = HostData()->engineManager;
    if (!registry_)
        return;
    IManagerBase* manager = nullptr;
    // The device-information engine is requested only for models that support it; for the others
    // its absence does not stop the remaining engines from being taken.
    if (ModelInfo() && ModelInfo()->IsItemSupported(ITEM_GROUP_DEVICE_INFO)) {
        if (registry_->GetManager(ENGINE_DEVICE_INFO, &manager) != 0 || !manager)
            return;
        deviceInfo_ = ManagerCast<IDeviceInfoManager>(manager);
    }
    manager = nullptr;
    if (registry_->GetManager(ENGINE_PRINTER_TEST, &manager) != 0 || !manager)
        return;
    printerTest_ = ManagerCast<IPrinterTestManager>(manager);
    manager = nullptr;
    if (registry_->GetManager(ENGINE_CUT_PAPER_CTRL, &manager) != 0 || !manager)
        return;
    cutPaper_ = ManagerCast<ICutPaperCtrlManager>(manager);
    manager = nullptr;
    if (registry_->GetManager(ENGINE_REAL_TIME_CMD, &manager) != 0 || !manager)
        return;
    realTime_ = ManagerCast<IRealTimeCmdManager>(manager);
}

void COperationCheckView::ReleaseManagers()
{
    if (!registry_)
        return;
    if (deviceInfo_)
        registry_->Release(ENGINE_DEVICE_INFO);
    if (printerTest_)
        registry_->Release(ENGINE_PRINTER_TEST);
    if (cutPaper_)
        registry_->Release(ENGINE_CUT_PAPER_CTRL);
    if (realTime_)
        registry_->Release(ENGINE_REAL_TIME_CMD);
    // The pointers are cleared so that a second call releases nothing twice.
    deviceInfo_ = nullptr;
    printerTest_ = nullptr;
    cutPaper_ = nullptr;
    realTime_ = nullptr;
}

void COperationCheckView::SetupPrintTests()
{
    ::SendMessageW(Item(IDC_DESTINATION), CB_SETCURSEL, 0, 0);
    // Entries are taken in table order up to the first empty text or unknown number, with three
    // buttons at most. Tester and button advance together, so printTesters_[i] belongs to
    // kPrintButtons[i].
    auto range = PageTexts().ComboItems().equal_range(kPrintTable);
    size_t button = 0;
    for (auto it = range.first; it != range.second && button < 3; ++it) {
        const CComboBoxResInfo& entry = it->second;
        if (entry.text.empty())
            break;
        IPrintTester* tester = nullptr;
        if (entry.itemData == 1) {
            auto* basic = new CBasicPrintTester();
            basic->SetPrinterTestManager(printerTest_);
            tester = basic;
        } else if (entry.itemData == 2) {
            tester = new CLogoPrintTester(Handle(), HostData());
        } else {
            break;
        }
        printTesters_.push_back(tester);
        HWND control = Item(kPrintButtons[button++]);
        ::SetWindowTextW(control, entry.text.c_str());
        ::ShowWindow(control, SW_SHOW);
        tester->SetAppInfo(AppInfo());
        tester->SetModelInfo(ModelInfo());
        tester->SetDeviceInfoManager(deviceInfo_);
        tester->SetProgressCallback(Runner().progressCallback, &Runner());
        tester->SetMessageBox(MessageBox());
    }
}

// Chooses the device tests from the model's own list if it has one, otherwise from the numbers
// stored with the page's texts.
void COperationCheckView::SetupDeviceTests()
{
    auto range = PageTexts().ComboItems().equal_range(kDeviceTable);
    char list[32] = {};
    if (ModelInfo() && ModelInfo()->GetValue("OperationTest/DeviceTest", list, sizeof list, nullptr, 0)) {
        std::string ids(list);
        auto entry = range.first;
        size_t start = 0;
        for (;;) {
            size_t comma = ids.find(',', start);
            // Cuts one number out of the list. Captions are paired by position, not by id: "1,8"
            // gives test 1 the first caption and test 8 the second. An unknown id such as 99 in
            // "1,99,8" uses up a caption but no button, so test 8 gets the third caption on the
            // second button.
            std::string piece = ids.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            std::wstring caption;
            if (entry != range.second) {
                // Once the captions run out, further tests get an empty one.
                caption = entry->second.text;
                ++entry;
            }
            AddDeviceTester(std::atoi(piece.c_str()), caption);
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        return;
    }
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.text.empty())
            break;
        AddDeviceTester(it->second.itemData, it->second.text);
    }
}

void COperationCheckView::AddDeviceTester(int id, const std::wstring& caption)
{
    // There are five buttons; tests beyond the fifth are dropped.
    if (deviceTesters_.size() >= sizeof kDeviceButtons / sizeof kDeviceButtons[0])
        return;
    HostDataBlock* host = HostData();
    IDeviceTester* tester = nullptr;
    switch (id) {
    case DEVICE_TEST_COMMUNICATION:
        tester = new CCommunicationDeviceTester(
            static_cast<IConnectionManager*>(RequestInterface(REQ_CONNECTION_MANAGER)), host ? &host->port : nullptr);
        break;
    case DEVICE_TEST_SCAN:
        tester = new CScanDeviceTester(host ? host->interfaceType : 0, &PageTexts());
        break;
    case DEVICE_TEST_BARCODE:
        tester = new CBarcodeScannerTester(Handle(), host);
        break;
    default:
        return;
    }
    // The scan tester is the one kind that gets no engine registry from the page.
    if (id != DEVICE_TEST_SCAN)
        tester->SetEngineManager(registry_);
    // The size before push_back is the index of the new tester, which ties it to the button at the
    // same position.
    HWND control = Item(kDeviceButtons[deviceTesters_.size()]);
    deviceTesters_.push_back(tester);
    ::SetWindowTextW(control, caption.c_str());
    ::ShowWindow(control, SW_SHOW);
    tester->SetAppInfo(AppInfo());
    tester->SetModelInfo(ModelInfo());
    tester->SetProgressCallback(Runner().progressCallback, &Runner());
    tester->SetMessageBox(MessageBox());
}

int COperationCheckView::NotifyPageShown()
{
    EnableControls(true);
    HWND frame = MainFrameWindow();
    return frame ? static_cast<int>(::SendMessageW(frame, WM_UTIL_ENABLE_SAVE, 0, 0)) : 0;
}

void COperationCheckView::EnableControls(bool on)
{
    // The focus has to be noted before the controls are disabled below, and only if it lies within
    // this page.
    if (!on) {
        HWND focus = ::GetFocus();
        focusBeforeTest_ = focus && ::IsChild(Handle(), focus) ? focus : nullptr;
    }
    BOOL enable = on ? TRUE : FALSE;
    ::EnableWindow(Item(IDC_DESTINATION_LABEL), enable);
    ::EnableWindow(Item(IDC_DESTINATION), enable);
    for (UINT id : kPrintButtons)
        ::EnableWindow(Item(id), enable);
    // Each tester decides for itself whether its button follows the switch.
    for (size_t i = 0; i < deviceTesters_.size(); ++i)
        ::EnableWindow(Item(kDeviceButtons[i]), deviceTesters_[i]->IsAvailable(on) ? TRUE : FALSE);
    // The driver controls come alive only if the driver list has an entry.
    bool driver = on && ::SendMessageW(Item(IDC_DRIVER_COMBO), CB_GETCOUNT, 0, 0) > 0;
    for (int id : kDriverControls)
        ::EnableWindow(Item(id), driver ? TRUE : FALSE);
    if (on && focusBeforeTest_) {
        // Only while the main window is the active one: the focus is not taken from another
        // window (while the test ran the page took no input, so nothing was chosen meanwhile).
        HWND root = ::GetAncestor(Handle(), GA_ROOT);
        if (::IsWindow(focusBeforeTest_) && ::IsWindowEnabled(focusBeforeTest_) &&
            ::IsWindowVisible(focusBeforeTest_) && ::GetActiveWindow() == root)
            ::SetFocus(focusBeforeTest_);
        // Forgotten after one use, so a later EnableControls(true) without a test before it moves
        // no focus.
        focusBeforeTest_ = nullptr;
    }
}

int32_t COperationCheckView::Destination() const
{
    HWND combo = Item(IDC_DESTINATION);
    LRESULT selected = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
    // With nothing selected, or with no data for the entry, the receipt is assumed.
    if (selected == CB_ERR)
        return DEST_RECEIPT;
    LRESULT data = ::SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0);
    return data == CB_ERR ? DEST_RECEIPT : static_cast<int32_t>(data);
}

bool COperationCheckView::IsDeviceReady() const
{
    HWND frame = MainFrameWindow();
    // The frame writes its answer through the pointer while SendMessage waits, so a local variable
    // will do. Without a frame it stays 0 and the device counts as not ready.
    uint8_t ready = 0;
    if (frame)
        ::SendMessageW(frame, WM_UTIL_IS_READY, 0, reinterpret_cast<LPARAM>(&ready));
    return ready != 0;
}

void COperationCheckView::ShowMessage(int type, int number) const
{
    if (MessageBox())
        MessageBox()->Show(Handle(), type, PageTexts().GetLangString(LANG_MSG, number).c_str(), nullptr);
}

bool COperationCheckView::OnCommand(UINT id, UINT code, HWND control)
{
    if (code == BN_CLICKED) {
        try {
            if (id >= IDC_PRINT_TEST_1 && id <= IDC_PRINT_TEST_3) {
                OnPrintTestButton(id);
                return true;
            }
            // The first device button has a path of its own: the communication test runs without
            // the readiness check, since finding out whether the device answers is its purpose.
            if (id == IDC_DEVICE_TEST_1) {
                OnCommunicationTestButton();
                return true;
            }
            if (id > IDC_DEVICE_TEST_1 && id <= IDC_DEVICE_TEST_5) {
                OnDeviceTestButton(id);
                return true;
            }
        } catch (...) {
            // An exception may have left a test half way with the controls disabled; without this
            // the page would stay locked.
            EnableControls(true);
            return true;
        }
    }
    return CCommonFormView::OnCommand(id, code, control);
}

// Runs one print with the controls disabled and reports it: 1 is success, 3 means there is nothing
// to report, and other results show the failure message.
int COperationCheckView::OnPrintTestButton(UINT id)
{
    winkit::WaitCursor cursor;
    if (!IsDeviceReady()) {
        ShowMessage(MSGBOX_WARNING, kMsgFailed);
        return kNotReady;
    }
    EnableControls(false);
    // The call with true before the print and the one with false after it belong together.
    ReconnectIfNeeded(*this, true);
    int result;
    // The first button prints through DeviceTestPrint rather than through a tester. The others use
    // their distance from the first id as the index, so the second button runs printTesters_[1];
    // this needs consecutive button ids.
    if (id == IDC_PRINT_TEST_1) {
        result = DeviceTestPrint();
    } else {
        size_t index = id - IDC_PRINT_TEST_1;
        result = index < printTesters_.size() ? RunPrintTester(printTesters_[index]) : PF_NOT_SUPPORTED;
    }
    ReconnectIfNeeded(*this, false);
    if (result == 1)
        ShowMessage(MSGBOX_INFORMATION, kMsgPrinted);
    else if (result != 3)
        ShowMessage(MSGBOX_WARNING, kMsgFailed);
    EnableControls(true);
    return result;
}

int COperationCheckView::DeviceTestPrint()
{
    int32_t destination = Destination();
    if (destination == DEST_SLIP || destination == DEST_VALIDATION) {
        std::wstring text;
        std::wstring line;
        // The prompt is put together from messages 100, 101 and so on, until a number has no text.
        for (int n = kMsgInsertSheet; PageTexts().GetLangString(LANG_MSG, n, line) == 0; ++n)
            text += line;
        // Without a message box there is nobody to ask, and the print goes on as if confirmed.
        int answer = MessageBox() ? MessageBox()->Show(Handle(), MB_OKCANCEL | MB_ICONINFORMATION, text.c_str(), nullptr)
                                  : IDOK;
        // A cancelled prompt gives 3, so the caller shows no failure message.
        if (answer != IDOK)
            return 3;
        // The sheet is selected only after the user has confirmed it: 4 for a slip, 8 for
        // validation.
        if (cutPaper_)
            cutPaper_->SelectSheet(destination == DEST_SLIP ? 4 : 8);
    }
    // Kept in a member because the job receives nothing but the page pointer; the combo box is
    // read here, before the job starts.
    printDestination_ = destination;
    Runner().SetJobProc(&DeviceTestPrintJob);
    return Runner().RunJob(MainFrameWindow(), Handle(), this, Handle(), true);
}

DWORD WINAPI COperationCheckView::DeviceTestPrintJob(void* page)
{
    if (!page)
        return static_cast<DWORD>(-9998);
    // Exceptions become -9999, so none leaves the thread routine.
    try {
        return static_cast<DWORD>(static_cast<COperationCheckView*>(page)->DeviceTestPrintBody());
    } catch (...) {
        return static_cast<DWORD>(-9999);
    }
}

int COperationCheckView::DeviceTestPrintBody()
{
    HWND frame = MainFrameWindow();
    Runner().ReportProgress(10);
    // The status monitor is switched off before the print and on again after the wait for the
    // restart, so it is off for that whole time.
    if (frame)
        ::SendMessageW(frame, WM_UTIL_STATUS_MONITOR_OFF, 0, 0);
    Runner().ReportProgress(20);
    // Without the printer-test engine the result is -5002, and the wait for a restart is skipped
    // as for any result other than 1.
    int result = printerTest_ ? printerTest_->Op10(static_cast<uint8_t>(printDestination_), 2) : -5002;
    if (result == 1)
        result = WaitForRestart(*this, Runner().progressCallback, 30, 90);
    if (frame)
        ::SendMessageW(frame, WM_UTIL_STATUS_MONITOR_ON, 0, 0);
    Runner().ReportProgress(100);
    return result;
}

// Fills the parameters in layers, the later winning: the printer settings block, then supported
// customize values, then a fixed paper code for sheet destinations. With paper 6 in the block and
// a customize value of 2, a receipt uses 2 but a slip 100. The caller must have set
// params.destination.
void COperationCheckView::FillPrintParams(PrintParams& params) const
{
    HostDataBlock* host = HostData();
    // Zeroed first, so paper and emulation are 0 when no data manager is there to fill the block.
    std::vector<uint8_t> block(kPrinterSettingsSize, 0);
    if (host && host->pluginDataMgr)
        host->pluginDataMgr->GetData(kPrinterSettingsId, block.data(), kPrinterSettingsSize);
    params.paper = ReadInt(block, kPaperOffset);
    params.emulation = ReadInt(block, kEmulationOffset);
    params.dpi = host ? host->dpi : 0;

    IManagerBase* manager = nullptr;
    // This engine is taken for the length of the call only; the Release below must stay paired
    // with a successful GetManager.
    if (registry_ && registry_->GetManager(ENGINE_CUSTOMIZE_VALUE, &manager) == 0 && manager) {
        auto* values = ManagerCast<ICustomizeValueManager>(manager);
        uint16_t value = 0;
        if (values->IsSupport(kCvPaperWidth) == 1 && values->Get(kCvPaperWidth, &value) == 1)
            params.paper = value;
        value = 0;
        if (values->IsSupport(kCvEmulation) == 1 && values->Get(kCvEmulation, &value) == 1)
            params.emulation = value;
        registry_->Release(ENGINE_CUSTOMIZE_VALUE);
    }
    // These codes match the sheet names that CBasicPrintTester looks up, such as 100 for "/Slip".
    switch (params.destination) {
    case DEST_SLIP: params.paper = 100; break;
    case DEST_VALIDATION: params.paper = 101; break;
    case DEST_ENDORSEMENT: params.paper = 102; break;
    default: break;
    }
}

int COperationCheckView::RunInsertionWait(int32_t destination)
{
    // Translates the destination into the dialog's kind: slip 0, validation 1, anything else 5.
    int kind = destination == DEST_SLIP ? 0 : destination == DEST_VALIDATION ? 1 : 5;
    HostDataBlock* host = HostData();
    BeginResource();
    CWaiteInsertionDialog wait(cutPaper_, realTime_, kind, host ? host->languageFolder : nullptr,
                               host ? static_cast<uint32_t>(host->langId) : 0x409);
    wait.DoModal(Handle());
    EndResource();
    return wait.Result();
}

// Prepares the tester, gets the paper in place, runs the job and ends with Finish. An answer other
// than 1 from either of the first two steps is returned at once, without a job and without Finish.
int COperationCheckView::RunPrintTester(IPrintTester* tester)
{
    PrintParams params{Destination(), 0, 0, 0};
    FillPrintParams(params);
    int r = tester->Prepare(&params);
    if (r != 1)
        return r;
    bool sheet = params.destination == DEST_SLIP || params.destination == DEST_VALIDATION ||
                 params.destination == DEST_ENDORSEMENT;
    // A sheet has to be inserted by the user, so a dialog waits for it; for the receipt, sheet 2
    // is selected directly.
    if (sheet)
        r = RunInsertionWait(params.destination);
    else
        r = cutPaper_ ? cutPaper_->SelectSheet(2) : -5002;
    if (r != 1)
        return r;
    Runner().SetJobProc(tester->GetJobFunction());
    r = Runner().RunJob(MainFrameWindow(), Handle(), tester, Handle(), true);
    // For a sheet, Finish gets 1 in place of the job's own result.
    if (sheet)
        r = 1;
    return tester->Finish(r);
}

int COperationCheckView::RunDeviceTester(IDeviceTester* tester)
{
    // Prepare may open a dialog of its own, as the barcode test does, so it runs between
    // BeginResource and EndResource.
    BeginResource();
    int r = tester->Prepare(0);
    EndResource();
    // The barcode test ends here with its 3: the dialog has already done the whole test.
    if (r != 1)
        return r;
    if (tester->GetTesterId() == DEVICE_TEST_SCAN) {
        // The cast relies on the id: only a CScanDeviceTester may answer DEVICE_TEST_SCAN. Its run
        // is started through RunScan with the page instead of a job function.
        r = static_cast<CScanDeviceTester*>(tester)->RunScan(*this);
    } else if (LPTHREAD_START_ROUTINE job = tester->GetJobFunction()) {
        Runner().SetJobProc(job);
        // The communication test is the one job started with this flag off.
        bool checkState = tester->GetTesterId() != DEVICE_TEST_COMMUNICATION;
        r = Runner().RunJob(MainFrameWindow(), Handle(), tester, Handle(), checkState);
    } else {
        r = PF_NOT_SUPPORTED;
    }
    BeginResource();
    r = tester->Finish(r);
    EndResource();
    return r;
}

int COperationCheckView::OnCommunicationTestButton()
{
    winkit::WaitCursor cursor;
    if (deviceTesters_.empty())
        return PF_NOT_SUPPORTED;
    EnableControls(false);
    // Takes whatever tester was added first, so the communication test has to head the list of
    // device tests.
    int result = RunDeviceTester(deviceTesters_[0]);
    // Another model on the port gets its own message, apart from a connection that failed.
    if (result == COMM_TEST_OTHER_MODEL)
        ShowMessage(MSGBOX_WARNING, kMsgOtherModel);
    else if (result == 1)
        ShowMessage(MSGBOX_INFORMATION, kMsgCommOk);
    else
        ShowMessage(MSGBOX_WARNING, kMsgCommFailed);
    EnableControls(true);
    return result;
}

int COperationCheckView::OnDeviceTestButton(UINT id)
{
    winkit::WaitCursor cursor;
    // The index is the distance from the first button's id, matching the order in which
    // AddDeviceTester filled the buttons.
    size_t index = id - IDC_DEVICE_TEST_1;
    if (index >= deviceTesters_.size())
        return PF_NOT_SUPPORTED;
    // Checked before the controls are disabled, so this early return leaves nothing to undo.
    if (!IsDeviceReady()) {
        ShowMessage(MSGBOX_WARNING, kMsgFailed);
        return kNotReady;
    }
    EnableControls(false);
    ReconnectIfNeeded(*this, true);
    int result = RunDeviceTester(deviceTesters_[index]);
    ReconnectIfNeeded(*this, false);
    // As with the prints, 3 shows no message; the barcode dialog, for one, ends this way.
    if (result == 1)
        ShowMessage(MSGBOX_INFORMATION, kMsgDeviceTestDone);
    else if (result != 3)
        ShowMessage(MSGBOX_WARNING, kMsgFailed);
    EnableControls(true);
    return result;
}
