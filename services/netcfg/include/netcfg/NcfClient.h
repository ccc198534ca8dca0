#pragma once
// Client of the network-configuration protocol: the process-wide client state, the exchange
// (unicast, or broadcast by MAC address on every local IPv4 network), discovery, and the
// queries and password-protected changes on which the NCF functions are built.
// Everything runs synchronously on the caller's thread, one operation at a time per process
// (no lock). Operations return NCF_OK or an NCF_ERR_ value.
#include "services/NcfTypes.h"

#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ncf {

const int kMaxBroadcastSockets = 16;

struct ClientState {
    uint8_t send[1024];
    uint8_t receive[1024];
    uint8_t mac[6];                 // current MAC address (of the sequence query)
    uint16_t lastStatus;
    bool wireless;
    bool serialText;
    bool newHardware;
    std::vector<NcfDeviceRecord> devices;
    SOCKET broadcastSockets[kMaxBroadcastSockets];
    uint32_t broadcastAddresses[kMaxBroadcastSockets];
    int broadcastCount;
    int timeoutSeconds;
    int sends;
    int lastError;
    HWND progress;
    std::string snmpCommunity;
    void (*sleep)(unsigned milliseconds);
    uint32_t (*clock)();            // milliseconds, wrapping like GetTickCount
};

// The one client state of the process.
ClientState& Client();

// Settings outside the exported functions: the progress bar that the pauses move (null for
// none), the sleep used by the pauses and the clock that bounds the searches after a change
// (tests replace them to run in virtual time; null restores Sleep and GetTickCount), and the
// SNMP community of the self-test request (null restores the default).
void SetProgressControl(HWND progress);
void SetSleepHook(void (*sleep)(unsigned milliseconds));
void SetClockHook(uint32_t (*clock)());
// The client's clock, in milliseconds; compare two readings by their difference (it wraps).
uint32_t Now();
void SetSnmpCommunity(const char* community);

// Pauses count x 500 ms; before each, when firstPosition >= 0 and a progress control is
// registered, moves it to firstPosition + i.
void Pause(int count, int firstPosition);

// Sends the request in the send buffer to UDP port 3289 and waits for the reply (time-out,
// resends, busy status). With a MAC the request is broadcast on every local network and only a
// reply holding that MAC at macOffset is taken. Returns the length of the accepted reply, now
// in the receive buffer, or a negative result.
int Exchange(SOCKET s, uint32_t address, int sendLength, const uint8_t* mac, int macOffset,
             uint32_t* responder);

// Discovery: fills the device list; 0 or a negative result. ListDevices returns the count.
int Discover(uint32_t addressFilter, int waitSeconds);
int ListDevices(uint32_t addressFilter, int waitSeconds);
void CloseBroadcastSockets();

// Queries.
int QueryDeviceInfo(SOCKET s, uint32_t address, const uint8_t* mac);
int QueryNICInfo(SOCKET s, uint32_t address, NcfNicInfo* info);
int QueryTcpIpSettings(SOCKET s, uint32_t address, const uint8_t* mac, NcfTcpIpSettings* tcpip,
                       NcfWirelessSettings* wireless, uint32_t* responder);
int QueryWiFiStatus(SOCKET s, uint32_t address, NcfWiFiStatus* status);
int QueryDnsSettings(SOCKET s, uint32_t address, NcfDnsSettings* dns);
// Location (3) or administrator (4) text: 256 bytes.
int QueryText(SOCKET s, uint32_t address, uint32_t command, char* text256);
// A query whose reply length is returned (the reply stays in the receive buffer).
int QueryRaw(SOCKET s, uint32_t address, uint32_t command);
// A control request; its reply's status decides: non-zero gives NCF_ERR_REPLY.
int Control(SOCKET s, uint32_t address, uint32_t command, const uint8_t* data, size_t size);

// Steps of the change sequence.
int QueryMacAddress(SOCKET s, uint32_t address, const uint8_t* mac);
bool QueryDigestMode(SOCKET s, uint32_t address, const uint8_t* mac);
int Login(SOCKET s, uint32_t address, const uint8_t* mac, const char* password, bool digest);
int Commit(SOCKET s, uint32_t address, const uint8_t* mac, const char* password, bool digest);
int Logout(SOCKET s, uint32_t address, const char* password, bool digest);
int ResetInterface(SOCKET s, uint32_t address, const uint8_t* mac, const char* password, bool digest);

// Changes.
int SetAdminLocationCore(SOCKET s, uint32_t address, const char* admin, const char* location,
                         const char* password);
int SetLocationCore(SOCKET s, uint32_t address, const char* location, const char* password);
int SetAdminCore(SOCKET s, uint32_t address, const char* admin, const char* password);
int SetDnsCore(SOCKET s, uint32_t address, const NcfDnsSettings* dns, const char* password);
int SetSettingsCore(SOCKET s, uint32_t address, const uint8_t* mac, const NcfTcpIpSettings* tcpip,
                    const NcfWirelessSettings* wireless, const char* password);
int ChangePasswordCore(SOCKET s, uint32_t address, const char* oldPassword, const char* newPassword);
// Factory reset of the interface; by MAC it is committed as well. Pauses afterwards.
int ResetCore(SOCKET s, uint32_t address, const uint8_t* mac, const char* password);

}  // namespace ncf
