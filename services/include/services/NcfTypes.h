#pragma once
// Settings blocks, results and reply status values of the network-configuration functions
// (NCF...). The blocks are binary contracts with outside callers: keep sizes and offsets.
// Addresses are IPv4 addresses in network byte order (as inet_addr returns them).
#include <cstddef>
#include <cstdint>

// Results of the NCF functions and of the client operations beneath them.
enum : int32_t {
    NCF_OK           = 0,
    NCF_ERR_PARAM    = -1,   // null output or invalid argument
    NCF_ERR_SOCKET   = -2,   // socket could not be created or configured
    NCF_ERR_TIMEOUT  = -3,   // no matching reply after every send
    NCF_ERR_SEND     = -4,
    NCF_ERR_RECV     = -5,   // wait or receive failed
    NCF_ERR_REPLY    = -6,   // reply too short, or a query or set refused by its status
    NCF_ERR_REFUSED  = -7,   // a step of the change sequence refused
    NCF_ERR_PASSWORD = -8,   // password refused or too long
    NCF_ERR_INDEX    = -9,   // device index out of the list
    NCF_ERR_STATUS   = -255, // wireless set refused, or a server count the block cannot hold
};

// Status word of a reply.
enum : uint16_t {
    NCF_STATUS_OK       = 0x0000,
    NCF_STATUS_DENIED   = 0x1000, // password wrong or change not permitted
    NCF_STATUS_BUSY     = 0x2000, // still working: a further reply follows
    NCF_STATUS_EXTENDED = 0xE000, // reply carries extended device information
};

// Address modes.
enum : uint16_t {
    NCF_MODE_DHCP  = 0x0004,
    NCF_MODE_FIXED = 0x8000,
};

// Interface of one device: MAC, address, versions (major in the high byte), wireless flag.
struct NcfNicInfo {
    uint8_t  mac[6];
    uint8_t  reserved[2];
    uint32_t address;
    uint16_t hardwareVersion;
    uint16_t softwareVersion;
    int32_t  wireless;          // 1 or 0
};

// TCP/IP settings of an interface, with its serial-number text.
struct NcfTcpIpSettings {
    uint16_t mode;              // NCF_MODE_DHCP or NCF_MODE_FIXED
    uint8_t  reserved[2];
    uint32_t address;
    uint32_t mask;
    uint32_t gateway;
    char     serial[80];        // NUL-terminated; empty when the device offers none
    int32_t  newHardware;       // 1 when the hardware major version is 0x20 or more
};

// One key of the wireless settings.
struct NcfWepKey {
    uint8_t present;
    uint8_t key[14];
};

// Wireless settings of an interface.
struct NcfWirelessSettings {
    uint8_t   channel;          // 1-11
    char      ssid[33];         // 32 bytes and a NUL
    uint8_t   mode;             // communication mode: 0, 1, 4 or 5
    uint8_t   encryption;       // 0 none, 1 keys of 5 bytes, other values keys of 13 bytes
    uint8_t   keyIndex;
    uint8_t   keyLength;        // 0, 5 or 13
    NcfWepKey keys[4];
};

// Name and DNS-server settings of an interface.
struct NcfDnsSettings {
    uint8_t  nameFlags[2];
    char     firstName[60];
    uint8_t  nameExtra[2];
    uint8_t  nameExtraByte;
    uint8_t  reserved0;
    char     secondName[252];
    uint8_t  reserved1;
    uint8_t  serverFlags[2];
    uint8_t  serverCount;       // 0 to 8
    uint8_t  reserved2[2];
    uint32_t servers[8];
};

// Wireless link status, passed through as the device gives it.
struct NcfWiFiStatus {
    uint8_t  state;
    uint8_t  reserved;
    uint16_t value;
    uint8_t  bytes23to25[3];
    uint8_t  bytes26to29[4];
    uint8_t  bytes30to31[2];
    uint8_t  bytes32to63[32];
    uint8_t  terminator;
};

// One device found by discovery.
struct NcfDeviceRecord {
    uint32_t address;           // sender's address
    uint32_t status;            // reply status
    int32_t  wireless;
    char     name[32];
    uint32_t zero;
    uint32_t value46;
    uint16_t hardwareVersion;
    uint16_t softwareVersion;
    uint8_t  mac[6];
    uint8_t  reserved[2];
    uint32_t value60;
    uint32_t value64;
    uint8_t  extended[4];       // reply bytes 68-71 as received (extended replies only)
    uint32_t capability;        // extended replies only
};

static_assert(sizeof(NcfNicInfo) == 20, "NcfNicInfo size");
static_assert(offsetof(NcfNicInfo, address) == 8, "NcfNicInfo address");
static_assert(offsetof(NcfNicInfo, hardwareVersion) == 12, "NcfNicInfo hardwareVersion");
static_assert(offsetof(NcfNicInfo, softwareVersion) == 14, "NcfNicInfo softwareVersion");
static_assert(offsetof(NcfNicInfo, wireless) == 16, "NcfNicInfo wireless");

