/*
 * Simulates a device's network interface, which is read and set by requests that start with
 * "KORVA". Handle takes one request, has Answer, or Sequence for command 0x100, build the reply,
 * and then adds the disturbances a test has asked for, such as refusals, cut replies, strays and
 * busy replies. Configure sets start values and disturbances from key=value text, and Dump gives
 * the state back as text. Answer stores settings only while m_loggedIn is set, which a login in
 * Sequence turns on and a commit or logout turns off.
 */
#include "NetifDevice.h"

#include "NetifMd5.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace vqnetif {

namespace {

// Numbers in requests and replies have the high byte first: 0x2105 is written as 21 05, whatever
// the byte order of the machine.
void PutU16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v >> 8); p[1] = uint8_t(v); }
void PutU32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24); p[1] = uint8_t(v >> 16); p[2] = uint8_t(v >> 8); p[3] = uint8_t(v);
}
uint16_t GetU16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
uint32_t GetU32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Base 0 takes "16", "0x10" and also "020" as sixteen, since a leading 0 means octal. The whole
// text has to be a number, so "12x" and "" fail.
bool ParseNumber(const std::string& s, unsigned long& v)
{
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtoul(s.c_str(), &end, 0);
    return end && *end == '\0';
}

bool ParseAddress(const std::string& s, uint8_t out[4])
{
    unsigned a, b, c, d;
    char extra;
    // The %c after the last number is there to catch trailing characters: with any left over,
    // sscanf converts five items instead of four and the text is refused.
    if (std::sscanf(s.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &extra) != 4) return false;
    if (a > 255 || b > 255 || c > 255 || d > 255) return false;
    // Written only after all four parts have passed, so a bad text leaves the old address in
    // place.
    out[0] = uint8_t(a); out[1] = uint8_t(b); out[2] = uint8_t(c); out[3] = uint8_t(d);
    return true;
}

// Splits "3:0x1000" into 3 and 4096. Both halves must be numbers.
bool ParsePair(const std::string& s, unsigned long& a, unsigned long& b)
{
    const size_t colon = s.find(':');
    return colon != std::string::npos && ParseNumber(s.substr(0, colon), a) && ParseNumber(s.substr(colon + 1), b);
}

std::string Dotted(const uint8_t* a)
{
    char buf[20];
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", a[0], a[1], a[2], a[3]);
    return buf;
}

std::string HexBytes(const std::vector<uint8_t>& v)
{
    std::string s;
    // Two hex digits and the NUL that snprintf adds.
    char buf[3];
    for (uint8_t b : v) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        s += buf;
    }
    return s;
}

// Text of a request field up to its NUL or the end of the field.
std::string FieldText(const uint8_t* p, size_t max)
{
    // Stops at max as well as at a NUL, because a field filled to its end carries no NUL.
    size_t n = 0;
    while (n < max && p[n]) ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

}  // namespace

// Sets the device's identity and turns the disturbances off, then leaves the settings to
// FactoryReset. The login is set apart from that, as FactoryReset does not touch it.
NetifDevice::NetifDevice()
{
    const uint8_t mac[6] = {0x00, 0x26, 0xAB, 0x12, 0x34, 0x56};
    std::memcpy(m_mac, mac, 6);
    m_name = "QJ-W710";
    m_hardware = 0x2105;
    m_software = 0x0231;
    m_extended = false;
    m_wireless = false;
    m_capability = 4;
    m_serial = "K710-000123";
    m_digest = false;
    m_busy = 0;
    m_busyDelayMs = 0;
    m_silent = false;
    m_stray = false;
    const uint8_t asb[12] = {0x10, 0x00, 0x00, 0x0F, 1, 2, 3, 4, 5, 6, 7, 8};
    std::memcpy(m_asb, asb, 12);
    m_bufferFirst = 4096;
    m_bufferSecond = 65536;
    const uint8_t conn[4] = {0, 0, 0, 0};
    std::memcpy(m_connection, conn, 4);
    FactoryReset();
    m_loggedIn = false;
}

