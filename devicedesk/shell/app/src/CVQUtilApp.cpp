/*
 * Brings the utility up, hands its shared objects to the other modules, and takes it down again.
 * Run calls InitInstance, pumps messages if that succeeded, and then calls ExitInstance, which
 * copes with a start-up that stopped at any step because it tests each pointer and flag before it
 * releases anything. StartUp fills one HostDataBlock, lets the printer dialog work on a copy of
 * it, and copies the result back before the page data is read and the main window is made. The
 * command line's mode steers nearly every step; mode 4 works on a setting file without a port.
 * Settings are written by WriteStoredSettings, called from WriteOnClose while the window can still
 * stay open, or else from ExitInstance.
 */
#include "shellapp/CVQUtilApp.h"

#include "TextConvert.h"
#include "pageframework/LangFormat.h"
#include "services/ICommandLineInfo.h"
#include "shellapp/HostSettings.h"
#include "shellapp/LanguageCheck.h"
#include "shellapp/PrinterSelect.h"
#include "shellapp/StartupChecks.h"
#include "shellframe/CMainFrame.h"
#include "SafeFileName.h"
#include "shellsplash/CSplash.h"
#include "winkit/MessageLoop.h"
#include "winkit/WaitCursor.h"

#include <commctrl.h>
#include <commdlg.h>
#include <algorithm>
#include <vector>
#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

// The English texts stand in for language file entries. kReinstall, kNotAdministrator and
// kUnexpectedError go straight to Warn, because they may be needed before a language file is
// loaded. In the others each %s is filled in the order of the list given to FormatLangText, so a
// text and its callers must change together.
const wchar_t kReinstall[] = L"Could not find the required files.\nPlease reinstall.";
const wchar_t kNotAdministrator[] = L"You must have Administrator rights to run this software.";
const wchar_t kCannotCommunicate[] = L"Cannot communicate with the printer.";
const wchar_t kPortInUse[] = L"Cannot launch the printer because it is in use by another application.";
const wchar_t kPrinterListDamaged[] = L"The printer list %s is damaged. Only the printers that could be read are used.";
const wchar_t kPrinterListUnreadable[] =
    L"The printer list %s could not be read. It is left as it is, and no printer is added to it in this run.";
const wchar_t kSettingFileUnreadable[] =
    L"The setting file %s could not be read. The settings stored in it are not used, and the file is kept.";
const wchar_t kUnexpectedError[] = L"The program ended because of an unexpected error.";
const wchar_t kSettingFileNotWritten[] = L"The settings could not be written to the file %s.\n%s";
const wchar_t kPrinterListNotWritten[] = L"The printer list %s could not be written.\n%s";
const wchar_t kSaveFileNotWritten[] =
    L"%s\n\nYes: save them in a file you choose (the same file again, or another).\nNo: close without saving "
    L"them.\nCancel: go back to the program.";
const wchar_t kSaveFileNotListed[] =
    L"The settings are in the file %s, and the program finds them there at its next start.\nBut the printer list %s "
    L"could not be written.\n%s";
const wchar_t kSaveFileNotFound[] =
    L"The settings are in the file %s.\nBut the printer list %s could not be written, so the program will not find "
    L"them there at its next start.\n%s";
const wchar_t kSaveFileNotFoundQuestion[] =
    L"%s\n\nYes: save them in a file you choose as well.\nNo: close, and leave them in that file only.\nCancel: go "
    L"back to the program.";
const wchar_t kNoSettingFile[] =
    L"No setting file could be given to the printer %s, so its settings could not be written.\n%s";
const wchar_t kListUnreadableAtStart[] = L"The printer list %s could not be read at start.";
const wchar_t kListFull[] = L"The printer list %s is full: it holds %s printers.";
const wchar_t kNoDataFolder[] = L"The program's data folder could not be made.";
const wchar_t kFileLeftAside[] =
    L"The new file could not take the place of the old one, and the old one could not be put back: what it held "
    L"is in %s.";
const wchar_t kFileRestored[] =
    L"The file %s was missing, as a write that was cut short leaves it.\n%s, the whole new file that the write left "
    L"beside it, takes its place.";
const wchar_t kFileReadOnly[] = L"The file is read-only.";
const wchar_t kNoRoomForKeptCopy[] =
    L"It could not be read at start, so it is kept beside itself before it is replaced, but every name for a kept "
    L"copy (.old to .old99) is taken.";
const wchar_t kFileNotWritten[] = L"The folder may be full or read-only, or another program may hold the file.";
const wchar_t kSaveFileIsFolder[] =
    L"The setting file %s named on the command line is a folder, not a file. No settings are read from it, and none "
    L"are written to it.";
const wchar_t kSaveFileTooLong[] =
    L"The path of the setting file named on the command line is longer than %s characters, the most the program "
    L"takes:\n%s\nNo settings are read from it, and none are written to it.";
const wchar_t kSaveFileIsFolderAtClose[] =
    L"The settings could not be written: the setting file %s named on the command line is a folder, not a file.";
const wchar_t kSaveFileTooLongAtClose[] =
    L"The settings could not be written: the path of the setting file named on the command line is longer than %s "
    L"characters:\n%s";
const wchar_t kFileIsFolder[] = L"It is a folder, not a file.";
const wchar_t kFolderNotMade[] = L"The folder %s could not be made.";
const wchar_t kUnreadFileKept[] =
    L"The file %s could not be read at start, so it is kept as\n%s\nand a new file takes its place.";
// Numbers of the LANG_MSG entries in the VQ_UTILITY_APP section, each passed to AppText with its
// English text. They have to match the language files; ChoosePort takes number 4 of the same
// section for the port-in-use text.
const int kMessagePrinterListDamaged = 6;
const int kMessagePrinterListUnreadable = 7;
const int kMessageSettingFileUnreadable = 8;
const int kMessageSettingFileNotWritten = 9;
const int kMessagePrinterListNotWritten = 10;
const int kMessageSaveFileNotWritten = 11;
const int kMessageFileReadOnly = 12;
const int kMessageNoRoomForKeptCopy = 13;
const int kMessageFileNotWritten = 14;
const int kMessageSaveFileNotListed = 15;
const int kMessageNoSettingFile = 16;
const int kMessageListUnreadableAtStart = 17;
const int kMessageListFull = 18;
const int kMessageNoDataFolder = 19;
const int kMessageFileLeftAside = 20;
const int kMessageFileRestored = 21;
const int kMessageSaveFileIsFolder = 22;
const int kMessageSaveFileTooLong = 23;
const int kMessageSaveFileIsFolderAtClose = 24;
const int kMessageSaveFileTooLongAtClose = 25;
const int kMessageUnreadFileKept = 26;
const int kMessageFileIsFolder = 27;
const int kMessageSaveFileNotFound = 28;
const int kMessageSaveFileNotFoundQuestion = 29;
const int kMessageFolderNotMade = 30;
// OpenChosenPort's result is compared with this one; of the open results, it alone ends the
// start-up.
const uint32_t kResultPortInUse = 0x8000000Bu;
// Recorded as the start-up port result in mode 4, where no port is tested. Being non-zero, it
// can't be taken for a successful test.
const uint32_t kResultNoPort = 0x80000005u;

