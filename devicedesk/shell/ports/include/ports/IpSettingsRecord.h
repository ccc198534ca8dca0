#pragma once
// What the address dialog reads from a network printer and writes back: narrow NUL-terminated
// texts in the ANSI code page.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct IpSettingsRecord {
    uint16_t mode;            // 4 DHCP, 0x8000 fixed address
    char address[16];         // dotted
    char mask[16];
    char gateway[16];
    char location[255];
    char admin[255];
    char password[255];       // used for the change
    char newPassword[255];    // a password change is made when it differs from password
    char serial[80];
};
#pragma pack(pop)

static_assert(sizeof(IpSettingsRecord) == 1150, "IpSettingsRecord size");
static_assert(offsetof(IpSettingsRecord, address) == 2, "address");
static_assert(offsetof(IpSettingsRecord, mask) == 18, "mask");
static_assert(offsetof(IpSettingsRecord, gateway) == 34, "gateway");
static_assert(offsetof(IpSettingsRecord, location) == 50, "location");
static_assert(offsetof(IpSettingsRecord, admin) == 305, "admin");
static_assert(offsetof(IpSettingsRecord, password) == 560, "password");
static_assert(offsetof(IpSettingsRecord, newPassword) == 815, "newPassword");
static_assert(offsetof(IpSettingsRecord, serial) == 1070, "serial");
