#pragma once
// The wire log: one line per library call (its arguments, result, the bytes written and read)
// and per event (status reports, restarts), with the time, when VQCOMM_WIRELOG names a file.
//
// Line format, fields separated by single spaces:
//   <ms> <pid> <tid> <Name>(<arguments>) -> 0x<result> [key=value ...] [W=<hex>] [R=<hex>]
//   <ms> <pid> <tid> event <Name> [key=value ...]
// <ms> is a machine-wide monotonic millisecond count; hex bytes are written without spaces.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vqcomm {

class WireLog {
public:
    static bool Enabled();
    // Appends one line (the time and ids are put in front).
    static void Write(const std::string& text);
    static std::string Hex(const uint8_t* bytes, size_t size);
    static std::string Hex32(uint32_t value);
};

}  // namespace vqcomm