static_assert(sizeof(NcfTcpIpSettings) == 100, "NcfTcpIpSettings size");
static_assert(offsetof(NcfTcpIpSettings, address) == 4, "NcfTcpIpSettings address");
static_assert(offsetof(NcfTcpIpSettings, mask) == 8, "NcfTcpIpSettings mask");
static_assert(offsetof(NcfTcpIpSettings, gateway) == 12, "NcfTcpIpSettings gateway");
static_assert(offsetof(NcfTcpIpSettings, serial) == 16, "NcfTcpIpSettings serial");
static_assert(offsetof(NcfTcpIpSettings, newHardware) == 96, "NcfTcpIpSettings newHardware");

static_assert(sizeof(NcfWirelessSettings) == 98, "NcfWirelessSettings size");
static_assert(offsetof(NcfWirelessSettings, ssid) == 1, "NcfWirelessSettings ssid");
static_assert(offsetof(NcfWirelessSettings, mode) == 34, "NcfWirelessSettings mode");
static_assert(offsetof(NcfWirelessSettings, encryption) == 35, "NcfWirelessSettings encryption");
static_assert(offsetof(NcfWirelessSettings, keyIndex) == 36, "NcfWirelessSettings keyIndex");
static_assert(offsetof(NcfWirelessSettings, keyLength) == 37, "NcfWirelessSettings keyLength");
static_assert(offsetof(NcfWirelessSettings, keys) == 38, "NcfWirelessSettings keys");
static_assert(offsetof(NcfWirelessSettings, keys[1]) == 53, "NcfWirelessSettings key 2");
static_assert(offsetof(NcfWirelessSettings, keys[2]) == 68, "NcfWirelessSettings key 3");
static_assert(offsetof(NcfWirelessSettings, keys[3]) == 83, "NcfWirelessSettings key 4");

static_assert(sizeof(NcfDnsSettings) == 356, "NcfDnsSettings size");
static_assert(offsetof(NcfDnsSettings, firstName) == 2, "NcfDnsSettings firstName");
static_assert(offsetof(NcfDnsSettings, nameExtra) == 62, "NcfDnsSettings nameExtra");
static_assert(offsetof(NcfDnsSettings, nameExtraByte) == 64, "NcfDnsSettings nameExtraByte");
static_assert(offsetof(NcfDnsSettings, secondName) == 66, "NcfDnsSettings secondName");
static_assert(offsetof(NcfDnsSettings, serverFlags) == 319, "NcfDnsSettings serverFlags");
static_assert(offsetof(NcfDnsSettings, serverCount) == 321, "NcfDnsSettings serverCount");
static_assert(offsetof(NcfDnsSettings, servers) == 324, "NcfDnsSettings servers");

static_assert(sizeof(NcfWiFiStatus) == 46, "NcfWiFiStatus size");
static_assert(offsetof(NcfWiFiStatus, value) == 2, "NcfWiFiStatus value");
static_assert(offsetof(NcfWiFiStatus, bytes23to25) == 4, "NcfWiFiStatus bytes 23-25");
static_assert(offsetof(NcfWiFiStatus, bytes26to29) == 7, "NcfWiFiStatus bytes 26-29");
static_assert(offsetof(NcfWiFiStatus, bytes30to31) == 11, "NcfWiFiStatus bytes 30-31");
static_assert(offsetof(NcfWiFiStatus, bytes32to63) == 13, "NcfWiFiStatus bytes 32-63");
static_assert(offsetof(NcfWiFiStatus, terminator) == 45, "NcfWiFiStatus terminator");

static_assert(sizeof(NcfDeviceRecord) == 80, "NcfDeviceRecord size");
static_assert(offsetof(NcfDeviceRecord, status) == 4, "NcfDeviceRecord status");
static_assert(offsetof(NcfDeviceRecord, wireless) == 8, "NcfDeviceRecord wireless");
static_assert(offsetof(NcfDeviceRecord, name) == 12, "NcfDeviceRecord name");
static_assert(offsetof(NcfDeviceRecord, zero) == 44, "NcfDeviceRecord zero");
static_assert(offsetof(NcfDeviceRecord, value46) == 48, "NcfDeviceRecord value46");
static_assert(offsetof(NcfDeviceRecord, hardwareVersion) == 52, "NcfDeviceRecord hardwareVersion");
static_assert(offsetof(NcfDeviceRecord, softwareVersion) == 54, "NcfDeviceRecord softwareVersion");
static_assert(offsetof(NcfDeviceRecord, mac) == 56, "NcfDeviceRecord mac");
static_assert(offsetof(NcfDeviceRecord, value60) == 64, "NcfDeviceRecord value60");
static_assert(offsetof(NcfDeviceRecord, value64) == 68, "NcfDeviceRecord value64");
static_assert(offsetof(NcfDeviceRecord, extended) == 72, "NcfDeviceRecord extended");
static_assert(offsetof(NcfDeviceRecord, capability) == 76, "NcfDeviceRecord capability");
