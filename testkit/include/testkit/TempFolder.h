#pragma once
// A fresh folder under the system's temporary folder, removed with its files at the end.
#include <string>

namespace testkit {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Without a trailing backslash.
    const std::wstring& Path() const { return path_; }
    std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }
    // Writes `bytes` as they are to a file of the folder; returns its path.
    std::wstring WriteFile(const std::wstring& name, const std::string& bytes) const;
    // Writes `text` as UTF-16 with a byte-order mark.
    std::wstring WriteUtf16File(const std::wstring& name, const std::wstring& text) const;

private:
    std::wstring path_;
};

} // namespace testkit
