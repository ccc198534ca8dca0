/*
 * Runs a modal dialog that shows a barcode reader's connection state and the text it delivers.
 * StatusCallback posts each status to the window; OnStatus then raises or drops data_, and a
 * raised data_ makes ReadLoop on the reader thread fetch bytes into received_. Once a status
 * reports no more waiting data, OnStatus converts the collected bytes and appends them to the edit
 * text. lock_ guards received_, idle_ is raised between reads, and stop_ ends the thread. OnOK,
 * OnDestroy, a bad start and the destructor all call Stop, which acts only once.
 */
#include "BarcodeScannerTestDlg.h"

#include "ProofpanelResource.h"
#include "pageframework/LangResMgr.h"
#include "services/IOutsideEngines.h"
#include "services/IOutsideManagers.h"
#include "winkit/WaitCursor.h"

namespace {

const UINT kBadStartMessage = WM_APP + 41;
const uint32_t kFirstBuffer = 4096;
const int kBufferTooSmall = -5001;
const DWORD kSettleMs = 50;
const int kConnectedMessage = 1;
const int kNotConnectedMessage = 2;

// Holds the critical section for a scope.
class Lock {
public:
    explicit Lock(CRITICAL_SECTION& cs) : cs_(cs) { ::EnterCriticalSection(&cs_); }
    ~Lock() { ::LeaveCriticalSection(&cs_); }

private:
    CRITICAL_SECTION& cs_;
};

} // namespace

CBarcodeScannerTestDlg::CBarcodeScannerTestDlg(IRealTimeCmdManager* realTime, IPeripheralEquipmentManager* peripheral,
                                               const std::wstring& title, const CLangResMgr* texts)
    : winkit::Dialog(IDD_BARCODE_TEST), realTime_(realTime), peripheral_(peripheral), title_(title), texts_(texts)
{
    ::InitializeCriticalSection(&lock_);
}

CBarcodeScannerTestDlg::~CBarcodeScannerTestDlg()
{
    // Covers a dialog object that goes away without having been closed; it must precede the
    // deletion of lock_, which the reader thread uses.
    Stop();
    ::DeleteCriticalSection(&lock_);
}

std::wstring CBarcodeScannerTestDlg::ConvertReceived(const std::vector<uint8_t>& bytes)
{
    size_t length = 0;
    while (length < bytes.size() && bytes[length] != 0)
        ++length;
    std::wstring wide;
    if (length > 0) {
        const char* text = reinterpret_cast<const char*>(bytes.data());
        // The length is passed explicitly, so the count includes no terminator and the resized
        // string holds just the converted characters.
        int n = ::MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0);
        if (n > 0) {
            wide.resize(static_cast<size_t>(n));
            ::MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), &wide[0], n);
        }
    }
    std::wstring out;
    out.reserve(wide.size() + 8);
    for (wchar_t c : wide) {
        out.push_back(c);
        // An edit control breaks lines at CR LF, so a reading of "123\r" becomes "123\r\n".
        if (c == L'\r')
            out.push_back(L'\n');
    }
    return out;
}

BOOL CBarcodeScannerTestDlg::OnInitDialog()
{
    winkit::WaitCursor wait;
    ::SetWindowTextW(Handle(), title_.c_str());
    if (texts_) {
        texts_->ApplyCaptions(Handle());
        connectedText_ = texts_->GetLangString(LANG_MSG, kConnectedMessage);
        notConnectedText_ = texts_->GetLangString(LANG_MSG, kNotConnectedMessage);
    }
    // All three are manual-reset events: data_ stays raised from one read to the next until
    // OnStatus drops it. idle_ starts raised, so a wait for it returns at once when nothing has
    // been read yet.
    stop_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    data_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    idle_ = ::CreateEventW(nullptr, TRUE, TRUE, nullptr);
    if (stop_ && data_ && idle_)
        thread_ = ::CreateThread(nullptr, 0, &ReaderThread, this, 0, nullptr);
    // The failure is posted, so Stop and EndDialog run from WindowProc after the initialization
    // has returned. Start is not tried without a reader thread.
    if (!thread_ || !Start())
        Post(kBadStartMessage);
    return TRUE;
}

