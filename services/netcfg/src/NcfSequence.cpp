// The password-protected change sequence and the changes built on it.
#include "netcfg/NcfClient.h"

#include "netcfg/NcfPassword.h"
#include "netcfg/NcfReplies.h"
#include "netcfg/NcfRequests.h"

#include <cstring>

namespace ncf {

namespace {

// Smallest reply the login, commit, logout and reset accept: 24 bytes give NCF_ERR_REPLY, 25 go on
// to the status check.
const int kSequenceReplySize = 25;
// The pause after a committed settings change moves the progress bar from here.
const int kSettingsPauseProgress = 110;

// Sends one sequence step carrying the password field; the password is wiped from the send
// buffer once the exchange is over. Returns the reply length or a negative result.
int SequenceExchange(SOCKET s, uint32_t address, const uint8_t* mac, SequenceStep step,
                     const char* password, bool digest)
{
    // The steps share this state. The send buffer is overwritten by the next request, and c.mac
    // must already hold the interface's MAC, because it goes into both PutPassword and the
    // request.
    ClientState& c = Client();
    uint8_t field[kPasswordMax];
    int fieldSize = 0;
    // Null, as in the digest probe, means no password field: fieldSize stays 0 and the request
    // ends after its fixed part.
    if (password) {
        fieldSize = PutPassword(password, digest, c.mac, field);
        if (fieldSize < 0) return NCF_ERR_PASSWORD;
    }
    const int n = int(BuildSequence(c.send, c.mac, step, field, size_t(fieldSize)));
    // BuildSequence has put the field into c.send, so the local copy can go before the network
    // wait.
    WipeSecret(field, sizeof field);
    const int r = Exchange(s, address, n, mac, mac ? kMacOffsetSequence : -1, nullptr);
    // The field starts after 14 header bytes, 6 MAC bytes, the step byte and two 2-byte numbers:
    // 14 + 6 + 1 + 4 = 25. Wiping it before Exchange returns would spoil a resend.
    WipeSecret(c.send + 25, size_t(fieldSize));
    return r;
}

// Result of a closing step (commit, logout, reset).
int ClosingResult(int r)
{
    if (r < 0) return r;
    // Length comes before status, so a truncated reply is NCF_ERR_REPLY whatever status it
    // carried.
    if (r < kSequenceReplySize) return NCF_ERR_REPLY;
    return Client().lastStatus != 0 ? NCF_ERR_REFUSED : NCF_OK;
}

// Steps 1 to 3: the MAC query, the digest probe and the login. digest receives the mode.
int Begin(SOCKET s, uint32_t address, const uint8_t* mac, const char* password, bool* digest)
{
    // The result is held until the probe has run, so both requests go out and *digest is set even
    // when the MAC query fails.
    const int r = QueryMacAddress(s, address, mac);
    *digest = QueryDigestMode(s, address, mac);
    if (r < 0) return r;
    return Login(s, address, mac, password, *digest);
}

// A set request in the send buffer, unicast; a non-zero status refuses it.
int SetStep(SOCKET s, uint32_t address, int length)
{
    const int r = Exchange(s, address, length, nullptr, -1, nullptr);
    if (r < 0) return r;
    // A refused set is NCF_ERR_REPLY here, while a refused closing step is NCF_ERR_REFUSED.
    return Client().lastStatus != 0 ? NCF_ERR_REPLY : NCF_OK;
}

int SetText(SOCKET s, uint32_t address, uint32_t command, const char* text)
{
    const int n = int(BuildSetText(Client().send, command, text));
    // A length of 0 means there is no request to send, so the call ends before the exchange.
    if (n == 0) return NCF_ERR_PARAM;
    return SetStep(s, address, n);
}

// A wireless set: 0x1000 refuses the argument, another non-zero status the whole set.
int WirelessStep(SOCKET s, uint32_t address, int length)
{
    const int r = Exchange(s, address, length, nullptr, -1, nullptr);
    if (r < 0) return r;
    const uint16_t status = Client().lastStatus;
    if (status == NCF_STATUS_DENIED) return NCF_ERR_PARAM;
    return status != 0 ? NCF_ERR_STATUS : NCF_OK;
}

bool TextFits(const char* text)
{
    // strnlen looks at no more than kTextMax + 1 characters, enough to tell too long from just
    // fitting. Null fails; an empty text passes.
    return text && strnlen(text, kTextMax + 1) <= kTextMax;
}

// Null fails and an empty password passes, so callers may log in with "".
bool PasswordFits(const char* password)
{
    return password && strnlen(password, kPasswordMax + 1) <= kPasswordMax;
}

}  // namespace

// Fills c.mac from the reply. It has to precede the other steps, which copy c.mac into their
// requests.
int QueryMacAddress(SOCKET s, uint32_t address, const uint8_t* mac)
{
    ClientState& c = Client();
    const int n = int(BuildQuery(c.send, kCmdSequence));
    const int r = Exchange(s, address, n, mac, mac ? kMacOffsetSequence : -1, nullptr);
    if (r < 0) return r;
    return ReadMacAddress(c.receive, r, c.mac);
}

// A failed exchange gives false, the same answer as plain mode; callers get no separate error from
// the probe.
bool QueryDigestMode(SOCKET s, uint32_t address, const uint8_t* mac)
{
    const int r = SequenceExchange(s, address, mac, kStepDigestProbe, nullptr, false);
    return r >= 0 && ReadDigestMode(Client().receive, r);
}

int Login(SOCKET s, uint32_t address, const uint8_t* mac, const char* password, bool digest)
{
    const int r = SequenceExchange(s, address, mac, kStepLogin, password, digest);
    if (r < 0) return r;
    if (r < kSequenceReplySize) return NCF_ERR_REPLY;
    const uint16_t status = Client().lastStatus;
    if (status == 0) return NCF_OK;
    // Only the login singles out NCF_STATUS_DENIED as a wrong password; another non-zero status,
    // such as 0x3000, is a refusal.
    return status == NCF_STATUS_DENIED ? NCF_ERR_PASSWORD : NCF_ERR_REFUSED;
}

// Carries a password field again, which need not be the login's: ChangePasswordCore passes the new
// password here.
int Commit(SOCKET s, uint32_t address, const uint8_t* mac, const char* password, bool digest)
{
    return ClosingResult(SequenceExchange(s, address, mac, kStepCommit, password, digest));
}

// Ends a session without a commit. It takes no MAC, as its caller SetOneText works by IP address
// only.
int Logout(SOCKET s, uint32_t address, const char* password, bool digest)
{
    return ClosingResult(SequenceExchange(s, address, nullptr, kStepLogout, password, digest));
}

int ResetInterface(SOCKET s, uint32_t address, const uint8_t* mac, const char* password, bool digest)
{
    return ClosingResult(SequenceExchange(s, address, mac, kStepReset, password, digest));
}

// Both texts go out under one login and one commit. The checks come before the first request, and
// a failing step returns at once, without commit or logout.
int SetAdminLocationCore(SOCKET s, uint32_t address, const char* admin, const char* location,
                         const char* password)
{
    if (!TextFits(admin) || !TextFits(location)) return NCF_ERR_PARAM;
    if (!PasswordFits(password)) return NCF_ERR_PASSWORD;
    bool digest = false;
    int r = Begin(s, address, nullptr, password, &digest);
    if (r < 0) return r;
    r = SetText(s, address, kCmdAdmin, admin);
    if (r < 0) return r;
    r = SetText(s, address, kCmdLocation, location);
    if (r < 0) return r;
    return Commit(s, address, nullptr, password, digest);
}

// Shared by the single-text changes. It closes with Logout where SetAdminLocationCore closes with
// Commit.
static int SetOneText(SOCKET s, uint32_t address, uint32_t command, const char* text, const char* password)
{
    if (!TextFits(text)) return NCF_ERR_PARAM;
    if (!PasswordFits(password)) return NCF_ERR_PASSWORD;
    bool digest = false;
    int r = Begin(s, address, nullptr, password, &digest);
    if (r < 0) return r;
    r = SetText(s, address, command, text);
    if (r < 0) return r;
    return Logout(s, address, password, digest);
}

int SetLocationCore(SOCKET s, uint32_t address, const char* location, const char* password)
{
    return SetOneText(s, address, kCmdLocation, location, password);
}

int SetAdminCore(SOCKET s, uint32_t address, const char* admin, const char* password)
{
    return SetOneText(s, address, kCmdAdmin, admin, password);
}

int SetDnsCore(SOCKET s, uint32_t address, const NcfDnsSettings* dns, const char* password)
{
    // Eight servers are the limit; 8 passes and 9 is refused before anything is sent.
    if (!dns || dns->serverCount > 8) return NCF_ERR_PARAM;
    if (!PasswordFits(password)) return NCF_ERR_PASSWORD;
    ClientState& c = Client();
    bool digest = false;
    int r = Begin(s, address, nullptr, password, &digest);
    if (r < 0) return r;
    r = SetStep(s, address, int(BuildSetNames(c.send, *dns)));
    if (r < 0) return r;
    r = SetStep(s, address, int(BuildSetDnsServers(c.send, *dns)));
    if (r < 0) return r;
    r = Commit(s, address, nullptr, password, digest);
    if (r < 0) return r;
    // Reached only after a successful commit. The -1 leaves the progress bar alone; the wait is
    // the same as after a settings change.
    Pause(10, -1);
    return NCF_OK;
}

// A null mac addresses the interface by IP alone. Null tcpip or wireless skips that part, but
// login and commit still run.
int SetSettingsCore(SOCKET s, uint32_t address, const uint8_t* mac, const NcfTcpIpSettings* tcpip,
                    const NcfWirelessSettings* wireless, const char* password)
{
    if (!PasswordFits(password)) return NCF_ERR_PASSWORD;
    ClientState& c = Client();
    bool digest = false;
    int r = Begin(s, address, mac, password, &digest);
    if (r < 0) return r;
    if (tcpip) {
        const int n = int(BuildSetTcpIp(c.send, c.mac, tcpip->mode, tcpip->address, tcpip->mask, tcpip->gateway));
        r = Exchange(s, address, n, mac, mac ? kMacOffsetTcpIp : -1, nullptr);
        if (r < 0) return r;
        // This reply has its own minimum, longer than a sequence reply: 36 bytes are refused, 37
        // pass.
        if (r < 37) return NCF_ERR_REPLY;
    }
    if (wireless) {
        // The wireless sets go out without the MAC, to the address given, even when the rest of
        // the sequence uses it.
        r = WirelessStep(s, address, int(BuildSetWirelessMode(c.send, c.mac, *wireless)));
        if (r < 0) return r;
        const int n = int(BuildSetWepKeys(c.send, c.mac, *wireless));
        // No key request could be built. The mode set has already been accepted by then, but
        // returning here leaves it uncommitted.
        if (n == 0) return NCF_ERR_PARAM;
        r = WirelessStep(s, address, n);
        if (r < 0) return r;
    }
    r = Commit(s, address, mac, password, digest);
    if (r < 0) return r;
    Pause(10, kSettingsPauseProgress);
    return NCF_OK;
}

// The old password logs in and the new one travels in the commit, both in the mode the probe
// reported. Both are checked before sending.
int ChangePasswordCore(SOCKET s, uint32_t address, const char* oldPassword, const char* newPassword)
{
    if (!PasswordFits(oldPassword) || !PasswordFits(newPassword)) return NCF_ERR_PASSWORD;
    int r = QueryMacAddress(s, address, nullptr);
    const bool digest = QueryDigestMode(s, address, nullptr);
    if (r < 0) return r;
    r = Login(s, address, nullptr, oldPassword, digest);
    if (r < 0) return r;
    return Commit(s, address, nullptr, newPassword, digest);
}

int ResetCore(SOCKET s, uint32_t address, const uint8_t* mac, const char* password)
{
    if (!PasswordFits(password)) return NCF_ERR_PASSWORD;
    bool digest = false;
    int r = Begin(s, address, mac, password, &digest);
    if (r < 0) return r;
    r = ResetInterface(s, address, mac, password, digest);
    if (r < 0) return r;
    // By MAC, a commit follows the reset; by address, the reset is the last request.
    if (mac) {
        r = Commit(s, address, mac, password, digest);
        if (r < 0) return r;
    }
    Pause(10, -1);
    return NCF_OK;
}

}  // namespace ncf
