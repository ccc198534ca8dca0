// The change of a printer's network settings, by address or by MAC address (worker thread).
#include "ports/CIpAddressDlg.h"

#include "Ipv4Text.h"

#include "netcfg/NcfClient.h"
#include "services/NcfApi.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

namespace {

// ApplyTexts checks this before it sends a location or administrator text and reports a longer
// password as a wrong one.
const size_t kDevicePasswordMax = 16;
// How long the printer is looked for by MAC address after a switch to DHCP.
const uint32_t kAddressSearchMs = 120000;
// Counts the repeats after a first try, so the location is read up to 11 times; kVerifyTries
// counts the first try too and also comes to 11.
const int kLocationTries = 10;
const int kVerifyTries = 11;

// Addresses are compared as numbers, not as texts. Location, administrator and passwords play no
// part here; ApplyTexts compares those.
bool SameSettings(const NcfTcpIpSettings& read, const IpSettingsRecord& wanted)
{
    return read.mode == wanted.mode && read.address == ipv4::FromText(wanted.address) &&
           read.mask == ipv4::FromText(wanted.mask) && read.gateway == ipv4::FromText(wanted.gateway);
}

// Zeroed first, so that a field not set here goes out as 0.
NcfTcpIpSettings Wanted(const IpSettingsRecord& record)
{
    NcfTcpIpSettings t;
    std::memset(&t, 0, sizeof t);
    t.mode = record.mode;
    t.address = ipv4::FromText(record.address);
    t.mask = ipv4::FromText(record.mask);
    t.gateway = ipv4::FromText(record.gateway);
    return t;
}

// Keeps a refused password apart from every other error, so that the caller can tell the two cases
// apart.
int Refused(int32_t r)
{
    return r == NCF_ERR_PASSWORD ? IPC_PASSWORD : IPC_FAILED;
}

// The text a change writes: the field's, unless the field was never filled from the printer
// (`unread`) and the user left it empty; then the printer's own text, which writes nothing.
const char* TextToWrite(const char* field, const char* printerText, bool unread)
{
    // With `unread` set, an empty field and the printer text "Hall" give "Hall", which equals what
    // the printer has; with `unread` false the empty field is returned and the text is cleared.
    return unread && field[0] == '\0' ? printerText : field;
}

bool TooLong(const char* password)
{
    // Counting stops one past the limit, which is enough to decide: 16 characters pass, 17 do not.
    return strnlen(password, kDevicePasswordMax + 1) > kDevicePasswordMax;
}

bool MacBytes(const char* macText, uint8_t mac[6])
{
    // Exactly 12 characters, two for each byte and no separators; only the length is checked here.
    if (!macText || std::strlen(macText) != 12)
        return false;
    for (int i = 0; i < 6; ++i)
        mac[i] = CIpAddressDlg::ParseHexByte(macText + 2 * i);
    return true;
}

void TraceSettings(const char* what, const std::string& address, const std::string& mask, const std::string& gateway,
                   int mode)
{
    char line[160];
    std::snprintf(line, sizeof line, "%s: mode %d address %s mask %s gateway %s\n", what, mode, address.c_str(),
                  mask.c_str(), gateway.c_str());
    ::OutputDebugStringA(line);
}

}  // namespace

