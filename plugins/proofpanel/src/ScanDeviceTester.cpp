/*
 * Decides whether the scan test can be offered and runs it along one of two paths, picked by the
 * kind of port the communication object reports. Off the network the port is closed, a modal
 * dialog covers the external program's run, and the page then reconnects. On the network the port
 * name serves as the address of the page to open.
 */
#include "ScanDeviceTester.h"

#include "CVQCEx.h"
#include "ProofpanelResource.h"
#include "pageframework/CommonFormView.h"
#include "pageframework/LangResMgr.h"
#include "pageframework/WaiteDlg.h"
#include "services/HostDataBlock.h"
#include "services/IAppInfo.h"

#include <cwchar>
#include <memory>

namespace {

const int32_t kNetwork = 4;
const int kTitleText = 1000;
const int kMessageText = 1001;
const int kAnswer = 3;

} // namespace

CScanDeviceTester::CScanDeviceTester(int32_t interfaceType, const CLangResMgr* texts)
    : interfaceType_(interfaceType), texts_(texts), openDemo_(&OpenDeviceDemoPage)
{
}

bool CScanDeviceTester::IsAvailable(bool on)
{
    if (!on)
        return false;
    if (interfaceType_ == kNetwork)
        return true;
    // Only a probe: the library is released at once and nothing in it is called here.
    HMODULE library = ::LoadLibraryW(scannerLibrary_.c_str());
    if (!library)
        return false;
    ::FreeLibrary(library);
    return true;
}

int CScanDeviceTester::RunScan(CCommonFormView& page)
{
    CVQCEx* comm = page.Comm();
    if (!comm)
        return kAnswer;
    // A zero-filled record on the heap: it is large.
    std::unique_ptr<PortRecord> record(new PortRecord());
    // Without this function the record stays zeroed, so the kind is not "NET" and the local
    // program path is taken.
    if (comm->Functions().VQC_GetPort)
        comm->Functions().VQC_GetPort(record.get());
    // Ends both strings at index 259 at the latest, before they are read as null-terminated text.
    record->portKind[259] = 0;
    record->portName[259] = 0;

    if (std::wcscmp(record->portKind, L"NET") != 0) {
        // The port is given up before the dialog starts and taken back by Reconnect only after
        // DoModal returns.
        comm->Close();
        page.BeginResource();
        CWaiteDlg wait(IDD_WAIT_SCANNER_PROGRAM, IDC_WAIT_SCANNER_MESSAGE);
        const wchar_t* folder = appInfo_ ? appInfo_->GetFolder(0) : nullptr;
        wait.SetProgramPath(std::wstring(folder ? folder : L"") + programName_);
        if (texts_) {
            wait.SetTitle(texts_->GetLangString(LANG_STR, kTitleText));
            wait.SetMessage(texts_->GetLangString(LANG_STR, kMessageText));
        }
        wait.DoModal(page.Handle());
        page.EndResource();
        page.Reconnect(0);
        return kAnswer;
    }

    if (record->cmdLineC == 0)
        comm->Close();
    if (openDemo_)
        openDemo_(record->portName);
    return kAnswer;
}
