#pragma once
// Starts the simulated network interface (VQNetif.exe) for one test and reads what it logged.
#include <windows.h>

#include <string>
#include <vector>

namespace ncftest {

class NetifProcess {
public:
    enum Where {
        kHere,           // this program's own network: 127.0.0.1
        kDeviceNetwork,  // the device namespace beyond the test networks (run-in-netns.sh)
    };
    // settings: "addr=127.0.0.1", device settings, ... (log, state and ready files are added).
    explicit NetifProcess(const std::vector<std::string>& settings, Where where = kHere);
    ~NetifProcess();
    NetifProcess(const NetifProcess&) = delete;
    NetifProcess& operator=(const NetifProcess&) = delete;

    bool Ready() const { return m_ready; }
    // Log lines whose first word is kind ("rx", "tx", "snmp"), without that word.
    std::vector<std::string> Log(const std::string& kind) const;
    // Hex texts of the datagrams received on port 3289.
    std::vector<std::string> Received() const;
    // A value of the device's state ("" when missing).
    std::string State(const std::string& key) const;

private:
    std::string m_base;
    PROCESS_INFORMATION m_process{};
    bool m_started = false;
    bool m_ready = false;
};

// Network-byte-order address of a dotted text.
uint32_t Addr(const char* dotted);

}  // namespace ncftest
