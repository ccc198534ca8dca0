/*
 * Common ground of the settings pages: services from the frame, language texts, plugin data, and
 * closing and reopening the device port. The controller must be attached before OnInitialUpdate,
 * because the frame window and the host data are both reached through it. OnInitialUpdate fetches
 * the interfaces by message and then loads the texts. After a restart the port is opened again
 * first, and WaitReady then polls until the frame reports the device ready.
 */
#include "pageframework/CommonFormView.h"

#include "CVQCEx.h"
#include "PortOpening.h"
#include "pageframework/FormViewCtrl.h"
#include "pageframework/IMessageBox.h"
#include "pageframework/PageClock.h"
#include "pageframework/PageModule.h"
#include "services/HostDataBlock.h"
#include "services/IRequestApp.h"
#include "winkit/Module.h"

#include <cwchar>
#include <vector>

namespace {

const uint32_t kEnglish = 0x409;
const uint32_t kOpenPauseMs = 500;
const uint32_t kReadyPollMs = 200;
const uint64_t kReadyLimitMs = 60000;
// Message 5 of "VQ_UTILITY_APP": the port could not be opened.
const int kCommErrorMessage = 5;

} // namespace

CCommonFormView::CCommonFormView(UINT templateId) : winkit::FormView(templateId) {}

CCommonFormView::~CCommonFormView() = default;

HWND CCommonFormView::MainFrameWindow() const
{
    return controller_ ? controller_->MainFrame() : nullptr;
}

HostDataBlock* CCommonFormView::HostData() const
{
    return controller_ ? controller_->Host() : nullptr;
}

void* CCommonFormView::RequestInterface(int id) const
{
    // Stays null when there is no frame or the frame fills in nothing, so callers test the result
    // before use.
    void* out = nullptr;
    HWND frame = MainFrameWindow();
    if (frame)
        ::SendMessageW(frame, WM_UTIL_REQUEST_INTERFACE, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&out));
    return out;
}

void CCommonFormView::ShowWarning(HWND owner, const wchar_t* text) const
{
    if (messageBox_)
        messageBox_->Show(owner, MSGBOX_WARNING, text, nullptr);
}

void CCommonFormView::OnInitialUpdate()
{
    // The flag is set only after the page's texts were loaded, so a call after a failure goes
    // through all the steps again.
    if (initialized_)
        return;
    messageBox_ = static_cast<IMessageBox*>(RequestInterface(REQ_MESSAGE_BOX));
    commandLine_ = static_cast<ICommandLineInfo*>(RequestInterface(REQ_COMMAND_LINE));
    appInfo_ = static_cast<IAppInfo*>(RequestInterface(REQ_APP_INFO));
    modelInfo_ = static_cast<IModelInfo*>(RequestInterface(REQ_MODEL_INFO));
    HostDataBlock* host = HostData();
    comm_ = host ? host->comm : nullptr;
    // RunJob holds this lock for the whole job, so pages with the same host share one lock.
    runner_.SetJobLock(host ? reinterpret_cast<CRITICAL_SECTION*>(host->jobLock) : nullptr);

    // These texts are separate from the page's own; Reconnect takes its error message from them.
    if (host && appLang_.OpenLanguageFile(host->languageFolder, static_cast<uint32_t>(host->langId), kEnglish) >= 0)
        appLang_.LoadLanguageSections(L"VQ_UTILITY_APP");

    if (LoadPageLanguage() != -1)
        initialized_ = 1;
}

int CCommonFormView::LoadPageLanguage()
{
    HostDataBlock* host = HostData();
    // A missing host counts as -1, like missing files, and closes the application. A result of 1
    // means that English stands in for the wanted language.
    int r = host ? pageLang_.OpenLanguageFile(host->languageFolder, static_cast<uint32_t>(host->langId), kEnglish) : -1;
    if (r == -1) {
        ShowWarning(Handle(), L"Could not find the required files.\nClosing application.");
        CloseApplication();
        return r;
    }
    if (r == 1) {
        if (!fallbackShown_) {
            ShowWarning(Handle(), L"Could not find the required files.\nDisplaying the screen in English.");
            fallbackShown_ = true;
        }
        // The host's record changes too, so that whatever reads it later asks for English at once.
        // The number 0x409 and the text "0409" must name the same language.
        host->langId = static_cast<int32_t>(kEnglish);
        std::wcscpy(host->langCode, L"0409");
    }
    pageLang_.LoadLanguageSections(PageLanguageSection());
    return r;
}

