#pragma once
// The application object of Devicedesk: owns every service for the whole run and the host
// data block handed to the pages. InitInstance checks that the program may run, chooses and
// opens the port, reads the stored page data and creates the main window; ExitInstance
// writes the page data back and releases the engines and the communication library.
#include "CAppInfo.h"
#include "CConnectionManager.h"
#include "CExtCommandLineInfo.h"
#include "CModelInfoManager.h"
#include "CPluginDataMgr.h"
#include "EngineManager.h"
#include "localize/CLocalizeManager.h"
#include "localize/CMessageBox.h"
#include "pageframework/LangResMgr.h"
#include "services/HostDataBlock.h"
#include "services/IRequestApp.h"
#include "shellapp/StartupChecks.h"

#include <windows.h>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class CSplash;

class CVQUtilApp : public IRequestApp {
public:
    CVQUtilApp();
    ~CVQUtilApp() override;

    // IRequestApp
    int RequestInterface(int id, void** out) override;
    int ReservedRequest(uint32_t a, uint32_t b) override { return 0; }

    // Start-up; false ends the program (after ExitInstance).
    virtual BOOL InitInstance();
    // Shutdown; the process exit code.
    virtual int ExitInstance();
    // InitInstance, the message loop while it succeeded, ExitInstance.
    int Run();

    // The command line to parse instead of the process's own (tests).
    void SetCommandLine(const std::wstring& commandLine) { commandLineText_ = commandLine; }
    // The administrator test of start-up (tests: a user without the rights, which the test
    // machine's own token never is).
    void SetAdministratorCheck(bool (*check)()) { isAdministrator_ = check; }

    HostDataBlock& HostData() { return *host_; }
    uint32_t StartupPortResult() const { return startupPortResult_; }
    CMainFrame* MainFrame() const { return frame_.get(); }
    HWND MainWindow() const { return mainWindow_; }
    CExtCommandLineInfo& CommandLine() { return commandLine_; }
    CPluginDataMgr& PluginData() { return pluginData_; }
    CConnectionManager& Connection() { return connection_; }
    CEngineManager& Engines() { return engines_; }

private:
    CVQUtilApp(const CVQUtilApp&) = delete;
    CVQUtilApp& operator=(const CVQUtilApp&) = delete;

    // What a write of the settings at the end left undone: the message that says so (empty
    // when nothing), the file the settings were to go to (empty when they had none) and the
    // paths that the message names, which it shows unbroken.
    struct UnsavedSettings {
        std::wstring text;
        std::wstring file;
        std::vector<std::wstring> paths;
        // The settings are in `file`, but where the next start does not find them.
        bool inFileNotFound = false;
    };

    bool StartUp();
    void Warn(const wchar_t* text, const std::vector<std::wstring>& paths = {});
    // Message `message` of the application's texts (or the English text when the language
    // file lacks it) with the file's path in it.
    void WarnAboutFile(int message, const wchar_t* english, const std::wstring& file);
    // A file that was missing and a copy beside it that took its place.
    void WarnAboutRestoredFile(const std::wstring& file, const std::wstring& copy);
    // Message `message` of the application's texts, or the English text.
    std::wstring AppText(int message, const wchar_t* english);
    // Why a file was not written (`aside`: where the old one is when it was left aside).
    std::wstring WriteFailureReason(FileWriteFailure why, const std::wstring& aside);
    // The store's last setting-file write failed: what is said about `file`.
    UnsavedSettings SettingFileNotWritten(const std::wstring& file);
    std::wstring DataFolder();
    std::wstring ListFile();
    // The start modes that keep the settings in a file: start mode 0 for the user's own starts,
    // and save-file mode.
    bool KeepsSettingFile();
    // Save-file mode with a file named on the command line, which takes the place of the
    // printer's listed file; the printer list is then left alone.
    bool UsesOwnSettingFile();
    // The file of this run's settings (empty when the printer has none).
    std::wstring SettingFileOfThisRun();
    // The setting file of this printer and the printer list, in the start modes that keep them.
    // A list that was not written is said here, unless in save-file mode the next start would
    // not find the settings: that is left undone, for the user to answer.
    UnsavedSettings WriteStoredSettings();
    // Whether the next start, reading the printer list as it is on the disk now, finds this
    // printer's settings in `path`.
    bool NextStartFinds(const std::wstring& path);
    // Save-file mode, as the main window closes: writes the settings; when that fails the
    // user may write them to a file of their choice, close without them or go back (false).
    bool WriteOnClose(HWND owner);
    std::wstring ChooseSettingFile(HWND owner, const std::wstring& current);
    bool ChoosePort(class IPrinterSelect& dialog);
    void ReadProductId();
    void EndSplash();
    std::wstring ModelNameOfModelInfo();
    std::string ModelNameUtf8();

    int exitCode_ = 0;
    std::unique_ptr<HostDataBlock> host_;
    CPluginDataMgr pluginData_;
    uint32_t startupPortResult_ = 0x80000000u;
    CRITICAL_SECTION jobLock_;
    bool jobLockReady_ = false;
    CVQCEx* comm_ = nullptr;
    CSplash* splash_ = nullptr;
    CLangResMgr appTexts_;
    HANDLE mutex_ = nullptr;
    CEngineManager engines_;
    IManagerBase* customizeValue_ = nullptr;
    IManagerBase* realTime_ = nullptr;
    CExtCommandLineInfo commandLine_;
    CMessageBox messageBox_;
    CAppInfo appInfo_;
    CModelInfoManager modelInfo_;
    CLocalizeManager localize_;
    CConnectionManager connection_;

    std::wstring commandLineText_;
    bool (*isAdministrator_)() = IsAdministrator;
    std::unique_ptr<CMainFrame> frame_;
    volatile HWND mainWindow_ = nullptr;
    // The settings were written (or left unwritten by the user's choice) as the window closed.
    bool settingsWritten_ = false;
    bool mainWindowMade_ = false;
    // Save-file mode's file from the command line, as a full path (empty when none).
    std::wstring saveFile_;
    // Why saveFile_ is not used: a folder, or a path longer than the command line keeps (it
    // is then as given). The settings of the run then have no file of their own.
    enum class SaveFileRefused { None, Folder, TooLong };
    SaveFileRefused saveFileRefused_ = SaveFileRefused::None;
};
