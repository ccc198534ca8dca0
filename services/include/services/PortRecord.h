#pragma once
// The communication library's record of one printer and its port, copied by value between
// the shell, the port pages and the plug-ins. Bytes the system does not name are kept as they are.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)
struct PortRecord {
    wchar_t  portKind[260];     // "COM", "LPT", "USB", "NET", "BT"
    wchar_t  portName[260];     // for "NET" the device's IPv4 address
    int32_t  cmdLineA;          // -1 in a record built from a command-line port
    int32_t  cmdLineB;          // -1 in such a record
    int32_t  cmdLineC;          // 1 in such a record
    wchar_t  portPath[260];
    uint8_t  reserved0[2092 - 1572];
    wchar_t  deviceName[260];   // "VQ Device" when the port test yields none
    uint8_t  reserved1[2616 - 2612];
    int32_t  serialParam[4];    // the serial-port page's four list values
    uint8_t  reserved2[3160 - 2632];
    wchar_t  interfaceName[(5760 - 3160) / 2];
    int32_t  recordType;        // 3 a printer queue of the maker's driver, 0 a port of its own
};
#pragma pack(pop)

static_assert(sizeof(wchar_t) == 2, "UTF-16 fields");
static_assert(sizeof(PortRecord) == 5764, "PortRecord size");
static_assert(offsetof(PortRecord, portKind) == 0, "portKind");
static_assert(offsetof(PortRecord, portName) == 520, "portName");
static_assert(offsetof(PortRecord, cmdLineA) == 1040, "cmdLineA");
static_assert(offsetof(PortRecord, cmdLineB) == 1044, "cmdLineB");
static_assert(offsetof(PortRecord, cmdLineC) == 1048, "cmdLineC");
static_assert(offsetof(PortRecord, portPath) == 1052, "portPath");
static_assert(offsetof(PortRecord, deviceName) == 2092, "deviceName");
static_assert(offsetof(PortRecord, serialParam) == 2616, "serialParam");
static_assert(offsetof(PortRecord, interfaceName) == 3160, "interfaceName");
static_assert(offsetof(PortRecord, recordType) == 5760, "recordType");
