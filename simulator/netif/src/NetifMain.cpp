// VQNetif.exe: the simulated network interface as a console program. It answers the
// network-configuration protocol on UDP port 3289 and records what arrives at its SNMP port.
//
//   VQNetif.exe addr=127.0.0.1 log=netif.log [state=netif.state] [ready=netif.ready]
//               [broadcast=1] [snmp=1] [snmpanswer=1] [lifetime=120] [parent=<process id>]
//               [stop=netif.stop] [exited=netif.exit] [device settings, see NetifDevice.h]
//
// Every datagram is logged as one line: "rx <port> <from> <hex>", "tx <to> <hex>" or
// "snmp <from> <hex>". broadcast=1 also listens on every address (for requests by MAC address);
// addr=0.0.0.0 listens on every address only. A reply leaves from the socket its request came
// in on. The program ends after lifetime seconds, as soon as the stop file exists, or as soon as
// the parent process (a test that started it) has ended, crashed or not; it then writes the
// exited file.
#include "NetifDevice.h"

#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const uint16_t kPort = 3289;
const uint16_t kSnmpPort = 161;

std::string HexOf(const uint8_t* p, size_t n)
{
    std::string s;
    char buf[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", p[i]);
        s += buf;
    }
    return s;
}

std::string AddressText(const sockaddr_in& a)
{
    char buf[32];
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&a.sin_addr.s_addr);
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u:%u", b[0], b[1], b[2], b[3], ntohs(a.sin_port));
    return buf;
}

SOCKET Bind(const char* address, uint16_t port)
{
    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s == INVALID_SOCKET) return s;
    BOOL on = TRUE;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
    setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = inet_addr(address);
    local.sin_port = htons(port);
    if (bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        std::fprintf(stderr, "VQNetif: cannot bind %s:%u (error %d)\n", address, port, WSAGetLastError());
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

void WriteWhole(const std::string& path, const std::string& text)
{
    const std::string temp = path + ".new";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) == 0 && ok) MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

int main(int argc, char** argv)
{
    vqnetif::NetifDevice device;
    std::string addr = "127.0.0.1", logPath, statePath, readyPath, stopPath, exitedPath;
    bool broadcast = false, snmp = false, snmpAnswer = false;
    int lifetime = 120;
    HANDLE parent = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const size_t eq = a.find('=');
        const std::string key = a.substr(0, eq), value = eq == std::string::npos ? "" : a.substr(eq + 1);
        if (key == "addr") addr = value;
        else if (key == "log") logPath = value;
        else if (key == "state") statePath = value;
        else if (key == "ready") readyPath = value;
        else if (key == "stop") stopPath = value;
        else if (key == "exited") exitedPath = value;
        else if (key == "broadcast") broadcast = value == "1";
        else if (key == "snmp") snmp = value == "1";
        else if (key == "snmpanswer") snmpAnswer = value == "1";
        else if (key == "lifetime") lifetime = std::atoi(value.c_str());
        else if (key == "parent") {
            parent = OpenProcess(SYNCHRONIZE, FALSE, DWORD(std::strtoul(value.c_str(), nullptr, 10)));
            if (!parent) return 0;  // already gone
        }
        else if (!device.Configure(a)) {
            std::fprintf(stderr, "VQNetif: unknown setting %s\n", a.c_str());
            return 2;
        }
    }

    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return 1;
    struct Listener {
        SOCKET socket;
        uint16_t port;
    };
    std::vector<Listener> listeners;
    SOCKET unicast = Bind(addr.c_str(), kPort);
    if (unicast == INVALID_SOCKET) return 1;
    listeners.push_back({unicast, kPort});
    if (broadcast) {
        SOCKET any = Bind("0.0.0.0", kPort);
        if (any == INVALID_SOCKET) return 1;
        listeners.push_back({any, kPort});
    }
    if (snmp) {
        SOCKET s = Bind(addr.c_str(), kSnmpPort);
        if (s == INVALID_SOCKET) return 1;
        listeners.push_back({s, kSnmpPort});
    }

    FILE* log = logPath.empty() ? stdout : std::fopen(logPath.c_str(), "ab");
    if (!log) return 1;
    if (!statePath.empty()) WriteWhole(statePath, device.Dump());
    if (!readyPath.empty()) WriteWhole(readyPath, "ready\n");

    const DWORD start = GetTickCount();
    while (GetTickCount() - start < DWORD(lifetime) * 1000) {
        if (!stopPath.empty() && GetFileAttributesA(stopPath.c_str()) != INVALID_FILE_ATTRIBUTES) break;
        if (parent && WaitForSingleObject(parent, 0) == WAIT_OBJECT_0) break;
        fd_set readable;
        FD_ZERO(&readable);
        for (const Listener& l : listeners) FD_SET(l.socket, &readable);
        timeval tv{0, 200000};
        if (select(0, &readable, nullptr, nullptr, &tv) <= 0) continue;
        for (const Listener& l : listeners) {
            if (!FD_ISSET(l.socket, &readable)) continue;
            uint8_t buf[2048];
            sockaddr_in from{};
            int fromLength = sizeof from;
            const int n = recvfrom(l.socket, reinterpret_cast<char*>(buf), sizeof buf, 0,
                                   reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (n < 0) continue;
            if (l.port == kSnmpPort) {
                std::fprintf(log, "snmp %s %s\n", AddressText(from).c_str(), HexOf(buf, size_t(n)).c_str());
                std::fflush(log);
                if (snmpAnswer) {
                    const char answer = 0x30;
                    sendto(l.socket, &answer, 1, 0, reinterpret_cast<const sockaddr*>(&from), sizeof from);
                }
                continue;
            }
            std::fprintf(log, "rx %u %s %s\n", l.port, AddressText(from).c_str(), HexOf(buf, size_t(n)).c_str());
            std::fflush(log);
            // State and log are written before the reply leaves, so a client that has its
            // reply finds them complete.
            const std::vector<std::vector<uint8_t>> replies = device.Handle(buf, size_t(n));
            if (!statePath.empty()) WriteWhole(statePath, device.Dump());
            for (const std::vector<uint8_t>& r : replies) {
                std::fprintf(log, "tx %s %s\n", AddressText(from).c_str(), HexOf(r.data(), r.size()).c_str());
                std::fflush(log);
                sendto(l.socket, reinterpret_cast<const char*>(r.data()), int(r.size()), 0,
                       reinterpret_cast<const sockaddr*>(&from), sizeof from);
                const bool busy = r.size() >= 12 && r[10] == 0x20 && r[11] == 0;
                if (busy && device.BusyDelayMs() > 0) Sleep(DWORD(device.BusyDelayMs()));
            }
        }
    }
    for (const Listener& l : listeners) closesocket(l.socket);
    if (log != stdout) std::fclose(log);
    if (!exitedPath.empty()) WriteWhole(exitedPath, "exited\n");
    return 0;
}
