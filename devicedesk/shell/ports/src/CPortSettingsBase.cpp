/*
 * Common behaviour of the port pages, which are modeless dialogs inside a parent window. A refresh
 * asks the communication library for the ports of the page's kind, keeps the records and lists
 * their names; the selected index then picks the record handed out. List rows and records share
 * the same order, and that index depends on it. Enter and Cancel do not close a page but are
 * posted to the parent.
 */
#include "ports/CPortSettingsBase.h"

#include "CVQCEx.h"
#include "pageframework/LangResMgr.h"
#include "ports/PortMessages.h"

#include <cstring>
#include <memory>

namespace {
// Number of records offered in the first enumeration call; a larger need leads to a second call.
const uint32_t kFirstOffer = 32;
}

CPortSettingsBase::CPortSettingsBase(UINT templateId, int portListId)
    : winkit::Dialog(templateId), portListId_(portListId)
{
}

CPortSettingsBase::~CPortSettingsBase()
{
    if (Handle())
        Destroy();
}

// Stores a pointer for derived pages. The serial and network pages cast it to IAppInfo* in
// OnInitDialog, so it has to be such a pointer and be set before CreatePage.
void* CPortSettingsBase::SetParam(void* parameter)
{
    param_ = parameter;
    return parameter;
}

// Creates the page and moves it to x, y while keeping the size from its template. Returns false
// without a parent or when creation fails.
bool CPortSettingsBase::CreatePage(HWND parent, int x, int y)
{
    if (!parent || !CreateModeless(parent))
        return false;
    RECT rect;
    ::GetWindowRect(Handle(), &rect);
    ::SetWindowPos(Handle(), nullptr, x, y, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

BOOL CPortSettingsBase::OnInitDialog()
{
    if (lang_)
        lang_->ApplyCaptions(Handle());
    portList_.SubclassDlgItem(Handle(), portListId_);
    return TRUE;
}

bool CPortSettingsBase::OnCommand(UINT id, UINT code, HWND control)
{
    if (static_cast<int>(id) == portListId_ && code == CBN_SELCHANGE) {
        OnPortSelChange();
        return true;
    }
    return winkit::Dialog::OnCommand(id, code, control);
}

// Turns Enter into OnOK when the focus is inside this page, before the normal dialog handling sees
// the key.
bool CPortSettingsBase::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && IsWindow()) {
        HWND focus = ::GetFocus();
        if (focus && ::IsChild(Handle(), focus)) {
            const LRESULT wants = ::SendMessageW(focus, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
            // A control that wants the key itself, such as a multiline edit, and any push button
            // keep Enter, so a focused button is pressed as usual.
            if (!(wants & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
                OnOK();
                return true;
            }
        }
    }
    return winkit::Dialog::PreTranslateMessage(msg);
}

void CPortSettingsBase::OnOK()
{
    HWND parent = ::GetParent(Handle());
    if (parent)
        ::PostMessageW(parent, WM_UTIL_PORT_CHOSEN, 0, 0);
}

void CPortSettingsBase::OnCancel()
{
    HWND parent = ::GetParent(Handle());
    if (parent)
        ::PostMessageW(parent, WM_COMMAND, IDCANCEL, 0);
}

std::wstring CPortSettingsBase::LangString(int id) const
{
    return lang_ ? lang_->GetLangString(LANG_STR, id) : std::wstring();
}

// Takes the title from the language table and falls back to the built-in one when there is no
// table or no such string.
void CPortSettingsBase::GetTitle(std::wstring& out)
{
    out = LangString(TitleId());
    if (out.empty())
        out = DefaultTitle();
}

void CPortSettingsBase::Show(int showCommand)
{
    if (Handle())
        ::ShowWindow(Handle(), showCommand);
}

// Replaces records_ with the ports of one kind. The old records go first, so an unbound library or
// a failed call leaves the list empty.
void CPortSettingsBase::EnumPorts(const wchar_t* kind)
{
    records_.clear();
    std::vector<PortRecord> work(kFirstOffer);
    std::memset(work.data(), 0, work.size() * sizeof(PortRecord));
    std::vector<PortRecord*> pointers;
    // The library takes an array of pointers to records. They point into work, so they must be
    // rebuilt after a resize, which can move the storage.
    auto point = [&]() {
        pointers.clear();
        for (PortRecord& r : work)
            pointers.push_back(&r);
    };
    point();
    uint32_t needed = 0;
    bool bound = comm_ && comm_->Module() && comm_->Functions().VQC_EnumDevPort;
    uint32_t r = bound ? comm_->Functions().VQC_EnumDevPort(kind, pointers.data(), static_cast<uint32_t>(work.size()), &needed)
                       : 0x80000000u;
    // With 40 ports, for example, the first call offers 32 records and reports 40 needed; the
    // buffer grows to 40 and the call is repeated.
    if (bound && needed > work.size()) {
        work.resize(needed);
        std::memset(work.data(), 0, work.size() * sizeof(PortRecord));
        point();
        needed = 0;
        r = comm_->Functions().VQC_EnumDevPort(kind, pointers.data(), static_cast<uint32_t>(work.size()), &needed);
    }
    if (r == 0) {
        // Takes the smaller number, since the need may have grown again between the two calls.
        size_t n = needed < work.size() ? needed : work.size();
        records_.assign(work.begin(), work.begin() + n);
    }
}

bool CPortSettingsBase::Refresh()
{
    EnumPorts(KindText());
    // Reset before filling, because OnPortSelChange leaves the index alone when the list is empty.
    selected_ = -1;
    FillPortList(ListPrefix());
    return !records_.empty();
}

void CPortSettingsBase::FillPortList(const std::wstring& prefix)
{
    if (!portList_.Handle())
        return;
    portList_.ResetContent();
    for (const PortRecord& r : records_) {
        // The bound covers a name that fills its 260 characters without a terminator.
        std::wstring address(r.portName, wcsnlen(r.portName, 260));
        portList_.AddString(prefix + address);
    }
    portList_.SetCurSel(0);
    // Setting the selection from code sends no CBN_SELCHANGE, so the handler is called directly.
    OnPortSelChange();
}

void CPortSettingsBase::OnPortSelChange()
{
    if (portList_.Handle() && portList_.GetCount() > 0)
        selected_ = portList_.GetCurSel();
}

// Copies the chosen record, or hands out an all-zero one when the index is -1 or beyond the
// records.
void CPortSettingsBase::GetSelectedPort(PortRecord* out)
{
    if (!out)
        return;
    std::memset(out, 0, sizeof(PortRecord));
    if (selected_ >= 0 && static_cast<size_t>(selected_) < records_.size())
        *out = records_[static_cast<size_t>(selected_)];
}

bool CPortSettingsBase::HasPorts()
{
    return !records_.empty();
}
