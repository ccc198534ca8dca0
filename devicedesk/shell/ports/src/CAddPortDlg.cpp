/*
 * Runs the add-port dialog, which shows one page per kind of port and returns a port only after a
 * printer has answered on it. Opening fetches the services and captions, builds the pages named by
 * the application information and selects one; the radio buttons, Search, Test and OK then act on
 * the page at current_ in shown_. Test and OK share TestPort, which leaves the accepted record in
 * result_ or leaves it zeroed. A page reaches the dialog's OK and Search through two window
 * messages.
 */
#include "ports/CAddPortDlg.h"

#include "CVQCEx.h"
#include "pageframework/ILocalizeManager.h"
#include "pageframework/IMessageBox.h"
#include "ports/PortMessages.h"
#include "ports/ports_res.h"
#include "services/IAppInfo.h"
#include "services/IConnectionManager.h"
#include "services/IModelInfo.h"
#include "services/IRequestApp.h"
#include "winkit/WaitCursor.h"

#include <cstring>
#include <cwchar>

namespace {

const int kPageX = 11;
const int kPageY = 91;
const int kKinds = 5;

enum : int {
    MSG_TEST_PASSED = 0,
    MSG_NO_ANSWER = 1,
    MSG_UNKNOWN_MODEL = 2,
    MSG_NO_PORT = 3,
};

// Without an application object, or when the request leaves `out` untouched, the result is null,
// so callers have to allow for a missing service.
void* Request(IRequestApp* app, int id)
{
    void* out = nullptr;
    if (app)
        app->RequestInterface(id, &out);
    return out;
}

// The decimal number at the start of an item (after blanks); an item that is empty or does
// not begin with a number reads as 0.
long ItemNumber(const std::wstring& text)
{
    return std::wcstol(text.c_str(), nullptr, 10);
}

// Empty text counts as blank too, since the run of leading blanks then ends at the terminator.
bool IsBlank(const wchar_t* text)
{
    return text[std::wcsspn(text, L" \t")] == L'\0';
}

}  // namespace

CAddPortDlg::CAddPortDlg() : winkit::Dialog(IDD_ADD_PORT)
{
    std::memset(&result_, 0, sizeof result_);
}

CAddPortDlg::~CAddPortDlg() = default;

// These are the numbers used in PortList and DefaultPort, counted from 0: a 3 there is the network
// page.
CPortSettingsBase* CAddPortDlg::Page(int kind)
{
    switch (kind) {
    case 0: return &com_;
    case 1: return &parallel_;
    case 2: return &usb_;
    case 3: return &network_;
    case 4: return &bluetooth_;
    default: return nullptr;
    }
}

IPortSettings* CAddPortDlg::CurrentPage() const
{
    // An index below 0 or past the built pages gives null, which the callers take as no page to
    // act on.
    return current_ >= 0 && static_cast<size_t>(current_) < shown_.size() ? shown_[static_cast<size_t>(current_)] : nullptr;
}

void CAddPortDlg::ShowMessage(int number, int type)
{
    std::wstring text = lang_.GetLangString(LANG_MSG, number);
    if (messageBox_)
        messageBox_->Show(Handle(), type, text.c_str(), nullptr);
}

void CAddPortDlg::EnableTestAndOk(bool enable)
{
    ::EnableWindow(Item(IDC_ADDPORT_TEST), enable ? TRUE : FALSE);
    ::EnableWindow(Item(IDOK), enable ? TRUE : FALSE);
}

