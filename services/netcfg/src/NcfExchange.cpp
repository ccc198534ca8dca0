// The transport of the client: unicast and broadcast exchange, and discovery.
#include "netcfg/NcfClient.h"

#include "netcfg/NcfBytes.h"
#include "netcfg/NcfReplies.h"
#include "netcfg/NcfRequests.h"

#include <ws2tcpip.h>

#include <cstring>

namespace ncf {

namespace {

// Whether address is the directed broadcast address of one of this machine's IPv4 networks
// and sender lies in that network: a request to 192.168.1.255 takes the replies of the
// devices in 192.168.1.0/24.
bool FromDirectedBroadcastNetwork(uint32_t address, uint32_t sender)
{
    SOCKET t = socket(AF_INET, SOCK_DGRAM, 0);
    if (t == INVALID_SOCKET) return false;
    INTERFACE_INFO list[kMaxBroadcastSockets];
    DWORD got = 0;
    bool found = false;
    if (WSAIoctl(t, SIO_GET_INTERFACE_LIST, nullptr, 0, list, sizeof list, &got, nullptr, nullptr) == 0) {
        const size_t count = got / sizeof list[0];
        for (size_t i = 0; i < count && !found; ++i) {
            const uint32_t own = list[i].iiAddress.AddressIn.sin_addr.s_addr;
            const uint32_t mask = list[i].iiNetmask.AddressIn.sin_addr.s_addr;
            if (mask == INADDR_BROADCAST) continue;  // a single host has no broadcast address
            found = (own | ~mask) == address && (sender & mask) == (own & mask);
        }
    }
    closesocket(t);
    return found;
}

// Up to 16 IPv4 addresses of this machine, from the system's address list.
int EnumLocalAddresses(uint32_t* addresses, int max)
{
    SOCKET t = socket(AF_INET, SOCK_DGRAM, 0);
    if (t == INVALID_SOCKET) {
        Client().lastError = WSAGetLastError();
        return 0;
    }
    // Aligned to 8 because the bytes are read in place as a SOCKET_ADDRESS_LIST, which holds
    // pointers.
    alignas(8) char buffer[1024];
    DWORD got = 0;
    int count = 0;
    if (WSAIoctl(t, SIO_ADDRESS_LIST_QUERY, nullptr, 0, buffer, sizeof buffer, &got, nullptr, nullptr) == 0) {
        const SOCKET_ADDRESS_LIST* list = reinterpret_cast<const SOCKET_ADDRESS_LIST*>(buffer);
        const int n = list->iAddressCount < 16 ? list->iAddressCount : 16;
        for (int i = 0; i < n && count < max; ++i) {
            const SOCKET_ADDRESS& a = list->Address[i];
            if (a.lpSockaddr && a.lpSockaddr->sa_family == AF_INET)
                addresses[count++] = reinterpret_cast<const sockaddr_in*>(a.lpSockaddr)->sin_addr.s_addr;
        }
    } else {
        Client().lastError = WSAGetLastError();
    }
    closesocket(t);
    return count;
}

// One UDP socket bound to each local IPv4 address (port 0).
void OpenBroadcastSockets()
{
    ClientState& c = Client();
    // Closes what an earlier call left open, such as a discovery, and sets the count to zero, from
    // which the loop below appends.
    CloseBroadcastSockets();
    uint32_t addresses[kMaxBroadcastSockets];
    const int n = EnumLocalAddresses(addresses, kMaxBroadcastSockets);
    for (int i = 0; i < n; ++i) {
        SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
        if (s == INVALID_SOCKET) {
            c.lastError = WSAGetLastError();
            // An address that gives no socket is passed over and the rest still serve. If none
            // works, the count stays 0 and the next wait reports the error.
            continue;
        }
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = addresses[i];
        local.sin_port = 0;
        if (bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
            c.lastError = WSAGetLastError();
            closesocket(s);
            continue;
        }
        // Handle and address share an index, and failed addresses leave no gaps, so the first
        // broadcastCount entries are the valid ones.
        c.broadcastSockets[c.broadcastCount] = s;
        c.broadcastAddresses[c.broadcastCount] = addresses[i];
        ++c.broadcastCount;
    }
}

void SendBroadcast(int length)
{
    ClientState& c = Client();
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = INADDR_BROADCAST;
    to.sin_port = htons(kPort);
    for (int i = 0; i < c.broadcastCount; ++i) {
        SOCKET s = c.broadcastSockets[i];
        BOOL on = TRUE, off = FALSE;
        // Winsock refuses a send to the broadcast address unless this option is on; it is needed
        // only for the send and is switched off again after it.
        setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
        sendto(s, reinterpret_cast<const char*>(c.send), length, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&off), sizeof off);
    }
}

int SendUnicast(SOCKET s, uint32_t address, int length)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address;
    to.sin_port = htons(kPort);
    const int sent = sendto(s, reinterpret_cast<const char*>(Client().send), length, 0,
                            reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (sent == SOCKET_ERROR) {
        Client().lastError = WSAGetLastError();
        return NCF_ERR_SEND;
    }
    // A datagram sent short would be an incomplete request, so it counts as a failed send.
    return sent < length ? NCF_ERR_SEND : NCF_OK;
}

// Waits until one of the sockets is readable: 1 readable (index set), 0 time-out, -1 error.
int WaitReadable(const SOCKET* sockets, int count, int seconds, int* index)
{
    ClientState& c = Client();
    // Winsock's select fails with WSAEINVAL when it is given no sockets. The same code is recorded
    // here without the call.
    if (count == 0) {
        c.lastError = WSAEINVAL;
        return -1;
    }
    fd_set readable;
    FD_ZERO(&readable);
    for (int i = 0; i < count; ++i) FD_SET(sockets[i], &readable);
    timeval tv;
    tv.tv_sec = seconds;
    tv.tv_usec = 0;
    // Winsock ignores the first argument, so 0 serves for any set of sockets.
    const int r = select(0, &readable, nullptr, nullptr, &tv);
    if (r == SOCKET_ERROR) {
        c.lastError = WSAGetLastError();
        return -1;
    }
    if (r == 0) return 0;
    // The lowest ready index wins. Other sockets with data waiting stay readable and are found by
    // the next call.
    for (int i = 0; i < count; ++i) {
        if (FD_ISSET(sockets[i], &readable)) {
            *index = i;
            return 1;
        }
    }
    return 0;
}

// Receives one datagram into the cleared receive buffer: its length, or -1 on error.
int ReceiveInto(SOCKET s, uint32_t* sender)
{
    ClientState& c = Client();
    // Clearing first makes the bytes beyond a short datagram read as zero instead of as the rest
    // of an earlier reply.
    std::memset(c.receive, 0, sizeof c.receive);
    sockaddr_in from{};
    int fromLength = sizeof from;
    const int n = recvfrom(s, reinterpret_cast<char*>(c.receive), sizeof c.receive, 0,
                           reinterpret_cast<sockaddr*>(&from), &fromLength);
    // A datagram larger than the buffer also ends here, since Winsock reports it as WSAEMSGSIZE.
    if (n == SOCKET_ERROR) {
        c.lastError = WSAGetLastError();
        return -1;
    }
    *sender = from.sin_addr.s_addr;
    return n;
}

}  // namespace

