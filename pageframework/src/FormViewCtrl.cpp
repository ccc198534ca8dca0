#include "pageframework/FormViewCtrl.h"

#include "pageframework/CommonFormView.h"
#include "services/IRequestApp.h"

#include <cstring>

namespace {
// Bits a page window gets beside its parent's style: a child that behaves as a control.
const DWORD kPageStyleBits = 0x40000400;
// Bits of the parent's style a page does not take: a pop-up's, and the clipping of children,
// under which the page would not paint behind its group boxes (they draw only their frame and
// caption, so their inside would show whatever lay there before: black at the first paint).
const DWORD kNotPageStyleBits = WS_POPUP | WS_CLIPCHILDREN;
const uint32_t kEnglish = 1033;
} // namespace

CFormViewCtrl::CFormViewCtrl() = default;

CFormViewCtrl::~CFormViewCtrl()
{
    DestroyViews();
    // Pages that never got a window are still ours.
    for (CCommonFormView* page : pages_)
        if (!page->IsWindow())
            delete page;
    pages_.clear();
}

int CFormViewCtrl::SetDefaultPluginData(uint32_t)
{
    return 1;
}

int CFormViewCtrl::GetDependPluginData(PluginDataInfo*, int* count)
{
    if (count)
        *count = 0;
    return 1;
}

int CFormViewCtrl::CallFunction(int code, void*)
{
    return code == FN_IS_AVAILABLE ? 1 : PF_NOT_SUPPORTED;
}

int CFormViewCtrl::CheckMenuState()
{
    for (CCommonFormView* page : pages_) {
        int r = page->CheckLeave();
        if (r != 0)
            return r;
    }
    return 0;
}

int CFormViewCtrl::OnInitialize()
{
    return 0;
}

void CFormViewCtrl::OnShow() {}

void CFormViewCtrl::OnEnginesReady()
{
    enginesReady_ = 1;
}

void CFormViewCtrl::CreateViews() {}

void CFormViewCtrl::GetPluginDataHeader(PluginDataHeader* out)
{
    MakePluginDataHeader(out, pluginInfo_.id, pluginInfo_.version, pluginInfo_.size);
}

void CFormViewCtrl::MakePluginDataHeader(PluginDataHeader* out, uint32_t id, uint32_t version, uint32_t size)
{
    if (!out)
        return;
    std::memset(out, 0, sizeof(*out));
    out->magic = PLUGIN_DATA_MAGIC;
    out->id = id;
    out->version = version;
    out->size = size;
}

int CFormViewCtrl::InitializeViews(HWND mainFrame, HWND parent, HostDataBlock* host)
{
    host_ = host;
    if (initialized_)
        return -3;
    parent_ = parent;
    mainFrame_ = mainFrame;
    void* commandLine = nullptr;
    if (mainFrame_)
        ::SendMessageW(mainFrame_, WM_UTIL_REQUEST_INTERFACE, REQ_COMMAND_LINE, reinterpret_cast<LPARAM>(&commandLine));
    commandLine_ = static_cast<ICommandLineInfo*>(commandLine);

    int r = OnInitialize();
    if (r != 0)
        return r;
    OnEnginesReady();
    CreateViews();
    CreateViewWindows();
    current_ = 0;
    initialized_ = true;

    if (host_ && lang_.OpenLanguageFile(host_->languageFolder, static_cast<uint32_t>(host_->langId), kEnglish) >= 0)
        lang_.LoadLanguageSections(L"PLUGIN_COMMON");
    return 0;
}

void CFormViewCtrl::CreateViewWindows()
{
    DWORD style = parent_ ? static_cast<DWORD>(::GetWindowLongW(parent_, GWL_STYLE)) : 0;
    RECT client{};
    if (parent_)
        ::GetClientRect(parent_, &client);
    for (CCommonFormView* page : pages_) {
        page->SetController(this);
        page->SetPageValue(pageValue_);
        if (!page->CreateChild(parent_, client, static_cast<int>(page->TemplateId())))
            continue;
        ::SetWindowLongW(page->Handle(), GWL_STYLE, static_cast<LONG>((style | kPageStyleBits) & ~kNotPageStyleBits));
        ::SetWindowPos(page->Handle(), nullptr, client.left, client.top, client.right - client.left,
                       client.bottom - client.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        page->Show(SW_HIDE);
        page->OnInitialUpdate();
    }
    windowsCreated_ = true;
}

int CFormViewCtrl::DestroyViews()
{
    if (!initialized_)
        return -2;
    while (!pages_.empty()) {
        CCommonFormView* page = pages_.front();
        pages_.erase(pages_.begin());
        if (page->KeepWindowAtFinalize()) {
            page->SetController(nullptr);  // no longer ours to track
            continue;
        }
        if (page->IsWindow())
            page->Destroy();  // the page deletes itself with its window
        else
            delete page;
    }
    return 0;
}

void CFormViewCtrl::AddView(CCommonFormView* page)
{
    if (page)
        pages_.push_back(page);
}

void CFormViewCtrl::ForgetView(CCommonFormView* page)
{
    for (auto it = pages_.begin(); it != pages_.end(); ++it) {
        if (*it == page) {
            pages_.erase(it);
            return;
        }
    }
}

CCommonFormView* CFormViewCtrl::CurrentView() const
{
    if (current_ < 0 || current_ >= static_cast<int>(pages_.size()))
        return nullptr;
    return pages_[static_cast<size_t>(current_)];
}
