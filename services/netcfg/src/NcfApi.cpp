// The exported network-configuration functions: argument checks, one UDP socket per call, and
// the client operation beneath.
#include "services/NcfApi.h"

#include "netcfg/NcfClient.h"
#include "netcfg/NcfImports.h"
#include "netcfg/NcfReplies.h"
#include "netcfg/NcfRequests.h"
#include "netcfg/NcfSnmp.h"

#include <cstring>

using namespace ncf;

namespace {

const int32_t kVersion = 0x310;
const size_t kApiPasswordMax = 16;
// In memory these are the bytes 7F 00 00 01, which little-endian Windows reads as 0x0100007F, so
// the constant compares directly with a settings address without conversion.
const uint32_t kLoopback = 0x0100007F;  // 127.0.0.1 in network byte order
// The result of a call into a module that could not be made callable (see BindImports): as if
// no socket could be made, since Windows Sockets cannot be reached. The functions whose
// no-socket result is NCF_ERR_PARAM give that, NCFStartup and NCFGetLastError WSASYSNOTREADY.
const int32_t kUnusable = NCF_ERR_SOCKET;

// strnlen looks at no more than 17 characters, so a very long string costs nothing extra. A
// password of 16 characters passes and one of 17 is refused. Null counts as not too long, so
// callers test for null themselves before they come here.
bool PasswordTooLong(const char* password)
{
    return password && strnlen(password, kApiPasswordMax + 1) > kApiPasswordMax;
}

// A UDP socket for one call; INVALID_SOCKET with the error recorded when none can be made.
SOCKET OpenSocket(bool broadcast)
{
    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s == INVALID_SOCKET) {
        Client().lastError = WSAGetLastError();
        return s;
    }
    if (broadcast) {
        BOOL on = TRUE;
        // SO_BROADCAST must be on before a datagram may go to a broadcast address; without it
        // sendto fails with WSAEACCES. On failure the error is saved before closesocket, which may
        // overwrite it.
        if (setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on) != 0) {
            Client().lastError = WSAGetLastError();
            closesocket(s);
            return INVALID_SOCKET;
        }
    }
    return s;
}

// A failed close is only recorded in lastError; the result of the operation that used the socket
// still stands.
void CloseSocket(SOCKET s)
{
    if (closesocket(s) != 0) Client().lastError = WSAGetLastError();
}

// Runs op on a fresh socket: the common frame of every function that talks to a device.
template <typename Op>
int32_t WithSocket(bool broadcast, int32_t noSocket, Op op)
{
    SOCKET s = OpenSocket(broadcast);
    // The caller chooses this result because the functions do not agree on it: NCFClearBuffer,
    // NCFGetBufferSize and NCFGetConnectionIP report NCF_ERR_PARAM, the others NCF_ERR_SOCKET.
    if (s == INVALID_SOCKET) return noSocket;
    // The result is held so that the socket is closed before returning. It belongs to this frame:
    // op may use it but must neither close it nor keep it.
    const int32_t r = op(s);
    CloseSocket(s);
    return r;
}

// Tests the ranges before a socket is opened, so a refused value sends nothing. Channel 11 passes
// and 12 fails, and the accepted modes are exactly 0, 1, 4 and 5. A key length of 0 passes beside
// 5 and 13.
int32_t CheckWirelessSettings(const NcfWirelessSettings& w)
{
    if (w.channel < 1 || w.channel > 11) return NCF_ERR_PARAM;
    if (w.mode != 0 && w.mode != 1 && w.mode != 4 && w.mode != 5) return NCF_ERR_PARAM;
    if (w.encryption > 3 || w.keyIndex > 3) return NCF_ERR_PARAM;
    if (w.keyLength != 0 && w.keyLength != 5 && w.keyLength != 13) return NCF_ERR_PARAM;
    return NCF_OK;
}

// A null tcpip or wireless skips its own checks, while the password is required in every case. The
// order decides the code: bad settings together with an overlong password give NCF_ERR_PARAM, and
// NCF_ERR_PASSWORD comes only when all else has passed.
int32_t CheckSettings(const NcfTcpIpSettings* tcpip, const NcfWirelessSettings* wireless, const char* password)
{
    if (tcpip) {
        if (tcpip->address == kLoopback || tcpip->address == INADDR_BROADCAST) return NCF_ERR_PARAM;
        if (reinterpret_cast<const uint8_t*>(&tcpip->mask)[0] != 255) return NCF_ERR_PARAM;
    }
    if (wireless && CheckWirelessSettings(*wireless) < 0) return NCF_ERR_PARAM;
    if (!password) return NCF_ERR_PARAM;
    if (PasswordTooLong(password)) return NCF_ERR_PASSWORD;
    return NCF_OK;
}