// Clears the whole field first, so no old text stays behind the new one and the result is
// terminated: a field of 260 units takes at most 259 characters and cuts the rest. A null text
// leaves the field empty. The text must not lie inside the field, since it would be wiped before
// the copy.
void CopyField(wchar_t* field, size_t units, const wchar_t* text)
{
    std::memset(field, 0, units * sizeof(wchar_t));
    if (text)
        std::wcsncpy(field, text, units - 1);
}

// Text `number` of a section's messages, or the English text when the file lacks it.
std::wstring SectionMessage(const std::wstring& folder, uint32_t langId, const wchar_t* section, int number,
                            const wchar_t* english)
{
    // Opens the language file anew for each call, because ChoosePort also needs the PRT_SELECT_DLG
    // section, which appTexts_ isn't loaded with.
    CLangResMgr texts;
    std::wstring text;
    // The two calls report success differently: opening succeeds with zero or more, loading the
    // sections with exactly 0. Any failure leaves the text empty, and the English one is returned.
    if (texts.OpenLanguageFile(folder.c_str(), langId, 0x409) >= 0 && texts.LoadLanguageSections(section) == 0)
        texts.GetLangString(LANG_MSG, number, text);
    return text.empty() ? std::wstring(english) : text;
}

}  // namespace

CVQUtilApp::CVQUtilApp() : host_(std::make_unique<HostDataBlock>())
{
    // Later code relies on the zeros: in mode 5 the command line's options are not read, and their
    // empty fields then mean "not given". The block has to stay plain data for this and for the
    // memcpy in StartUp.
    std::memset(host_.get(), 0, sizeof(HostDataBlock));
    localize_.SetLangID(0x409);
    connection_.SetRequestApp(this);
}

// ExitInstance has normally dropped the frame already. When an exception skipped it, the frame
// still has to go before the members it was given pointers to.
CVQUtilApp::~CVQUtilApp()
{
    frame_.reset();
}

// Hands out borrowed pointers; the application keeps ownership. The result is 0 in every case, and
// an unknown id leaves *out untouched, so a caller must set its pointer to null first and test
// that instead of the result. The casts matter: a void pointer loses its type, so each must
// already point to the interface the caller will cast it back to.
int CVQUtilApp::RequestInterface(int id, void** out)
{
    if (!out)
        return 0;
    switch (id) {
    // The answer is null until step 12 of StartUp has set comm_, and for the whole run in mode 4.
    case REQ_COMM:
        *out = (commandLine_.GetMode() == 4 || !comm_) ? nullptr : static_cast<IVQCommEx*>(comm_);
        break;
    case REQ_COMMAND_LINE:
        *out = static_cast<ICommandLineInfo*>(&commandLine_);
        break;
    case REQ_MESSAGE_BOX:
        *out = static_cast<IMessageBox*>(&messageBox_);
        break;
    case REQ_ENGINE_MANAGER:
        *out = static_cast<IEngineManager*>(&engines_);
        break;
    case REQ_APP_INFO:
        *out = static_cast<IAppInfo*>(&appInfo_);
        break;
    case REQ_MODEL_INFO_MANAGER:
        *out = static_cast<IModelInfoManager*>(&modelInfo_);
        break;
    case REQ_MODEL_INFO:
        *out = static_cast<IModelInfo*>(static_cast<IModelInfoManager*>(&modelInfo_));
        break;
    case REQ_PLUGIN_DATA_MGR:
        *out = static_cast<IPluginDataMgr*>(&pluginData_);
        break;
    // Gives an address inside the host data block. It stays valid because StartUp copies new
    // contents into the same block and doesn't allocate another.
    case REQ_CONNECTION_INFO:
        *out = &host_->interfaceType;
        break;
    case REQ_LOCALIZE_MANAGER:
        *out = static_cast<ILocalizeManager*>(&localize_);
        break;
    case REQ_CONNECTION_MANAGER:
        *out = static_cast<IConnectionManager*>(&connection_);
        break;
    case REQ_REQUEST_APP:
        *out = static_cast<IRequestApp*>(this);
        break;
    case REQ_UNSAVED_EDITS:
        *out = static_cast<IUnsavedEdits*>(&pluginData_);
        break;
    default:
        break;
    }
    return 0;
}

// Has no owner window, so it also works before the main window exists and after it is gone.
// Callers pass the paths that the text contains next to the text itself.
void CVQUtilApp::Warn(const wchar_t* text, const std::vector<std::wstring>& paths)
{
    messageBox_.ShowKeepingWhole(nullptr, MSGBOX_WARNING, text, paths);
}

// Falls back to the English text when the lookup fails or the entry is empty, so a message can be
// built even with an incomplete language file.
std::wstring CVQUtilApp::AppText(int message, const wchar_t* english)
{
    std::wstring text;
    if (appTexts_.GetLangString(LANG_MSG, message, text) != 0 || text.empty())
        text = english;
    return text;
}

void CVQUtilApp::WarnAboutRestoredFile(const std::wstring& file, const std::wstring& copy)
{
    Warn(FormatLangText(AppText(kMessageFileRestored, kFileRestored), {file, copy}).c_str(), {file, copy});
}

void CVQUtilApp::WarnAboutFile(int message, const wchar_t* english, const std::wstring& file)
{
    Warn(FormatLangText(AppText(message, english), {file}).c_str(), {file});
}

