#include "panes/UtilStatusView.h"

#include "CVQCEx.h"
#include "dialogs/OposPortLookup.h"
#include "pageframework/EngineCommCtrl.h"
#include "pageframework/IMessageBox.h"
#include "pageframework/PageClock.h"
#include "printersetting/CPrinterSettingView.h"
#include "printersetting/CPrinterSettingViewCtrl.h"
#include "panes/PaneMessages.h"
#include "panes/resource.h"
#include "services/HostDataBlock.h"
#include "services/ICommandLineInfo.h"
#include "services/IModelInfo.h"
#include "services/IPluginDataMgr.h"
#include "services/IRequestApp.h"
#include "winkit/Module.h"

#include <cstring>
#include <cwchar>
#include <thread>
#include <vector>

namespace {

const uint32_t kPrinterSettingId = 0x10001;
const uint32_t kPrinterSettingSize = 1172;
const size_t kPrinterNameOffset = 212;
const int32_t kNoController = -24;
const int32_t kCommError = -60;
const uint32_t kOpenPauseMs = 1000;
// After the first ten tries the port is tried again at this pace, until it opens: a port that
// appears late (a device switched on, a cable plugged in) is used without a restart, and a
// port that never opens costs one try every few seconds.
const uint32_t kRetryPauseMs = 5000;
// A stop is seen within this while a retry waits.
const uint32_t kStopCheckMs = 100;
// Entry 1 of the common messages: the port could not be opened.
const int kCommErrorMessage = 1;

// The state text of each communication state.
int TextIdOf(int32_t state)
{
    switch (state) {
    case COMM_STATE_ONLINE: return 1001;
    case COMM_STATE_OFFLINE: return 1002;
    case COMM_STATE_UNRECOVERABLE: return 1003;
    case COMM_STATE_AUTOCUTTER: return 1004;
    case COMM_STATE_MECHANICAL: return 1005;
    case COMM_STATE_COVER_OPEN: return 1006;
    case COMM_STATE_PAPER_END: return 1007;
    case COMM_STATE_RECOVERABLE: return 1008;
    case COMM_STATE_PAPER_FEED: return 1009;
    case COMM_STATE_NEAR_END: return 1010;
    default: return -1;
    }
}

std::wstring Field(const wchar_t* field, size_t count)
{
    return std::wstring(field, wcsnlen(field, count));
}

// Whether two records name the same port (the other fields are the library's or the pages').
bool SamePort(const PortRecord& a, const PortRecord& b)
{
    return std::wcsncmp(a.portKind, b.portKind, 260) == 0 && std::wcsncmp(a.portName, b.portName, 260) == 0 &&
           std::wcsncmp(a.portPath, b.portPath, 260) == 0;
}

// The opens of the pane's port: the port given on the command line is closed and opened as it
// stays selected; any other is selected from `port`, opened and initialised.
PortOpenPlan PanePortPlan(CVQCEx& comm, bool remotePort, const PortRecord& port)
{
    PortOpenPlan plan;
    plan.mode = 1;
    if (remotePort) {
        comm.Close();
        plan.initialise = false;
    } else {
        plan.select = &port;
    }
    return plan;
}

} // namespace

// A reopen of the port on its own thread: a round of tries, whose outcome comes back to the
// window's thread, and after a failed round the next, slower one. The port is the host's when
// the round started; the user may choose another one meanwhile, which the outcome's handler
// notices.
struct CUtilStatusView::Reopen {
    std::thread thread;
    std::atomic<bool> stop{false};
    PortRecord port;
    bool remotePort = false;
    bool told = false;  // the user has been told that the port could not be opened
};

CUtilStatusView::CUtilStatusView() : FormView(IDD_UTIL_STATUS_VIEW)
{
    auto* controller = new CPrinterSettingViewCtrl();
    printerSetting_.reset(controller);
    readJob_ = [controller](const IMenuItemReaders* items) {
        CPrinterSettingView* page = controller->View();
        return page ? page->RunReadJob(items) : kNoController;
    };
}

