#pragma once
// Gives a test its own device state file, port list and wire log: creates a fresh folder and
// points VQCOMM_STATE, VQCOMM_INI and VQCOMM_WIRELOG of this process at files in it. The
// library reads them at each call, so it may be loaded before the sandbox is made. Child
// processes started while the sandbox lives inherit it. The destructor restores the variables
// and removes the folder.
#include "testkit/WireLogReader.h"

#include <string>
#include <vector>

namespace vqtest {

class CommSandbox {
public:
    CommSandbox();
    ~CommSandbox();
    CommSandbox(const CommSandbox&) = delete;
    CommSandbox& operator=(const CommSandbox&) = delete;

    const std::wstring& Folder() const { return m_folder; }
    std::wstring StatePath() const { return m_folder + L"\\device.state"; }
    std::wstring IniPath() const { return m_folder + L"\\VQComm.ini"; }
    std::wstring WireLogPath() const { return m_folder + L"\\wire.log"; }

    // The port list (VQComm.ini text); without one the library offers its default USB port.
    void WriteIni(const std::string& text);
    // Sets values of the device's state ("key=value" lines), keeping the others.
    void SetState(const std::string& lines);
    std::string ReadState() const;
    // One value of the device's state; the fallback when it is not set.
    std::string StateValue(const std::string& key, const std::string& fallback = std::string()) const;

    std::vector<WireEntry> ReadWireLog() const;
    void ClearWireLog();

private:
    std::wstring m_folder;
    std::vector<std::pair<std::wstring, std::wstring>> m_saved;  // variable, old value ("\x01" = unset)
};

}  // namespace vqtest