// Turns a failure into a sentence that the callers put into their own message. The aside path is
// used for LeftAside alone. FolderNotMade has no case here and would get the general text, so
// SettingFileNotWritten handles it itself, where it knows the folder's name.
std::wstring CVQUtilApp::WriteFailureReason(FileWriteFailure why, const std::wstring& aside)
{
    switch (why) {
    case FileWriteFailure::ReadOnly:
        return AppText(kMessageFileReadOnly, kFileReadOnly);
    case FileWriteFailure::IsFolder:
        return AppText(kMessageFileIsFolder, kFileIsFolder);
    case FileWriteFailure::NoRoomForKeptCopy:
        return AppText(kMessageNoRoomForKeptCopy, kNoRoomForKeptCopy);
    case FileWriteFailure::LeftAside:
        return FormatLangText(AppText(kMessageFileLeftAside, kFileLeftAside), {aside});
    default:
        return AppText(kMessageFileNotWritten, kFileNotWritten);
    }
}

// Must follow the failed write directly: the reason and the aside path are read from pluginData_,
// which keeps them from its last write. Non-empty text in the result is what marks the settings as
// unsaved.
CVQUtilApp::UnsavedSettings CVQUtilApp::SettingFileNotWritten(const std::wstring& file)
{
    UnsavedSettings unsaved;
    const std::wstring aside = pluginData_.SettingFileAside();
    unsaved.file = file;
    // Cuts the file name off: C:\Data\A.DAT gives C:\Data. A path without a separator stays whole,
    // because find_last_of then returns npos.
    const std::wstring folder = file.substr(0, file.find_last_of(L"\\/"));
    const std::wstring reason = pluginData_.SettingFileWriteFailure() == FileWriteFailure::FolderNotMade
                                    ? FormatLangText(AppText(kMessageFolderNotMade, kFolderNotMade), {folder})
                                    : WriteFailureReason(pluginData_.SettingFileWriteFailure(), aside);
    unsaved.text = FormatLangText(AppText(kMessageSettingFileNotWritten, kSettingFileNotWritten), {file, reason});
    unsaved.paths = {file, aside, folder};
    return unsaved;
}

std::wstring CVQUtilApp::DataFolder()
{
    // A null folder becomes an empty text, since a std::wstring must not be built from null.
    const wchar_t* folder = appInfo_.GetFolder(1);
    return folder ? folder : L"";
}

std::wstring CVQUtilApp::ListFile()
{
    return DataFolder() + L"\\PrinterSetting.INI";
}

// Decides both whether StartUp reads a setting file and whether WriteStoredSettings writes one, so
// the two stay in step. Mode 0 counts only with caller kind 0: mode 0 with caller kind 2 keeps no
// file, mode 4 keeps one whatever the caller.
bool CVQUtilApp::KeepsSettingFile()
{
    const int mode = commandLine_.GetMode();
    return (host_->callerKind == 0 && mode == 0) || mode == 4;
}

// Stays true for a refused path as well. The run then has no file at all and doesn't fall back to
// the printer's listed one, which the user didn't name.
bool CVQUtilApp::UsesOwnSettingFile()
{
    return commandLine_.GetMode() == 4 && !saveFile_.empty();
}

// An empty result means there is no file to read or write; StartUp skips the reading, and
// WriteStoredSettings explains why. The listed path is looked up by device and port name, so host_
// must already hold the chosen port.
std::wstring CVQUtilApp::SettingFileOfThisRun()
{
    if (UsesOwnSettingFile())
        return saveFileRefused_ == SaveFileRefused::None ? saveFile_ : std::wstring();
    return pluginData_.GetSettingFilePath(host_->port.deviceName, host_->port.portName);
}

// Empty text in the result means that nothing is left for the user to decide: all was written,
// there was nothing to write, or a lesser problem was already shown by Warn. Otherwise the result
// carries the message, its paths and the file concerned. It can be called again after a failure,
// as WriteOnClose does.
CVQUtilApp::UnsavedSettings CVQUtilApp::WriteStoredSettings()
{
    UnsavedSettings unsaved;
    const int mode = commandLine_.GetMode();
    if (!KeepsSettingFile())
        return unsaved;
    const std::wstring base = DataFolder();
    PrinterNotListed notListed = PrinterNotListed::None;
    // The printer has to be in the list before its path is looked up below, since a new printer
    // gets its setting file through the list. This changes the list in memory; the disk follows at
    // the end.
    if (!UsesOwnSettingFile())
        notListed = pluginData_.AddPrinter(base, host_->port.deviceName, host_->port.portName);
    const std::wstring path = SettingFileOfThisRun();
    // Mode 4 has no device behind it, so the edits themselves are the result, and the flag marks
    // them as data to save. It is set before the test for an empty path, so in this mode a missing
    // path is reported and not passed over as "nothing to write".
    if (mode == 4) {
        pluginData_.SetSaveFlag(1);
    } else {
        // The file keeps what the device holds: edits that never reached it are not kept.
        pluginData_.DiscardUnsavedEdits();
    }
    if (path.empty()) {
        // Nothing to write is no failure (the device was never read whole in this run).
        if (pluginData_.GetSaveFlag() != 1)
            return unsaved;
        if (saveFileRefused_ != SaveFileRefused::None) {
            unsaved.text = saveFileRefused_ == SaveFileRefused::Folder
                               ? FormatLangText(AppText(kMessageSaveFileIsFolderAtClose, kSaveFileIsFolderAtClose),
                                                {saveFile_})
                               : FormatLangText(AppText(kMessageSaveFileTooLongAtClose, kSaveFileTooLongAtClose),
                                                {std::to_wstring(CExtCommandLineInfo::kSaveFilePathChars), saveFile_});
            unsaved.paths = {saveFile_};
            return unsaved;
        }
        // The path is empty though there is something to save. An unreadable or full list explains
        // that directly; in the remaining case the data folder is named as the cause.
        std::wstring reason;
        if (notListed == PrinterNotListed::ListUnreadable)
            reason = FormatLangText(AppText(kMessageListUnreadableAtStart, kListUnreadableAtStart), {ListFile()});
        else if (notListed == PrinterNotListed::ListFull)
            reason = FormatLangText(AppText(kMessageListFull, kListFull),
                                    {ListFile(), std::to_wstring(kMaxListedPrinters)});
        else
            reason = AppText(kMessageNoDataFolder, kNoDataFolder);
        unsaved.text = FormatLangText(AppText(kMessageNoSettingFile, kNoSettingFile),
                                      {std::wstring(host_->port.deviceName), reason});
        unsaved.paths = {ListFile()};
        return unsaved;
    }
    // A result of 0 covers both "nothing written" and "failed"; the recorded failure tells them
    // apart. Returning here also leaves the list on the disk unchanged when the settings
    // themselves were not written.
    if (pluginData_.WriteSettingFile(path, 0x10000, 0x10000, ModelNameUtf8()) == 0) {
        // Nothing to write is no failure (the device was never read whole in this run).
        if (pluginData_.SettingFileWriteFailure() == FileWriteFailure::None)
            return unsaved;
        return SettingFileNotWritten(path);
    }
    // A file that could not be read at start was kept beside the new one: the user learns where.
    if (!pluginData_.SettingFileAside().empty())
        Warn(FormatLangText(AppText(kMessageUnreadFileKept, kUnreadFileKept), {path, pluginData_.SettingFileAside()})
                 .c_str(),
             {path, pluginData_.SettingFileAside()});
    // A file named on the command line is found by that name at the next start, so the printer
    // list has no part in it.
    if (UsesOwnSettingFile())
        return unsaved;
    if (pluginData_.WritePrinterList(base) == 0 && pluginData_.PrinterListWriteFailure() != FileWriteFailure::None) {
        const std::wstring aside = pluginData_.PrinterListAside();
        const std::wstring reason = WriteFailureReason(pluginData_.PrinterListWriteFailure(), aside);
        // With the list unwritten, the outcome depends on whether the settings can be found again.
        // If a new start would find them, a warning is enough. If not, mode 4 returns the case to
        // the caller, so that the user may save a second copy. Mode 0 just warns about the list.
        if (mode == 4 && NextStartFinds(path)) {
            // The next start takes the printer's folder that no list names: the settings are
            // found, only the list is not written.
            Warn(FormatLangText(AppText(kMessageSaveFileNotListed, kSaveFileNotListed), {path, ListFile(), reason})
                     .c_str(),
                 {path, ListFile(), aside});
        } else if (mode == 4) {
            // The settings are what the user works on: written where the next start does not
            // look, the user may keep them elsewhere too.
            unsaved.file = path;
            // Makes WriteOnClose word its question differently: the settings are on the disk
            // already, and answering No loses nothing that was written.
            unsaved.inFileNotFound = true;
            unsaved.text = FormatLangText(AppText(kMessageSaveFileNotFound, kSaveFileNotFound), {path, ListFile(), reason});
            unsaved.paths = {path, ListFile(), aside};
        } else {
            // The setting file is written; only the list that finds it again is not.
            Warn(FormatLangText(AppText(kMessagePrinterListNotWritten, kPrinterListNotWritten), {ListFile(), reason})
                     .c_str(),
                 {ListFile(), aside});
        }
    }
    return unsaved;
}