// Restores only what a user can set. The MAC address, serial number, disturbances, counters and
// login stay as they are.
void NetifDevice::FactoryReset()
{
    // The value Configure stores for "fixed", an address that does not come from DHCP.
    m_mode = 0x8000;
    const uint8_t addr[4] = {192, 168, 192, 168}, mask[4] = {255, 255, 255, 0}, gw[4] = {0, 0, 0, 0};
    std::memcpy(m_address, addr, 4);
    std::memcpy(m_mask, mask, 4);
    std::memcpy(m_gateway, gw, 4);
    m_location.clear();
    m_admin.clear();
    m_nameFlags[0] = m_nameFlags[1] = 0;
    m_firstName = "VQK710";
    m_secondName.clear();
    m_serverFlags[0] = m_serverFlags[1] = 0;
    m_servers.clear();
    m_channel = 1;
    m_ssid = "vqnet";
    m_wlMode = 0;
    m_encryption = 0;
    m_keyIndex = 0;
    m_keys.clear();
    m_credential.clear();  // the serial number is the factory password
}

// Six upper-case pairs with colons, 17 characters and a NUL. The text goes into each password
// hash, so another format would make stored credentials stop matching.
std::string NetifDevice::MacText() const
{
    char buf[18];
    std::snprintf(buf, sizeof buf, "%02X:%02X:%02X:%02X:%02X:%02X", m_mac[0], m_mac[1], m_mac[2], m_mac[3], m_mac[4],
                  m_mac[5]);
    return buf;
}

// Turns a password field into the form in which it is stored: the MD5 of the password followed by
// the MAC text. With digest on, a field of 32 characters is taken as that hash already; with
// digest off, it is hashed like any other password.
std::string NetifDevice::Credential(const std::string& field) const
{
    if (m_digest && field.size() == 32) return field;
    return Md5Hex(field + MacText());
}

bool NetifDevice::CheckPassword(const std::string& field) const
{
    // An empty credential stands for the factory password, the serial number. Its hash is made
    // anew here, so a later change of serial number or MAC address counts at once.
    const std::string stored = m_credential.empty() ? Md5Hex(m_serial + MacText()) : m_credential;
    return Credential(field) == stored;
}

