#pragma once
// The device's non-volatile memory: named values as text ("cv.119" -> "500").
// Each command family keeps its own keys under its own prefix.
#include <cstdint>
#include <map>
#include <string>

namespace vqsim {

class SimState {
public:
    bool Has(const std::string& key) const { return m_values.count(key) != 0; }
    std::string Get(const std::string& key, const std::string& fallback = std::string()) const;
    // Decimal, or hexadecimal with 0x; the fallback when the key is missing or not a number.
    long GetInt(const std::string& key, long fallback) const;
    // An unsigned 32-bit value (a counter), decimal or hexadecimal with 0x; the fallback when
    // the key is missing, not a number, negative or above 4294967295.
    uint32_t GetUint32(const std::string& key, uint32_t fallback) const;
    void Set(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, long value);
    void Erase(const std::string& key) { m_values.erase(key); }
    void Clear() { m_values.clear(); }

    // "key=value" lines; Load replaces every value. Lines without '=' and '#' comments are skipped.
    // Keys and values keep no line breaks; spaces around the key are trimmed.
    std::string Save() const;
    void Load(const std::string& text);
    // Adds the values of a defaults text for keys not set yet.
    void Merge(const std::string& defaults);

    const std::map<std::string, std::string>& All() const { return m_values; }

private:
    std::map<std::string, std::string> m_values;
};

// Reads a whole file; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& text);

}  // namespace vqsim