bool CVQUtilApp::NextStartFinds(const std::wstring& path)
{
    // What the start does: the list on the disk, and the printer's folder that it does not name.
    CPluginDataMgr nextStart;
    // Repeats the calls of StartUp in their order, on a separate manager, so that the answer comes
    // from the disk and the list in pluginData_ stays as it is. A change to how StartUp finds the
    // file must be made here too.
    nextStart.ReadPrinterList(DataFolder(), DataFolder());
    nextStart.AdoptPrinterFolder(DataFolder(), host_->port.deviceName, host_->port.portName);
    // Compared without regard to case, as Windows treats file names.
    return ::lstrcmpiW(nextStart.GetSettingFilePath(host_->port.deviceName, host_->port.portName).c_str(),
                       path.c_str()) == 0;
}

// Called by the main window in mode 4 before it closes; true lets it close, false keeps the
// program open. Example: the first write fails, the user answers Yes and picks the same file,
// WriteStoredSettings runs again and returns empty text, the loop ends and the result is true.
// Cancel returns false and leaves settingsWritten_ unset, so the next attempt to close writes
// again.
bool CVQUtilApp::WriteOnClose(HWND owner)
{
    UnsavedSettings unsaved = WriteStoredSettings();
    // Remembered from the first attempt, because unsaved.file later names whatever file the user
    // picked and failed to write.
    const std::wstring own = unsaved.file;
    while (!unsaved.text.empty()) {
        ::ShowWindow(owner, SW_SHOW);
        const std::wstring text =
            unsaved.inFileNotFound
                ? FormatLangText(AppText(kMessageSaveFileNotFoundQuestion, kSaveFileNotFoundQuestion), {unsaved.text})
                : FormatLangText(AppText(kMessageSaveFileNotWritten, kSaveFileNotWritten), {unsaved.text});
        const int answer = messageBox_.ShowKeepingWhole(owner, MSGBOX_YESNOCANCEL, text.c_str(), unsaved.paths);
        if (answer == IDNO)
            break;  // closed without saving, as the user chose
        if (answer != IDYES)
            return false;
        // No file is known when the path was refused or none could be given. The name offered is
        // then built from the device name: "Counter" leads to Counter_Setting.DAT, which passes
        // through SafeFileName because a device name need not be a valid file name.
        const std::wstring offered =
            unsaved.file.empty() ? SafeFileName(std::wstring(host_->port.deviceName) + L"_Setting.DAT") : unsaved.file;
        const std::wstring chosen = ChooseSettingFile(owner, offered);
        // Leaving the file dialog is not an answer to the question, so the question comes again.
        if (chosen.empty())
            continue;
        // The run's own file goes through the full write, which also tries the printer list again.
        // Any other file gets the settings alone.
        if (!own.empty() && ::lstrcmpiW(chosen.c_str(), own.c_str()) == 0) {
            unsaved = WriteStoredSettings();
        } else {
            // Another file holds them; the printer list goes on naming its own.
            unsaved = UnsavedSettings();
            if (pluginData_.WriteSettingFile(chosen, 0x10000, 0x10000, ModelNameUtf8()) == 0)
                unsaved = SettingFileNotWritten(chosen);
        }
    }
    // Reached after a successful write and after No. It keeps ExitInstance from writing again,
    // which would override the user's choice not to save.
    settingsWritten_ = true;
    return true;
}

