#pragma once
// Writes a command through the communication object and gathers its reply.
#include "comminterface/IVQComm.h"

#include <cstdint>
#include <string>
#include <vector>

namespace outside {

typedef std::vector<uint8_t> Bytes;

enum ReplyKind {
    REPLY_NONE,      // nothing is read
    REPLY_ONE_BYTE,  // one byte
    REPLY_TO_NUL,    // up to and including a NUL byte
};

// Engine results of the stand-ins.
enum : int {
    OUT_OK = 1,
    OUT_E_BUFFER_SMALL = -5001,
    OUT_E_ARGUMENT = -5000,
    OUT_E_NO_DATA = -6000,
    OUT_E_COMM = -60,
    OUT_E_TIMEOUT = -64,
    OUT_E_NOT_SUPPORTED = -9995,
    OUT_E_NO_COMM = -9998,
};

// Purges input, writes the whole command (a write the port took only in part is followed by
// the rest, as the engines write) and reads the reply of the given kind within
// timeoutMs. 1 on success; -9998 without a communication object, -60 when the write fails,
// -64 when the port stops taking the command or the reply does not come whole in time.
int Exchange(IVQCommEx* comm, const Bytes& command, ReplyKind kind, Bytes* reply, uint32_t timeoutMs);

// The text of a reply that starts with a header byte and ends with NUL; empty when malformed.
std::string ReplyText(const Bytes& reply, uint8_t header);

}  // namespace outside
