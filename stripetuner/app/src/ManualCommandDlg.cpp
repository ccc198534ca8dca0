/*
 * Turns a typed command into bytes, sends them to the reader and keeps the pages' shared model in
 * step with what the reader then holds. OnSendCommand does the whole exchange in one pass: it
 * parses the text, frames it if asked, logs it, opens the port, checks that the same reader
 * answers, transacts and logs the reply. A set command then goes through ReadBackAfterSet, which
 * either refreshes the settings dialogs from a new read or has them closed through CloseSettings.
 * The port and the model come from the ReaderContext shared with the main window.
 */
#include "ManualCommandDlg.h"

#include "AdvancedSettingsDlg.h"
#include "AppUi.h"
#include "BasicSettingsDlg.h"
#include "CommandText.h"
#include "ReaderContext.h"
#include "stripetuner/ReaderFlows.h"
#include "stripetuner/ReaderPacket.h"
#include "stripetuner/ReaderUi.h"

#include <richedit.h>

#include <cstdio>
#include <vector>

namespace stripetuner {

namespace {
// After a set command the reader takes a moment before it answers a read of all settings.
const unsigned kSettlePause = 700;
const char kReadBackFailed[] =
    "The command was sent, but the reader's settings could not be read back. The settings pages close: "
    "open them again to read the reader.";
const char kUnansweredReadBack[] =
    "The reader did not answer the command, so it is not known whether it took it. Its settings have been "
    "read back: the pages show what it holds now.";
}  // namespace

// The static local makes the load happen on the first call only, and the library stays loaded. The
// constructor calls this because the rich edit window class has to be registered before the dialog
// holding the log control is created.
void EnsureRichEdit() {
    static HMODULE module = LoadLibraryW(L"riched20.dll");
    (void)module;
}

CManualCommandDlg::CManualCommandDlg(ReaderContext* ctx) : CSettingsPage(IDD_MANUAL_COMMAND, ctx, "ManualCmd", 0) {
    EnsureRichEdit();
}

BOOL CManualCommandDlg::OnInitDialog() {
    SendMessageW(Item(IDC_LOG), EM_SETBKGNDCOLOR, 0, 0xF1F1F1);
    SetChecked(IDC_PACKAGE, true);
    EnableItem(IDC_SEND_COMMAND, Port() != nullptr);
    return TRUE;
}

std::string CManualCommandDlg::LogText() const { return Narrow(ItemText(IDC_LOG)); }

// An empty selection at the end of the text turns the replace into an insert, so earlier entries
// stay. FALSE keeps the insert out of the undo list.
void CManualCommandDlg::AppendLog(const std::string& text) {
    HWND log = Item(IDC_LOG);
    int end = GetWindowTextLengthW(log);
    SendMessageW(log, EM_SETSEL, end, end);
    std::wstring w = Wide(text);
    SendMessageW(log, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(w.c_str()));
}

// With the count back at zero, the next entry is numbered 1 and gets no line break in front.
void CManualCommandDlg::OnClear() {
    SetItemText(IDC_LOG, L"");
    m_count = 0;
}

void CManualCommandDlg::OnSendCommand() {
    WaitCursor wait;
    std::string command;
    for (char c : Narrow(ItemText(IDC_COMMAND)))
        if (c != ' ' && c != '\t') command += c;
    if (command.empty()) {
        ShowTimedMessage("Please Input the command string!");
        return;
    }
    ReaderPort* port = Port();
    bool package = IsChecked(IDC_PACKAGE);
    char head[64];
    // The number is only provisional here: m_count grows after the port has opened on the expected
    // reader, so a failed attempt leaves its number to the next one.
    snprintf(head, sizeof head, "%d) Send Command:  ", m_count + 1);
    std::string entry = m_count ? "\r\n" : "";
    entry += head;
    if (package) entry += "\\x2";
    entry += command;
    uint8_t bytes[512];
    // Goes in as the buffer's capacity and is read afterwards as the number of bytes parsed.
    size_t count = sizeof bytes;
    // The loop runs once; each break leads to the shared ending that scrolls the log, closes the
    // port and sets the Send button again.
    do {
        if (!ParseCommandText(command, bytes, count)) {
            ShowTimedMessage("The command text is too long or invalid!");
            break;
        }
        std::vector<uint8_t> packet;
        if (package) {
            packet.push_back(kStx);
            packet.insert(packet.end(), bytes, bytes + count);
            packet.push_back(kEtx);
            // The check byte covers the start and end bytes too, so it must be computed after both
            // are in place. Two typed bytes make a packet of five.
            packet.push_back(ComputeLrc(packet.data(), packet.size()));
            char tail[32];
            snprintf(tail, sizeof tail, "\\x3\\x%x ......\r\n", packet.back());
            entry += tail;
        } else {
            packet.assign(bytes, bytes + count);
            entry += " ......\r\n";
        }
        AppendLog(entry);
        if (!port || !port->Open(m_ctx->deviceIndex)) {
            ShowTimedMessage("Could not open this Cardglyd device! or It is not Cardglyd device");
            break;
        }
        if (AnotherReaderOnPort(*m_ctx)) {
            // The open met another reader than the one the settings pages were read from: no
            // command of theirs goes to it.
            port->Close();
            m_ctx->modelRead = false;
            CloseSettings(kAnotherReaderText);
            break;
        }
        // Send stays disabled until the end of the method, so a second click cannot start another
        // exchange during this one or its read-back.
        ++m_count;
        EnableItem(IDC_SEND_COMMAND, false);
        std::vector<uint8_t> reply(1024);
        size_t replyLength = reply.size();
        bool ok = port->Transact(packet.data(), packet.size(), reply.data(), replyLength);
        if (replyLength > 0) {
            char text[48];
            snprintf(text, sizeof text, "Return From MSR (%dBytes):  ", static_cast<int>(replyLength));
            std::string line = text;
            for (size_t i = 0; i < replyLength; ++i) {
                snprintf(text, sizeof text, "0x%02x ", reply[i]);
                line += text;
            }
            AppendLog(line);
        }
        // In a framed packet index 1 is the first typed byte. Without framing it is the second, so
        // typed bytes count as a set command only if they bring their own leading byte.
        const bool setCommand = packet.size() > 1 && packet[1] == kLetterSet;
        const bool refused = replyLength > 0 && reply[0] == kRefused;
        if (!ok) ShowTimedMessage(refused ? "Warning: Unkown Command!" : "Send Command---failed!", 1000);
        // A set command that went out without an answer may have been taken all the same: what the
        // reader holds is read back, as after one it answered.
        if (setCommand && (ok || !refused)) ReadBackAfterSet(ok);
        AppendLog("\r\n");
    } while (false);
    HWND log = Item(IDC_LOG);
    int lines = static_cast<int>(SendMessageW(log, EM_GETLINECOUNT, 0, 0));
    int first = static_cast<int>(SendMessageW(log, EM_GETFIRSTVISIBLELINE, 0, 0));
    SendMessageW(log, EM_LINESCROLL, 0, lines - first - 8);
    if (port) port->Close();
    EnableItem(IDC_SEND_COMMAND, port != nullptr);
}

// Needs the port still open, so OnSendCommand calls it before its final Close.
void CManualCommandDlg::ReadBackAfterSet(bool answered) {
    PumpMessages(Handle(), kSettlePause);
    bool another = false;
    if (ReadBackConnectedReader(*m_ctx, another) && !another) {
        if (m_ctx->advanced) m_ctx->advanced->RefreshPages();
        if (m_ctx->basic) m_ctx->basic->RefreshPages();
        if (!answered) ShowTimedMessage(kUnansweredReadBack);
        return;
    }
    // The reader may hold other values now than the pages show, or another reader answers: the
    // pages go, and open again on a new read, so that no Send puts the old values back unseen.
    m_ctx->modelRead = false;
    CloseSettings(another ? kAnotherReaderText : kReadBackFailed);
}

// Callers clear modelRead first, which makes the main window read the reader again before it opens
// a settings dialog.
void CManualCommandDlg::CloseSettings(const char* why) {
    if (m_ctx->advanced) m_ctx->advanced->CloseSettingsDialogs(why);
    else ShowTimedMessage(why);
}

bool CManualCommandDlg::OnCommand(UINT id, UINT code, HWND control) {
    if (code == BN_CLICKED) {
        if (id == IDC_SEND_COMMAND) { OnSendCommand(); return true; }
        if (id == IDC_CLEAR) { OnClear(); return true; }
    }
    return CSettingsPage::OnCommand(id, code, control);
}

}  // namespace stripetuner
