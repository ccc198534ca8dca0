/*
 * Plays the main window for pane tests: it answers or records the messages a pane sends up, and
 * sets up the host block and the language folder a pane reads. Messages it does not handle go on
 * to TestFrame. The frame's public fields are read as each message arrives, so a test can change
 * an answer between two steps.
 */
#include "PaneTestFrame.h"

#include "panes/PaneMessages.h"

#include <cwchar>

namespace panetest {

// Tests compare controls and messages with these texts, so a change here must be made there too.
const char kPaneTexts[] =
    "[UTIL_BATCH_SAVE_VIEW_CAP]\r\n"
    "CAP_1026=Store\r\n"
    "[UTIL_BATCH_SAVE_VIEW_MSG]\r\n"
    "MSG_1=Device gone.\r\n"
    "MSG_2=Not saved.\r\n"
    "MSG_3=Partly saved.\r\n"
    "MSG_4=Still in its mode.\r\n"
    "MSG_100=Bad value.\r\n"
    "MSG_101=Check it.\r\n"
    "MSG_110=Device gone for good.\r\n"
    "MSG_111=%s closes.\r\n"
    "[PRT_STATUS_CAP]\r\n"
    "CAP_1025=State:\r\n"
    "[PRT_STATUS_STR]\r\n"
    "STR_3=Unrecoverable error\r\n"
    "STR_9=Autocutter error\r\n"
    "STR_22=Port:\r\n"
    "STR_28=?\r\n"
    "STR_100=Printer:\r\n"
    "STR_1001=Online\r\n"
    "STR_1002=Offline\r\n"
    "STR_1003=Unrecoverable\r\n"
    "STR_1004=Autocutter\r\n"
    "STR_1005=Mechanical\r\n"
    "STR_1006=Cover open\r\n"
    "STR_1007=Paper end\r\n"
    "STR_1008=Recoverable\r\n"
    "STR_1009=Feeding\r\n"
    "STR_1010=Near end\r\n"
    "STR_1102=Detail A\r\n"
    "STR_1103=Detail B\r\n"
    "STR_1104=Detail C\r\n"
    "STR_1105=Detail D\r\n"
    "[DLG_ERR_CORR_MSG_CMB]\r\n"
    "CMB_3=Turn it off.||-1\r\n";

PaneTestFrame::PaneTestFrame()
{
    Create(L"Pane test frame");
}

PaneTestFrame::~PaneTestFrame()
{
    // Done here, while WindowProc still resolves to this class; in the base destructor the
    // override would no longer be reached.
    Destroy();
}

LRESULT PaneTestFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_UTIL_REQUEST_INTERFACE: {
        auto it = services.find(static_cast<int>(wp));
        // An unknown id leaves the caller's pointer as it was.
        if (lp && it != services.end())
            *reinterpret_cast<void**>(lp) = it->second;
        return 0;
    }
    case WM_UTIL_IS_READY:
        if (lp)
            *reinterpret_cast<uint8_t*>(lp) = ready ? 1 : 0;
        return 0;
    case WM_UTIL_BATCH_SAVE_PREPARE:
        ++prepareCalls;
        // Sent, not posted: the mark has reached the pane before the prepare call returns.
        if (prepareFindsEdits)
            ::SendMessageW(Handle(), WM_UTIL_SET_MODIFIED, 0, 0);
        return prepareAnswer;
    case WM_UTIL_SET_MODIFIED:
        if (pane)
            ::SendMessageW(pane, msg, wp, lp);
        return 0;
    case WM_UTIL_BATCH_SAVE_DONE:
        saveDone.push_back(wp);
        return 0;
    case WM_CLOSE:
        // Not passed on, since the default handling would destroy the window in mid-test.
        ++closeRequests;
        return 0;
    }
    return TestFrame::WindowProc(msg, wp, lp);
}

PaneFixture::PaneFixture() : host(new HostDataBlock())
{
    // Must come before the assignments below, which it would wipe.
    std::memset(host.get(), 0, sizeof(HostDataBlock));
    host->langId = 0x409;
    std::wcscpy(host->langCode, L"0409");
    std::wcscpy(host->languageFolder, lang.Path().c_str());
    host->pluginDataMgr = &store;
    WriteLanguage(kPaneTexts);
}

PaneFixture::~PaneFixture() = default;

void PaneFixture::WriteLanguage(const char* text)
{
    // The file name matches the langCode set in the constructor.
    lang.WriteFile(L"0409.DAT", text);
}

} // namespace panetest
