#pragma once
// What a fuzz target checks beyond "no crash": a broken rule prints what broke and aborts,
// so libFuzzer keeps the input as a reproducer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#define FUZZ_CHECK(condition, what)                                                        \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "fuzz check failed at %s:%d: %s (%s)\n", __FILE__, __LINE__, \
                         what, #condition);                                                \
            std::abort();                                                                  \
        }                                                                                  \
    } while (0)

namespace fuzz {

// Reads the input front to back; past its end every read gives zero.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint32_t U32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | Byte();
        return v;
    }
    // The next n bytes (fewer at the end).
    std::vector<uint8_t> Take(size_t n)
    {
        const size_t k = n < size_ - pos_ ? n : size_ - pos_;
        std::vector<uint8_t> out(data_ + pos_, data_ + pos_ + k);
        pos_ += k;
        return out;
    }
    std::vector<uint8_t> Rest() { return Take(size_ - pos_); }
    size_t Left() const { return size_ - pos_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// True when part is a run of consecutive bytes of whole.
inline bool IsRunOf(const std::vector<uint8_t>& part, const std::vector<uint8_t>& whole)
{
    if (part.empty())
        return true;
    if (part.size() > whole.size())
        return false;
    for (size_t i = 0; i + part.size() <= whole.size(); ++i) {
        size_t k = 0;
        while (k < part.size() && whole[i + k] == part[k])
            ++k;
        if (k == part.size())
            return true;
    }
    return false;
}

// A file of this process's own for readers that take a path, removed when the process ends.
inline const std::string& TempFile()
{
    static std::string path;
    if (path.empty()) {
        const char* folder = std::getenv("TMPDIR");
        path = std::string(folder && *folder ? folder : "/tmp") + "/vq-fuzz-XXXXXX";
        const int fd = mkstemp(&path[0]);
        if (fd >= 0)
            close(fd);
        std::atexit([] { unlink(path.c_str()); });
    }
    return path;
}

// Writes bytes into TempFile(); false when it cannot.
inline bool WriteTempFile(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(TempFile().c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

inline std::wstring Wide(const std::string& ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

}  // namespace fuzz