void CIpAddressDlg::Progress(int position) const
{
    // Posted rather than sent, so that the worker thread does not wait for the dialog's thread to
    // handle the message.
    if (progress_)
        ::PostMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

// Gives the printer time to take over a change while the bar moves once a second: Wait(20, 150,
// 25) lasts 20 seconds and goes from 150 to 625.
void CIpAddressDlg::Wait(int seconds, int first, int step) const
{
    for (int i = 0; i < seconds; ++i) {
        Progress(first + step * i);
        ncf::Client().sleep(1000);
    }
}

// The limit counts from `since`, not from the call, so a call made after it has passed returns the
// fallback without searching. A search already running is not cut short.
uint32_t CIpAddressDlg::AddressAfterChange(const char* macText, uint32_t fallback, uint32_t since)
{
    while (ncf::Now() - since < kAddressSearchMs) {
        std::string found = FindAddressByMac(macText);
        if (!found.empty())
            return ipv4::FromText(found.c_str());
        ncf::Client().sleep(1000);
    }
    return fallback;
}

// On IPC_OK Windows Sockets is left started and the caller must call NCFCleanup; on IPC_FAILED
// every started try has already been cleaned up, so the caller must not.
int CIpAddressDlg::ReadLocationAfterChange(bool dhcp, const char* macText, uint32_t oldAddress,
                                           uint32_t newAddress, uint32_t* device, char* location256)
{
    // After a switch to DHCP the printer is looked for by MAC address; the search has one time
    // limit across the repeats, so a printer that never answers holds the dialog for minutes,
    // not for a search per repeat.
    const uint32_t searchStart = ncf::Now();
    *device = dhcp ? oldAddress : newAddress;
    for (int attempt = 0; attempt <= kLocationTries; ++attempt) {
        if (attempt > 0)
            ncf::Client().sleep(2000);
        // The address known so far goes in as the fallback. Once the time limit has passed, the
        // remaining tries therefore use the last address found, or the old one if the search found
        // nothing.
        if (dhcp)
            *device = AddressAfterChange(macText, *device, searchStart);
        if (NCFStartup() != 0)
            continue;
        if (NCFGetLocation(*device, location256) == NCF_OK)
            return IPC_OK;  // Windows Sockets stays started for the texts
        NCFCleanup();
    }
    return IPC_FAILED;
}

// Writes only what differs from the printer's own texts; `location` is the text just read from it.
// The first failure ends the work without undoing earlier writes. *changed is set only after an
// accepted write and is never reset here.
int CIpAddressDlg::ApplyTexts(uint32_t at, const IpSettingsRecord& record, bool combined, bool byMac,
                              const char* location, bool* changed)
{
    char admin[256] = {};
    // Read by MAC address, the dialog never had the printer's texts: a field the user left
    // empty keeps the printer's text instead of clearing it.
    const char* wantedLocation = TextToWrite(record.location, location, byMac);
    if (combined) {
        if (NCFGetAdmin(at, admin) != NCF_OK)
            return IPC_FAILED;
        const char* wantedAdmin = TextToWrite(record.admin, admin, byMac);
        // This form sends both texts in one request, so a difference in either of them writes
        // both.
        if (std::strcmp(location, wantedLocation) != 0 || std::strcmp(admin, wantedAdmin) != 0) {
            if (TooLong(record.password))
                return IPC_PASSWORD;
            SOCKET s = ::socket(AF_INET, SOCK_DGRAM, 0);
            if (s == INVALID_SOCKET)
                return IPC_FAILED;
            int32_t r = ncf::SetAdminLocationCore(s, at, wantedAdmin, wantedLocation, record.password);
            ::closesocket(s);
            if (r != NCF_OK)
                return Refused(r);
            *changed = true;
            // The two ways have reached different places on the bar: by MAC address it runs from
            // 500 to 695, by address from 700 to 845.
            if (byMac)
                Wait(40, 500, 5);
            else
                Wait(30, 700, 5);
        }
        return IPC_OK;
    }
    // Here each text has its own request. The password change has to come last, because the writes
    // before it are still made with the old password.
    if (std::strcmp(location, wantedLocation) != 0) {
        if (TooLong(record.password))
            return IPC_PASSWORD;
        SOCKET s = ::socket(AF_INET, SOCK_DGRAM, 0);
        if (s == INVALID_SOCKET)
            return IPC_FAILED;
        int32_t r = ncf::SetLocationCore(s, at, wantedLocation, record.password);
        ::closesocket(s);
        if (r != NCF_OK)
            return Refused(r);
        *changed = true;
    }
    Progress(byMac ? 550 : 800);
    if (NCFGetAdmin(at, admin) != NCF_OK)
        return IPC_FAILED;
    const char* wantedAdmin = TextToWrite(record.admin, admin, byMac);
    if (std::strcmp(admin, wantedAdmin) != 0) {
        int32_t r = NCFSetAdmin(at, wantedAdmin, record.password);
        if (r != NCF_OK)
            return Refused(r);
        *changed = true;
    }
    Progress(byMac ? 600 : 900);
    if (std::strcmp(record.newPassword, record.password) != 0) {
        int32_t r = NCFChangePasswd(at, record.password, record.newPassword);
        if (r != NCF_OK)
            return Refused(r);
        *changed = true;
        if (byMac)
            Wait(40, 620, 7);
    }
    return IPC_OK;
}

int CIpAddressDlg::ApplySettingsByIP(const char* address, IpSettingsRecord* record)
{
    if (!address || !record)
        return IPC_FAILED;
    // The address the printer has before the change; after a switch to a fixed address the
    // record's address is used instead.
    const uint32_t at = ipv4::FromText(address);
    const bool dhcp = record->mode == NCF_MODE_DHCP;
    bool changed = false;
    std::string mac;
    bool newHardware = false;
    {
        if (NCFStartup() != 0)
            return IPC_FAILED;
        int result = IPC_OK;
        SOCKET s = ::socket(AF_INET, SOCK_DGRAM, 0);
        Progress(100);
        NcfNicInfo nic{};
        NcfTcpIpSettings current{};
        if (s == INVALID_SOCKET) {
            result = IPC_FAILED;
        } else if (dhcp && ncf::QueryNICInfo(s, at, &nic) != NCF_OK) {
            result = IPC_FAILED;
        } else {
            // The hardware address was queried only for DHCP, where it is needed to find the
            // printer again. For a fixed address this text is twelve zeros and is not used for a
            // search.
            char text[13];
            std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X", nic.mac[0], nic.mac[1], nic.mac[2],
                          nic.mac[3], nic.mac[4], nic.mac[5]);
            mac = text;
            Progress(110);
            if (ncf::QueryTcpIpSettings(s, at, nullptr, &current, nullptr, nullptr) != NCF_OK)
                result = IPC_FAILED;
        }
        if (s != INVALID_SOCKET)
            ::closesocket(s);
        // Settings that already match are not written, which also saves the 20 seconds of waiting.
        if (result == IPC_OK && !SameSettings(current, *record)) {
            Progress(120);
            NcfTcpIpSettings wanted = Wanted(*record);
            int32_t r = NCFSetSettingsByIP(at, &wanted, nullptr, record->password);
            if (r != NCF_OK)
                result = Refused(r);
            else {
                changed = true;
                Wait(20, 150, 25);
            }
        }
        // Later selects the combined request in ApplyTexts. After a failed start of the query
        // `current` is still zeroed, but then the function returns before the value is used.
        newHardware = current.newHardware == 1;
        NCFCleanup();
        // A refused or failed change ends here, without the progress of the stages after it.
        if (result != IPC_OK)
            return result;
        Progress(700);
    }

    uint32_t device = 0;
    char location[256] = {};
    // Success leaves Windows Sockets started, so each way out below calls NCFCleanup first; the
    // failure return here must not.
    if (ReadLocationAfterChange(dhcp, mac.c_str(), at, ipv4::FromText(record->address), &device, location) != IPC_OK)
        return IPC_FAILED;

    int r = ApplyTexts(device, *record, newHardware, false, location, &changed);
    if (r != IPC_OK) {
        NCFCleanup();
        return r;
    }
    // Nothing was written, so there is nothing to read back and the bar goes straight to its end.
    if (!changed) {
        Progress(1000);
        NCFCleanup();
        return IPC_OK;
    }

    NcfTcpIpSettings read{};
    bool got = false;
    // The printer may not answer at once after a change: up to 11 reads with 2 seconds between
    // them, about 20 seconds of pauses in all.
    for (int attempt = 0; attempt < kVerifyTries && !got; ++attempt) {
        if (attempt > 0)
            ncf::Client().sleep(2000);
        got = NCFGetSettingsByIP(device, &read, nullptr) == NCF_OK;
    }
    NCFCleanup();
    // A mismatch or a missing answer is traced in both modes but is a failure only for a fixed
    // address. Under DHCP the printer can receive an address other than the one in the record.
    if (!got || !SameSettings(read, *record)) {
        TraceSettings("read", got ? ipv4::Text(read.address) : "-", got ? ipv4::Text(read.mask) : "-",
                      got ? ipv4::Text(read.gateway) : "-", got ? read.mode : 0);
        TraceSettings("wanted", record->address, record->mask, record->gateway, record->mode);
        if (!dhcp)
            return IPC_FAILED;
    }
    Wait(5, 900, 25);
    Progress(1000);
    return IPC_OK;
}

