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
    long GetInt(const std::string& key, long fallback) const;
    void Set(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, long value);
    void Erase(const std::string& key) { m_values.erase(key); }

    // "key=value" lines; Load replaces every value. Lines without '=' and '#' comments are skipped.
    std::string Save() const;
    void Load(const std::string& text);
    // Adds the values of a defaults text for keys not set yet.
    void Merge(const std::string& defaults);

    const std::map<std::string, std::string>& All() const { return m_values; }

private:
    std::map<std::string, std::string> m_values;
};

}  // namespace vqsim
