#pragma once
// The ports the library offers, read from a small INI file (VQComm.ini beside the library, or
// the file VQCOMM_INI names). Without the file, or without a port in it, there is one USB port
// with the simulated device behind it.
//
//   [Device]
//   OfflineMs=3000          ; how long the device stays away after a restart
//   [Port1]                 ; Port1, Port2, ... up to the first missing number
//   Kind=USB                ; COM, LPT, USB, NET or BT
//   Name=USB001             ; port name; the IPv4 address for NET
//   Path=USB001             ; port path (default: the name)
//   DeviceName=             ; the device name reported for the port (default: the
//                           ; model name the device reports, state key ident.model)
//   Interface=              ; interface name of the device's interface board
//   Device=1                ; 0: no device behind this port
//   ; fault scripts
//   OpenFailures=0          ; the next n opens fail (0x80000001)
//   Held=0                  ; held by another program: open answers 0x8000000B
//   WriteHeld=0             ; every write answers 0x8000000B
//   TestFails=0             ; the communication test fails (0x80000003)
//   Silent=0                ; the device never answers (no replies, no status)
//   ReplyDelayMs=0          ; replies arrive this late
//   WrongReply=0            ; every reply byte is inverted
//   SplitReply=0            ; replies arrive in pieces of n bytes, one piece per read
//   WriteLimit=-1           ; a write takes at most n bytes (0x80000007 when fewer than asked)
//   PartialWriteOk=0        ; such a short write answers 0 instead
//   WriteStallAfter=-1      ; the port takes n bytes after it opens or is reset, then none
//                           ; (a write stuck half-way); short writes answer as above
//   WriteDropAt=-1          ; the line drops out once, n bytes after the port opens or is
//                           ; reset: the write that reaches it takes the bytes before it and
//                           ; fails (0x80000001); the writes after it go through
//   CloseKeepsInput=0       ; a command the device holds in part stays there when the port
//                           ; closes or opens, as on a serial or USB line; only a reset or
//                           ; the device's restart drops it
#include <cstdint>
#include <string>
#include <vector>

namespace vqcomm {

struct FaultScript {
    uint32_t openFailures = 0;
    bool held = false;
    bool writeHeld = false;
    bool testFails = false;
    bool silent = false;
    uint32_t replyDelayMs = 0;
    bool wrongReply = false;
    uint32_t splitReply = 0;
    int32_t writeLimit = -1;
    bool partialWriteOk = false;
    int32_t writeStallAfter = -1;
    int32_t writeDropAt = -1;
    bool closeKeepsInput = false;
};

struct PortDescription {
    std::wstring kind;
    std::wstring name;
    std::wstring path;
    std::wstring deviceName;  // empty: the device's own model name
    std::wstring interfaceName;
    bool hasDevice = true;
    FaultScript faults;
};

struct PortConfig {
    std::vector<PortDescription> ports;
    uint32_t offlineMs = 3000;

    // Reads the file; a missing or empty file gives the default port.
    static PortConfig Load(const std::wstring& iniPath);
    static PortDescription DefaultPort();
    // Whether a kind text is one of COM, LPT, USB, NET, BT (any case).
    static bool IsKnownKind(const std::wstring& kind);
};

bool SameText(const std::wstring& a, const std::wstring& b);  // case-insensitive

}  // namespace vqcomm
