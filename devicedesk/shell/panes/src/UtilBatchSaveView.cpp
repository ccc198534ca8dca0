#include "panes/UtilBatchSaveView.h"

#include "pageframework/BatchSaveView.h"
#include "pageframework/IMessageBox.h"
#include "pageframework/LangFormat.h"
#include "panes/PaneMessages.h"
#include "panes/resource.h"
#include "services/HostDataBlock.h"
#include "services/IAppInfo.h"
#include "services/IRequestApp.h"
#include "services/IUnsavedEdits.h"
#include "winkit/Gdi.h"
#include "winkit/WaitCursor.h"

namespace {
const int FN_TAKES_PART_IN_BATCH_SAVE = 35;
// The other settings were saved; those the program could not read from the printer were not.
const int kMessageUnreadNotSaved = 3;
// Not saved, and the mode exit could not be sent: the printer may still be in its setting mode.
const int kMessageModeNotLeft = 4;
}

CUtilBatchSaveView::CUtilBatchSaveView() : FormView(IDD_UTIL_BATCH_SAVE_VIEW) {}

CUtilBatchSaveView::~CUtilBatchSaveView()
{
    controller_.DestroyViews();
}

bool CUtilBatchSaveView::Create(HWND parent, const RECT& rect, int id)
{
    return CreateChild(parent, rect, id);
}

void CUtilBatchSaveView::SetMenuItems(IMenuItemFunctions* items, HWND mainFrame, IMessageBox* messageBox,
                                      IAppInfo* appInfo)
{
    items_ = items;
    mainFrame_ = mainFrame;
    messageBox_ = messageBox;
    appInfo_ = appInfo;
}

void CUtilBatchSaveView::OnInitialUpdate(HWND mainFrame, HostDataBlock* host)
{
    mainFrame_ = mainFrame;
    host_ = host;
    controller_.InitializeViews(mainFrame, mainFrame, host);

    if (host && texts_.OpenLanguageFile(host->languageFolder, static_cast<uint32_t>(host->langId), 1033) >= 0 &&
        texts_.LoadLanguageSections(L"UTIL_BATCH_SAVE_VIEW") == 0)
        texts_.ApplyCaptions(Handle());

    HWND button = Item(IDC_BATCH_SAVE);
    int mode = host ? host->startMode : 0;
    bool takesPart = false;
    if (mode != 4 && mode != 6 && items_) {
        for (int i = 0; i < items_->ItemCount() && !takesPart; ++i) {
            PFN_FORMVIEWDLL_CallFunction call = items_->ItemCallFunction(i);
            takesPart = call && call(FN_TAKES_PART_IN_BATCH_SAVE, nullptr) == 1;
        }
    }
    ::ShowWindow(button, takesPart ? SW_SHOW : SW_HIDE);
    ::EnableWindow(button, FALSE);
}

void CUtilBatchSaveView::SetModified(uint32_t flags)
{
    changeFlags_ |= flags;
    modified_ = 1;
}

void CUtilBatchSaveView::ClearModified()
{
    modified_ = 0;
    changeFlags_ = 0;
}

int CUtilBatchSaveView::EnableSave(bool enable)
{
    HWND button = Item(IDC_BATCH_SAVE);
    if (button)
        ::EnableWindow(button, enable ? TRUE : FALSE);
    return 1;
}

bool CUtilBatchSaveView::EraseBackground(HDC dc)
{
    if (!dc)
        return false;
    RECT client = ClientRect();
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_WINDOW));
    HPEN pen = ::CreatePen(PS_SOLID, 3, RGB(0x10, 0x20, 0x8B));
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, client.left, 3, nullptr);
    ::LineTo(dc, client.right, 3);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
    return true;
}

int CUtilBatchSaveView::RunBatchSave(IMenuItemFunctions* items)
{
    CBatchSaveView* page = dynamic_cast<CBatchSaveView*>(controller_.CurrentView());
    if (!page)
        return BATCH_SAVE_NO_PAGE;
    return page->StartBatchSave(items);
}

bool CUtilBatchSaveView::LastSaveWroteEverything()
{
    CBatchSaveView* page = dynamic_cast<CBatchSaveView*>(controller_.CurrentView());
    return page && page->WroteEverything();
}

void CUtilBatchSaveView::SavedToDevice()
{
    ClearModified();
    void* edits = nullptr;
    if (mainFrame_)
        ::SendMessageW(mainFrame_, WM_UTIL_REQUEST_INTERFACE, REQ_UNSAVED_EDITS, reinterpret_cast<LPARAM>(&edits));
    if (edits)
        static_cast<IUnsavedEdits*>(edits)->EditsSaved();
}

