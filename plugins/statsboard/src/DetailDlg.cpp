/*
 * Runs a modal dialog that lays three counter pages over a tab control. The constructor gives the
 * pages the library handle; on initialisation CreatePages loads the texts, equips and creates each
 * page, adds the tabs and fits the pages into the tab area. From then on the tab control's
 * selection is the shared state: a click arrives through OnNotify and a key through
 * PreTranslateMessage and SwitchTab, and both end in ShowSelectedPage, which shows one page and
 * hides the others.
 */
#include "DetailDlg.h"

#include "statsboard_res.h"
#include "winkit/TabCtrl.h"

#include <commctrl.h>

namespace {
const uint32_t kEnglish = 0x409;
} // namespace

CDetailDlg::CDetailDlg(CCommonFormView* opener, const DetailDlgParams& params)
    : Dialog(IDD_DETAIL), opener_(opener), params_(params)
{
    // The position in this list is also the tab index, so it must match the order of the
    // InsertItem calls. The pointers refer to members of this object and are not owned.
    pages_ = {&receipt_, &check_, &card_};
    for (CMaintenanceCounterBase* page : pages_)
        page->SetInfoHandle(params_.infoHandle);
}

std::wstring CDetailDlg::Text(int number, const wchar_t* fallback) const
{
    std::wstring text;
    if (lang_.GetLangString(LANG_STR, number, text) != 0)
        text = fallback;
    return text;
}

BOOL CDetailDlg::OnInitDialog()
{
    // Leaves before any page is created, so nothing is read from the device in this case.
    if (!opener_) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    try {
        CreatePages();
    } catch (...) {
        EndDialog(IDCANCEL);  // no exception leaves the window procedure
    }
    return TRUE;
}

void CDetailDlg::CreatePages()
{
    // A language file that fails to open is not fatal: Text then falls back to the English wording
    // passed by its caller.
    if (lang_.OpenLanguageFile(params_.languageFolder.c_str(), params_.langId, kEnglish) >= 0)
        lang_.LoadLanguageSections(L"PRN_IF_DETAIL_DLG");

    winkit::TabCtrl tab(Item(IDC_DETAIL_TAB));
    if (mode_ == 0) {
        SetText(Text(1100, L"Details"));
        for (CMaintenanceCounterBase* page : pages_) {
            // Language and services must be in place before CreateModeless, because the page's
            // OnInitDialog already applies captions and reads the counters.
            page->OpenLanguage(params_.languageFolder.c_str(), params_.langId);
            page->SetServices(params_.comm, params_.dpi, params_.deviceInfo, params_.modelInfo, params_.messageBox);
            // The pages are the dialog's own children laid over the tab control, not the tab
            // control's: the dialog manager then leads Tab, Enter and Escape from a page
            // through the whole dialog.
            page->CreateModeless(Handle());
        }
        tab.InsertItem(0, Text(3, L"Maintenance Counter"));
        tab.InsertItem(1, Text(10, L"Check"));
        tab.InsertItem(2, Text(11, L"Card"));
    }
    // AdjustRect yields the display area in the tab control's coordinates, while the pages are
    // placed in the dialog's, hence the mapping of the rectangle as two points.
    RECT area = tab.AdjustRect(tab.ClientRect());
    ::MapWindowPoints(tab.Handle(), Handle(), reinterpret_cast<POINT*>(&area), 2);
    for (CMaintenanceCounterBase* page : pages_) {
        if (!page->IsWindow())
            continue;
        page->Move(area);
        // Above the tab control (which clips its siblings), so the page shows over it.
        ::SetWindowPos(page->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    ShowSelectedPage();
    lang_.ApplyCaptions(Handle());
}

void CDetailDlg::ShowSelectedPage()
{
    winkit::TabCtrl tab(Item(IDC_DETAIL_TAB));
    int selected = tab.GetCurSel();
    if (selected < 0 || selected >= static_cast<int>(pages_.size()))
        selected = 0;
    for (size_t i = 0; i < pages_.size(); ++i) {
        CMaintenanceCounterBase* page = pages_[i];
        if (!page->IsWindow())
            continue;
        // A page that cancelled itself (it has no handle) stays hidden and out of reach.
        bool shown = static_cast<int>(i) == selected && !page->IsEnded();
        ::EnableWindow(page->Handle(), !page->IsEnded());
        page->Show(shown ? SW_SHOW : SW_HIDE);
    }
}

bool CDetailDlg::OnNotify(NMHDR* header, LRESULT* result)
{
    if (header && header->idFrom == IDC_DETAIL_TAB && header->code == TCN_SELCHANGE) {
        ShowSelectedPage();
        *result = 0;
        return true;
    }
    return Dialog::OnNotify(header, result);
}

void CDetailDlg::SwitchTab(int step)
{
    winkit::TabCtrl tab(Item(IDC_DETAIL_TAB));
    const int count = static_cast<int>(::SendMessageW(tab.Handle(), TCM_GETITEMCOUNT, 0, 0));
    if (count <= 0)
        return;
    int selected = tab.GetCurSel();
    if (selected < 0 || selected >= count)
        selected = 0;
    // The second modulo keeps the result non-negative: with 3 tabs, step -1 from tab 0 gives (-1 +
    // 3) % 3 = 2, and step 1 from tab 2 gives 0.
    const int next = ((selected + step) % count + count) % count;
    HWND focus = ::GetFocus();
    // Must be determined before ShowSelectedPage hides the page that holds the focus.
    const bool focusInPage = focus && focus != tab.Handle() && ::IsChild(Handle(), focus);
    ::SendMessageW(tab.Handle(), TCM_SETCURSEL, static_cast<WPARAM>(next), 0);
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so the page has to be switched here.
    ShowSelectedPage();
    if (!focusInPage)
        return;
    // The first control of the page now shown, or the tabs when it has none.
    HWND target = tab.Handle();
    if (next < static_cast<int>(pages_.size()) && pages_[next]->IsWindow() && pages_[next]->IsVisible()) {
        HWND first = ::GetNextDlgTabItem(pages_[next]->Handle(), nullptr, FALSE);
        if (first && ::IsChild(pages_[next]->Handle(), first))
            target = first;
    }
    ::SendMessageW(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
}

bool CDetailDlg::PreTranslateMessage(MSG* msg)
{
    if (msg && IsWindow() && (msg->hwnd == Handle() || ::IsChild(Handle(), msg->hwnd))) {
        // Tested before the base class gets the message, so that Ctrl+Tab is not taken for plain
        // Tab navigation.
        if (const int step = TabSwitchStep(*msg)) {
            SwitchTab(step);
            return true;
        }
    }
    return Dialog::PreTranslateMessage(msg);
}