// Takes one "key=value" setting and returns false for an unknown key or an unreadable value. The
// split is at the first '=', so a value may contain more of them. Text keys are handled first,
// then those with a form of their own, and last the plain numbers.
bool NetifDevice::Configure(const std::string& setting)
{
    const size_t eq = setting.find('=');
    if (eq == std::string::npos) return false;
    const std::string key = setting.substr(0, eq), value = setting.substr(eq + 1);
    unsigned long n = 0, n2 = 0;
    if (key == "mac") {
        // Twelve hex digits without colons, the form that Dump writes: "0026AB123456".
        if (value.size() != 12) return false;
        for (int i = 0; i < 6; ++i) {
            if (!ParseNumber("0x" + value.substr(2 * i, 2), n)) return false;
            m_mac[i] = uint8_t(n);
        }
        return true;
    }
    if (key == "name") { m_name = value; return true; }
    if (key == "serial") { m_serial = value; return true; }
    // Hashed with the MAC address of this moment, so "mac" has to be set before "password" or the
    // login will not match.
    if (key == "password") { m_credential = Md5Hex(value + MacText()); return true; }
    if (key == "location") { m_location = value; return true; }
    if (key == "admin") { m_admin = value; return true; }
    if (key == "firstname") { m_firstName = value; return true; }
    if (key == "secondname") { m_secondName = value; return true; }
    if (key == "ssid") { m_ssid = value; return true; }
    if (key == "ip") return ParseAddress(value, m_address);
    if (key == "mask") return ParseAddress(value, m_mask);
    if (key == "gateway") return ParseAddress(value, m_gateway);
    if (key == "connection") return ParseAddress(value, m_connection);
    if (key == "dns") {
        // The list replaces the old one, with four bytes for each server: two addresses make 8
        // bytes. An empty value leaves no servers.
        m_servers.clear();
        std::stringstream ss(value);
        std::string item;
        while (std::getline(ss, item, ',')) {
            uint8_t a[4];
            if (!ParseAddress(item, a)) return false;
            m_servers.insert(m_servers.end(), a, a + 4);
        }
        return true;
    }
    // Takes "dhcp", "fixed" or a number, of which the low 16 bits are kept.
    if (key == "mode") {
        if (value == "dhcp") { m_mode = 4; return true; }
        if (value == "fixed") { m_mode = 0x8000; return true; }
        if (!ParseNumber(value, n)) return false;
        m_mode = uint16_t(n);
        return true;
    }
    if (key == "mute") {
        // "0x10" for every letter, "PI:0x10" only when asked with one of those letters.
        const size_t colon = value.find(':');
        const std::string letters = colon == std::string::npos ? "" : value.substr(0, colon);
        if (!ParseNumber(colon == std::string::npos ? value : value.substr(colon + 1), n)) return false;
        // An empty letter list mutes the command for every letter, as Handle reads it. A second
        // setting for the same command replaces the first.
        m_mute[uint32_t(n)] = letters;
        return true;
    }
    if (key == "short") {
        if (!ParsePair(value, n, n2)) return false;
        // "0x10:20" cuts the replies to command 0x10 to 20 bytes.
        m_short[uint32_t(n)] = size_t(n2);
        return true;
    }
    if (key == "refuse") {
        if (!ParsePair(value, n, n2)) return false;
        // "3:0x1000" puts status 0x1000 into the replies to command 3.
        m_refuse[uint32_t(n)] = uint16_t(n2);
        return true;
    }
    if (key == "refusestep") {
        if (!ParsePair(value, n, n2)) return false;
        // Keyed by the step byte of command 0x100 and not by a command: "0xF0:0x1000" refuses the
        // login step.
        m_refuseStep[uint8_t(n)] = uint16_t(n2);
        return true;
    }
    // The keys that are left take a number, so a value that is none fails here before the key is
    // looked at. Flags are on for any number but 0.
    if (!ParseNumber(value, n)) return false;
    if (key == "hw") m_hardware = uint16_t(n);
    else if (key == "sw") m_software = uint16_t(n);
    else if (key == "extended") m_extended = n != 0;
    else if (key == "wireless") m_wireless = n != 0;
    else if (key == "capability") m_capability = uint32_t(n);
    else if (key == "digest") m_digest = n != 0;
    else if (key == "busy") m_busy = int(n);
    else if (key == "busydelay") m_busyDelayMs = int(n);
    else if (key == "silent") m_silent = n != 0;
    else if (key == "stray") m_stray = n != 0;
    else if (key == "channel") m_channel = uint8_t(n);
    else if (key == "bufferfirst") m_bufferFirst = uint32_t(n);
    else if (key == "buffersecond") m_bufferSecond = uint32_t(n);
    else return false;
    return true;
}

// Builds the 14-byte header and a body of zeros: "KORVA", the request's letter in lower case, the
// command at 6, the status at 10 and the body length at 12. `size` is that of the whole reply and
// must be at least 14; 68 gives a body length of 54.
std::vector<uint8_t> NetifDevice::Reply(char letter, uint32_t command, uint16_t status, size_t size) const
{
    std::vector<uint8_t> r(size, 0);
    std::memcpy(r.data(), "KORVA", 5);
    r[5] = uint8_t(std::tolower(static_cast<unsigned char>(letter)));
    PutU32(&r[6], command);
    PutU16(&r[10], status);
    PutU16(&r[12], uint16_t(size - 14));
    return r;
}