bool CUtilBatchSaveView::AnyPageHasValuesToSave() const
{
    if (!items_)
        return true;  // the save itself answers for a missing list
    for (int i = 0; i < items_->ItemCount(); ++i) {
        PFN_FORMVIEWDLL_CallFunction call = items_->ItemCallFunction(i);
        if (call && call(FN_TAKES_PART_IN_BATCH_SAVE, nullptr) == 1 && call(FN_HAS_VALUES_TO_SAVE, nullptr) != 0)
            return true;
    }
    return false;
}

void CUtilBatchSaveView::OnSave()
{
    winkit::WaitCursor wait;
    // The current page applies its pending edits first, whether or not the device is ready:
    // they then lie in the store and the modified flag is set, so the refresh that follows a
    // failed save shows them again and closing still asks about them.
    int prepared = static_cast<int>(::SendMessageW(mainFrame_, WM_UTIL_BATCH_SAVE_PREPARE, 0, 0));
    if (prepared != 1 && prepared != PF_NOT_SUPPORTED) {
        ShowResult(prepared);
        return;
    }
    // No page holds values to write (those that take part could not read the device): the
    // button is off, and a save would only restart the device.
    if (!AnyPageHasValuesToSave())
        return;
    int r;
    bool written = false;
    uint8_t ready = 0;
    ::SendMessageW(mainFrame_, WM_UTIL_IS_READY, 0, reinterpret_cast<LPARAM>(&ready));
    if (!ready) {
        r = BATCH_SAVE_NOT_READY;
    } else {
        r = RunBatchSave(items_);
        // A device that was not seen again after the save (-64, -66) holds what was sent all
        // the same; its next read shows what it holds. After PAGE_VALUES_UNREAD the flag
        // stays: edits kept on a page that could not read the device since were not saved.
        written = r == 1 || ((r == PF_E_TIMEOUT || r == BATCH_SAVE_DEVICE_GONE) && LastSaveWroteEverything());
    }
    bool closing = ShowResult(r);
    if (written)
        SavedToDevice();
    if (!closing)
        ::SendMessageW(mainFrame_, WM_UTIL_BATCH_SAVE_DONE, static_cast<WPARAM>(r), 0);
}

bool CUtilBatchSaveView::ShowResult(int result)
{
    if (result == 1 || result == 100)
        return false;
    std::wstring text;
    bool closing = false;
    if ((result == -64 || result == -66) && (changeFlags_ & 1)) {
        std::wstring name = appInfo_ ? appInfo_->UtilityName() : std::wstring();
        text = FormatLangText(texts_.GetMultiLineMessage(110), {name});
        closing = true;
    } else if (result == -64 || result == -66) {
        text = texts_.GetLangString(LANG_MSG, 1);
    } else if (result == -5000) {
        text = texts_.GetMultiLineMessage(100);
    } else if (result == PAGE_VALUES_UNREAD) {
        text = texts_.GetLangString(LANG_MSG, kMessageUnreadNotSaved);
    } else if (result == BATCH_SAVE_MODE_OUT_FAILED) {
        text = texts_.GetLangString(LANG_MSG, kMessageModeNotLeft);
    } else {
        text = texts_.GetLangString(LANG_MSG, 2);
    }
    if (messageBox_)
        messageBox_->Show(Handle(), MSGBOX_WARNING, text.c_str(), nullptr);
    if (closing) {
        // Cleared first, so that closing does not ask about unsaved changes.
        ClearModified();
        ::PostMessageW(mainFrame_, WM_CLOSE, 0, 0);
    }
    return closing;
}

bool CUtilBatchSaveView::OnCommand(UINT id, UINT code, HWND control)
{
    if (id == IDC_BATCH_SAVE && code == BN_CLICKED) {
        OnSave();
        return true;
    }
    return FormView::OnCommand(id, code, control);
}

LRESULT CUtilBatchSaveView::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_ERASEBKGND:
        return EraseBackground(reinterpret_cast<HDC>(wp)) ? 1 : 0;
    case WM_UTIL_SET_MODIFIED:
        SetModified(static_cast<uint32_t>(lp));
        return 0;
    case WM_UTIL_CLEAR_MODIFIED:
        ClearModified();
        return 0;
    case WM_UTIL_IS_MODIFIED:
        return modified_;
    case WM_UTIL_ENABLE_SAVE:
        return EnableSave(wp != 0);
    default:
        return FormView::WindowProc(msg, wp, lp);
    }
}