// Resets each slot and the count, so a second call finds nothing to close.
void CloseBroadcastSockets()
{
    ClientState& c = Client();
    for (int i = 0; i < c.broadcastCount; ++i) {
        shutdown(c.broadcastSockets[i], SD_BOTH);
        closesocket(c.broadcastSockets[i]);
        c.broadcastSockets[i] = INVALID_SOCKET;
        c.broadcastAddresses[i] = 0;
    }
    c.broadcastCount = 0;
}

// Expects a whole request in the shared send buffer, and returns the length of the reply in the
// receive buffer or a negative error. A non-null mac selects broadcast, where s and address are
// not used. A negative macOffset then accepts a reply without comparing its MAC.
int Exchange(SOCKET s, uint32_t address, int sendLength, const uint8_t* mac, int macOffset,
             uint32_t* responder)
{
    ClientState& c = Client();
    const bool broadcast = mac != nullptr;
    if (broadcast) {
        // Changes the letter in the buffer itself, and before it is read below, so that replies
        // are matched against the letter really sent: Q goes out as P, S as I.
        c.send[5] = uint8_t(ToBroadcastType(char(c.send[5])));
        OpenBroadcastSockets();
    }
    const char letter = char(c.send[5]);
    const uint32_t command = GetU32(c.send + 6);
    const SOCKET* sockets = broadcast ? c.broadcastSockets : &s;
    const int socketCount = broadcast ? c.broadcastCount : 1;

    int result = NCF_ERR_TIMEOUT;
    int sendsMade = 0;
    bool done = false;
    while (!done) {
        if (broadcast) {
            SendBroadcast(sendLength);
        } else {
            const int r = SendUnicast(s, address, sendLength);
            // A failed unicast send ends the exchange at once; only silence leads to another send.
            if (r < 0) {
                result = r;
                break;
            }
        }
        for (;;) {
            int index = 0;
            const int w = WaitReadable(sockets, socketCount, c.timeoutSeconds, &index);
            if (w < 0) {
                result = NCF_ERR_RECV;
                done = true;
                break;
            }
            if (w == 0) {
                // Counts sends that ended in silence. With 2 sends and 6 seconds, a mute device
                // gets the request, 6 seconds, the request again and 6 more before
                // NCF_ERR_TIMEOUT.
                if (++sendsMade >= c.sends) {
                    result = NCF_ERR_TIMEOUT;
                    done = true;
                }
                break;  // send again, or give up
            }
            uint32_t sender = 0;
            const int n = ReceiveInto(sockets[index], &sender);
            if (n < 0) {
                result = NCF_ERR_RECV;
                done = true;
                break;
            }
            // A datagram that does not match is dropped, and the wait goes on without sending
            // again.
            if (!IsReplyTo(c.receive, n, letter, command)) continue;
            // A unicast reply counts only from the device asked; asked at a broadcast address,
            // from any device that the broadcast reaches.
            if (!broadcast && address != INADDR_BROADCAST && sender != address &&
                !FromDirectedBroadcastNetwork(address, sender))
                continue;
            // Every device on the network may answer a broadcast, so the MAC picks the right one.
            // The length is tested first: at offset 15 the reply must have at least 21 bytes.
            if (broadcast && macOffset >= 0 &&
                (n < macOffset + 6 || std::memcmp(c.receive + macOffset, mac, 6) != 0))
                continue;
            // Stored before the busy test, so after a time-out lastStatus can still show that the
            // device was answering busy.
            c.lastStatus = ReplyStatus(c.receive);
            // A busy device may still send its final reply, so the wait continues; if silence
            // follows, the request is sent again while sends remain.
            if (c.lastStatus == NCF_STATUS_BUSY) continue;
            if (responder) *responder = sender;
            // Any other status also ends the exchange with a length, so a caller must look at
            // lastStatus to learn whether the device accepted the request.
            result = n;
            done = true;
            break;
        }
    }
    if (broadcast) CloseBroadcastSockets();
    return result;
}