int CIpAddressDlg::ApplySettingsByMAC(const char* macText, IpSettingsRecord* record)
{
    uint8_t mac[6];
    if (!record || !MacBytes(macText, mac))
        return IPC_FAILED;
    bool changed = false;
    bool newHardware = false;
    {
        if (NCFStartup() != 0)
            return IPC_FAILED;
        Progress(100);
        NcfTcpIpSettings current{};
        // 0xFFFFFFFF is the broadcast address: the printer is picked out by its MAC address, so
        // its IP address need not be known.
        int result = NCFGetSettingsByMAC(mac, 0xFFFFFFFFu, &current, nullptr, nullptr) == NCF_OK ? IPC_OK : IPC_FAILED;
        newHardware = current.newHardware == 1;
        if (result == IPC_OK && !SameSettings(current, *record)) {
            Progress(110);
            NcfTcpIpSettings wanted = Wanted(*record);
            int32_t r = NCFSetSettingsByMAC(mac, 0xFFFFFFFFu, &wanted, nullptr, record->password);
            if (r != NCF_OK)
                result = Refused(r);
            else {
                changed = true;
                Wait(20, 120, 20);
            }
        }
        NCFCleanup();
        if (result != IPC_OK)
            return result;
        Progress(500);
    }

    // As by address: the record's address from now on, unless the printer now takes one by DHCP.
    const bool dhcp = record->mode == NCF_MODE_DHCP;
    // No earlier address is known on this way, so the record's address serves as both old and new.
    // Under DHCP it is only the fallback for when the search by MAC address finds nothing.
    const uint32_t recordAddress = ipv4::FromText(record->address);
    uint32_t device = 0;
    char location[256] = {};
    if (ReadLocationAfterChange(dhcp, macText, recordAddress, recordAddress, &device, location) != IPC_OK)
        return IPC_FAILED;
    int r = ApplyTexts(device, *record, newHardware, true, location, &changed);
    // Called before the result is looked at, so that success and failure both end the start left
    // over from ReadLocationAfterChange. Unlike the way by address, the settings are not read back
    // afterwards.
    NCFCleanup();
    if (r != IPC_OK)
        return r;
    if (changed)
        Wait(5, 900, 20);
    Progress(1000);
    return IPC_OK;
}