// Returns the replies in the order they are to be sent, or none when the device keeps quiet.
std::vector<std::vector<uint8_t>> NetifDevice::Handle(const uint8_t* request, size_t size)
{
    std::vector<std::vector<uint8_t>> out;
    if (size < 14 || std::memcmp(request, "KORVA", 5) != 0) return out;
    const char letter = char(request[5]);
    if (!std::strchr("QSCPI", letter)) return out;
    const uint32_t command = GetU32(request + 6);
    // Counted before the silent and mute checks, so a test can see that a request arrived even
    // though it got no answer.
    ++m_counts["requests"];
    if (m_silent) return out;
    auto muted = m_mute.find(command);
    // With the letters "PI" set for a command, Q and S requests for it are still answered.
    if (muted != m_mute.end() && (muted->second.empty() || muted->second.find(letter) != std::string::npos))
        return out;

    std::vector<uint8_t> reply = Answer(request, size, letter, command);
    // Answer gives an empty reply when the request is meant for a device with another MAC address,
    // and such a request must stay unanswered.
    if (reply.empty()) return out;
    auto refused = m_refuse.find(command);
    // Replaces the two status bytes alone; the size and body stay as Answer made them.
    if (refused != m_refuse.end()) PutU16(&reply[10], refused->second);
    auto cut = m_short.find(command);
    // The length in the header is not adjusted. A 35-byte reply cut to 20 still announces 21 bytes
    // of body, which lets a test see how a client takes a reply that ends too soon.
    if (cut != m_short.end() && cut->second < reply.size()) reply.resize(cut->second);

    if (m_stray) {
        // What a client must pass over: another command, a broken header, another device's MAC.
        std::vector<uint8_t> other = Reply(letter, command ^ 0x40, 0, reply.size() < 14 ? 14 : reply.size());
        // Its command differs from the request in one bit, so a request for 0x10 also gets a reply
        // for 0x50.
        out.push_back(other);
        std::vector<uint8_t> broken = reply;
        broken[0] = 'X';
        out.push_back(broken);
        std::vector<uint8_t> stranger = reply;
        // Where the MAC address lies in the reply: at 54 for command 0, 15 for 0x10 and 14 for
        // 0x100. The 0 means that the reply carries none, so there is nothing to alter.
        const size_t macAt = command == 0 ? 54 : command == 0x10 ? 15 : command == 0x100 ? 14 : 0;
        // Changes the last byte of the MAC address, unless the reply was cut before the address
        // ends.
        if (macAt && stranger.size() >= macAt + 6) stranger[macAt + 5] ^= 0xFF;
        // Added only for the letters P and I; for the others the strays are the first two.
        if (macAt && (letter == 'P' || letter == 'I')) out.push_back(stranger);
    }
    // With busy set to 2, two bare headers with status 0x2000 go out ahead of the real reply.
    for (int i = 0; i < m_busy; ++i) {
        std::vector<uint8_t> busy = Reply(letter, command, 0x2000, 14);
        out.push_back(busy);
    }
    // The real reply comes last, so a client has to read past all the others to find it.
    out.push_back(reply);
    return out;
}