std::wstring CVQUtilApp::ChooseSettingFile(HWND owner, const std::wstring& current)
{
    wchar_t name[MAX_PATH] = L"";
    // The buffer both offers the current path and receives the chosen one. The copy stops one
    // short of the end, so the zero from the initializer still terminates a long path.
    std::wcsncpy(name, current.c_str(), MAX_PATH - 1);
    // The filter is a run of pairs, each text ended by a zero, with one more zero to close the
    // list; the literal's own terminator supplies that last one.
    static const wchar_t kFilter[] = L"Setting files (*.DAT)\0*.DAT\0All files (*.*)\0*.*\0";
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilter;
    dialog.lpstrFile = name;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrDefExt = L"DAT";
    // OFN_NOCHANGEDIR keeps the process's current folder as it was while the user browses, so
    // relative paths go on meaning the same.
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    // Zero stands for Cancel as well as for an error in the dialog. Both return an empty path, and
    // WriteOnClose asks again.
    if (!::GetSaveFileNameW(&dialog))
        return std::wstring();
    return name;
}

// The lookup's result isn't checked: if it writes nothing, the name stays empty and is used as
// such.
std::string CVQUtilApp::ModelNameUtf8()
{
    std::string name;
    modelInfo_.GetItemString(ITEM_MODEL_NAME, name, nullptr);
    return name;
}

std::wstring CVQUtilApp::ModelNameOfModelInfo()
{
    return Utf8ToWide(ModelNameUtf8());
}

// Called before messages wherever a splash may be running, and also on paths that started none,
// such as mode 4.
void CVQUtilApp::EndSplash()
{
    CSplash::End(&splash_);
}

// ExitInstance runs even when InitInstance fails, to release what the finished steps took. An
// exception skips the rest of the try block, so the exit code is worked out again in the handler
// by the rule ExitInstance uses.
int CVQUtilApp::Run()
{
    int code;
    try {
        if (InitInstance())
            winkit::RunMessageLoop();
        code = ExitInstance();
    } catch (...) {
        // Nothing may end the program without a word (a damaged file read into memory, say).
        Warn(kUnexpectedError);
        code = commandLine_.GetMode() == 5 ? exitCode_ : 1;
    }
    return code;
}

BOOL CVQUtilApp::InitInstance()
{
    // Held until StartUp returns, so the wait cursor covers every step.
    winkit::WaitCursor wait;
    return StartUp() ? TRUE : FALSE;
}