bool CCommonFormView::KeepWindowAtFinalize()
{
    return false;
}

int CCommonFormView::ReadPrinterSettings()
{
    return 1;
}

int CCommonFormView::IsModified()
{
    return 0;
}

bool CCommonFormView::IsInputValid()
{
    return true;
}

int CCommonFormView::CheckLeave()
{
    // Zero lets the user leave; CheckMenuState stops at the first page that answers anything else.
    return 0;
}

int CCommonFormView::ApplySettings()
{
    return 1;
}

int CCommonFormView::SaveSettings()
{
    return 1;
}

int CCommonFormView::GetRetryTimeouts(uint32_t out[3])
{
    if (!out)
        return 0;
    // This holds unless the interface is of type 4 and its name contains one of the two texts
    // below; then the first value becomes 15000.
    out[0] = 1000;
    HostDataBlock* host = HostData();
    if (host && host->interfaceType == 4) {
        // The name may fill its array without a terminator, so the search for its end stops at the
        // array's size, counted in characters and not bytes.
        const size_t count = sizeof(host->port.interfaceName) / sizeof(wchar_t);
        std::wstring name(host->port.interfaceName, wcsnlen(host->port.interfaceName, count));
        if (name.find(L"QJ-M") != std::wstring::npos || name.find(L"Wi-Fi") != std::wstring::npos)
            out[0] = 15000;
    }
    out[1] = 30;
    out[2] = 1000;
    return 1;
}

int CCommonFormView::GetResetWaitTimeouts(uint32_t out[3])
{
    if (!out)
        return 0;
    out[0] = 15000;
    out[1] = 30;
    out[2] = 2000;
    return 1;
}

int CCommonFormView::NotifyPageShown()
{
    HWND frame = MainFrameWindow();
    return frame ? static_cast<int>(::SendMessageW(frame, WM_UTIL_ENABLE_SAVE, 1, 0)) : 0;
}

int CCommonFormView::SetPluginData(uint32_t id, const void* data, uint32_t size)
{
    HostDataBlock* host = HostData();
    if (!host || !host->pluginDataMgr)
        return PDM_E_UNKNOWN_ID;
    // The store writes the size into the block's header: hand it a copy, not the caller's data.
    std::vector<uint8_t> copy;
    // With null data or a size of 0 the copy stays empty, and the store gets a null pointer
    // together with the size as given.
    if (data && size)
        copy.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    return host->pluginDataMgr->SetData(id, copy.empty() ? nullptr : copy.data(), size);
}

int CCommonFormView::SetOwnPluginData(const void* data, uint32_t size)
{
    if (!controller_)
        return PDM_E_UNKNOWN_ID;
    return SetPluginData(controller_->PluginInfo().id, data, size);
}

int CCommonFormView::GetPluginData(uint32_t id, void* buffer, uint32_t size)
{
    HostDataBlock* host = HostData();
    if (!host || !host->pluginDataMgr)
        return PDM_E_UNKNOWN_ID;
    return host->pluginDataMgr->GetData(id, buffer, size);
}

int CCommonFormView::GetOwnPluginData(void* buffer, uint32_t size)
{
    if (!controller_)
        return PDM_E_UNKNOWN_ID;
    return GetPluginData(controller_->PluginInfo().id, buffer, size);
}

void CCommonFormView::OnSize(UINT type, int cx, int cy)
{
    FitToParent(type, cx, cy);
}