std::vector<uint8_t> NetifDevice::Answer(const uint8_t* req, size_t size, char letter, uint32_t command)
{
    const bool query = letter == 'Q' || letter == 'P';
    const bool set = letter == 'S' || letter == 'I';
    const uint16_t denied = 0x1000;
    std::vector<uint8_t> r;

    if (command == 0x100) return Sequence(req, size, letter);

    if (command == 0 && query) {
        // The extended form has 8 bytes more and status 0xE000; the wireless flag and the
        // capability are written only there.
        r = Reply(letter, 0, m_extended ? 0xE000 : 0, m_extended ? 76 : 68);
        // Cut to 32 bytes, since the next field starts at 46. A shorter name is followed by the
        // zeros from Reply.
        std::memcpy(&r[14], m_name.data(), m_name.size() < 32 ? m_name.size() : 32);
        PutU32(&r[46], 0x00010002);
        PutU16(&r[50], m_hardware);
        PutU16(&r[52], m_software);
        std::memcpy(&r[54], m_mac, 6);
        PutU32(&r[60], 0x0A0B0C0D);
        PutU32(&r[64], 0x01000000);
        if (m_extended) {
            r[69] = m_wireless ? 2 : 1;
            PutU32(&r[72], m_capability);
        }
        return r;
    }
    if ((command == 3 || command == 4) && letter == 'Q') {
        r = Reply(letter, command, 0, 270);
        const std::string& t = command == 3 ? m_location : m_admin;
        // The field has 256 bytes and at most 255 are filled, so the text ends in a NUL.
        std::memcpy(&r[14], t.data(), t.size() < 255 ? t.size() : 255);
        return r;
    }
    if ((command == 3 || command == 4) && letter == 'S') {
        // Header and field make 14 + 256 = 270 bytes, all of which FieldText may read.
        if (size < 270) return Reply(letter, command, 0x8000, 14);
        if (!m_loggedIn) return Reply(letter, command, denied, 14);
        (command == 3 ? m_location : m_admin) = FieldText(req + 14, 256);
        return Reply(letter, command, 0, 14);
    }
    if (command == 0x10 && query) {
        // The mode is at 21 and address, mask and gateway follow from 23, four bytes each, up to
        // 35. The write below reads the same positions.
        r = Reply(letter, command, 0, 35);
        r[14] = 1;
        std::memcpy(&r[15], m_mac, 6);
        PutU16(&r[21], m_mode);
        std::memcpy(&r[23], m_address, 4);
        std::memcpy(&r[27], m_mask, 4);
        std::memcpy(&r[31], m_gateway, 4);
        return r;
    }
    if (command == 0x10 && set) {
        if (size < 35) return Reply(letter, command, 0x8000, 37);
        if (letter == 'I' && std::memcmp(req + 15, m_mac, 6) != 0) return {};
        r = Reply(letter, command, 0, 37);
        std::memcpy(&r[15], m_mac, 6);
        // The refusal keeps the full 37 bytes with the MAC address, so the sender can tell which
        // device refused.
        if (!m_loggedIn) {
            PutU16(&r[10], denied);
            return r;
        }
        m_mode = GetU16(req + 21);
        std::memcpy(m_address, req + 23, 4);
        std::memcpy(m_mask, req + 27, 4);
        std::memcpy(m_gateway, req + 31, 4);
        return r;
    }
    if (command == 0x11 && letter == 'Q') {
        r = Reply(letter, command, 0, 331);
        r[14] = m_nameFlags[0];
        r[15] = m_nameFlags[1];
        // Only 60 bytes fit before the three fixed bytes at 76.
        std::memcpy(&r[16], m_firstName.data(), m_firstName.size() < 60 ? m_firstName.size() : 60);
        r[76] = 0x12;
        r[77] = 0x34;
        r[78] = 0x56;
        std::memcpy(&r[79], m_secondName.data(), m_secondName.size() < 252 ? m_secondName.size() : 252);
        return r;
    }
    if (command == 0x11 && letter == 'S') {
        if (size < 331) return Reply(letter, command, 0x8000, 14);
        if (!m_loggedIn) return Reply(letter, command, denied, 14);
        m_nameFlags[0] = req[14];
        m_nameFlags[1] = req[15];
        // The request's field runs on to 79, so up to 63 characters are stored, though a query
        // gives back just the first 60.
        m_firstName = FieldText(req + 16, 63);
        m_secondName = FieldText(req + 79, 252);
        return Reply(letter, command, 0, 14);
    }
    if (command == 0x12 && letter == 'Q') {
        // Three bytes follow the header, then four for each server: two servers give 25 bytes and
        // a count of 2.
        r = Reply(letter, command, 0, 17 + m_servers.size());
        r[14] = m_serverFlags[0];
        r[15] = m_serverFlags[1];
        r[16] = uint8_t(m_servers.size() / 4);
        // With no servers the reply ends at 17, so there is no byte there to point to.
        if (!m_servers.empty()) std::memcpy(&r[17], m_servers.data(), m_servers.size());
        return r;
    }
    if (command == 0x12 && letter == 'S') {
        // The first test makes sure that the count at 16 exists before the second one uses it.
        // Three servers need 17 + 12 = 29 bytes.
        if (size < 17 || size < 17 + 4 * size_t(req[16])) return Reply(letter, command, 0x8000, 14);
        if (!m_loggedIn) return Reply(letter, command, denied, 14);
        m_serverFlags[0] = req[14];
        m_serverFlags[1] = req[15];
        m_servers.assign(req + 17, req + 17 + 4 * size_t(req[16]));
        return Reply(letter, command, 0, 14);
    }
    if (command == 0x51 && letter == 'Q') {
        r = Reply(letter, command, 0, 80);
        r[21] = m_channel;
        std::memcpy(&r[22], m_ssid.data(), m_ssid.size() < 32 ? m_ssid.size() : 32);
        return r;
    }
    if (command == 0x52 && letter == 'S') {
        if (size < 24) return Reply(letter, command, 0x8000, 14);
        if (!m_loggedIn) return Reply(letter, command, denied, 14);
        // Stores everything from byte 20 to the end as it came, at least four bytes. No query
        // gives it back; it shows only under "keys" in Dump.
        m_keys.assign(req + 20, req + size);
        return Reply(letter, command, 0, 14);
    }
    if (command == 0x61 && letter == 'Q') {
        // The network name takes 32 to 63, the last 32 bytes of the reply, so it has no closing
        // NUL when it fills them.
        r = Reply(letter, command, 0, 64);
        r[20] = m_wireless ? 1 : 0;
        PutU16(&r[21], 0x0036);
        r[23] = m_channel;
        std::memcpy(&r[32], m_ssid.data(), m_ssid.size() < 32 ? m_ssid.size() : 32);
        return r;
    }
    if (command == 0x64 && letter == 'Q') {
        r = Reply(letter, command, 0, 34);
        // The same three positions, 20 to 22, are read by the write below, which therefore needs
        // 23 bytes.
        r[20] = m_wlMode;
        r[21] = m_encryption;
        r[22] = m_keyIndex;
        return r;
    }
    if (command == 0x64 && letter == 'S') {
        if (size < 23) return Reply(letter, command, 0x8000, 14);
        if (!m_loggedIn) return Reply(letter, command, denied, 14);
        m_wlMode = req[20];
        m_encryption = req[21];
        m_keyIndex = req[22];
        return Reply(letter, command, 0, 14);
    }
    if (command == 0x03000003 && letter == 'Q') {
        // The text starts at 20 and one zero byte closes it: the 11 characters of "K710-000123"
        // make 32 bytes.
        r = Reply(letter, command, 0, 21 + m_serial.size());
        std::memcpy(&r[20], m_serial.data(), m_serial.size());
        return r;
    }
    if (command == 0x03000010 && letter == 'Q') {
        r = Reply(letter, command, 0, 22);
        PutU32(&r[14], m_bufferFirst);
        PutU32(&r[18], m_bufferSecond);
        return r;
    }
    if (command == 0x03000014 && letter == 'Q') {
        r = Reply(letter, command, 0, 27);
        std::memcpy(&r[15], m_asb, 12);
        return r;
    }
    if (command == 0x03000017 && letter == 'Q') {
        r = Reply(letter, command, 0, 18);
        std::memcpy(&r[14], m_connection, 4);
        return r;
    }
    // These actions need no login and change no setting. They only raise counters, by which a test
    // finds out through Dump that they took place.
    if (letter == 'C') {
        switch (command) {
        case 0x03000012:
            // The byte after the header has to be 1, or the reset is refused and not counted.
            if (size < 15 || req[14] != 1) return Reply(letter, command, 0x8000, 14);
            ++m_counts["printer-resets"];
            return Reply(letter, command, 0, 14);
        case 0x03000013: ++m_counts["buffer-clears"]; return Reply(letter, command, 0, 14);
        case 0x03000015:
            if (size < 15) return Reply(letter, command, 0x8000, 14);
            ++m_counts["force-sends"];
            // Keeps the last byte sent and is not a count, though it sits among the counters.
            m_counts["force-send-byte"] = req[14];
            return Reply(letter, command, 0, 14);
        case 0x03000016: ++m_counts["timeout-clears"]; return Reply(letter, command, 0, 14);
        default: break;
        }
    }
    return Reply(letter, command, 0x8000, 14);  // not a request this interface knows
}