CUtilStatusView::~CUtilStatusView()
{
    if (reopen_) {
        reopen_->stop = true;
        if (reopen_->thread.joinable())
            reopen_->thread.join();
    }
    if (printerSetting_)
        printerSetting_->DestroyViews();
    if (batteryBitmap_)
        ::DeleteObject(batteryBitmap_);
}

void CUtilStatusView::SetPrinterSettingController(std::unique_ptr<CFormViewCtrl> controller, PrinterInfoReadJob readJob)
{
    printerSetting_ = std::move(controller);
    readJob_ = std::move(readJob);
}

bool CUtilStatusView::Create(HWND parent, const RECT& rect, int id)
{
    return CreateChild(parent, rect, id);
}

void CUtilStatusView::OnInitialUpdate(HWND mainFrame, HostDataBlock* host)
{
    mainFrame_ = mainFrame;
    host_ = host;
    if (host) {
        if (texts_.OpenLanguageFile(host->languageFolder, static_cast<uint32_t>(host->langId), 0x409) == -1) {
            ::PostMessageW(mainFrame_, WM_CLOSE, 0, 0);
            return;
        }
        texts_.LoadLanguageSections(L"PRT_STATUS");
    }

    void* service = nullptr;
    ::SendMessageW(mainFrame_, WM_UTIL_REQUEST_INTERFACE, REQ_COMMAND_LINE, reinterpret_cast<LPARAM>(&service));
    commandLine_ = static_cast<ICommandLineInfo*>(service);
    service = nullptr;
    ::SendMessageW(mainFrame_, WM_UTIL_REQUEST_INTERFACE, REQ_MODEL_INFO_MANAGER, reinterpret_cast<LPARAM>(&service));
    modelInfo_ = static_cast<IModelInfoManager*>(service);
    service = nullptr;
    ::SendMessageW(mainFrame_, WM_UTIL_REQUEST_INTERFACE, REQ_MESSAGE_BOX, reinterpret_cast<LPARAM>(&service));
    messageBox_ = static_cast<IMessageBox*>(service);
    texts_.ApplyCaptions(Handle());

    if (printerSetting_ && host)
        printerSetting_->InitializeViews(mainFrame_, mainFrame_, host);

    // The printer-setting block, then the blocks its controller depends on.
    if (host && host->pluginDataMgr) {
        RegisterBlock(kPrinterSettingId, PLUGIN_DATA_VERSION, kPrinterSettingSize);
        if (printerSetting_) {
            int count = 0;
            printerSetting_->GetDependPluginData(nullptr, &count);
            if (count > 0) {
                std::vector<PluginDataInfo> list(static_cast<size_t>(count), PluginDataInfo{0, 0, 0});
                printerSetting_->GetDependPluginData(list.data(), &count);
                for (int i = 0; i < count && i < static_cast<int>(list.size()); ++i)
                    RegisterBlock(list[i].id, list[i].version, list[i].size);
            }
        }
    }

    printer_.SubclassDlgItem(Handle(), IDC_STATUS_PRINTER);
    port_.SubclassDlgItem(Handle(), IDC_STATUS_PORT);
    label_.SubclassDlgItem(Handle(), IDC_STATUS_LABEL);
    state_text_.SubclassDlgItem(Handle(), IDC_STATUS_STATE);
    detail_.SubclassDlgItem(Handle(), IDC_STATUS_DETAIL);
    picture_.SubclassDlgItem(Handle(), IDC_STATUS_PICTURE);
    battery_.SubclassDlgItem(Handle(), IDC_STATUS_BATTERY);

    picture_.Show(SW_HIDE);
    RECT printerRect = printer_.WindowRect();
    int w = printerRect.right - printerRect.left, h = printerRect.bottom - printerRect.top;
    ::SetWindowPos(printer_.Handle(), nullptr, 12, 6, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowPos(port_.Handle(), nullptr, 12, 30, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    detail_.Show(SW_SHOW);
    COLORREF window = ::GetSysColor(COLOR_WINDOW);
    for (CStaticItem* text : {&printer_, &port_, &label_, &state_text_, &detail_})
        text->SetBackgroundColor(window);

    RefreshTexts();

    if (host && host->startMode == 4) {
        for (int id : {IDC_STATUS_PORT, IDC_STATUS_LABEL, IDC_STATUS_STATE, IDC_STATUS_DETAIL})
            ::ShowWindow(Item(id), SW_HIDE);
    } else {
        OnStatusChanged(COMM_STATE_OFFLINE);
        OnDetailStatusChanged();
    }
    battery_.Show(SW_HIDE);
    comm_ = host ? host->comm : nullptr;
}

void CUtilStatusView::RegisterBlock(uint32_t id, uint32_t version, uint32_t size)
{
    IPluginDataMgr* store = host_->pluginDataMgr;
    if (store->FindIndex(id) >= 0)
        return;
    PluginDataInfo info = {id, version, size};
    if (store->AddDataFromInfo(&info) != 0)
        return;
    if (printerSetting_)
        printerSetting_->SetDefaultPluginData(id);
}

void CUtilStatusView::SetStartupResult(uint32_t result)
{
    if (result != 0)
        return;
    state_ = COMM_STATE_ONLINE;
    RereadPrinterInformation();
}

uint32_t __stdcall CUtilStatusView::RawStatusCallback(uint32_t type, const int32_t* data, void* context)
{
    auto* pane = static_cast<CUtilStatusView*>(context);
    if (!pane)
        return 0;
    HWND window = pane->Handle();
    if (!window || !::IsWindow(window))
        return 0;
    switch (type) {
    case 1:
        pane->statusWord_ = data ? static_cast<uint32_t>(*data) : 0;
        return ::PostMessageW(window, WM_UTIL_STATUS_CHANGED, static_cast<WPARAM>(-1), 0);
    case 2:
        pane->detailWord_ = data ? static_cast<uint32_t>(*data) : 0;
        return ::PostMessageW(window, WM_UTIL_DETAIL_CHANGED, 0, 0);
    case 999:
        pane->statusWord_ = 0;
        ::PostMessageW(window, WM_UTIL_STATUS_CHANGED, COMM_STATE_OFFLINE, 0);
        pane->detailWord_ = 0;
        return ::PostMessageW(window, WM_UTIL_DETAIL_CHANGED, 0, 0);
    default:
        return 0;
    }
}

int32_t CUtilStatusView::AdmissionState() const
{
    // A job now would race the reopen for the port: the device is not reached yet.
    return reopen_ ? COMM_STATE_OFFLINE : state_;
}

int CUtilStatusView::GetCommState(int32_t* state)
{
    if (state)
        *state = AdmissionState();
    return 0;
}

bool CUtilStatusView::EraseBackground(HDC dc)
{
    if (!dc)
        return false;
    RECT client = ClientRect();
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_WINDOW));
    HPEN pen = ::CreatePen(PS_SOLID, 3, RGB(16, 33, 139));
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, client.left, client.bottom - 3, nullptr);
    ::LineTo(dc, client.right, client.bottom - 3);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
    return true;
}