void CCommonFormView::FitToParent(uint32_t, int, int)
{
    HWND parent = Parent();
    if (!IsVisible() || !parent)
        return;
    RECT parentClient{};
    ::GetClientRect(parent, &parentClient);
    RECT own = ClientRect();
    int parentW = parentClient.right - parentClient.left, parentH = parentClient.bottom - parentClient.top;
    int ownW = own.right - own.left, ownH = own.bottom - own.top;
    // One larger side is enough to take over the parent's whole size: a page of 300 x 200 in a
    // parent of 400 x 150 becomes 400 x 150. Otherwise the page keeps its size and only moves to
    // the corner.
    if (parentW > ownW || parentH > ownH) {
        ::SetWindowPos(Handle(), nullptr, 0, 0, parentW, parentH, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        ::SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CCommonFormView::CloseApplication()
{
    // The close is posted, not sent, so the page finishes its current call before the frame
    // handles it.
    HWND frame = MainFrameWindow();
    if (frame)
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
}

void CCommonFormView::BeginResource()
{
    if (!PagesSwitchResources())
        return;
    // Begin and End go in pairs and do not nest: a second Begin would save the page's own module
    // over the one to be restored.
    savedResource_ = winkit::ResourceModule();
    // The window's instance handle serves as the page's module; without a window the current
    // module stays in place.
    HINSTANCE own = IsWindow() ? reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(Handle(), GWLP_HINSTANCE)) : nullptr;
    if (own)
        winkit::SetResourceModule(own);
}

void CCommonFormView::EndResource()
{
    if (!PagesSwitchResources())
        return;
    if (savedResource_) {
        winkit::SetResourceModule(savedResource_);
        savedResource_ = nullptr;
    }
}

int CCommonFormView::ReopenPort(uint32_t openMode)
{
    if (!controller_)
        return PF_E_NO_CONTROLLER;
    HostDataBlock* host = HostData();
    CVQCEx* comm = host ? host->comm : nullptr;
    if (!comm)
        return PF_E_OPEN;
    // Closed before the attempts, so after a failure the port is not open in its former state
    // either.
    comm->Close();
    PortOpenPlan plan;
    plan.select = &host->port;
    plan.mode = openMode;
    plan.pauseMs = kOpenPauseMs;
    plan.sleep = [](uint32_t ms) { PageClock().SleepMs(ms); };
    // Success is 0 here, while WaitReady returns 1. PF_E_COMM is kept apart because Reconnect
    // shows its message box for that result alone.
    switch (OpenPortWithRetries(*comm, plan)) {
    case PortOpenOutcome::Opened:
        return 0;
    case PortOpenOutcome::NotOpened:
        return PF_E_COMM;
    default:
        return PF_E_OPEN;
    }
}

void CCommonFormView::TellPortNotOpened() const
{
    HWND frame = MainFrameWindow();
    if (frame)
        ::SendMessageW(frame, WM_UTIL_PORT_NOT_OPENED, 0, 0);
}

int CCommonFormView::Reconnect(uint32_t openMode)
{
    const int r = ReopenPort(openMode);
    HostDataBlock* host = HostData();
    if (r == 0 || !host || !host->comm)
        return r;  // open, or nothing was closed
    // The frame hears of every failed opening, before the user has to answer a warning.
    TellPortNotOpened();
    if (r != PF_E_COMM)
        return r;
    std::wstring text;
    if (appLang_.GetLangString(LANG_MSG, kCommErrorMessage, text) != 0)
        text = L"Communication error.";
    ShowWarning(Parent(), text.c_str());
    return r;
}

int CCommonFormView::WaitReady()
{
    HostDataBlock* host = HostData();
    CVQCEx* comm = host ? host->comm : nullptr;
    uint64_t start = PageClock().NowMs();
    // Each round needs a status from the device and then the frame's word that it is ready. A
    // failed status query ends the wait at once, with the same code as a real timeout. Without a
    // frame, ready stays 0 and the wait runs to its limit.
    for (;;) {
        uint32_t status = 0;
        if (!comm || comm->GetStatus(&status) != VQC_OK)
            return PF_E_TIMEOUT;
        uint8_t ready = 0;
        HWND frame = MainFrameWindow();
        if (frame)
            ::SendMessageW(frame, WM_UTIL_IS_READY, 0, reinterpret_cast<LPARAM>(&ready));
        if (ready)
            return 1;
        PageClock().SleepMs(kReadyPollMs);
        // Tested after the pause, so at least one check is made; 60000 ms at 200 ms a pause allows
        // about 300 rounds.
        if (PageClock().NowMs() - start >= kReadyLimitMs)
            return PF_E_TIMEOUT;
    }
}

void CCommonFormView::OnFinalMessage()
{
    // The controller must drop its pointer before the page is deleted. The page has to come from
    // new, and nothing may touch it after this call.
    if (controller_)
        controller_->ForgetView(this);
    delete this;
}