// Shared by NCFSetLocation and NCFSetAdmin. Any command other than kCmdLocation takes the
// administrator path, so a new text command needs a branch of its own here.
int32_t SetText(uint32_t address, uint32_t command, const char* text, const char* password)
{
    if (!text || !password) return NCF_ERR_PARAM;
    if (PasswordTooLong(password)) return NCF_ERR_PASSWORD;
    return WithSocket(false, NCF_ERR_SOCKET, [&](SOCKET s) {
        return command == kCmdLocation ? SetLocationCore(s, address, text, password)
                                       : SetAdminCore(s, address, text, password);
    });
}

int32_t GetText(uint32_t address, uint32_t command, char* text256)
{
    if (!text256) return NCF_ERR_PARAM;
    // Emptied before the socket is opened, so the caller has a valid empty string even when no
    // socket can be made.
    text256[0] = '\0';
    return WithSocket(false, NCF_ERR_SOCKET, [&](SOCKET s) { return QueryText(s, address, command, text256); });
}

// Sends a control command that needs no password. The data bytes may sit on the caller's stack
// because the exchange has ended when this returns; a command without data passes null and size 0.
int32_t SimpleControl(uint32_t address, uint32_t command, const uint8_t* data, size_t size, int32_t noSocket)
{
    return WithSocket(false, noSocket, [&](SOCKET s) { return Control(s, address, command, data, size); });
}

}  // namespace