// Handles command 0x100, by which a client logs in, changes the password, logs out or resets the
// device. The step is at byte 20, the length of its field at 23 and the field itself from 25. Q
// and P only report the MAC address. A change of password or a factory reset needs a login (0xF0)
// before it.
std::vector<uint8_t> NetifDevice::Sequence(const uint8_t* req, size_t size, char letter)
{
    if (letter == 'Q' || letter == 'P') {
        std::vector<uint8_t> r = Reply(letter, 0x100, 0, 25);
        std::memcpy(&r[14], m_mac, 6);
        return r;
    }
    if (letter != 'S' && letter != 'I') return {};
    if (size < 25) return Reply(letter, 0x100, 0x8000, 25);
    if (letter == 'I' && std::memcmp(req + 14, m_mac, 6) != 0) return {};
    const uint8_t step = req[20];
    const size_t fieldSize = GetU16(req + 23);
    // The length comes from the request, so it is checked against the bytes received before the
    // field is read: a field of 10 bytes needs 35.
    if (25 + fieldSize > size) return Reply(letter, 0x100, 0x8000, 25);
    const std::string field(reinterpret_cast<const char*>(req + 25), fieldSize);

    // The longer reply makes room for the mark at byte 40, which step 0x50 sets when digest is on.
    std::vector<uint8_t> r = Reply(letter, 0x100, 0, step == 0x50 && m_digest ? 41 : 25);
    std::memcpy(&r[14], m_mac, 6);
    auto refused = m_refuseStep.find(step);
    // Returns before the switch, so a refused step changes neither the login nor a counter.
    if (refused != m_refuseStep.end()) {
        PutU16(&r[10], refused->second);
        return r;
    }
    switch (step) {
    case 0x50:
        if (m_digest) {
            // Status 0xE000 and the mark at byte 40 are the signs by which a client can see that
            // digest is on.
            PutU16(&r[10], 0xE000);
            r[40] = 1;
        }
        break;
    case 0xF0:
        // Takes the result either way, so a wrong password also ends a login that was open.
        m_loggedIn = CheckPassword(field);
        ++m_counts[m_loggedIn ? "logins" : "refused-logins"];
        if (!m_loggedIn) PutU16(&r[10], 0x1000);
        break;
    case 0x01:
        if (!m_loggedIn) {
            PutU16(&r[10], 0x1000);
            break;
        }
        // Stores the new password and closes the login, so the client has to log in again, now
        // with the new one.
        m_credential = Credential(field);
        m_loggedIn = false;
        ++m_counts["commits"];
        break;
    case 0x00:
        // Accepted and counted even when nobody is logged in.
        m_loggedIn = false;
        ++m_counts["logouts"];
        break;
    case 0xFE:
        if (!m_loggedIn) {
            PutU16(&r[10], 0x1000);
            break;
        }
        // The password goes back to the serial number, but the login stays open, as FactoryReset
        // leaves m_loggedIn alone.
        FactoryReset();
        ++m_counts["factory-resets"];
        break;
    default:
        PutU16(&r[10], 0x8000);
        break;
    }
    return r;
}

