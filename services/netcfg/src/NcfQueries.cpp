// Queries of the client: device information, TCP/IP and wireless settings, names and DNS,
// texts and the printer-side values.
#include "netcfg/NcfClient.h"

#include "netcfg/NcfReplies.h"
#include "netcfg/NcfRequests.h"

#include <cstring>

namespace ncf {

// Builds the request in the shared send buffer and leaves the reply in the shared receive buffer,
// so a caller must read the reply before the next exchange. A negative result is an error;
// otherwise callers use it as the reply's length. The device's status is not judged here.
int QueryRaw(SOCKET s, uint32_t address, uint32_t command)
{
    const int n = int(BuildQuery(Client().send, command));
    return Exchange(s, address, n, nullptr, -1, nullptr);
}

// Unlike QueryRaw, it turns a non-zero status from the device into NCF_ERR_REPLY.
int Control(SOCKET s, uint32_t address, uint32_t command, const uint8_t* data, size_t size)
{
    ClientState& c = Client();
    const int n = int(BuildControl(c.send, command, data, size));
    const int r = Exchange(s, address, n, nullptr, -1, nullptr);
    if (r < 0) return r;
    return c.lastStatus != 0 ? NCF_ERR_REPLY : NCF_OK;
}

// Stores what the device can do in the client state only after the reply has been read
// successfully. QueryTcpIpSettings relies on these flags to choose its further queries.
int QueryDeviceInfo(SOCKET s, uint32_t address, const uint8_t* mac)
{
    ClientState& c = Client();
    const int n = int(BuildQuery(c.send, kCmdDeviceInfo));
    const int r = Exchange(s, address, n, mac, mac ? kMacOffsetDeviceInfo : -1, nullptr);
    if (r < 0) return r;
    DeviceInfo info;
    const int read = ReadDeviceInfo(c.receive, r, info);
    if (read < 0) return read;
    c.wireless = info.wireless;
    c.newHardware = info.newHardware;
    c.serialText = info.serialText;
    return NCF_OK;
}

// Reads straight from the reply that QueryDeviceInfo left in the receive buffer, so no exchange
// may come in between. ReadDeviceInfo has already made sure of 68 bytes, which covers the offsets
// used here. Versions are high byte first: 0x12, 0x34 gives 0x1234.
int QueryNICInfo(SOCKET s, uint32_t address, NcfNicInfo* info)
{
    if (!info) return NCF_ERR_PARAM;
    std::memset(info, 0, sizeof *info);
    const int r = QueryDeviceInfo(s, address, nullptr);
    if (r < 0) return r;
    const uint8_t* reply = Client().receive;
    std::memcpy(info->mac, reply + 54, 6);
    info->address = address;
    info->hardwareVersion = uint16_t((reply[50] << 8) | reply[51]);
    info->softwareVersion = uint16_t((reply[52] << 8) | reply[53]);
    info->wireless = Client().wireless ? 1 : 0;
    return NCF_OK;
}

// The device information must come first, as it refreshes the flags tested below. A null tcpip or
// wireless skips that part, and wireless stays untouched when the device reports none.
int QueryTcpIpSettings(SOCKET s, uint32_t address, const uint8_t* mac, NcfTcpIpSettings* tcpip,
                       NcfWirelessSettings* wireless, uint32_t* responder)
{
    ClientState& c = Client();
    int r = QueryDeviceInfo(s, address, mac);
    if (r < 0) return r;
    if (tcpip) {
        const int n = int(BuildQuery(c.send, kCmdTcpIp));
        r = Exchange(s, address, n, mac, mac ? kMacOffsetTcpIp : -1, responder);
        if (r < 0) return r;
        r = ReadTcpIp(c.receive, r, *tcpip);
        if (r < 0) return r;
        if (c.serialText) {
            r = QueryRaw(s, address, kCmdSerialText);
            // The serial text is optional: a failure leaves it all zero and clears the status, so
            // that the settings already read still count as a success.
            if (r < 0 || c.lastStatus != 0 || ReadSerialText(c.receive, r, tcpip->serial) < 0) {
                std::memset(tcpip->serial, 0, sizeof tcpip->serial);
                c.lastStatus = 0;
            }
        }
        tcpip->newHardware = c.newHardware ? 1 : 0;
    }
    if (wireless && c.wireless) {
        r = QueryRaw(s, address, kCmdWirelessInfo);
        if (r < 0) return r;
        r = ReadWirelessInfo(c.receive, r, *wireless);
        if (r < 0) return r;
        r = QueryRaw(s, address, kCmdWirelessMode);
        if (r < 0) return r;
        r = ReadWirelessMode(c.receive, r, *wireless);
        if (r < 0) return r;
    }
    return NCF_OK;
}

int QueryWiFiStatus(SOCKET s, uint32_t address, NcfWiFiStatus* status)
{
    if (!status) return NCF_ERR_PARAM;
    const int r = QueryRaw(s, address, kCmdWiFiStatus);
    if (r < 0) return r;
    return ReadWiFiStatus(Client().receive, r, *status);
}

// The names must be copied out before the second query reuses the receive buffer. If that query
// fails, dns already holds the names.
int QueryDnsSettings(SOCKET s, uint32_t address, NcfDnsSettings* dns)
{
    if (!dns) return NCF_ERR_PARAM;
    int r = QueryRaw(s, address, kCmdNames);
    if (r < 0) return r;
    r = ReadNames(Client().receive, r, *dns);
    if (r < 0) return r;
    r = QueryRaw(s, address, kCmdDnsServers);
    if (r < 0) return r;
    return ReadDnsServers(Client().receive, r, *dns);
}

// The caller's buffer must hold 256 bytes. It is made an empty text first, so it stays empty on
// failure.
int QueryText(SOCKET s, uint32_t address, uint32_t command, char* text256)
{
    if (!text256) return NCF_ERR_PARAM;
    text256[0] = '\0';
    const int r = QueryRaw(s, address, command);
    if (r < 0) return r;
    return ReadText(Client().receive, r, text256);
}

}  // namespace ncf
