/*
 * Turns the text of a call log into WireEntry records and offers simple filters over them.
 * ReadWireLogFile gathers the whole file and passes it to ParseWireLog, which takes one line at a
 * time and leaves the key=value tail to TakeValues. Lines that don't fit either form, event or
 * call, are dropped without an error. Entries keep the order of the log, which AllWritten relies
 * on to join the bytes.
 */
#include "testkit/WireLogReader.h"

#include <windows.h>

#include <cstdlib>
#include <sstream>

namespace vqtest {

std::vector<uint8_t> HexBytes(const std::string& hex)
{
    std::vector<uint8_t> out;
    // Takes two digits per byte and drops an odd last one: "0A1B2" gives 0A and 1B.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    return out;
}

namespace {

void TakeValues(std::istringstream& in, WireEntry& e)
{
    std::string tok;
    while (in >> tok) {
        size_t eq = tok.find('=');
        if (eq == std::string::npos)
            continue;
        // Only the first '=' splits, so "a=b=c" stores "b=c" under "a". A repeated key keeps its
        // last value.
        std::string k = tok.substr(0, eq), v = tok.substr(eq + 1);
        if (k == "W")
            e.written = HexBytes(v);
        else if (k == "R")
            e.read = HexBytes(v);
        else
            e.values[k] = v;
    }
}

}  // namespace

std::vector<WireEntry> ParseWireLog(const std::string& text)
{
    std::vector<WireEntry> log;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        WireEntry e;
        e.line = line;
        std::istringstream in(line);
        std::string call;
        in >> e.timeMs >> e.pid >> e.tid >> call;
        // Fails when one of the four leading fields is absent or a number can't be read.
        if (!in)
            continue;
        if (call == "event") {
            e.isEvent = true;
            in >> e.name;
            TakeValues(in, e);
        } else {
            size_t open = line.find('(');
            size_t close = line.find(") -> ");
            if (open == std::string::npos || close == std::string::npos)
                continue;
            // In "12 3 4 VQC_Write(5) -> 0 W=0A" the last space before the bracket ends at the
            // name, giving "VQC_Write", args "5", result 0 and one written byte, 0A.
            size_t nameStart = line.rfind(' ', open) + 1;
            e.name = line.substr(nameStart, open - nameStart);
            e.args = line.substr(open + 1, close - open - 1);
            // The separator ") -> " is five characters long.
            std::istringstream rest(line.substr(close + 5));
            std::string result;
            rest >> result;
            // Results are read as hexadecimal: "10" becomes 16.
            e.result = static_cast<uint32_t>(std::strtoul(result.c_str(), nullptr, 16));
            TakeValues(rest, e);
        }
        log.push_back(e);
    }
    return log;
}

std::vector<WireEntry> ReadWireLogFile(const std::wstring& path)
{
    std::string text;
    // Sharing write and delete access lets the log be read while another handle still has it open
    // for writing.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A file that can't be opened yields an empty log, the same as an empty file.
    if (h != INVALID_HANDLE_VALUE) {
        char buf[4096];
        DWORD n = 0;
        while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0)
            text.append(buf, n);
        CloseHandle(h);
    }
    return ParseWireLog(text);
}

std::vector<WireEntry> Named(const std::vector<WireEntry>& log, const std::string& name)
{
    std::vector<WireEntry> out;
    for (const WireEntry& e : log)
        if (e.name == name)
            out.push_back(e);
    return out;
}

std::vector<uint8_t> AllWritten(const std::vector<WireEntry>& log)
{
    std::vector<uint8_t> out;
    for (const WireEntry& e : log)
        if (!e.isEvent && e.name == "VQC_Write")
            out.insert(out.end(), e.written.begin(), e.written.end());
    return out;
}

}  // namespace vqtest