int Discover(uint32_t addressFilter, int waitSeconds)
{
    ClientState& c = Client();
    // The old list goes first, so a failed scan leaves only the devices it found itself.
    c.devices.clear();
    const int length = int(BuildDiscovery(c.send));
    OpenBroadcastSockets();
    SendBroadcast(length);
    const int seconds = waitSeconds == 0 ? 5 : waitSeconds;
    for (;;) {
        int index = 0;
        const int w = WaitReadable(c.broadcastSockets, c.broadcastCount, seconds, &index);
        if (w < 0) return NCF_ERR_RECV;
        // Silence is the normal end of a scan. The seconds run anew after each datagram, so they
        // measure the quiet after the last one, not the whole scan.
        if (w == 0) return NCF_OK;
        uint32_t sender = 0;
        const int n = ReceiveInto(c.broadcastSockets[index], &sender);
        if (n < 0) return NCF_ERR_RECV;
        if (!IsReplyTo(c.receive, n, 'P', kCmdDeviceInfo)) continue;
        c.lastStatus = ReplyStatus(c.receive);
        // INADDR_BROADCAST as the filter means no filter; any other value keeps only the device at
        // that address.
        if (addressFilter != INADDR_BROADCAST && sender != addressFilter) continue;
        NcfDeviceRecord record;
        if (ReadDeviceRecord(c.receive, n, sender, record)) c.devices.push_back(record);
        // One address can have only one device of interest, so its first reply ends the scan
        // without waiting out the time, even when no record could be read from it.
        if (addressFilter != INADDR_BROADCAST) return NCF_OK;
    }
}

int ListDevices(uint32_t addressFilter, int waitSeconds)
{
    const int r = Discover(addressFilter, waitSeconds);
    // Zero means that the scan ran but listed nothing, while a negative value is the error from
    // Discover.
    return r < 0 ? r : int(Client().devices.size());
}

}  // namespace ncf