std::wstring CUtilStatusView::ModelName() const
{
    wchar_t name[256] = L"";
    if (modelInfo_)
        modelInfo_->GetItemTextW(ITEM_MODEL_NAME, name, 256, nullptr, 0);
    return name;
}

std::wstring CUtilStatusView::PortValue() const
{
    const PortRecord& record = host_->port;
    const std::wstring address = Field(record.portName, 260);
    const std::wstring path = Field(record.portPath, 260);
    const int mode = host_->startMode;
    std::wstring value = texts_.GetLangString(LANG_STR, 28);
    switch (host_->interfaceType) {
    case 1: case 2: case 4: case 5:
        value = address;
        break;
    case 3:
        value = L"USB-" + address;
        break;
    case 6:
        if (mode == 3) {
            std::wstring host;
            size_t slashes = path.find(L"//");
            if (slashes != std::wstring::npos) {
                size_t from = slashes + 2;
                size_t to = path.find(L'/', from);
                host = path.substr(from, to == std::wstring::npos ? std::wstring::npos : to - from);
            }
            // A remote port without a host part is its name alone, with no "@" after it.
            value = AfterLastSlash(path);
            if (!host.empty())
                value += L"@" + host;
        }
        break;
    default:
        value = mode == 4 ? std::wstring() : address;
        break;
    }
    if (path.find(L'/') != std::wstring::npos) {
        std::wstring name = AfterLastSlash(path);
        std::wstring opos = FindOposPortByNumber(name);
        if (!opos.empty())
            name += L"/" + opos;
        value = value + L" (" + name + L")";
    }
    return value;
}

