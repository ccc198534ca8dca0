/*
 * Drives one counter page from its table of Counter rows, which ties a counter id to two text
 * controls and a reset button. The owner sets the handle, services and language first;
 * OnInitDialog then applies captions and, if the device status allows, reads the values row by
 * row. A button click is looked up in the same table and leads through a confirmation to the
 * reset. OK, Cancel and tab-switching keys are left to the surrounding dialog.
 */
#include "MaintenanceCounterBase.h"

#include "CVQCEx.h"
#include "CounterText.h"
#include "TallykeepImports.h"
#include "pageframework/IMessageBox.h"
#include "services/CommState.h"

namespace {

const uint32_t kEnglish = 0x409;
const int kConfirmMessage = 0;
const int kResetFailedMessage = 1;
// A state the library may answer beside those of the status table; the device is not asked
// in it either.
const int32_t kStateNotAsked = 1;

} // namespace

CMaintenanceCounterBase::CMaintenanceCounterBase(UINT templateId, const wchar_t* section, std::vector<Counter> counters)
    : Dialog(templateId), section_(section), counters_(std::move(counters))
{
}

void CMaintenanceCounterBase::SetServices(CVQCEx* comm, uint32_t dpi, IDeviceInfoManager* deviceInfo,
                                          IModelInfo* modelInfo, IMessageBox* messageBox)
{
    comm_ = comm;
    dpi_ = dpi;
    deviceInfo_ = deviceInfo;
    modelInfo_ = modelInfo;
    messageBox_ = messageBox;
}

void CMaintenanceCounterBase::OpenLanguage(const wchar_t* folder, uint32_t langId)
{
    // Two tables are kept: the page's own section supplies its captions, the common one the
    // confirmation and warning messages used by ResetCounter.
    if (pageLang_.OpenLanguageFile(folder, langId, kEnglish) >= 0)
        pageLang_.LoadLanguageSections(section_.c_str());
    if (baseLang_.OpenLanguageFile(folder, langId, kEnglish) >= 0)
        baseLang_.LoadLanguageSections(L"PRN_IF_MENTE_BASE_DLG");
}

std::wstring CMaintenanceCounterBase::ValueText(const Counter& counter, uint32_t value) const
{
    // At 203 dpi a value of 1000000 gives t = 37536945 and m = 3753, shown as "3.753"; with dpi 0
    // the text is "0.000".
    return counter.kilometres ? FeedKilometresText(value, dpi_) : CounterText(value);
}

int TabSwitchStep(const MSG& msg)
{
    // GetKeyState returns a negative number while the key is held down.
    if (msg.message != WM_KEYDOWN || ::GetKeyState(VK_CONTROL) >= 0)
        return 0;
    switch (msg.wParam) {
    case VK_TAB: return ::GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
    case VK_NEXT: return 1;
    case VK_PRIOR: return -1;
    default: return 0;
    }
}

bool CMaintenanceCounterBase::PreTranslateMessage(MSG* msg)
{
    // Returning false reports the key as not handled here, so it stays available to the dialog's
    // own PreTranslateMessage.
    if (TabSwitchStep(*msg) != 0)
        return false;
    return Dialog::PreTranslateMessage(msg);
}

BOOL CMaintenanceCounterBase::OnInitDialog()
{
    // Without a handle the page ends itself; CDetailDlg::ShowSelectedPage sees this through
    // IsEnded and keeps the page disabled and hidden.
    if (!handle_) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    try {
        pageLang_.ApplyCaptions(Handle());
        // Captions are applied first, so the page is labelled even when the device cannot be
        // asked.
        if (DeviceAnswers())
            ReadCounters();
    } catch (...) {
        // the texts read so far stay; no exception leaves the window procedure
    }
    return TRUE;
}

void CMaintenanceCounterBase::OnOK()
{
    // Posted, not sent, so this handler returns before the dialog acts on the command.
    if (HWND dialog = ::GetParent(Handle()))
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

void CMaintenanceCounterBase::OnCancel()
{
    if (HWND dialog = ::GetParent(Handle()))
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

bool CMaintenanceCounterBase::DeviceAnswers() const
{
    if (!comm_)
        return false;
    // Preset to "none" so that a successful call that writes nothing still counts as no answer.
    uint32_t status = static_cast<uint32_t>(COMM_STATE_NONE);
    if (comm_->GetStatus(&status) != 0)
        return false;
    int32_t s = static_cast<int32_t>(status);
    return s != kStateNotAsked && s != COMM_STATE_OFFLINE && s != COMM_STATE_NONE;
}

void CMaintenanceCounterBase::ReadCounters()
{
    // One value at a time, so that a failed read leaves the texts read before it.
    for (const Counter& counter : counters_) {
        uint32_t value = 0;
        // A failure ends the whole loop, so the remaining counters are not asked either.
        if (ReadCounterPair(counter.id, &value, nullptr) != MC_OK)
            return;
        SetItemText(counter.resettableText, ValueText(counter, value));
        if (ReadCounterPair(counter.id, nullptr, &value) != MC_OK)
            return;
        SetItemText(counter.cumulativeText, ValueText(counter, value));
    }
}

int CMaintenanceCounterBase::ReadCounterPair(int id, uint32_t* resettable, uint32_t* cumulative)
{
    if (!handle_)
        return MC_E_ARGUMENT;
    // Stays 1, which equals MC_OK, when the caller passes neither pointer.
    int r = 1;
    if (resettable) {
        // The third argument selects the value: 0 the resettable one, 1 the cumulative one.
        r = GetMaintenanceCounter(handle_, id, 0, resettable);
        if (r != 1)
            return r;
    }
    if (cumulative)
        r = GetMaintenanceCounter(handle_, id, 1, cumulative);
    return r;
}

int CMaintenanceCounterBase::ResetCounter(int id)
{
    std::wstring question = baseLang_.GetLangString(LANG_MSG, kConfirmMessage);
    // Without a message box the answer counts as No, so nothing is reset unconfirmed.
    int answer = messageBox_ ? messageBox_->Show(Handle(), MSGBOX_YESNO, question.c_str(), nullptr) : IDNO;
    if (answer != IDYES)
        return MC_E_DECLINED;
    // A missing handle takes the same path as a failed reset, so the user gets the warning for
    // both.
    int r = handle_ ? ResetMaintenanceCounter(handle_, id) : MC_E_NO_HANDLE;
    if (r == MC_OK)
        return MC_OK;
    std::wstring warning = baseLang_.GetLangString(LANG_MSG, kResetFailedMessage);
    if (messageBox_)
        messageBox_->Show(Handle(), MSGBOX_WARNING, warning.c_str(), nullptr);
    return r;
}

bool CMaintenanceCounterBase::OnCommand(UINT id, UINT code, HWND control)
{
    if (code == BN_CLICKED) {
        for (const Counter& counter : counters_) {
            if (static_cast<int>(id) != counter.resetButton)
                continue;
            try {
                if (ResetCounter(counter.id) == MC_OK) {
                    // Zero is shown without reading the device again; the cumulative text is left
                    // alone. For the paper feed ValueText makes this "0.000".
                    SetItemText(counter.resettableText, ValueText(counter, 0));
                    ::UpdateWindow(Handle());
                }
            } catch (...) {
                // the texts stay; no exception leaves the window procedure
            }
            // The click counts as handled even when the user declined or the reset failed.
            return true;
        }
    }
    return Dialog::OnCommand(id, code, control);
}
