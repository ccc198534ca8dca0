/*
 * Prints the logos listed in a table of the plug-in data. Prepare reads the table into table_ and
 * ends the print with a message if it lists none. Run, on the job's thread, passes the entries of
 * that same table to CPrintLogoManager, so Prepare has to come first and table_ must not change
 * until the job ends.
 */
#include "LogoPrintTester.h"

#include "PrintLogoManager.h"
#include "pageframework/IMessageBox.h"
#include "pageframework/LangResMgr.h"
#include "services/HostDataBlock.h"
#include "services/IPluginDataMgr.h"

#include <algorithm>
#include <cstring>

namespace {

const uint32_t kEnglish = 0x409;
const int kNoLogoMessage = 7;

} // namespace

int32_t CLogoPrintTester::LogoCount() const
{
    // Before the first Prepare the table is empty and counts as holding no logo.
    if (table_.size() < kEntriesOffset)
        return 0;
    int32_t count = 0;
    std::memcpy(&count, table_.data() + kCountOffset, sizeof count);
    // Never more entries than the block holds.
    int32_t room = static_cast<int32_t>((table_.size() - kEntriesOffset) / kEntrySize);
    // A full block has room for (144448 - 48) / 16 = 9025 entries; a larger stored count is cut to
    // that.
    return std::min(count, room);
}

void CLogoPrintTester::ShowNoLogo() const
{
    if (!messageBox_ || !host_)
        return;
    CLangResMgr texts;
    if (texts.OpenLanguageFile(host_->languageFolder, static_cast<uint32_t>(host_->langId), kEnglish) >= 0)
        texts.LoadLanguageSections(L"PRN_TEST_LOGO");
    std::wstring text = texts.GetLangString(LANG_MSG, kNoLogoMessage);
    messageBox_->Show(owner_, MSGBOX_INFORMATION, text.c_str(), nullptr);
}

int CLogoPrintTester::Prepare(const PrintParams* params)
{
    destination_ = params ? params->destination : DEST_RECEIPT;
    // The block starts zeroed, so without a data manager the count reads 0 and the print ends with
    // the message.
    table_.assign(kLogoTableSize, 0);
    if (host_ && host_->pluginDataMgr)
        host_->pluginDataMgr->GetData(kLogoTableId, table_.data(), kLogoTableSize);
    if (LogoCount() > 0)
        return 1;
    ShowNoLogo();
    return 3;
}

int CLogoPrintTester::Run()
{
    const int kFailed = -9999;
    if (!host_ || !host_->comm)
        return kFailed;
    CPrintLogoManager logos;
    logos.SetComm(host_->comm);
    logos.SetDestination(destination_);
    logos.SetProgressCallback(progress_, context_);
    if (logos.Load() != 1)
        return kFailed;
    int result = logos.Print(table_.data() + kEntriesOffset, LogoCount());
    logos.Unload();
    return result;
}
