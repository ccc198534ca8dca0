#pragma once
// The library's state in one process: the port list, the selected port, the open connection
// with its received bytes, and the simulated device behind the port.
#include "PortConfig.h"
#include "services/VQCommApi.h"
#include "simulator/SimDevice.h"

#include <windows.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace vqcomm {

class Library {
public:
    static Library& Instance();

    uint32_t EnumPort(PortRecord** array, uint32_t count, uint32_t* countOut, uint32_t flag);
    uint32_t EnumDevPort(const wchar_t* kind, PortRecord** array, uint32_t capacity, uint32_t* needed);
    uint32_t AddPort(const PortRecord* record);
    uint32_t RemovePort(const PortRecord* record);
    uint32_t SetPort(const PortRecord* record);
    uint32_t GetPort(PortRecord* record);
    uint32_t FindPort(PortRecord* record);
    uint32_t GetPortName(const PortRecord* record, wchar_t* out, uint32_t capacity);
    uint32_t CommunicationTest(PortRecord* record);

    uint32_t Open(uint32_t mode);
    uint32_t Initialize();
    uint32_t Close();
    uint32_t Terminate();
    uint32_t ReopenPort();

    uint32_t Read(uint8_t* buffer, uint32_t size, uint32_t* got, uint32_t timeoutMs);
    uint32_t Write(const uint8_t* buffer, uint32_t size, uint32_t* written, uint32_t timeoutMs);
    uint32_t Purge();
    uint32_t Reset();
    uint32_t RecoverySending();
    uint32_t GetStatus(uint32_t* status);
    uint32_t GetDeviceName(char* name160);
    uint32_t GetStateText(const char* key, char* out160);

    uint32_t Lock();
    uint32_t Unlock();

    // What the status thread reports.
    struct StatusSnapshot {
        bool open = false;       // a port is open
        bool reporting = false;  // the device there sends status (the open port's device
                                 // answers a status request; with the port closed: it
                                 // answers a communication test)
        bool offline = false;    // the device is away (restarting)
        bool gone = false;       // the port's device does not answer (the open port's
                                 // status request, the closed port's communication test)
        uint32_t autoWord = 0;
        uint32_t detailWord = 0;
    };
    StatusSnapshot Snapshot();

private:
    Library();
    struct Chunk {
        std::vector<uint8_t> bytes;
        uint64_t readyMs;
        bool alone;  // a piece of a split reply: read on its own
    };

    void RefreshConfig();
    std::vector<PortDescription> PortList();
    bool DescribePort(const std::wstring& kind, const std::wstring& name, PortDescription& port);
    // By kind and name; a record that names only a path (a port given on a program's command
    // line) finds the port with that path.
    bool DescribeRecordPort(const PortRecord& record, PortDescription& port);
    bool DescribeCurrentPort(PortDescription& port);
    void EnsureCurrent();
    void FillRecord(PortRecord* r, const PortDescription& port);
    // The name the port reports for its device; empty without a device.
    static std::wstring DeviceNameOf(const PortDescription& port);
    static bool DeviceOffline();
    // What a communication test of the port answers (without its reply delay): the device
    // must answer its status request readably.
    static uint32_t TestAnswer(const PortDescription& port);
    // Whether the device's replies can be read as its status: not when it inverts every byte
    // or sends the four bytes of its automatic status in smaller pieces.
    static bool RepliesReadable(const PortDescription& port);
    // Whether the open port's device answers a status request with a status the library can
    // read: not when it is silent, answers later than a test waits, or its replies are not
    // readable.
    static bool AnswersStatus(const PortDescription& port);
    static uint64_t NowMs();
    void DropConnection();

    CRITICAL_SECTION m_cs;
    PortConfig m_config;
    bool m_configLoaded = false;
    std::wstring m_iniPath;
    bool m_iniExists = false;
    FILETIME m_iniTime = {};
    uint64_t m_iniSize = 0;

    std::vector<PortRecord> m_added;
    std::vector<std::wstring> m_removed;  // keys of configured ports removed in this process
    std::map<std::wstring, uint32_t> m_openFailuresGiven;

    PortRecord m_current;
    bool m_hasCurrent = false;
    bool m_open = false;
    std::deque<Chunk> m_rx;
    uint64_t m_takenSinceReset = 0;  // bytes written since the port opened or was reset
    bool m_dropGiven = false;        // the line dropped out since then (WriteDropAt)
    vqsim::SimState m_state;
    vqsim::SimDevice m_device;
    int m_lockCount = 0;
};

}  // namespace vqcomm