int CUtilStatusView::RefreshTexts()
{
    if (!host_ || !host_->pluginDataMgr)
        return -1;
    std::vector<uint8_t> block(kPrinterSettingSize, 0);
    if (host_->pluginDataMgr->GetData(kPrinterSettingId, block.data(), kPrinterSettingSize) != 0)
        return -1;

    std::wstring name = Field(reinterpret_cast<const wchar_t*>(block.data() + kPrinterNameOffset), 90);
    if (name.empty()) {
        if (host_->startMode == 4) {
            wchar_t given[260] = L"";
            unsigned long length = 260;
            if (commandLine_ && commandLine_->GetParam(PARAM_DEVICE_NAME, given, &length))
                name = given;
            else
                name = ModelName();
        } else {
            name = L"Unknown";
        }
    }
    printer_.SetText(texts_.GetLangString(LANG_STR, 100) + L" " + name);
    port_.SetText(texts_.GetLangString(LANG_STR, 22) + L" " + PortValue());
    return 0;
}

int CUtilStatusView::RereadPrinterInformation()
{
    if (!items_)
        return 1;
    if (reopen_)
        return kRereadStarted;  // the read follows the reopen that runs
    if (noticeOpen_) {
        readAfterNotice_ = true;  // no job while the user reads the message
        return kRereadStarted;
    }
    const bool remotePort = host_ && host_->port.cmdLineC == 1;
    bool reopen = remotePort ? comm_ != nullptr : comm_ && comm_->Module() && !PortOpen();
    // The first try here: a port that opens at once is read at once. The further tries run off
    // this thread.
    if (reopen) {
        PortOpenPlan plan = PanePortPlan(*comm_, remotePort, host_->port);
        plan.tries = 1;
        reopen = OpenPortWithRetries(*comm_, plan) != PortOpenOutcome::Opened;
    }
    if (!reopen)
        return ReadWithOpenPort(remotePort);
    std::unique_ptr<Reopen> round(new Reopen());
    round->remotePort = remotePort;
    if (!StartRound(*round, PortOpenPlan::kTries - 1, kOpenPauseMs))
        return ReopenFailed();
    reopen_ = std::move(round);
    return kRereadStarted;
}