bool CBarcodeScannerTestDlg::Start()
{
    if (!realTime_ || !peripheral_)
        return false;
    IBarcodeReader* reader = nullptr;
    // The address of the local pointer travels as an integer; if the call fills nothing in, reader
    // stays null and the start fails.
    peripheral_->Op3(1, reinterpret_cast<uintptr_t>(&reader));
    if (!reader)
        return false;
    reader_ = reader;
    bool good = false;
    // The chain ends at the first step that does not answer 1, so the callback is registered only
    // on an opened reader and Enable comes last. Op7(1, 0) below follows on success and failure
    // alike.
    if (realTime_->Op7(2, 0) == 1 && reader_->Open() == 1 && reader_->RegisterStatusCallback(&StatusCallback, this) == 1 &&
        reader_->Enable(1) == 1) {
        ::Sleep(kSettleMs);
        good = true;
    }
    realTime_->Op7(1, 0);
    return good;
}

void __stdcall CBarcodeScannerTestDlg::StatusCallback(uint32_t status, void* context)
{
    auto* self = static_cast<CBarcodeScannerTestDlg*>(context);
    // Posting returns at once, so the calling thread does not wait for OnStatus, which may itself
    // wait for a read to end.
    if (self && self->Handle())
        ::PostMessageW(self->Handle(), kStatusMessage, status, 0);
}

DWORD WINAPI CBarcodeScannerTestDlg::ReaderThread(void* self)
{
    try {
        static_cast<CBarcodeScannerTestDlg*>(self)->ReadLoop();
    } catch (...) {
        ::SetEvent(static_cast<CBarcodeScannerTestDlg*>(self)->idle_);
    }
    return 0;
}

int CBarcodeScannerTestDlg::ReadOnce(std::vector<uint8_t>& buffer, uint32_t* count)
{
    int r = -1;
    // r stays -1 when there is no reader or Op7(2, 0) does not answer 1; ReadLoop then stores
    // nothing.
    if (realTime_ && reader_ && realTime_->Op7(2, 0) == 1)
        r = reader_->Read(buffer.data(), static_cast<uint32_t>(buffer.size()), count, 0);
    if (realTime_)
        realTime_->Op7(1, 0);
    return r;
}