bool CAddPortDlg::BuildPages()
{
    IAppInfo* info = static_cast<IAppInfo*>(Request(app_, REQ_APP_INFO));
    wchar_t buffer[261] = {};
    std::wstring list = L"1,2,3,4,5";
    if (info && info->ReadString(L"Port", L"PortList", buffer, 260))
        list = buffer;
    // A missing key reads as empty text: no default, rather than the serial page.
    long defaultKind = -1;
    wchar_t defaultText[261] = {};
    if (info && info->ReadString(L"Port", L"DefaultPort", defaultText, 260) && !IsBlank(defaultText))
        defaultKind = ItemNumber(defaultText);

    IConnectionManager* connection = connection_;
    // Null without a connection or when its comm object is of another class; the pages are then
    // handed a null comm.
    CVQCEx* comm = connection ? dynamic_cast<CVQCEx*>(connection->GetComm()) : nullptr;
    bool created[kKinds] = {};
    // An empty list names no kind; otherwise every comma separates two items.
    size_t start = 0;
    while (!list.empty() && start <= list.size()) {
        size_t comma = list.find(L',', start);
        if (comma == std::wstring::npos)
            comma = list.size();
        // An item without a number still counts, as 0: "1,3," gives the parallel page, the network
        // page and then, for the empty item after the last comma, the serial page.
        const long kind = ItemNumber(list.substr(start, comma - start));
        start = comma + 1;
        // Numbers out of range and repeats are skipped. A page that could not be created is not
        // marked, so a second mention of its number tries again.
        if (kind < 0 || kind >= kKinds || created[kind])
            continue;
        if (shown_.size() >= static_cast<size_t>(IDC_ADDPORT_RADIO5 - IDC_ADDPORT_RADIO1 + 1))
            break;
        CPortSettingsBase* page = Page(static_cast<int>(kind));
        page->SetParam(info);
        page->SetComm(comm);
        page->SetLangTables(&lang_);
        if (!page->CreatePage(Handle(), kPageX, kPageY))
            continue;
        created[kind] = true;
        page->Show(SW_HIDE);
        // In the tab order the page follows the radio buttons and comes before the buttons.
        ::SetWindowPos(page->Handle(), Item(IDC_ADDPORT_GROUP), 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        shown_.push_back(page);
        // Radio buttons are given out by position in shown_, not by kind: with the list "3,1" the
        // network page gets 1056 and the parallel page 1057.
        HWND radio = Item(IDC_ADDPORT_RADIO1 + static_cast<int>(shown_.size()) - 1);
        std::wstring title;
        page->GetTitle(title);
        ::SetWindowTextW(radio, title.c_str());
        ::ShowWindow(radio, SW_SHOW);
        if (kind == defaultKind)
            current_ = static_cast<int>(shown_.size()) - 1;
    }
    // A default that is not named, not in the list or not created falls back to the first page
    // built.
    if (!shown_.empty() && current_ < 0)
        current_ = 0;
    return !shown_.empty();
}

BOOL CAddPortDlg::OnInitDialog()
{
    SetText(title_);
    auto* localize = static_cast<ILocalizeManager*>(Request(app_, REQ_LOCALIZE_MANAGER));
    // Has to be set before BuildPages, which takes the comm object for the pages from it.
    connection_ = static_cast<IConnectionManager*>(Request(app_, REQ_CONNECTION_MANAGER));
    if (localize)
        localize->LoadSection(L"ADD_PORT_DLG", &lang_);
    lang_.ApplyCaptions(Handle());
    network_.SetRequestApp(app_);
    network_.SetMessageBox(messageBox_);
    // Communication Test and OK are usable exactly when the page shown lists a port, from the
    // start as after every later choice (Enter in the list adds that port too).
    EnableTestAndOk(false);
    if (BuildPages())
        SelectPage(current_);
    return TRUE;
}

void CAddPortDlg::SelectPage(int index)
{
    // A radio button beyond the built pages has no entry in shown_ and changes nothing.
    if (index < 0 || static_cast<size_t>(index) >= shown_.size())
        return;
    winkit::WaitCursor wait;
    // The old page is hidden while current_ still names it. At opening old and new are the same
    // page, which is hidden and then shown.
    if (IPortSettings* old = CurrentPage())
        old->Show(SW_HIDE);
    current_ = index;
    IPortSettings* page = shown_[static_cast<size_t>(index)];
    ::CheckRadioButton(Handle(), IDC_ADDPORT_RADIO1, IDC_ADDPORT_RADIO5, IDC_ADDPORT_RADIO1 + index);
    page->Show(SW_SHOW);
    ::InvalidateRect(Handle(), nullptr, TRUE);
    // HasPorts decides about the buttons, not the result of Refresh, because the network page's
    // Refresh returns true before a reply has come. Finding nothing gives a message only after
    // Search, not on a change of page.
    page->Refresh();
    EnableTestAndOk(page->HasPorts());
}

void CAddPortDlg::OnSearch()
{
    IPortSettings* page = CurrentPage();
    if (!page)
        return;
    winkit::WaitCursor wait;
    if (!page->Refresh())
        ShowMessage(MSG_NO_PORT, MSGBOX_WARNING);
    EnableTestAndOk(page->HasPorts());
}

bool CAddPortDlg::TestPort()
{
    // Cleared first, so that a failed test does not leave the record of an earlier successful one
    // behind.
    std::memset(&result_, 0, sizeof result_);
    IPortSettings* page = CurrentPage();
    if (!page)
        return false;
    PortRecord work;
    page->GetSelectedPort(&work);
    auto* model = static_cast<IModelInfoManager*>(Request(app_, REQ_MODEL_INFO_MANAGER));
    // 0 means success; a missing connection is reported in the same way as a printer that does not
    // answer.
    if (!connection_ || connection_->TestConnection(&work, false) != 0) {
        ShowMessage(MSG_NO_ANSWER, MSGBOX_WARNING);
        return false;
    }
    // Forces an end onto the text before it is read as a string below.
    work.deviceName[259] = 0;
    if (model) {
        auto* info = static_cast<IAppInfo*>(Request(app_, REQ_APP_INFO));
        // The application's own model name is selected if there is application information,
        // otherwise the record's device name. The check after it uses the device name in both
        // cases, and a hit accepts the port without asking the printer for its name.
        model->SelectModel(info ? info->ModelName() : std::wstring(work.deviceName));
        if (model->IsModelAvailable(work.deviceName)) {
            result_ = work;
            return true;
        }
    }
    std::wstring name;
    // The device name led to no available model, so the printer itself is asked, over a connection
    // that is closed again before the answer is judged.
    connection_->Connect(1);
    bool named = connection_->GetPrinterName(name, true);
    connection_->Disconnect();
    if (!named || name.empty()) {
        ShowMessage(MSG_NO_ANSWER, MSGBOX_WARNING);
        return false;
    }
    if (!model || !model->IsModelAvailable(name.c_str())) {
        ShowMessage(MSG_UNKNOWN_MODEL, MSGBOX_WARNING);
        return false;
    }
    // copy writes no terminator; zeroing the field first supplies it, and the limit of 259
    // characters leaves room for it.
    std::memset(work.deviceName, 0, sizeof work.deviceName);
    name.copy(work.deviceName, 259);
    result_ = work;
    return true;
}

void CAddPortDlg::OnCommunicationTest()
{
    winkit::WaitCursor wait;
    if (TestPort())
        ShowMessage(MSG_TEST_PASSED, MSGBOX_INFORMATION);
}

void CAddPortDlg::OnOK()
{
    winkit::WaitCursor wait;
    // The port is tested again even if Communication Test has just passed, as the choice may have
    // changed since. On failure the dialog stays open.
    if (TestPort())
        EndDialog(IDOK);
}

bool CAddPortDlg::OnCommand(UINT id, UINT code, HWND control)
{
    if (id >= IDC_ADDPORT_RADIO1 && id <= IDC_ADDPORT_RADIO5 && code == BN_CLICKED) {
        SelectPage(static_cast<int>(id) - IDC_ADDPORT_RADIO1);
        return true;
    }
    if (id == IDC_ADDPORT_SEARCH && code == BN_CLICKED) {
        OnSearch();
        return true;
    }
    if (id == IDC_ADDPORT_TEST && code == BN_CLICKED) {
        OnCommunicationTest();
        return true;
    }
    return winkit::Dialog::OnCommand(id, code, control);
}

LRESULT CAddPortDlg::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_UTIL_PORT_CHOSEN) {
        OnOK();
        return 0;
    }
    if (msg == WM_UTIL_PORT_REFRESH) {
        OnSearch();
        return 0;
    }
    return winkit::Dialog::WindowProc(msg, wp, lp);
}