bool CUtilStatusView::StartRound(Reopen& round, int tries, uint32_t pauseMs)
{
    round.port = host_ ? host_->port : PortRecord{};
    Reopen* r = &round;
    CVQCEx* comm = comm_;
    CRITICAL_SECTION* jobLock = host_ ? host_->jobLock : nullptr;
    HWND window = Handle();
    try {
        round.thread = std::thread([r, comm, jobLock, window, tries, pauseMs] {
            PortOpenOutcome outcome = PortOpenOutcome::NotOpened;
            try {
                // The page clock's pause, in short steps so that a stop is seen soon.
                auto pause = [r](uint32_t ms) {
                    for (uint32_t waited = 0; waited < ms && !r->stop; waited += kStopCheckMs)
                        PageClock().SleepMs(ms - waited < kStopCheckMs ? ms - waited : kStopCheckMs);
                };
                // Each try follows a pause (the round's first one follows the try that started
                // it). The tries hold the job lock, so none is made while a job uses the port;
                // the pauses give it back, so they do not hold a job up.
                pause(pauseMs);
                if (!r->stop) {
                    JobLockGuard lock(jobLock);
                    PortOpenPlan plan = PanePortPlan(*comm, r->remotePort, r->port);
                    plan.tries = tries;
                    plan.pauseMs = pauseMs;
                    plan.pauseAfterLast = false;
                    plan.sleep = [&pause, jobLock](uint32_t ms) {
                        if (jobLock)
                            ::LeaveCriticalSection(jobLock);
                        pause(ms);
                        if (jobLock)
                            ::EnterCriticalSection(jobLock);
                    };
                    plan.stop = [r] { return r->stop.load(); };
                    outcome = OpenPortWithRetries(*comm, plan);
                }
            } catch (...) {
                outcome = PortOpenOutcome::NotOpened;
            }
            ::PostMessageW(window, WM_UTIL_STATUS_REOPENED, static_cast<WPARAM>(outcome), 0);
        });
    } catch (...) {
        return false;
    }
    return true;
}

int CUtilStatusView::OnReopened(PortOpenOutcome outcome)
{
    if (!reopen_)
        return 0;  // not ours (the reopen ended with the window)
    if (reopen_->thread.joinable())
        reopen_->thread.join();
    const bool samePort = !host_ || SamePort(reopen_->port, host_->port);
    const bool remotePort = reopen_->remotePort;
    if (!samePort) {
        reopen_.reset();
        return RereadPrinterInformation();  // the user chose another port meanwhile
    }
    if (outcome == PortOpenOutcome::Opened) {
        reopen_.reset();
        if (!noticeOpen_)
            return ReadReopenedPort(remotePort);
        // The port opened while the user reads that it could not be: the pane shows the
        // device as it is now, and the read follows once the message is closed.
        ShowStateOfOpenPort();
        readAfterNotice_ = true;
        return kRereadStarted;
    }
    // The pane keeps trying, slower, until the port opens, also while the user reads the
    // message; no job starts meanwhile.
    const bool tell = !reopen_->told;
    reopen_->told = true;
    if (!StartRound(*reopen_, 1, kRetryPauseMs))
        reopen_.reset();
    return tell ? ReopenFailed() : kRereadStarted;
}

int CUtilStatusView::OnPortNotOpened()
{
    // A page closed the port and could not open it again (another program took it, the device
    // went away) and says so itself: the pane shows the device unreached and goes on trying the
    // port, slowly and without a word, until it opens; the device is read then.
    if (!comm_ || reopen_)
        return 0;
    offlinePending_ = 1;
    ShowState(COMM_STATE_OFFLINE);
    std::unique_ptr<Reopen> round(new Reopen());
    round->remotePort = host_ && host_->port.cmdLineC == 1;
    round->told = true;
    if (StartRound(*round, 1, kRetryPauseMs))
        reopen_ = std::move(round);
    return 0;
}

int CUtilStatusView::ReadReopenedPort(bool remotePort)
{
    // The device's state as the library now has it decides whether the read may run; a device
    // that does not answer yet, or answers with an error, is read when its status says online.
    ShowStateOfOpenPort();
    if (state_ != COMM_STATE_ONLINE && state_ != COMM_STATE_NEAR_END) {
        offlinePending_ = 1;
        return kRereadStarted;
    }
    return ReadWithOpenPort(remotePort);
}

