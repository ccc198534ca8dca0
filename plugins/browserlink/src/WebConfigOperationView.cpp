/*
 * Fills the page with its explanation and opens the device's web pages on a click. The texts are
 * looked up by number among the page's messages and joined into one string, whose tabs and dashes
 * CHangingText turns into indents and bullets when it paints. A click passes through OnCommand to
 * OpenWebPages, which reads the port record afresh, chooses the page by the device name and warns
 * when the opening fails.
 */
#include "WebConfigOperationView.h"

#include "CVQCEx.h"
#include "browserlink_res.h"
#include "pageframework/FrameMessages.h"
#include "pageframework/IMessageBox.h"
#include "pageframework/LangFormat.h"
#include "services/HostDataBlock.h"
#include "webclient/WebConfigManager.h"

#include <cwchar>

namespace {

struct Line {
    int message;
    const wchar_t* prefix;
    const wchar_t* end;
};

// The order here is the order on the page, not that of the numbers: 205 and 206 follow 104 as the
// last two bullets.
const Line kLines[] = {
    {100, L"\t", L"\n\n"},
    {101, L"\t\t - ", L"\n\n"}, {102, L"\t\t - ", L"\n\n"}, {103, L"\t\t - ", L"\n\n"},
    {104, L"\t\t - ", L"\n\n"}, {205, L"\t\t - ", L"\n\n"}, {206, L"\t\t - ", L"\n\n"},
    {105, L"\t", L"\n\n"}, {106, L"\t", L"\n\n"}, {107, L"\t", L"\n\n"}, {108, L"\t", L"\n\n"},
    {109, L"\t", L"\n\n"}, {110, L"\t", L"\n\n"}, {111, L"\t", L"\n\n"},
    {112, L"", L"\n\n"},
    {113, L"", L"\n"},
};

// Said when the shell started no browser for the device's page; %s is the page's address.
const int kMsgNoBrowser = 120;
const wchar_t kNoBrowser[] =
    L"The printer's web pages (%s) could not be opened: no browser started.\nCheck that a web browser is installed and set as the default one.";

// Stops at `count` characters, so a field filled to its end without a terminator is not read past;
// `count` must not exceed the array's length.
std::wstring Field(const wchar_t* text, size_t count)
{
    return std::wstring(text, wcsnlen(text, count));
}

} // namespace

CWebConfigOperationView::CWebConfigOperationView() : CCommonFormView(IDD_WEBCONFIG_VIEW) {}

void CWebConfigOperationView::OnInitialUpdate()
{
    // A repeated call must not subclass the text control again.
    if (IsInitialized())
        return;
    CCommonFormView::OnInitialUpdate();
    PageTexts().ApplyCaptions(Handle());
    // The bullets' wrapped lines stay under their text.
    explanation_.Subclass(Item(IDC_WEBCONFIG_TEXT));
    SetItemText(IDC_WEBCONFIG_TEXT, BuildExplanation());
}

std::wstring CWebConfigOperationView::BuildExplanation() const
{
    std::wstring text;
    for (const Line& line : kLines)
        text += line.prefix + PageTexts().GetLangString(LANG_MSG, line.message) + line.end;
    return text;
}

int CWebConfigOperationView::NotifyPageShown()
{
    HWND frame = MainFrameWindow();
    return frame ? static_cast<int>(::SendMessageW(frame, WM_UTIL_ENABLE_SAVE, 0, 0)) : 0;
}

void CWebConfigOperationView::OpenWebPages()
{
    PortRecord port{};
    HostDataBlock* host = HostData();
    CVQCEx* comm = host ? host->comm : nullptr;
    // A failed read may leave the record half filled, so it is cleared. Both names are then empty,
    // as they are without a library, and the top page is chosen.
    if (comm && comm->Module() && comm->Functions().VQC_GetPort(&port) != VQC_OK)
        port = PortRecord{};

    CWebConfigManager web;
    web.SetIPAddress(Field(port.portName, 260));
    // The hyphen counts: "VQ-K710-QZ" leads to "/webconfig", a bare "QZ" to the top page.
    const bool webConfig = Field(port.deviceName, 260).find(L"-QZ") != std::wstring::npos;
    const bool opened = webConfig ? web.OpenWebConfigPage() : web.OpenTopPage();
    if (opened || !MessageBox())
        return;
    std::wstring format = PageTexts().GetLangString(LANG_MSG, kMsgNoBrowser);
    // A language file without message 120 still gives a readable warning.
    if (format.empty())
        format = kNoBrowser;
    const std::wstring url = web.BuildBaseUrl() + (webConfig ? L"/webconfig" : L"");
    MessageBox()->Show(Handle(), MSGBOX_WARNING, FormatLangText(format, {url}).c_str(), nullptr);
}

bool CWebConfigOperationView::OnCommand(UINT id, UINT code, HWND control)
{
    if (id == IDC_WEBCONFIG_OPEN && code == BN_CLICKED) {
        try {
            OpenWebPages();
        } catch (...) {
            // nothing opens; no exception leaves the window procedure
        }
        return true;
    }
    return CCommonFormView::OnCommand(id, code, control);
}
