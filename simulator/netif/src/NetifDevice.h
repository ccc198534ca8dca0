#pragma once
// The simulated network interface of the VQ-K710: answers every request of the
// network-configuration protocol from its own state. Portable C++; the program around it
// (NetifMain.cpp) owns the sockets and the log.
//
// Settings and behaviour come as key=value texts (Configure), for example
//   mac=0026AB123456 serial=K710-0001 password=... digest=1 extended=1 wireless=1
//   busy=2 silent=1 mute=0x10 mute=QSC:0 short=0x10:30 refuse=0x64:0x1000 refusestep=F0:0x3000 stray=1
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vqnetif {

class NetifDevice {
public:
    NetifDevice();

    // Applies "key=value"; false for an unknown key or a bad value.
    bool Configure(const std::string& setting);

    // The replies to one request, in sending order (busy replies first). Empty when the device
    // stays silent or the request is not for it.
    std::vector<std::vector<uint8_t>> Handle(const uint8_t* request, size_t size);

    // The whole state as "key=value" lines (for tests to read back).
    std::string Dump() const;

    bool Silent() const { return m_silent; }
    int BusyDelayMs() const { return m_busyDelayMs; }
    const uint8_t* Mac() const { return m_mac; }

private:
    std::vector<uint8_t> Answer(const uint8_t* request, size_t size, char letter, uint32_t command);
    std::vector<uint8_t> Sequence(const uint8_t* request, size_t size, char letter);
    std::vector<uint8_t> Reply(char letter, uint32_t command, uint16_t status, size_t size) const;
    std::string MacText() const;
    bool CheckPassword(const std::string& field) const;
    std::string Credential(const std::string& field) const;
    void FactoryReset();

    // Identity.
    uint8_t m_mac[6];
    std::string m_name;
    uint16_t m_hardware;
    uint16_t m_software;
    bool m_extended;
    bool m_wireless;
    uint32_t m_capability;
    std::string m_serial;
    // Settings.
    uint16_t m_mode;
    uint8_t m_address[4];
    uint8_t m_mask[4];
    uint8_t m_gateway[4];
    std::string m_location;
    std::string m_admin;
    uint8_t m_nameFlags[2];
    std::string m_firstName;
    std::string m_secondName;
    uint8_t m_serverFlags[2];
    std::vector<uint8_t> m_servers;  // 4 bytes each
    uint8_t m_channel;
    std::string m_ssid;
    uint8_t m_wlMode, m_encryption, m_keyIndex;
    std::vector<uint8_t> m_keys;     // last key set request data
    uint8_t m_asb[12];
    uint32_t m_bufferFirst, m_bufferSecond;
    uint8_t m_connection[4];
    // Password: the MD5 of the password and the MAC text, as 32 hexadecimal characters.
    std::string m_credential;
    bool m_digest;
    bool m_loggedIn;
    std::map<std::string, int> m_counts;
    // Behaviour.
    int m_busy;
    int m_busyDelayMs;
    bool m_silent;
    bool m_stray;
    std::map<uint32_t, std::string> m_mute;  // command -> the letters it ignores (all when empty)
    std::map<uint32_t, size_t> m_short;
    std::map<uint32_t, uint16_t> m_refuse;
    std::map<uint8_t, uint16_t> m_refuseStep;
};

}  // namespace vqnetif