bool CVQUtilApp::StartUp()
{
    // 1. Common controls, the message box's caption.
    INITCOMMONCONTROLSEX icc = {sizeof icc, 0xFF};
    ::InitCommonControlsEx(&icc);
    // Comes before the first possible Warn, so that each message carries the utility's name.
    messageBox_.SetDefaultCaption(appInfo_.UtilityName());

    // 3. The command line.
    commandLine_.ParseCommandLine(commandLineText_.empty() ? ::GetCommandLineW() : commandLineText_.c_str());
    // What the modes change below: mode 3 may take a remote port, mode 4 uses no communication
    // object, mode 5 skips the printer list and the options and supplies its own exit code, and
    // mode 100 filters the printer dialog.
    const int mode = commandLine_.GetMode();

    // 4. The model.
    modelInfo_.SetModelFolder(appInfo_.GetFolder(0));
    // The model has to be selected before the next step, since the mutex name is built from the
    // model information.
    if (!modelInfo_.SelectModel(appInfo_.ModelName())) {
        Warn(kReinstall);
        return false;
    }

    // 5. One instance per model.
    if (!commandLine_.GetBFlag()) {
        // The mutex carries the name from the model information, while the other instance's window
        // is looked for by the name in appInfo_. A null result ends the start without a message,
        // because the other instance has then been brought forward or the mutex could not be made.
        mutex_ = AcquireSingleInstance(ModelNameOfModelInfo(), appInfo_.ModelName());
        if (!mutex_)
            return false;
    }

    // 6. Administrator rights.
    if (!isAdministrator_()) {
        Warn(kNotAdministrator);
        return false;
    }

    // 7. Job lock and working folders.
    ::InitializeCriticalSection(&jobLock_);
    // A critical section can't be asked whether it was initialized, so this flag tells
    // ExitInstance if there is one to delete.
    jobLockReady_ = true;
    host_->jobLock = &jobLock_;
    appInfo_.CreateWorkFolders();
    CopyField(host_->programFolder, 260, appInfo_.GetFolder(0));
    wchar_t languageFolder[520];
    // Folder 0 is joined without a separator and so has to end in one; ListFile, in contrast, adds
    // a separator to folder 1.
    std::swprintf(languageFolder, 520, L"%ls%ls", appInfo_.GetFolder(0), L"LANG");
    CopyField(host_->languageFolder, 260, languageFolder);
    CopyField(host_->dataFolder, 260, appInfo_.GetFolder(1));
    CopyField(host_->tempFolder, 260, appInfo_.GetFolder(2));
    pluginData_.SetUtilityName(appInfo_.UtilityName());

    // 8. SETTING.INI and the model's paper values.
    wchar_t settingPath[520];
    std::swprintf(settingPath, 520, L"%ls%ls", appInfo_.GetFolder(0), L"SETTING.INI");
    int value = 0;
    host_->printableArea80 = modelInfo_.GetItemInt(0x106, &value, nullptr, 0) ? value : 0;
    host_->paperWidthCode = 6;
    value = 0;
    // A model without a dpi entry counts as 180 dpi.
    host_->dpi = modelInfo_.GetItemInt(ITEM_DPI, &value, nullptr, 0) ? value : 180;

    // 9. The printer list and the command line's texts.
    int printerList = 0;
    if (mode != 5) {
        // The result is kept and reported after step 10, because the warnings need the language
        // texts, which aren't loaded yet.
        printerList = pluginData_.ReadPrinterList(appInfo_.GetFolder(1), appInfo_.GetFolder(1));
        host_->startMode = mode;
        host_->callerKind = commandLine_.GetCallerKind();
        unsigned long length = 260;
        commandLine_.GetParam(PARAM_PORT, host_->portOption, &length);
        // GetParam takes the length by address and may change it, so it is set back to the field's
        // size before each call.
        length = 260;
        commandLine_.GetParam(PARAM_QUEUE, host_->queueOption, &length);
        CopyField(host_->remotePortOption, 260, commandLine_.GetRText());
        length = 260;
        commandLine_.GetParam(PARAM_SAVE_FILE_PATH, host_->saveFilePath, &length);
    }
    // Save-file mode's own file, named by the command line: read at start and written at close
    // in place of the printer's listed one. Its full path, so that messages say where it is.
    // A path cut to what the switch keeps, or a folder, would take settings where nobody asked:
    // such a path is refused, and the settings of the run have no file until the user picks one.
    if (mode == 4 && host_->saveFilePath[0]) {
        const std::wstring given = commandLine_.GetSaveFilePathAsGiven();
        wchar_t full[MAX_PATH] = L"";
        const DWORD length = ::GetFullPathNameW(given.c_str(), MAX_PATH, full, nullptr);
        // GetFullPathNameW returns 0 on failure, the length without the terminator on success, and
        // the size it needs when the buffer is too small. With MAX_PATH at 260, a full path of 259
        // characters still fits and anything longer is refused. The path is then kept as given, so
        // that the message shows what was typed.
        if (given.size() > CExtCommandLineInfo::kSaveFilePathChars || length == 0 || length >= MAX_PATH) {
            saveFile_ = given;
            saveFileRefused_ = SaveFileRefused::TooLong;
        } else {
            saveFile_ = full;
            const DWORD attributes = ::GetFileAttributesW(full);
            // The first test is needed because INVALID_FILE_ATTRIBUTES has all bits set, the
            // directory bit among them. A file that doesn't exist yet is accepted here.
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                saveFileRefused_ = SaveFileRefused::Folder;
        }
    }

    // 10. The language.
    wchar_t langCode[260] = L"";
    ::GetPrivateProfileStringW(L"LANGUAGE", L"LANGID", L"0409", langCode, 260, settingPath);
    CopyField(host_->langCode, 260, langCode);
    // Read as hexadecimal: "0409" becomes 0x409, which is 1033. Text that isn't a number gives 0.
    host_->langId = static_cast<int32_t>(std::wcstoul(langCode, nullptr, 16));
    localize_.SetLanguageFolder(host_->languageFolder);
    localize_.SetLangID(static_cast<uint32_t>(host_->langId));
    // A language file that lacks texts of the program or its pages (cut short, or an old one)
    // would give windows without their words: as good as none.
    if (!localize_.LoadSection(L"VQ_UTILITY_APP", &appTexts_) ||
        !MissingLanguageSections(host_->languageFolder, static_cast<uint32_t>(host_->langId)).empty()) {
        // Uses the built-in English text, since the language file is the very thing that failed.
        Warn(kReinstall);
        return false;
    }
    if (printerList == PRINTER_LIST_DAMAGED)
        WarnAboutFile(kMessagePrinterListDamaged, kPrinterListDamaged,
                      std::wstring(appInfo_.GetFolder(1)) + L"\\PrinterSetting.INI");
    else if (printerList == PRINTER_LIST_UNREADABLE)
        WarnAboutFile(kMessagePrinterListUnreadable, kPrinterListUnreadable,
                      std::wstring(appInfo_.GetFolder(1)) + L"\\PrinterSetting.INI");
    if (!pluginData_.RestoredPrinterList().empty())
        WarnAboutRestoredFile(ListFile(), pluginData_.RestoredPrinterList());
    if (saveFileRefused_ == SaveFileRefused::Folder)
        WarnAboutFile(kMessageSaveFileIsFolder, kSaveFileIsFolder, saveFile_);
    else if (saveFileRefused_ == SaveFileRefused::TooLong)
        Warn(FormatLangText(AppText(kMessageSaveFileTooLong, kSaveFileTooLong),
                            {std::to_wstring(CExtCommandLineInfo::kSaveFilePathChars), saveFile_})
                 .c_str(),
             {saveFile_});

    // 11. The host data block's switches.
    std::memset(host_->reserved3, 0, sizeof host_->reserved3);
    host_->pluginDataMgr = &pluginData_;
    ReadSettingSwitches(settingPath, mode, *host_);
    std::memset(host_->reserved4 + 4, 0, 4);  // the field at 12136
    host_->reserved8 = 3;
    host_->reserved9 = 3;
    // Needs the language folder and id, so it can't move ahead of step 10.
    ReadSupportedInterfaces(settingPath, &appInfo_, host_->languageFolder, static_cast<uint32_t>(host_->langId), *host_);

    // 12. The communication object.
    if (mode != 4) {
        // connection_ owns the object. In mode 4 comm_ stays null, so later steps test it first.
        // Its function table is used only after Module() has shown that the library is loaded.
        comm_ = &connection_.CommObject();
        if (comm_->Module()) {
            int caller = commandLine_.GetCallerKind();
            // Caller kinds 1 to 4 pass through; anything else is sent as 0, so 7 becomes 0.
            comm_->Functions().VQC_SetCaller(caller >= 1 && caller <= 4 ? static_cast<uint32_t>(caller) : 0);
            comm_->Functions().VQC_SetModelType(1);
        }
    }

    // 13. The engines.
    engines_.SetEngineFolder(appInfo_.GetFolder(0));
    engines_.SetInitArg(comm_ ? static_cast<IVQCommEx*>(comm_) : nullptr);
    // Each manager obtained here is given back with Release in ExitInstance, which tests the
    // pointer first.
    engines_.GetManager(ENGINE_CUSTOMIZE_VALUE, &customizeValue_);
    engines_.GetManager(ENGINE_REAL_TIME_CMD, &realTime_);
    host_->engineManager = &engines_;

    // 14. The printer selection.
    PrinterChoiceServices services;
    services.messageBox = &messageBox_;
    services.commandLine = &commandLine_;
    services.appInfo = &appInfo_;
    services.modelInfo = &modelInfo_;
    services.customizeValue = customizeValue_;
    services.realTime = realTime_;
    services.requestApp = this;
    services.connection = &connection_;
    services.comm = comm_;
    // The dialog copies the block now, so all that it needs must be in host_ by this point. Until
    // step 16 copies it back, changes belong in dialog->HostData(); anything written to host_ in
    // between would be overwritten.
    std::unique_ptr<IPrinterSelect> dialog = CreatePrinterSelect(*host_, services);
    if (mode == 100) {
        dialog->SetDriverNameFilter(appInfo_.DriverName());
        if (host_->queueOption[0])
            dialog->SetPrinterNameFilter(host_->queueOption);
    }

    // 15. The port.
    if (!ChoosePort(*dialog))
        return false;

    // 16. The dialog's block becomes the application's.
    startupPortResult_ = mode == 4 ? kResultNoPort : dialog->LastTestResult();
    HostDataBlock& chosen = dialog->HostData();
    std::memcpy(host_.get(), &chosen, sizeof(HostDataBlock));
    host_->comm = comm_;
    // The language id may have changed with the dialog's block, so it is set again here and the
    // texts are loaded again in step 20.
    localize_.SetLangID(static_cast<uint32_t>(host_->langId));

    // 17. The chosen queue's name.
    if (mode == 100 && host_->queueOption[0] == 0)
        dialog->GetSelectedQueueName(host_->queueOption);
    dialog.reset();

    // 18. Pending input. A device that never stops sending is not waited for forever.
    if (comm_) {
        uint8_t buffer[256];
        // Stops at the first read that returns non-zero, or after 4096 reads of up to 256 bytes,
        // which is 1,048,576 bytes at most.
        for (int i = 0; i < 4096; ++i) {
            uint32_t got = 0;
            if (comm_->Read(buffer, sizeof buffer, &got, 2) != 0)
                break;
        }
    }

    // 19. Product id and function 6.
    ReadProductId();

    // 20. The application's texts in the language now in force.
    if (!localize_.LoadSection(L"VQ_UTILITY_APP", &appTexts_) ||
        !MissingLanguageSections(host_->languageFolder, static_cast<uint32_t>(host_->langId)).empty()) {
        // The splash may be running from ChoosePort on, so it is ended before the message.
        EndSplash();
        Warn(kReinstall);
        return false;
    }

    // 21. The stored page data of this printer. A setting file that no list names, because the
    // list was not written after it, is this printer's all the same.
    if (KeepsSettingFile()) {
        // Must come before the path lookup, which can then find the adopted folder. A file named
        // on the command line doesn't need it.
        if (!UsesOwnSettingFile())
            pluginData_.AdoptPrinterFolder(DataFolder(), host_->port.deviceName, host_->port.portName);
        const std::wstring path = SettingFileOfThisRun();
        if (!path.empty()) {
            const int read = pluginData_.ReadSettingFile(path);
            if (!pluginData_.RestoredSettingFile().empty()) {
                EndSplash();
                WarnAboutRestoredFile(path, pluginData_.RestoredSettingFile());
            }
            // Other unsuccessful results stay silent; the warning comes when the manager itself
            // names this path as the file it could not read.
            if (read != PDM_OK && pluginData_.UnreadSettingFile() == path) {
                EndSplash();
                WarnAboutFile(kMessageSettingFileUnreadable, kSettingFileUnreadable, path);
            }
        }
    }

    // 22. The main window with its panes and the tree menu (which loads the plug-ins).
    ShellContext context;
    context.app = this;
    context.host = host_.get();
    context.startupPortResult = startupPortResult_;
    // In mode 4 alone the window gets a way to write before it closes, because there the user can
    // still go back. Otherwise ExitInstance does the writing.
    if (mode == 4)
        context.writeOnClose = [this](HWND owner) { return WriteOnClose(owner); };
    frame_ = std::make_unique<CMainFrame>(context);
    if (!frame_->CreateFrame()) {
        EndSplash();
        return false;
    }
    mainWindow_ = frame_->Handle();
    // Unlike mainWindow_, which ExitInstance clears, this stays set, so that ExitInstance can
    // still tell whether the start got as far as a window.
    mainWindowMade_ = true;

    // 23. The splash ends and the main window shows.
    EndSplash();
    frame_->Show(SW_SHOW);
    ::UpdateWindow(frame_->Handle());
    ::BringWindowToTop(frame_->Handle());
    ::SetForegroundWindow(frame_->Handle());
    return true;
}

