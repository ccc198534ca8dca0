#pragma once
// One connection to a reader. Every exchange is one Transact: a command packet out, the reply in.
#include <cstddef>
#include <cstdint>
#include <string>

namespace stripetuner {

class ReaderPort {
public:
    virtual ~ReaderPort() {}
    // The firmware version text of the reader connected now (asked of it, or the answer of this
    // open's probe); true when it is not empty. The version, number and family below follow it.
    virtual bool GetFirmwareVersion(std::string& text) = 0;
    // Opens the index-th connection of the port's kind.
    virtual bool Open(int index) = 0;
    // Opens the connection with this device path.
    virtual bool Connect(const std::wstring& path) = 0;
    virtual bool Close() = 0;
    virtual void BeginRead() {}
    virtual void EndRead() {}
    // On entry replyLength is the reply buffer's capacity, on return the number of reply bytes.
    virtual bool Transact(const uint8_t* command, size_t commandLength, uint8_t* reply, size_t& replyLength) = 0;
    virtual int GetInterfaceType() const = 0;
    virtual bool IsOpen() const = 0;
    virtual void GetName(std::wstring& text) const = 0;

    std::string firmwareText;    // of the latest version reply; empty until read, or when it failed
    double firmwareNumber = 0.0;
    int family = 0;              // 0 until set

protected:
    // Takes the version text, number and family of a version reply of the reader; a reply
    // without a whole version leaves the text empty (and the number and family as they were).
    // True when it held a version.
    bool TakeVersionReply(const uint8_t* reply, size_t length);
};

// Takes the version text out of a firmware-version reply: the characters after the first STX up
// to ETX. Empty for a reply of 4 bytes or fewer, and for one that does not hold its whole packet
// (ETX and the LRC of STX through ETX right after it; bytes after that are allowed).
std::string FirmwareTextFromReply(const uint8_t* reply, size_t length);

}  // namespace stripetuner