void CBarcodeScannerTestDlg::ReadLoop()
{
    // stop_ comes first because the wait reports the lowest signalled index: with both events
    // raised, the loop ends instead of reading on.
    HANDLE waits[2] = {stop_, data_};
    for (;;) {
        DWORD w = ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
        if (w != WAIT_OBJECT_0 + 1) {
            ::SetEvent(idle_);
            return;
        }
        ::ResetEvent(idle_);
        std::vector<uint8_t> buffer(kFirstBuffer);
        uint32_t count = 0;
        int r = ReadOnce(buffer, &count);
        // With this code count carries the size needed: if it says 6000, the 4096-byte buffer
        // grows to 6000 and the read is repeated once.
        if (r == kBufferTooSmall && count > buffer.size()) {
            buffer.resize(count);
            count = 0;
            r = ReadOnce(buffer, &count);
        }
        if (r == 1 && count > 0) {
            // Limits the copy to the buffer, should count name more bytes than it holds.
            size_t n = count < buffer.size() ? count : buffer.size();
            Lock hold(lock_);
            received_.insert(received_.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
        }
        ::SetEvent(idle_);
    }
}

void CBarcodeScannerTestDlg::ShowEdit()
{
    HWND edit = Item(IDC_BARCODE_DATA);
    ::SetWindowTextW(edit, editText_.c_str());
    // Puts the caret behind the last character, so the newest reading is scrolled into view.
    WPARAM end = static_cast<WPARAM>(editText_.size());
    ::SendMessageW(edit, EM_SETSEL, end, static_cast<LPARAM>(end));
    ::SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

void CBarcodeScannerTestDlg::OnStatus(uint32_t status)
{
    // Status messages still queued after Stop find the reader gone and the events closed, so they
    // are ignored.
    if (!reader_ || stopped_)
        return;
    if (reader_->IsConnected(status)) {
        ::SetDlgItemTextW(Handle(), IDC_BARCODE_STATUS, connectedText_.c_str());
        // While data waits, data_ stays raised and ReadLoop keeps reading. Conversion is left to a
        // status without waiting data, so a reading spread over several buffers is converted in
        // one piece.
        if (reader_->IsDataWaiting(status)) {
            ::SetEvent(data_);
        } else {
            ::ResetEvent(data_);
            ::WaitForSingleObject(idle_, INFINITE);
            Lock hold(lock_);
            editText_ += ConvertReceived(received_);
            ShowEdit();
            received_.clear();
        }
    } else {
        ::ResetEvent(data_);
        ::WaitForSingleObject(idle_, INFINITE);
        // A status can report waiting data without a connection; the reader is then opened again
        // between the two Op7 calls.
        if (reader_->IsDataWaiting(status) && realTime_) {
            if (realTime_->Op7(2, 0) == 1)
                reader_->Open();
            realTime_->Op7(1, 0);
        }
        ::SetDlgItemTextW(Handle(), IDC_BARCODE_STATUS, notConnectedText_.c_str());
        Lock hold(lock_);
        received_.clear();
        editText_.clear();
        ShowEdit();
    }
    lastStatus_ = status;
}

LRESULT CBarcodeScannerTestDlg::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    try {
        if (msg == kStatusMessage) {
            OnStatus(static_cast<uint32_t>(wp));
            return 0;
        }
        if (msg == kBadStartMessage) {
            Stop();
            EndDialog(kBadStart);
            return 0;
        }
    } catch (...) {
        // No exception may pass from a window procedure into the system's message dispatch.
        return 0;
    }
    return winkit::Dialog::WindowProc(msg, wp, lp);
}

bool CBarcodeScannerTestDlg::OnCommand(UINT id, UINT code, HWND control)
{
    if (id == IDC_BARCODE_CLEAR && code == BN_CLICKED) {
        Lock hold(lock_);
        editText_.clear();
        ShowEdit();
        return true;
    }
    return winkit::Dialog::OnCommand(id, code, control);
}

void CBarcodeScannerTestDlg::OnOK()
{
    Stop();
    EndDialog(IDOK);
}

void CBarcodeScannerTestDlg::OnDestroy()
{
    Stop();
}

void CBarcodeScannerTestDlg::Stop()
{
    // Several closing paths lead here one after another; the flag makes the later calls do
    // nothing.
    if (stopped_)
        return;
    stopped_ = true;
    if (stop_)
        ::SetEvent(stop_);
    if (thread_ && idle_)
        ::WaitForSingleObject(idle_, INFINITE);
    if (reader_) {
        if (realTime_)
            realTime_->Op7(2, 0);
        reader_->UnregisterStatusCallback();
        reader_->Enable(0);
        if (realTime_)
            realTime_->Op7(1, 0);
        if (peripheral_)
            peripheral_->Op4(1);
        reader_ = nullptr;
    }
    // The thread must have ended before its events are closed, since ReadLoop waits on them and
    // raises idle_ on its way out.
    if (thread_) {
        ::WaitForSingleObject(thread_, INFINITE);
        ::CloseHandle(thread_);
        thread_ = nullptr;
    }
    for (HANDLE* h : {&stop_, &data_, &idle_}) {
        if (*h) {
            ::CloseHandle(*h);
            *h = nullptr;
        }
    }
}