// Tries the sources in a fixed order: a port option from the command line, then mode 3's remote
// port, then the dialog for every mode but 4, which needs no port. The choice ends up in the
// dialog's copy of the block. False ends the start-up; where a port was at fault, the message has
// been shown here.
bool CVQUtilApp::ChoosePort(IPrinterSelect& dialog)
{
    const int mode = commandLine_.GetMode();
    // Reads mainWindow_ when it is called, because the window doesn't exist yet when the splash
    // starts.
    auto mainWindow = [this]() -> HWND { return mainWindow_; };
    const std::wstring folder = host_->languageFolder;
    const uint32_t langId = static_cast<uint32_t>(host_->langId);

    if (host_->portOption[0]) {
        if (!std::wcsstr(host_->portOption, L"KSDPRT")) {
            Warn(SectionMessage(folder, langId, L"PRT_SELECT_DLG", 3, kCannotCommunicate).c_str());
            return false;
        }
        // A port name that has the right form but isn't found doesn't end the start: the user
        // picks a printer in the dialog instead.
        PortRecord* record = dialog.FindPortRecord(host_->portOption);
        if (!record)
            return dialog.DoModal(nullptr) == IDOK;
        // The pointer from new isn't kept; the splash gets the address of splash_, and EndSplash
        // ends it through that.
        new CSplash(&splash_, mainWindow);
        // The result isn't used here, because StartUp asks the dialog for it with LastTestResult.
        // A failed test doesn't stop the start, whereas a port in use does.
        dialog.TestPort(record);
        if (dialog.OpenChosenPort(record) == kResultPortInUse) {
            EndSplash();
            Warn(SectionMessage(folder, langId, L"VQ_UTILITY_APP", 4, kPortInUse).c_str());
            return false;
        }
        return true;
    }

    if (mode == 3 && host_->remotePortOption[0]) {
        auto record = std::make_unique<PortRecord>();
        std::memset(record.get(), 0, sizeof(PortRecord));
        record->cmdLineC = 1;
        record->cmdLineA = -1;
        record->cmdLineB = -1;
        // wcsncpy adds no terminator when the text has 258 characters or more, so the zeros set
        // above have to supply it.
        std::wcsncpy(record->portPath, host_->remotePortOption, 258);
        dialog.StoreChosenPort(record.get());
        // Written to the dialog's block and not to host_, which step 16 overwrites.
        dialog.HostData().interfaceType = 6;
        new CSplash(&splash_, mainWindow);
        uint32_t test = dialog.TestPort(record.get());
        if (dialog.OpenChosenPort(record.get()) == kResultPortInUse) {
            EndSplash();
            Warn(SectionMessage(folder, langId, L"VQ_UTILITY_APP", 4, kPortInUse).c_str());
            return false;
        }
        // A remote printer that doesn't answer brings a warning, but the program still opens. The
        // test comes after the open, so a port in use is reported by its own message alone.
        if (test != 0) {
            EndSplash();
            Warn(SectionMessage(folder, langId, L"PRT_SELECT_DLG", 3, kCannotCommunicate).c_str());
        }
        return true;
    }

    if (mode != 4)
        return dialog.DoModal(nullptr) == IDOK;

    // Save-file mode: no port; the device name from the n option or the model.
    wchar_t name[260] = L"";
    unsigned long length = 260;
    std::wstring deviceName;
    if (commandLine_.GetParam(PARAM_DEVICE_NAME, name, &length))
        deviceName = name;
    else
        deviceName = ModelNameOfModelInfo();
    // The name goes into the dialog's copy so that it survives step 16; later it serves to find
    // the printer's setting file.
    CopyField(dialog.HostData().port.deviceName, 260, deviceName.c_str());
    return true;
}

