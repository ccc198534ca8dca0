#pragma once
// Reads the communication library's wire log back: one entry per call or event.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vqtest {

struct WireEntry {
    uint64_t timeMs = 0;
    uint32_t pid = 0;
    uint32_t tid = 0;
    bool isEvent = false;
    std::string name;        // "VQC_Write", or the event's name ("RawStatus", "Restart")
    std::string args;        // the call's arguments as written, "size=3,timeout=100"
    uint32_t result = 0;     // the call's result
    std::map<std::string, std::string> values;  // key=value fields after the result (events: all)
    std::vector<uint8_t> written;  // W=
    std::vector<uint8_t> read;     // R=
    std::string line;

    std::string Value(const std::string& key) const
    {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
};

std::vector<WireEntry> ParseWireLog(const std::string& text);
std::vector<WireEntry> ReadWireLogFile(const std::wstring& path);
// Only the entries with this name.
std::vector<WireEntry> Named(const std::vector<WireEntry>& log, const std::string& name);
// Every byte written by VQC_Write calls, in order.
std::vector<uint8_t> AllWritten(const std::vector<WireEntry>& log);
std::vector<uint8_t> HexBytes(const std::string& hex);

}  // namespace vqtest