int CUtilStatusView::ReopenFailed()
{
    // Not reached: the pane says so, the user is told, and the device is read once it is.
    offlinePending_ = 1;
    ShowState(COMM_STATE_OFFLINE);
    std::wstring text;
    if (texts_.GetLangString(LANG_CMN_MSG, kCommErrorMessage, text) != 0 || text.empty())
        text = L"Communication error.";
    if (messageBox_) {
        const bool remotePort = host_ && host_->port.cmdLineC == 1;
        noticeOpen_ = true;
        messageBox_->Show(mainFrame_, MSGBOX_WARNING, text.c_str(), nullptr);
        noticeOpen_ = false;
        // A read asked for meanwhile: the device's state decides, as after a reopen.
        if (readAfterNotice_ && !reopen_) {
            readAfterNotice_ = false;
            if (PortOpen())
                ReadReopenedPort(remotePort);
            else
                RereadPrinterInformation();
        }
        readAfterNotice_ = false;
    }
    return kCommError;
}

int CUtilStatusView::ReadWithOpenPort(bool remotePort)
{
    // Whether the read job is admitted, asked before it runs: its own failures share numbers
    // with the refusal.
    const bool admitted = CEngineCommCtrl::IsStateAdmitted(AdmissionState());
    int r = readJob_ ? readJob_(items_) : kNoController;
    if (remotePort && comm_) {
        comm_->Close();
        comm_->Open(0);
    }
    if (comm_) {
        static const uint8_t kStatusRequests[2][4] = {{0x10, 0x14, 0x07, 0x01}, {0x10, 0x14, 0x07, 0x03}};
        for (const auto& request : kStatusRequests) {
            uint32_t written = 0;
            comm_->Write(request, 4, &written, 0xFFFFFFFFu);
        }
    }
    // The device was read, or its read failed and said so: the next read follows a change of
    // its state (it goes away and comes back), not the next report of the state it is in. A
    // read the state did not admit was not made.
    if (admitted)
        offlinePending_ = 0;
    return r;
}

bool CUtilStatusView::PortOpen() const
{
    // The library answers a status only over an open port.
    uint32_t status = 0;
    return comm_->GetStatus(&status) == VQC_OK;
}

void CUtilStatusView::ShowStateOfOpenPort()
{
    uint32_t status = 0;
    ShowState(comm_->GetStatus(&status) == VQC_OK ? static_cast<int32_t>(status) : COMM_STATE_OFFLINE);
}

void CUtilStatusView::ShowState(int32_t state)
{
    state_ = state;
    if (state_ != lastShown_) {
        state_text_.SetText(texts_.GetLangString(LANG_STR, TextIdOf(state_)));
        lastShown_ = state_;
    }
}

int CUtilStatusView::MonitorOn()
{
    monitoring_ = 1;
    return 0;
}

int CUtilStatusView::MonitorOff()
{
    monitoring_ = 0;
    return 0;
}

int CUtilStatusView::OnReserved()
{
    return 1;
}