// Writes the state as "key=value" lines for a test to compare. Numbers come out in decimal, so the
// fixed mode 0x8000 reads 32768. A counter has a line only once its event has happened.
std::string NetifDevice::Dump() const
{
    std::ostringstream s;
    s << "mac=" << HexBytes(std::vector<uint8_t>(m_mac, m_mac + 6)) << "\n";
    s << "mode=" << m_mode << "\n";
    s << "ip=" << Dotted(m_address) << "\n";
    s << "mask=" << Dotted(m_mask) << "\n";
    s << "gateway=" << Dotted(m_gateway) << "\n";
    s << "location=" << m_location << "\n";
    s << "admin=" << m_admin << "\n";
    s << "nameflags=" << int(m_nameFlags[0]) << "," << int(m_nameFlags[1]) << "\n";
    s << "firstname=" << m_firstName << "\n";
    s << "secondname=" << m_secondName << "\n";
    s << "serverflags=" << int(m_serverFlags[0]) << "," << int(m_serverFlags[1]) << "\n";
    std::string dns;
    // Goes through the list four bytes at a time, with a comma before each address but the first.
    for (size_t i = 0; i + 4 <= m_servers.size(); i += 4) dns += (i ? "," : "") + Dotted(&m_servers[i]);
    s << "dns=" << dns << "\n";
    s << "wlmode=" << int(m_wlMode) << "\nencryption=" << int(m_encryption) << "\nkeyindex=" << int(m_keyIndex)
      << "\n";
    s << "keys=" << HexBytes(m_keys) << "\n";
    // For the factory password it writes the hash that CheckPassword would compare with, so the
    // line is not empty after a reset.
    s << "credential=" << (m_credential.empty() ? Md5Hex(m_serial + MacText()) : m_credential) << "\n";
    s << "loggedin=" << (m_loggedIn ? 1 : 0) << "\n";
    for (const auto& c : m_counts) s << c.first << "=" << c.second << "\n";
    return s.str();
}

}  // namespace vqnetif