// Relies on startupPortResult_ and on the block already copied back from the dialog. The id is set
// to 0 first, so a missing library, a missing function or a failed call leaves it at 0 without a
// message.
void CVQUtilApp::ReadProductId()
{
    const int mode = commandLine_.GetMode();
    host_->productId = 0;
    if (mode != 4 && startupPortResult_ == 0) {
        HMODULE library = ::LoadLibraryW(L"Tallykeep.dll");
        if (library) {
            typedef void*(__stdcall * InitializeProc)(void* comm);
            typedef int(__stdcall * FinalizeProc)(void** handle);
            typedef int(__stdcall * GetDeviceIdProc)(void* handle, int* id);
            auto initialize = reinterpret_cast<InitializeProc>(::GetProcAddress(library, "Initialize"));
            auto finalize = reinterpret_cast<FinalizeProc>(::GetProcAddress(library, "Finalize"));
            auto getDeviceId = reinterpret_cast<GetDeviceIdProc>(::GetProcAddress(library, "GetDeviceID"));
            // All three functions are required before the first is called: a handle from
            // Initialize must also be given back by Finalize.
            if (initialize && finalize && getDeviceId) {
                void* handle = initialize(comm_);
                if (handle) {
                    int id = 0;
                    if (getDeviceId(handle, &id) == 1)
                        host_->productId = id;
                    // Must come before FreeLibrary, which may unload the code that Finalize runs.
                    finalize(&handle);
                }
            }
            ::FreeLibrary(library);
        }
    }
    host_->function6Supported = 0;
    host_->saveFileModeFlag1 = 0;
    host_->saveFileModeFlag2 = 0;
    host_->reserved5 = 0;
    std::memset(host_->reserved6, 0, sizeof host_->reserved6);
    host_->supportARP = 1;
    if (mode == 4) {
        // There is no device to ask in mode 4, so function 6 counts as supported.
        host_->function6Supported = 1;
    } else if (startupPortResult_ == 0 && comm_ && comm_->Module()) {
        uint32_t supported = 0;
        // Two conditions: the call itself must return 0, and the value it fills in must be
        // non-zero.
        if (comm_->Functions().VQC_IsSupported(6, &supported) == 0 && supported != 0)
            host_->function6Supported = 1;
    }
    host_->saveFileModeFlag1 = mode == 4 ? 1 : 0;
    host_->saveFileModeFlag2 = mode == 4 ? 1 : 0;
}

// The order matters: the frame goes first, as it uses the objects released below; the device name
// is sent while the communication library still runs; and the managers are released before that
// library is terminated.
int CVQUtilApp::ExitInstance()
{
    frame_.reset();
    mainWindow_ = nullptr;
    const int mode = commandLine_.GetMode();

    // 1. The device name of the printer-setting data goes to the port.
    if (comm_) {
        std::vector<uint8_t> block(1172, 0);
        if (pluginData_.GetData(0x10001, block.data(), 1172) == 0) {
            wchar_t name[260] = L"";
            // Copies at most 518 bytes, the 520 of the buffer less one character, which is below
            // the 960 bytes that follow offset 212. That makes 259 characters, and the next line
            // terminates them.
            std::memcpy(name, block.data() + 212, std::min<size_t>(sizeof name - sizeof(wchar_t), 1172 - 212));
            name[259] = 0;
            if (name[0] && comm_->Module()) {
                auto record = std::make_unique<PortRecord>();
                std::memset(record.get(), 0, sizeof(PortRecord));
                // The current port record is read first, so that only its device name changes.
                // When the names already match, the port is neither closed nor set again.
                if (comm_->Functions().VQC_GetPort(record.get()) == 0 &&
                    std::wcsncmp(record->deviceName, name, 260) != 0) {
                    // The new record is set only once the port has closed successfully; otherwise
                    // the port keeps its old name.
                    if (comm_->Close() == 0) {
                        CopyField(record->deviceName, 260, name);
                        comm_->Functions().VQC_SetPort(record.get());
                    }
                }
            }
        }
    }

    // 2. The held managers.
    if (customizeValue_) {
        engines_.Release(ENGINE_CUSTOMIZE_VALUE);
        customizeValue_ = nullptr;
    }
    if (realTime_) {
        engines_.Release(ENGINE_REAL_TIME_CMD);
        realTime_ = nullptr;
    }

    // 3. The communication library.
    if (comm_ && comm_->Module())
        comm_->Functions().VQC_Terminate();

    // 4. The printer list and the setting file (in save-file mode written as the window
    // closed, where the user could still go back; a start-up that ended before its window
    // read nothing there to write). A write that fails is said before the end.
    if (!settingsWritten_ && (mode != 4 || mainWindowMade_)) {
        // The window is gone by now, so a failure can be reported but no other file offered. This
        // still needs host_, pluginData_ and the loaded texts.
        const UnsavedSettings unsaved = WriteStoredSettings();
        if (!unsaved.text.empty()) {
            EndSplash();
            Warn(unsaved.text.c_str(), unsaved.paths);
        }
    }

    // 5. The temporary work folder, when empty.
    if (!commandLine_.GetBFlag() && host_->tempFolder[0])
        ::RemoveDirectoryW(host_->tempFolder);

    // 6. A splash that still runs.
    EndSplash();

    // 7. The job lock and the mutex.
    if (jobLockReady_) {
        ::DeleteCriticalSection(&jobLock_);
        jobLockReady_ = false;
    }
    // The mutex goes last, after the settings and the list are written, so that a new instance
    // can't start while this one is still writing them.
    if (mutex_) {
        ::CloseHandle(mutex_);
        mutex_ = nullptr;
    }
    // Mode 5 reports its own exit code; every other mode returns 1, whether or not the start-up
    // succeeded.
    return mode == 5 ? exitCode_ : 1;
}