extern "C" {

int32_t NCFAPI NCFStartup()
{
    // The import check opens each exported function, since the Winsock calls below it depend on
    // the binding. The results here are Winsock codes, not NCF ones: 0 is success, and WSAStartup
    // returns its error directly instead of leaving it for WSAGetLastError.
    if (!BindImports()) return WSASYSNOTREADY;
    WSADATA data;
    return WSAStartup(MAKEWORD(1, 1), &data);
}

int32_t NCFAPI NCFCleanup()
{
    // Winsock counts its users, so each successful NCFStartup needs one NCFCleanup; only the last
    // one in the process releases the library.
    if (!BindImports()) return SOCKET_ERROR;
    return WSACleanup();
}

int32_t NCFAPI NCFGetVersion()
{
    BindImports();  // the version needs nothing of the module
    return kVersion;
}

int32_t NCFAPI NCFGetLastError()
{
    if (!BindImports()) return WSASYSNOTREADY;
    // Comes from the client state, where the socket helpers save the code at the point of failure,
    // because a later Winsock call could replace what WSAGetLastError returns.
    return Client().lastError;
}

int32_t NCFAPI NCFGetMaxTimeout()
{
    if (!BindImports()) return kUnusable;
    return Client().timeoutSeconds;
}

int32_t NCFAPI NCFSetMaxTimeout(int32_t seconds)
{
    if (!BindImports()) return kUnusable;
    // A negative time-out would end every later request at once: refused, the setting kept.
    if (seconds < 0) return NCF_ERR_PARAM;
    // Zero restores the default of 6 seconds that MakeState also sets, so the two must change
    // together. The value now in force is returned: setting 0 gives 6, setting 10 gives 10.
    Client().timeoutSeconds = seconds == 0 ? 6 : seconds;
    return Client().timeoutSeconds;
}

int32_t NCFAPI NCFGetMaxRetry()
{
    if (!BindImports()) return kUnusable;
    return Client().sends;
}

int32_t NCFAPI NCFSetMaxRetry(int32_t count)
{
    if (!BindImports()) return kUnusable;
    if (count < 0) return NCF_ERR_PARAM;
    // The number counts all sends, not repeats after the first: 1 sends a request once and 2
    // allows one repeat. Zero restores the default of 2, the same as in MakeState.
    Client().sends = count == 0 ? 2 : count;
    return Client().sends;
}

int32_t NCFAPI NCFListUp(uint32_t addressFilter, int32_t waitSeconds)
{
    if (!BindImports()) return kUnusable;
    SOCKET s = OpenSocket(true);
    if (s == INVALID_SOCKET) return NCF_ERR_SOCKET;
    // The result is the number of devices listed, or a negative error. With a result of 3,
    // NCFGetNIC takes the indexes 0 to 2 until the next listing replaces the records.
    const int32_t r = ListDevices(addressFilter, waitSeconds);
    CloseSocket(s);
    // Discovery leaves its per-address sockets open on every way out, errors included, so they are
    // closed here before returning.
    CloseBroadcastSockets();
    return r;
}

int32_t NCFAPI NCFGetNIC(int32_t index, NcfNicInfo* info)
{
    if (!BindImports()) return kUnusable;
    if (!info) return NCF_ERR_PARAM;
    // Cleared before the index is tested, so a refused index leaves zeros rather than old data in
    // the caller's structure.
    std::memset(info, 0, sizeof *info);
    // Reads the records kept from the last NCFListUp and sends nothing, so the answer is only as
    // fresh as that listing. While the list is empty even index 0 gives NCF_ERR_INDEX.
    const std::vector<NcfDeviceRecord>& devices = Client().devices;
    if (index < 0 || size_t(index) >= devices.size()) return NCF_ERR_INDEX;
    const NcfDeviceRecord& d = devices[size_t(index)];
    std::memcpy(info->mac, d.mac, 6);
    info->address = d.address;
    info->hardwareVersion = d.hardwareVersion;
    info->softwareVersion = d.softwareVersion;
    info->wireless = d.wireless;
    return NCF_OK;
}

int32_t NCFAPI NCFGetNICInfo(uint32_t address, NcfNicInfo* info)
{
    if (!BindImports()) return kUnusable;
    if (!info) return NCF_ERR_PARAM;
    std::memset(info, 0, sizeof *info);
    return WithSocket(false, NCF_ERR_SOCKET, [&](SOCKET s) { return QueryNICInfo(s, address, info); });
}

int32_t NCFAPI NCFGetSettingsByIP(uint32_t address, NcfTcpIpSettings* tcpip, NcfWirelessSettings* wireless)
{
    if (!BindImports()) return kUnusable;
    // Either structure may be left out, but not both, since the call would then have nowhere to
    // put an answer.
    if (!tcpip && !wireless) return NCF_ERR_PARAM;
    if (tcpip) std::memset(tcpip, 0, sizeof *tcpip);
    if (wireless) std::memset(wireless, 0, sizeof *wireless);
    // The first null stands where NCFGetSettingsByMAC passes its MAC, and the last where it passes
    // responder: the device is asked by IP address alone.
    return WithSocket(false, NCF_ERR_SOCKET,
                      [&](SOCKET s) { return QueryTcpIpSettings(s, address, nullptr, tcpip, wireless, nullptr); });
}

int32_t NCFAPI NCFGetSettingsByMAC(const uint8_t* mac, uint32_t address, NcfTcpIpSettings* tcpip,
                                   NcfWirelessSettings* wireless, uint32_t* responder)
{
    if (!BindImports()) return kUnusable;
    if (!mac || (!tcpip && !wireless)) return NCF_ERR_PARAM;
    if (tcpip) std::memset(tcpip, 0, sizeof *tcpip);
    if (wireless) std::memset(wireless, 0, sizeof *wireless);
    return WithSocket(true, NCF_ERR_SOCKET,
                      [&](SOCKET s) { return QueryTcpIpSettings(s, address, mac, tcpip, wireless, responder); });
}

int32_t NCFAPI NCFSetSettingsByIP(uint32_t address, const NcfTcpIpSettings* tcpip,
                                  const NcfWirelessSettings* wireless, const char* password)
{
    if (!BindImports()) return kUnusable;
    // Runs before the socket is made, so settings that fail the check never reach the device.
    const int32_t check = CheckSettings(tcpip, wireless, password);
    if (check < 0) return check;
    return WithSocket(false, NCF_ERR_SOCKET,
                      [&](SOCKET s) { return SetSettingsCore(s, address, nullptr, tcpip, wireless, password); });
}

int32_t NCFAPI NCFSetSettingsByMAC(const uint8_t* mac, uint32_t address, const NcfTcpIpSettings* tcpip,
                                   const NcfWirelessSettings* wireless, const char* password)
{
    if (!BindImports()) return kUnusable;
    // Tested apart from CheckSettings because a null MAC further down would mean a request by IP
    // address instead.
    if (!mac) return NCF_ERR_PARAM;
    const int32_t check = CheckSettings(tcpip, wireless, password);
    if (check < 0) return check;
    return WithSocket(true, NCF_ERR_SOCKET,
                      [&](SOCKET s) { return SetSettingsCore(s, address, mac, tcpip, wireless, password); });
}

int32_t NCFAPI NCFInitByIP(uint32_t address, const char* password)
{
    if (!BindImports()) return kUnusable;
    if (!password) return NCF_ERR_PARAM;
    return WithSocket(false, NCF_ERR_SOCKET, [&](SOCKET s) { return ResetCore(s, address, nullptr, password); });
}

int32_t NCFAPI NCFInitByMAC(const uint8_t* mac, uint32_t address, const char* password)
{
    if (!BindImports()) return kUnusable;
    if (!mac || !password) return NCF_ERR_PARAM;
    return WithSocket(true, NCF_ERR_SOCKET, [&](SOCKET s) { return ResetCore(s, address, mac, password); });
}

int32_t NCFAPI NCFChangePasswd(uint32_t address, const char* oldPassword, const char* newPassword)
{
    if (!BindImports()) return kUnusable;
    if (!oldPassword || !newPassword) return NCF_ERR_PARAM;
    // Both passwords are measured before anything is sent, so an overlong new one is refused
    // without contacting the device.
    if (PasswordTooLong(oldPassword) || PasswordTooLong(newPassword)) return NCF_ERR_PASSWORD;
    return WithSocket(false, NCF_ERR_SOCKET,
                      [&](SOCKET s) { return ChangePasswordCore(s, address, oldPassword, newPassword); });
}

int32_t NCFAPI NCFGetWiFiStatus(uint32_t address, NcfWiFiStatus* status)
{
    if (!BindImports()) return kUnusable;
    if (!status) return NCF_ERR_PARAM;
    std::memset(status, 0, sizeof *status);
    return WithSocket(false, NCF_ERR_SOCKET, [&](SOCKET s) { return QueryWiFiStatus(s, address, status); });
}

int32_t NCFAPI NCFGetLocation(uint32_t address, char* location256)
{
    if (!BindImports()) return kUnusable;
    return GetText(address, kCmdLocation, location256);
}

int32_t NCFAPI NCFGetAdmin(uint32_t address, char* admin256)
{
    if (!BindImports()) return kUnusable;
    return GetText(address, kCmdAdmin, admin256);
}

int32_t NCFAPI NCFSetLocation(uint32_t address, const char* location, const char* password)
{
    if (!BindImports()) return kUnusable;
    return SetText(address, kCmdLocation, location, password);
}

int32_t NCFAPI NCFSetAdmin(uint32_t address, const char* admin, const char* password)
{
    if (!BindImports()) return kUnusable;
    return SetText(address, kCmdAdmin, admin, password);
}

int32_t NCFAPI NCFSetAdminLocation(uint32_t address, const char* admin, const char* location, const char* password)
{
    if (!BindImports()) return kUnusable;
    if (!admin || !location || !password) return NCF_ERR_PARAM;
    if (PasswordTooLong(password)) return NCF_ERR_PASSWORD;
    // Both texts go to the core in one call, on one socket and with the password given once,
    // unlike two separate calls of NCFSetAdmin and NCFSetLocation.
    return WithSocket(false, NCF_ERR_SOCKET,
                      [&](SOCKET s) { return SetAdminLocationCore(s, address, admin, location, password); });
}

int32_t NCFAPI NCFGetDNS(uint32_t address, NcfDnsSettings* dns)
{
    if (!BindImports()) return kUnusable;
    if (!dns) return NCF_ERR_PARAM;
    std::memset(dns, 0, sizeof *dns);
    return WithSocket(false, NCF_ERR_SOCKET, [&](SOCKET s) { return QueryDnsSettings(s, address, dns); });
}

int32_t NCFAPI NCFSetDNS(uint32_t address, const NcfDnsSettings* dns, const char* password)
{
    if (!BindImports()) return kUnusable;
    if (!dns || !password) return NCF_ERR_PARAM;
    if (PasswordTooLong(password)) return NCF_ERR_PASSWORD;
    return WithSocket(false, NCF_ERR_SOCKET, [&](SOCKET s) { return SetDnsCore(s, address, dns, password); });
}

int32_t NCFAPI NCFGetASB(uint32_t address, uint8_t* asb12)
{
    if (!BindImports()) return kUnusable;
    if (!asb12) return NCF_ERR_PARAM;
    // Writes the full 12 bytes whatever happens later, so the caller's array must have room for
    // them.
    std::memset(asb12, 0, 12);
    return WithSocket(false, NCF_ERR_SOCKET, [&](SOCKET s) {
        // A negative value is an error, otherwise it is the length of the reply now in the shared
        // receive buffer. It must be read before another exchange, which clears that buffer.
        const int r = QueryRaw(s, address, kCmdAsb);
        return r < 0 ? r : ReadAsb(Client().receive, r, asb12);
    });
}

int32_t NCFAPI NCFReset(uint32_t address)
{
    if (!BindImports()) return kUnusable;
    // The command carries a single data byte of 1 and no password, unlike NCFInitByIP and
    // NCFInitByMAC, which pass one to ResetCore.
    const uint8_t one = 1;
    return SimpleControl(address, kCmdReset, &one, 1, NCF_ERR_SOCKET);
}

int32_t NCFAPI NCFClearBuffer(uint32_t address)
{
    if (!BindImports()) return NCF_ERR_PARAM;
    // Passes no data bytes, and NCF_ERR_PARAM as the result when no socket can be made.
    return SimpleControl(address, kCmdClearBuffer, nullptr, 0, NCF_ERR_PARAM);
}

int32_t NCFAPI NCFGetBufferSize(uint32_t address, uint32_t* first, uint32_t* second)
{
    if (!BindImports()) return NCF_ERR_PARAM;
    // Both results are required; they are set to zero next, so a failed query does not leave the
    // caller's old values in place.
    if (!first || !second) return NCF_ERR_PARAM;
    *first = *second = 0;
    return WithSocket(false, NCF_ERR_PARAM, [&](SOCKET s) {
        const int r = QueryRaw(s, address, kCmdBufferSize);
        return r < 0 ? r : ReadBufferSize(Client().receive, r, first, second);
    });
}

int32_t NCFAPI NCFForceSend(uint32_t address, int32_t dataByte)
{
    if (!BindImports()) return kUnusable;
    // Only the low eight bits are sent: 256 becomes 0, and -1 becomes 255.
    const uint8_t b = uint8_t(dataByte);
    return SimpleControl(address, kCmdForceSend, &b, 1, NCF_ERR_SOCKET);
}

int32_t NCFAPI NCFClearTimeout(uint32_t address)
{
    if (!BindImports()) return kUnusable;
    return SimpleControl(address, kCmdClearTimeout, nullptr, 0, NCF_ERR_SOCKET);
}

int32_t NCFAPI NCFGetConnectionIP(uint32_t address, uint32_t* connection)
{
    if (!BindImports()) return NCF_ERR_PARAM;
    if (!connection) return NCF_ERR_PARAM;
    *connection = 0;
    return WithSocket(false, NCF_ERR_PARAM, [&](SOCKET s) {
        const int r = QueryRaw(s, address, kCmdConnectionIp);
        return r < 0 ? r : ReadConnectionIp(Client().receive, r, connection);
    });
}

int32_t NCFAPI NCFSelfTest(uint32_t address, int32_t valueByte)
{
    if (!BindImports()) return kUnusable;
    // Built once outside the loop, so each repeat is the same datagram with the same request id.
    // As in NCFForceSend, only the low byte of valueByte counts.
    const std::vector<uint8_t> request = BuildSelfTestRequest(Client().snmpCommunity.c_str(), uint8_t(valueByte));
    // An empty request means the community set by SetSnmpCommunity is longer than 80 characters;
    // it is refused before a socket is opened.
    if (request.empty()) return NCF_ERR_PARAM;
    return WithSocket(false, NCF_ERR_SOCKET, [&](SOCKET s) {
        ClientState& c = Client();
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = address;
        // Only the port needs htons, since the address already arrives in network order.
        to.sin_port = htons(kSnmpPort);
        // Sends again only after a full time-out without an answer. With the defaults of 2 sends
        // and 6 seconds, a silent device holds the caller for about 12 seconds.
        for (int sent = 0; sent < c.sends; ++sent) {
            sendto(s, reinterpret_cast<const char*>(request.data()), int(request.size()), 0,
                   reinterpret_cast<const sockaddr*>(&to), sizeof to);
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(s, &readable);
            timeval tv;
            tv.tv_sec = c.timeoutSeconds;
            tv.tv_usec = 0;
            // Any datagram, or an error from select, ends the repeats. The datagram is not read,
            // so NCF_OK does not tell whether the device accepted the request.
            if (select(0, &readable, nullptr, nullptr, &tv) != 0) break;
        }
        return int32_t(NCF_OK);
    });
}

}  // extern "C"
