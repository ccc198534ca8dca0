#include "NetifProcess.h"

#include <winsock2.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ncftest {

namespace {

std::string WindowsPath(const std::string& unixPath)
{
    std::string p = "Z:" + unixPath;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

std::string ProgramPath()
{
    return WindowsPath(VQ_BIN_DIR "/VQNetif.exe");
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace

uint32_t Addr(const char* dotted)
{
    return inet_addr(dotted);
}

NetifProcess::NetifProcess(const std::vector<std::string>& settings, Where where)
{
    static int counter = 0;
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    char base[MAX_PATH + 64];
    std::snprintf(base, sizeof base, "%s\\netif-%lu-%d", cwd, GetCurrentProcessId(), ++counter);
    m_base = base;
    // Process ids come round again in a later run of the tests: files left by an earlier
    // interface under the same name would read as ready, or stop the new one at once.
    for (const char* kind : {".log", ".state", ".ready", ".stop", ".exit"})
        DeleteFileA((m_base + kind).c_str());
    std::string command;
    if (where == kDeviceNetwork) {
        // A Unix launcher that starts the interface under the device namespace's own wineserver.
        const char* launcher = std::getenv("NETCFG_DEVICE_LAUNCHER");
        if (!launcher) return;
        command = "\"" + WindowsPath(launcher) + "\"";
    } else {
        command = "\"" + ProgramPath() + "\"";
    }
    for (const std::string& s : settings) command += " \"" + s + "\"";
    command += " \"log=" + m_base + ".log\" \"state=" + m_base + ".state\" \"ready=" + m_base + ".ready\"";
    // A test that crashes leaves no interface behind: one beside it ends with it, one in the
    // device network with that network's wineserver (run-in-netns.sh); either ends after two
    // minutes anyway, before the time-out of any test that starts one.
    command += " \"stop=" + m_base + ".stop\" \"exited=" + m_base + ".exit\" lifetime=120";
    if (where == kHere) command += " parent=" + std::to_string(GetCurrentProcessId());
    STARTUPINFOA si{};
    si.cb = sizeof si;
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &m_process)) {
        std::fprintf(stderr, "cannot start %s (%lu)\n", ProgramPath().c_str(), GetLastError());
        return;
    }
    m_started = true;
    for (int i = 0; i < 300 && !m_ready; ++i) {
        m_ready = Exists(m_base + ".ready");
        if (!m_ready && Exists(m_base + ".exit")) break;  // it gave up
        Sleep(m_ready ? 0 : 50);
    }
}

NetifProcess::~NetifProcess()
{
    if (!m_started) return;
    // Asked to stop, the interface closes its sockets and says so. (A Unix launcher gives no
    // process handle to wait on.)
    FILE* stop = std::fopen((m_base + ".stop").c_str(), "wb");
    if (stop) std::fclose(stop);
    for (int i = 0; i < 100 && !Exists(m_base + ".exit"); ++i) Sleep(50);
    if (m_process.hProcess) CloseHandle(m_process.hProcess);
    if (m_process.hThread) CloseHandle(m_process.hThread);
}

std::vector<std::string> NetifProcess::Log(const std::string& kind) const
{
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(m_base + ".log"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, kind.size() + 1, kind + " ") == 0) lines.push_back(line.substr(kind.size() + 1));
    }
    return lines;
}

std::vector<std::string> NetifProcess::Received() const
{
    std::vector<std::string> hex;
    for (const std::string& l : Log("rx")) hex.push_back(l.substr(l.rfind(' ') + 1));
    return hex;
}

std::string NetifProcess::State(const std::string& key) const
{
    std::istringstream in(ReadFile(m_base + ".state"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
    }
    return std::string();
}

}  // namespace ncftest
