/*
 * Keeps the device's settings as text pairs, saved as one key=value per line. Load and Merge read
 * that text back through ForEachPair, the first replacing what is held and the second filling
 * gaps. The integer getters parse at each read and return the caller's fallback for a missing or
 * malformed value.
 */
#include "simulator/SimState.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vqsim {

namespace {

std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// A line break inside a key or value would split its entry when the saved text is loaded, so each
// becomes a space.
std::string NoLineBreaks(std::string s)
{
    for (char& c : s)
        if (c == '\r' || c == '\n')
            c = ' ';
    return s;
}

template <typename F>
void ForEachPair(const std::string& text, F f)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The trimmed copy only decides whether to skip the line; the value is cut from the
        // untrimmed one, so its spaces survive.
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#')
            continue;
        // Splits at the first '=', so a=b=c gives key a and value b=c.
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = Trim(line.substr(0, eq));
        if (key.empty())
            continue;
        f(key, line.substr(eq + 1));
    }
}

}  // namespace

std::string SimState::Get(const std::string& key, const std::string& fallback) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? fallback : it->second;
}

long SimState::GetInt(const std::string& key, long fallback) const
{
    auto it = m_values.find(key);
    if (it == m_values.end())
        return fallback;
    std::string v = Trim(it->second);
    if (v.empty())
        return fallback;
    errno = 0;
    char* end = nullptr;
    // Base 0 lets the text choose: 0x12 reads as 18, 010 as octal 8. Trailing characters, as in
    // 12x, give the fallback.
    long long n = std::strtoll(v.c_str(), &end, 0);
    if (errno != 0 || end == v.c_str() || *end != '\0')
        return fallback;
    return static_cast<long>(n);
}

uint32_t SimState::GetUint32(const std::string& key, uint32_t fallback) const
{
    auto it = m_values.find(key);
    if (it == m_values.end())
        return fallback;
    std::string v = Trim(it->second);
    // strtoull takes a sign and wraps a negative number round: only digits are a counter.
    if (v.empty() || v[0] == '-' || v[0] == '+')
        return fallback;
    errno = 0;
    char* end = nullptr;
    unsigned long long n = std::strtoull(v.c_str(), &end, 0);
    if (errno != 0 || end == v.c_str() || *end != '\0' || n > 0xFFFFFFFFull)
        return fallback;
    return static_cast<uint32_t>(n);
}

void SimState::Set(const std::string& key, const std::string& value)
{
    // Keys are trimmed as ForEachPair trims them, so an entry is found under the same key after a
    // reload.
    m_values[Trim(NoLineBreaks(key))] = NoLineBreaks(value);
}

void SimState::SetInt(const std::string& key, long value)
{
    Set(key, std::to_string(value));
}

std::string SimState::Save() const
{
    std::string out;
    for (const auto& kv : m_values) {
        out += kv.first;
        out += '=';
        out += kv.second;
        out += '\n';
    }
    return out;
}

void SimState::Load(const std::string& text)
{
    m_values.clear();
    ForEachPair(text, [this](const std::string& k, const std::string& v) { m_values[k] = v; });
}

void SimState::Merge(const std::string& defaults)
{
    // A key already present wins, even with an empty value. Of duplicates in the defaults the
    // first counts, whereas in Load the last does.
    ForEachPair(defaults, [this](const std::string& k, const std::string& v) {
        if (!m_values.count(k))
            m_values[k] = v;
    });
}

bool ReadTextFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad())
        return false;
    // Assigned only on success, so a failed read leaves the caller's text alone.
    text = s.str();
    return true;
}

}  // namespace vqsim