int CUtilStatusView::OnBatteryStatus(uint16_t word)
{
    if (!monitoring_ || word == lastBattery_)
        return 1;
    lastBattery_ = word;
    if (batteryBitmap_) {
        battery_.SetBitmap(nullptr);
        ::DeleteObject(batteryBitmap_);
        batteryBitmap_ = nullptr;
    }
    int id;
    if ((word & 0xFF) == '0') {
        id = 166;
    } else {
        switch (word >> 8) {
        case '0': case '1': id = 164; break;
        case '2': id = 163; break;
        case '3': id = 162; break;
        case '4': id = 161; break;
        case '5': case '6': id = 160; break;
        default: return 1;
        }
    }
    batteryBitmap_ = static_cast<HBITMAP>(::LoadImageW(winkit::ResourceModule(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
    if (batteryBitmap_)
        battery_.SetBitmap(batteryBitmap_);
    return 1;
}

int CUtilStatusView::OnStatusChanged(int signal)
{
    if (!monitoring_)
        return 1;
    const int32_t wasPending = offlinePending_;
    const uint32_t word = statusWord_;
    bool online = false;
    if ((word & 0xFF) != 0) {
        const int32_t state = CommStateOfStatusWord(word);
        // The device answers without an error (an offline report leaves the flag as it was).
        online = state == COMM_STATE_ONLINE || state == COMM_STATE_NEAR_END;
        if (online)
            offlinePending_ = 0;
        state_ = state;
    } else if (signal == COMM_STATE_OFFLINE) {
        offlinePending_ = 1;
        state_ = COMM_STATE_OFFLINE;
    } else {
        // A report without a status: offline, as the library's own status query calls it.
        // The device still reports, so its return needs no reread.
        state_ = COMM_STATE_OFFLINE;
    }
    ShowState(state_);

    const bool jobRuns = jobRunning_ && jobRunning_();
    // The error is over once the device is online again, whether or not it was away between.
    if (online && errorDialog_ && !jobRuns)
        errorDialog_->Close();
    if (offlinePending_ == 0 && wasPending == 1 && !jobRuns)
        RereadPrinterInformation();

    if ((state_ == COMM_STATE_UNRECOVERABLE || state_ == COMM_STATE_AUTOCUTTER) && !errorDialog_)
        ShowErrorCorrespondence(state_);
    return 1;
}

void CUtilStatusView::ShowErrorCorrespondence(int32_t state)
{
    std::wstring model = ModelName();
    CErrorCorrespondenceDlg dialog(state, host_ ? host_->langId : 0x409, Handle());
    if (host_)
        dialog.SetLanguageFolder(host_->languageFolder);
    dialog.SetModelName(model);
    errorDialog_ = &dialog;
    dialog.DoModal();
    errorDialog_ = nullptr;
}

int CUtilStatusView::OnDetailStatusChanged()
{
    if (!monitoring_)
        return 1;
    const uint32_t word = detailWord_;
    const uint8_t d0 = word & 0xFF, d1 = (word >> 8) & 0xFF;
    int id = -1;
    if (d0 != 0) {
        if (d1 & 0x04) id = 1102;
        else if (d1 & 0x02) id = 1104;
        else if (d1 & 0x20) id = 1103;
        else if (d1 & 0x01) id = 1105;
    }
    detail_.SetText(id == -1 ? std::wstring() : texts_.GetLangString(LANG_STR, id));
    return 1;
}

int CUtilStatusView::IsReadyForJob(uint8_t* ready)
{
    if (!ready)
        return 0;
    *ready = (AdmissionState() == COMM_STATE_OFFLINE || (statusWord_ & 0x08)) ? 0 : 1;
    return 0;
}

int CUtilStatusView::GetStatusWord(uint32_t* word)
{
    if (!word)
        return 0;
    *word = detailWord_;
    return 0;
}

LRESULT CUtilStatusView::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_UTIL_GET_COMM_STATE:
        return GetCommState(reinterpret_cast<int32_t*>(wp));
    case WM_ERASEBKGND:
        return EraseBackground(reinterpret_cast<HDC>(wp)) ? 1 : 0;
    case WM_UTIL_STATUS_REFRESH:
        return RefreshTexts();
    case WM_UTIL_STATUS_REREAD:
        return RereadPrinterInformation();
    case WM_UTIL_STATUS_MONITOR_ON:
        return MonitorOn();
    case WM_UTIL_STATUS_MONITOR_OFF:
        return MonitorOff();
    case WM_UTIL_STATUS_4CC:
        return OnReserved();
    case WM_UTIL_STATUS_BATTERY:
        return OnBatteryStatus(static_cast<uint16_t>(wp));
    case WM_UTIL_STATUS_CHANGED:
        return OnStatusChanged(static_cast<int>(wp));
    case WM_UTIL_DETAIL_CHANGED:
        return OnDetailStatusChanged();
    case WM_UTIL_STATUS_REOPENED:
        return OnReopened(static_cast<PortOpenOutcome>(wp));
    case WM_UTIL_PORT_NOT_OPENED:
        return OnPortNotOpened();
    case WM_UTIL_IS_READY:
        return IsReadyForJob(reinterpret_cast<uint8_t*>(lp));
    case WM_UTIL_GET_STATUS_WORD:
        return GetStatusWord(reinterpret_cast<uint32_t*>(lp));
    default:
        return FormView::WindowProc(msg, wp, lp);
    }
}
