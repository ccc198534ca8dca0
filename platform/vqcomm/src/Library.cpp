/*
 * Serves a port-based connection to a simulated device, keeping a list of ports, one current port
 * and an open flag. Port descriptions and their scripted faults come from a configuration file
 * that is loaded again when it changes, while the device state lives behind DeviceStore::Transact.
 * Write runs the device on that state and queues its replies in m_rx with a ready time, and Read
 * polls that queue. Open must succeed before Write, Read, Purge, Reset or GetStatus can. Shared
 * members are guarded by m_cs, which the entry points take; helpers such as PortList and
 * DropConnection rely on their caller holding it.
 */
#include "Library.h"

#include "DeviceStore.h"
#include "Paths.h"
#include "WireLog.h"
#include "services/CommState.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

namespace vqcomm {

namespace {

// Holds the critical section for one scope, so an early return cannot leave it entered. The same
// thread may enter again without blocking, as Windows critical sections are recursive.
class Guard {
public:
    explicit Guard(CRITICAL_SECTION* cs) : m_cs(cs) { EnterCriticalSection(m_cs); }
    ~Guard() { LeaveCriticalSection(m_cs); }
private:
    CRITICAL_SECTION* m_cs;
};

// Joins kind and name and upper-cases them, so "com" with "Com3" and "COM" with "COM3" both give
// "COM|COM3". m_removed and m_openFailuresGiven store this form, so ports must be compared through
// it.
std::wstring Key(const std::wstring& kind, const std::wstring& name)
{
    std::wstring k = kind + L"|" + name;
    for (wchar_t& c : k)
        c = static_cast<wchar_t>(std::towupper(c));
    return k;
}

// units counts wide characters including the terminator and must be at least 1, or units - 1 wraps
// around. Longer text is cut: 300 characters into a field of 260 leave 259 and the terminator.
void CopyText(wchar_t* field, size_t units, const std::wstring& text)
{
    size_t n = std::min(text.size(), units - 1);
    std::memcpy(field, text.data(), n * sizeof(wchar_t));
    field[n] = 0;
}

// Stops at units as well as at a zero, so a field filled to its end without a terminator is not
// read past.
std::wstring FieldText(const wchar_t* field, size_t units)
{
    size_t n = 0;
    while (n < units && field[n])
        ++n;
    return std::wstring(field, n);
}

// A reply later than this counts as none, in a communication test and a status request.
const uint32_t kAnswerLimitMs = 1000;
// The automatic status is four bytes; a reply in smaller pieces does not give it whole.
const uint32_t kAutoStatusBytes = 4;

// An exact fit is enough: 3 offered for 3 needed is VQC_OK, 2 offered is VQC_E_SMALL_BUFFER.
// Needing nothing succeeds even when nothing is offered.
uint32_t ShortFor(uint32_t offered, size_t needed)
{
    return offered >= needed ? VQC_OK : VQC_E_SMALL_BUFFER;
}

}  // namespace

Library& Library::Instance()
{
    static Library* lib = new Library();  // lives until the process ends
    return *lib;
}

// The device model is tied to m_state, which is why Write copies the stored state into that member
// before running the device and copies it out afterwards.
Library::Library() : m_device(m_state)
{
    InitializeCriticalSection(&m_cs);
    std::memset(&m_current, 0, sizeof m_current);
}

uint64_t Library::NowMs()
{
    return DeviceStore::SharedNowMs();
}

// Loads the port list again only if the path, the existence, the write time or the size of the
// file differs from the last load. A file missing both times counts as unchanged, so time and size
// are then not compared.
void Library::RefreshConfig()
{
    std::wstring path = IniPath();
    WIN32_FILE_ATTRIBUTE_DATA a = {};
    bool exists = GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &a) != 0;
    uint64_t size = (static_cast<uint64_t>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
    if (m_configLoaded && path == m_iniPath && exists == m_iniExists &&
        (!exists || (CompareFileTime(&a.ftLastWriteTime, &m_iniTime) == 0 && size == m_iniSize)))
        return;
    m_config = PortConfig::Load(path);
    m_configLoaded = true;
    m_iniPath = path;
    m_iniExists = exists;
    m_iniTime = a.ftLastWriteTime;
    m_iniSize = size;
    // A new configuration starts the scripted open failures over for every port.
    m_openFailuresGiven.clear();
}

// Gives the configured ports without those hidden by RemovePort. Ports added by hand are not
// included; EnumPort appends them itself.
std::vector<PortDescription> Library::PortList()
{
    RefreshConfig();
    std::vector<PortDescription> list;
    for (const PortDescription& p : m_config.ports)
        if (std::find(m_removed.begin(), m_removed.end(), Key(p.kind, p.name)) == m_removed.end())
            list.push_back(p);
    return list;
}

// Searches the whole configuration rather than PortList, so a port hidden by RemovePort can still
// be described. A configured port wins over an added one with the same key, and port is left
// untouched when nothing matches.
bool Library::DescribePort(const std::wstring& kind, const std::wstring& name, PortDescription& port)
{
    RefreshConfig();
    std::wstring k = Key(kind, name);
    for (const PortDescription& p : m_config.ports) {
        if (Key(p.kind, p.name) == k) {
            port = p;
            return true;
        }
    }
    for (const PortRecord& r : m_added) {
        if (Key(FieldText(r.portKind, 260), FieldText(r.portName, 260)) == k) {
            // A port added by hand reaches no device unless the port list names it.
            port = PortDescription();
            port.kind = FieldText(r.portKind, 260);
            port.name = FieldText(r.portName, 260);
            port.path = FieldText(r.portPath, 260);
            port.deviceName = FieldText(r.deviceName, 260);
            port.hasDevice = false;
            return true;
        }
    }
    return false;
}

bool Library::DescribeRecordPort(const PortRecord& record, PortDescription& port)
{
    if (DescribePort(FieldText(record.portKind, 260), FieldText(record.portName, 260), port))
        return true;
    std::wstring path = FieldText(record.portPath, 260);
    // The path decides only when kind and name are both blank. A record that names an unknown port
    // therefore fails instead of matching another port by its path.
    if (record.portKind[0] || record.portName[0] || path.empty())
        return false;
    for (const PortDescription& p : PortList()) {
        if (SameText(p.path, path)) {
            port = p;
            return true;
        }
    }
    return false;
}

// Picks the first listed port, or the default one for an empty list, when no port has been
// selected yet. The choice then stays, even if the configuration changes later.
void Library::EnsureCurrent()
{
    if (m_hasCurrent)
        return;
    std::vector<PortDescription> list = PortList();
    std::memset(&m_current, 0, sizeof m_current);
    FillRecord(&m_current, list.empty() ? PortConfig::DefaultPort() : list.front());
    m_hasCurrent = true;
}

bool Library::DescribeCurrentPort(PortDescription& port)
{
    EnsureCurrent();
    return DescribeRecordPort(m_current, port);
}

void Library::FillRecord(PortRecord* r, const PortDescription& port)
{
    // Clearing the whole record first leaves no old text behind the terminators of shorter new
    // strings.
    std::memset(r, 0, sizeof *r);
    CopyText(r->portKind, 260, port.kind);
    CopyText(r->portName, 260, port.name);
    CopyText(r->portPath, 260, port.path);
    CopyText(r->deviceName, 260, DeviceNameOf(port));
    CopyText(r->interfaceName, sizeof r->interfaceName / sizeof(wchar_t), port.interfaceName);
    r->recordType = 0;
}

// The configured name comes first, then the model in the device store, then a fixed name. A port
// without a device gives an empty string.
std::wstring Library::DeviceNameOf(const PortDescription& port)
{
    if (!port.hasDevice)
        return std::wstring();
    if (!port.deviceName.empty())
        return port.deviceName;
    std::string model;
    DeviceStore::Transact([&](vqsim::SimState& s) { model = s.Get("ident.model"); });
    return model.empty() ? L"VQ-K710-HX" : Utf8ToWide(model);
}

// The store keeps the time at which the device comes back, and that moment itself counts as
// online: with 5000 stored, 4999 is offline and 5000 is not.
bool Library::DeviceOffline()
{
    bool offline = false;
    uint64_t now = NowMs();
    DeviceStore::Transact([&](vqsim::SimState& s) { offline = now < DeviceStore::OfflineUntil(s); });
    return offline;
}

// Ends the connection and restarts the counters for scripted write faults. Open calls it too, to
// begin from a clean state. The caller holds m_cs.
void Library::DropConnection()
{
    m_open = false;
    m_takenSinceReset = 0;
    m_dropGiven = false;
    m_rx.clear();
    PortDescription port;
    // With closeKeepsInput a command sent only in part survives closing, and its rest can follow
    // after the next Open. Replies are dropped either way.
    if (!(DescribeCurrentPort(port) && port.faults.closeKeepsInput))
        m_device.ClearInput();
    m_device.ClearReplies();
}

// A null array or a zero count only asks for the number of ports. Otherwise as many records as fit
// are filled, and VQC_E_SMALL_BUFFER tells that there are more.
uint32_t Library::EnumPort(PortRecord** array, uint32_t count, uint32_t* countOut, uint32_t flag)
{
    Guard g(&m_cs);
    if (!countOut)
        return VQC_E_BAD_ARGUMENT;
    std::vector<PortDescription> list = PortList();
    size_t total = list.size() + m_added.size();
    *countOut = static_cast<uint32_t>(total);
    if (!array || count == 0)
        return VQC_OK;
    size_t i = 0;
    for (; i < total && i < count; ++i) {
        // A null slot is skipped but still uses up its index, so later records keep their places.
        if (!array[i])
            continue;
        // Listed ports come first, then added ones: with 3 listed ports, index 3 takes m_added[0].
        if (i < list.size())
            FillRecord(array[i], list[i]);
        else
            *array[i] = m_added[i - list.size()];
    }
    return ShortFor(count, total);
}

uint32_t Library::EnumDevPort(const wchar_t* kind, PortRecord** array, uint32_t capacity, uint32_t* needed)
{
    Guard g(&m_cs);
    if (!kind || !needed)
        return VQC_E_BAD_ARGUMENT;
    std::wstring k = kind;
    if (SameText(k, L"SERIAL"))
        k = L"COM";
    if (!PortConfig::IsKnownKind(k)) {
        *needed = 0;
        return VQC_E_BAD_ARGUMENT;
    }
    std::vector<PortDescription> found;
    for (const PortDescription& p : PortList())
        if (SameText(p.kind, k))
            found.push_back(p);
    *needed = static_cast<uint32_t>(found.size());
    for (size_t i = 0; array && i < found.size() && i < capacity; ++i)
        if (array[i])
            FillRecord(array[i], found[i]);
    // A null array counts as no capacity, so asking for the count alone returns VQC_E_SMALL_BUFFER
    // when ports were found and VQC_OK when none were.
    return ShortFor(array ? capacity : 0, found.size());
}

uint32_t Library::AddPort(const PortRecord* record)
{
    Guard g(&m_cs);
    if (!record || !PortConfig::IsKnownKind(FieldText(record->portKind, 260)) || record->portName[0] == 0)
        return VQC_E_BAD_ARGUMENT;
    std::wstring k = Key(FieldText(record->portKind, 260), FieldText(record->portName, 260));
    // Lifting an earlier removal comes first, because a configured port returns this way without
    // being put into m_added.
    m_removed.erase(std::remove(m_removed.begin(), m_removed.end(), k), m_removed.end());
    for (const PortDescription& p : m_config.ports)
        if (Key(p.kind, p.name) == k)
            return VQC_OK;  // the port list keeps it already
    for (PortRecord& r : m_added) {
        if (Key(FieldText(r.portKind, 260), FieldText(r.portName, 260)) == k) {
            // A second record with the same key replaces the first, so m_added holds no
            // duplicates.
            r = *record;
            return VQC_OK;
        }
    }
    m_added.push_back(*record);
    return VQC_OK;
}

// An added port is erased, while a configured one is only hidden by its key, so that it stays
// hidden when the file is loaded again. Removing a port that is already hidden gives VQC_E_COMM,
// as PortList no longer shows it.
uint32_t Library::RemovePort(const PortRecord* record)
{
    Guard g(&m_cs);
    if (!record)
        return VQC_E_BAD_ARGUMENT;
    std::wstring k = Key(FieldText(record->portKind, 260), FieldText(record->portName, 260));
    for (auto it = m_added.begin(); it != m_added.end(); ++it) {
        if (Key(FieldText(it->portKind, 260), FieldText(it->portName, 260)) == k) {
            m_added.erase(it);
            return VQC_OK;
        }
    }
    for (const PortDescription& p : PortList()) {
        if (Key(p.kind, p.name) == k) {
            m_removed.push_back(k);
            return VQC_OK;
        }
    }
    return VQC_E_COMM;
}

// The record is stored without a check; a port that cannot be described shows up later, when Open
// returns VQC_E_COMM.
uint32_t Library::SetPort(const PortRecord* record)
{
    Guard g(&m_cs);
    if (!record)
        return VQC_E_BAD_ARGUMENT;
    // This must come before m_current changes, because DropConnection looks up closeKeepsInput of
    // the port being left.
    if (m_open)
        DropConnection();  // a new selection ends the connection
    m_current = *record;
    m_hasCurrent = true;
    return VQC_OK;
}

uint32_t Library::GetPort(PortRecord* record)
{
    Guard g(&m_cs);
    if (!record)
        return VQC_E_BAD_ARGUMENT;
    EnsureCurrent();
    *record = m_current;
    PortDescription port;
    // Only blank fields of the caller's copy are completed; m_current keeps the record as it was
    // set.
    if (DescribeRecordPort(*record, port)) {
        if (record->portPath[0] == 0)
            CopyText(record->portPath, 260, port.path);
        if (record->deviceName[0] == 0 && port.hasDevice)
            CopyText(record->deviceName, 260, DeviceNameOf(port));
    }
    return VQC_OK;
}

// Goes by the port descriptions and sends nothing to a device. The record stays untouched when no
// port qualifies.
uint32_t Library::FindPort(PortRecord* record)
{
    Guard g(&m_cs);
    if (!record)
        return VQC_E_BAD_ARGUMENT;
    for (const PortDescription& p : PortList()) {
        if (p.hasDevice && !p.faults.silent && !p.faults.testFails) {
            FillRecord(record, p);
            return VQC_OK;
        }
    }
    return VQC_E_TIMEOUT;
}

uint32_t Library::GetPortName(const PortRecord* record, wchar_t* out, uint32_t capacity)
{
    Guard g(&m_cs);
    if (!out || capacity == 0)
        return VQC_E_BAD_ARGUMENT;
    EnsureCurrent();
    std::wstring name = FieldText((record ? record : &m_current)->portName, 260);
    // The terminator counts too: "COM3" needs a capacity of 5. A short buffer is left unwritten.
    if (name.size() + 1 > capacity)
        return VQC_E_SMALL_BUFFER;
    CopyText(out, capacity, name);
    return VQC_OK;
}

// Does not wait and does not judge the reply delay, which CommunicationTest and Snapshot add
// themselves. A held port is reported as in use before silence is considered. It uses only its
// argument and the store, so it can run without m_cs.
uint32_t Library::TestAnswer(const PortDescription& port)
{
    if (!port.hasDevice)
        return VQC_E_TIMEOUT;
    if (port.faults.held)
        return VQC_E_PORT_IN_USE;
    if (port.faults.testFails || port.faults.silent || !RepliesReadable(port) || DeviceOffline())
        return VQC_E_TIMEOUT;
    return VQC_OK;
}

// A splitReply of 0 means replies stay whole. A value of 2 would cut the four status bytes into
// two pieces and makes them unreadable, while 4 or more leaves them in one.
bool Library::RepliesReadable(const PortDescription& port)
{
    const FaultScript& f = port.faults;
    return !f.wrongReply && (f.splitReply == 0 || f.splitReply >= kAutoStatusBytes);
}

// Leaves out whether the device is offline; GetStatus and Snapshot read that from the store along
// with the status. A delay of 999 ms still counts as an answer, 1000 does not.
bool Library::AnswersStatus(const PortDescription& port)
{
    return port.hasDevice && !port.faults.silent && port.faults.replyDelayMs < kAnswerLimitMs && RepliesReadable(port);
}

uint32_t Library::CommunicationTest(PortRecord* record)
{
    PortDescription port;
    {
        // The lock covers only the lookup. port is a copy, so the wait for the reply runs without
        // m_cs and other threads can go on meanwhile.
        Guard g(&m_cs);
        if (!record)
            return VQC_E_BAD_ARGUMENT;
        if (!DescribeRecordPort(*record, port))
            return VQC_E_COMM;
    }
    uint32_t r = TestAnswer(port);
    if (r != VQC_OK)
        return r;
    // The device answers a status request; a reply later than the limit counts as none.
    Sleep(std::min(port.faults.replyDelayMs, kAnswerLimitMs));
    if (port.faults.replyDelayMs >= kAnswerLimitMs)
        return VQC_E_TIMEOUT;

    // The device told its name, and the port it answered on is the one the library now has.
    CopyText(record->deviceName, 260, DeviceNameOf(port));
    Guard g(&m_cs);
    PortDescription current;
    // The comparison needs the old m_current, so it comes before the assignment. Testing the port
    // that is already open keeps the connection and its queued replies.
    if (m_open && !(DescribeCurrentPort(current) && Key(current.kind, current.name) == Key(port.kind, port.name)))
        DropConnection();  // another port's connection ends, as with a new selection
    m_current = *record;
    m_hasCurrent = true;
    return VQC_OK;
}

uint32_t Library::Open(uint32_t mode)
{
    Guard g(&m_cs);
    if (m_open)
        return VQC_E_OPEN;
    PortDescription port;
    if (!DescribeCurrentPort(port) || !port.hasDevice)
        return VQC_E_COMM;
    if (port.faults.held)
        return VQC_E_PORT_IN_USE;
    // A port seen for the first time starts at 0. With openFailures at 2, the first two calls fail
    // and the third goes on. The count outlasts Close, and a held port does not use it up because
    // that check returns earlier.
    uint32_t& given = m_openFailuresGiven[Key(port.kind, port.name)];
    if (given < port.faults.openFailures) {
        ++given;
        return VQC_E_COMM;
    }
    if (DeviceOffline())
        return VQC_E_COMM;
    // Clears what an earlier connection left behind. It also sets m_open to false, so the flag can
    // only be raised afterwards.
    DropConnection();
    m_open = true;
    return VQC_OK;
}

uint32_t Library::Initialize()
{
    Guard g(&m_cs);
    return m_open ? VQC_OK : VQC_E_COMM;
}

uint32_t Library::Close()
{
    Guard g(&m_cs);
    DropConnection();
    return VQC_OK;
}

uint32_t Library::Terminate()
{
    Guard g(&m_cs);
    DropConnection();
    m_lockCount = 0;
    return VQC_OK;
}

// Drops the connection first, since Open refuses while one is open. The scripted faults apply here
// as well, so a failed reopen leaves the port closed.
uint32_t Library::ReopenPort()
{
    {
        Guard g(&m_cs);
        DropConnection();
    }
    return Open(0);
}

// The count in written can be above 0 although the result is an error, as when the write is
// incomplete or the connection drops midway. Callers need it to know where to go on.
uint32_t Library::Write(const uint8_t* buffer, uint32_t size, uint32_t* written, uint32_t timeoutMs)
{
    Guard g(&m_cs);
    if (!written || (!buffer && size))
        return VQC_E_BAD_ARGUMENT;
    *written = 0;
    if (!m_open)
        return VQC_E_COMM;
    PortDescription port;
    if (!DescribeCurrentPort(port))
        return VQC_E_COMM;
    if (port.faults.writeHeld)
        return VQC_E_PORT_IN_USE;
    // take shrinks step by step: by the limit for one call, then by the room left before a stall,
    // then by a drop. With size 100, writeLimit 64, writeStallAfter 150 and 100 bytes already
    // taken, it goes from 100 to 64 to 50. A negative setting turns its step off.
    uint32_t take = size;
    if (port.faults.writeLimit >= 0 && static_cast<uint32_t>(port.faults.writeLimit) < take)
        take = static_cast<uint32_t>(port.faults.writeLimit);
    if (port.faults.writeStallAfter >= 0) {
        const uint64_t limit = static_cast<uint64_t>(port.faults.writeStallAfter);
        const uint64_t room = m_takenSinceReset < limit ? limit - m_takenSinceReset : 0;
        if (room < take)
            take = static_cast<uint32_t>(room);
    }
    bool drop = false;
    if (port.faults.writeDropAt >= 0 && !m_dropGiven) {
        const uint64_t at = static_cast<uint64_t>(port.faults.writeDropAt);
        // The position counts from the last reset, not from this call. With writeDropAt 120, 100
        // bytes taken and take at 50, position 120 lies within 100 to 149, so 20 bytes still go
        // through.
        if (at >= m_takenSinceReset && at < m_takenSinceReset + take) {
            take = static_cast<uint32_t>(at - m_takenSinceReset);
            drop = true;
        }
    }

    bool offline = false, restarted = false;
    std::vector<std::vector<uint8_t>> replies;
    uint64_t now = NowMs();
    uint32_t offlineMs = m_config.offlineMs;
    // Loading, running and saving the state happen in one transaction, so changes made through the
    // store since the last write are picked up, not overwritten.
    bool stored = DeviceStore::Transact([&](vqsim::SimState& s) {
        if (now < DeviceStore::OfflineUntil(s)) {
            offline = true;
            return;
        }
        m_state = s;
        m_device.Write(buffer, take);
        std::vector<uint8_t> r;
        while (m_device.PopReply(r))
            replies.push_back(r);
        if (m_device.TakeRestart()) {
            restarted = true;
            // Has to be set before m_state is copied back, or the offline time would not be
            // stored. At 10000 with offlineMs 3000 the device is away until 13000.
            m_state.Set(DeviceStore::kOfflineUntilKey, std::to_string(now + offlineMs));
        }
        s = m_state;
    });
    // Bytes the device did not get are not counted towards the stall and drop positions.
    if (!stored || offline)
        return VQC_E_COMM;
    *written = take;
    m_takenSinceReset += take;
    // A restart loses the replies still queued, the unfinished input and the replies to this very
    // write. m_open stays set, and calls fail while the device is offline.
    if (restarted) {
        WireLog::Write("event Restart offlineMs=" + std::to_string(offlineMs));
        m_rx.clear();
        m_device.ClearInput();
        replies.clear();
    }
    if (!port.faults.silent) {
        // All replies to one write share a ready time, and the delay runs from the end of the
        // transaction.
        uint64_t ready = NowMs() + port.faults.replyDelayMs;
        for (std::vector<uint8_t>& r : replies) {
            // Inverts every bit, so 0x12 arrives as 0xED.
            if (port.faults.wrongReply)
                for (uint8_t& b : r)
                    b = static_cast<uint8_t>(~b);
            if (port.faults.splitReply > 0 && r.size() > port.faults.splitReply) {
                // A reply of 10 bytes with splitReply 4 becomes pieces of 4, 4 and 2. They are
                // marked alone so that Read cannot join them again.
                for (size_t off = 0; off < r.size(); off += port.faults.splitReply) {
                    size_t end = std::min(r.size(), off + port.faults.splitReply);
                    m_rx.push_back(Chunk{std::vector<uint8_t>(r.begin() + off, r.begin() + end), ready, true});
                }
            } else {
                m_rx.push_back(Chunk{r, ready, false});
            }
        }
    }
    if (drop) {
        // The drop happens once, until Reset or DropConnection clears the flag. Replies to the
        // bytes taken before it are already queued.
        m_dropGiven = true;
        return VQC_E_COMM;
    }
    // With partialWriteOk a short write looks like success, and only written shows that bytes are
    // left over.
    if (take < size)
        return port.faults.partialWriteOk ? VQC_OK : VQC_E_WRITE_INCOMPLETE;
    return VQC_OK;
}

uint32_t Library::Read(uint8_t* buffer, uint32_t size, uint32_t* got, uint32_t timeoutMs)
{
    if (got)
        *got = 0;
    if (!buffer || !got || size == 0)
        return VQC_E_BAD_ARGUMENT;
    if (DeviceOffline())
        return VQC_E_COMM;  // the device is away: the connection is broken
    uint64_t deadline = NowMs() + timeoutMs;
    for (;;) {
        {
            // The lock is taken anew on each pass and released before the sleep, so that another
            // thread can write or close while this one waits.
            Guard g(&m_cs);
            if (!m_open)
                return VQC_E_COMM;
            uint64_t now = NowMs();
            uint32_t n = 0;
            // Replies leave strictly in order: one that is not ready yet holds back those behind
            // it.
            while (!m_rx.empty() && m_rx.front().readyMs <= now) {
                Chunk& c = m_rx.front();
                // A later chunk is joined only if it fits whole. With size 10 and two chunks of 6
                // bytes, the first call returns 6 and the second chunk waits for the next. Only a
                // first chunk larger than the buffer is cut.
                if (n > 0 && (c.alone || n + c.bytes.size() > size))
                    break;
                size_t part = std::min<size_t>(c.bytes.size(), size - n);
                std::memcpy(buffer + n, c.bytes.data(), part);
                n += static_cast<uint32_t>(part);
                if (part < c.bytes.size()) {
                    // The rest stays at the front with its old ready time, so the next read gets
                    // it at once.
                    c.bytes.erase(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(part));
                    break;
                }
                // The flag is copied because c no longer refers to a valid chunk after pop_front.
                bool alone = c.alone;
                m_rx.pop_front();
                if (alone)
                    break;
            }
            if (n > 0) {
                *got = n;
                return VQC_OK;
            }
            // Checked after the queue, so a timeout of 0 still returns data that is ready. Without
            // data, that case reports VQC_E_NO_DATA instead of a timeout.
            if (now >= deadline)
                return timeoutMs == 0 ? VQC_E_NO_DATA : VQC_E_TIMEOUT;
        }
        Sleep(5);
    }
}

uint32_t Library::Purge()
{
    Guard g(&m_cs);
    if (!m_open)
        return VQC_E_COMM;
    // Only replies waiting to be read are dropped; the device's unfinished input and the write
    // fault counters stay.
    m_rx.clear();
    return VQC_OK;
}

uint32_t Library::Reset()
{
    Guard g(&m_cs);
    if (!m_open)
        return VQC_E_COMM;
    m_rx.clear();
    m_device.ClearInput();
    // Counting from 0 again gives a stalled port its full room back and lets a scripted drop
    // happen again, while the connection stays open.
    m_takenSinceReset = 0;
    m_dropGiven = false;
    return VQC_OK;
}

uint32_t Library::RecoverySending()
{
    Guard g(&m_cs);
    return m_open ? VQC_OK : VQC_E_COMM;
}

// A device that does not answer in time gives VQC_E_TIMEOUT, while an offline device or a failed
// store gives VQC_E_COMM. status is written only on success.
uint32_t Library::GetStatus(uint32_t* status)
{
    if (!status)
        return VQC_E_BAD_ARGUMENT;
    PortDescription port;
    {
        Guard g(&m_cs);
        if (!m_open || !DescribeCurrentPort(port))
            return VQC_E_COMM;
    }
    if (!AnswersStatus(port))
        return VQC_E_TIMEOUT;
    bool offline = false;
    uint32_t word = 0;
    uint64_t now = NowMs();
    if (!DeviceStore::Transact([&](vqsim::SimState& s) {
            offline = now < DeviceStore::OfflineUntil(s);
            word = static_cast<uint32_t>(s.GetInt("status.auto", 0));
        }) || offline)
        return VQC_E_COMM;
    // Callers read the state numbers, not the raw automatic status.
    *status = static_cast<uint32_t>(CommStateOfStatusWord(word));
    return VQC_OK;
}

uint32_t Library::GetDeviceName(char* name160)
{
    if (!name160)
        return VQC_E_BAD_ARGUMENT;
    // The buffer must hold 160 bytes. Clearing it and copying at most 159 keeps the text
    // terminated, and it reads as empty on later errors.
    std::memset(name160, 0, 160);
    PortDescription port;
    {
        Guard g(&m_cs);
        if (!DescribeCurrentPort(port) || !port.hasDevice)
            return VQC_E_COMM;
    }
    if (port.faults.silent || DeviceOffline())
        return VQC_E_TIMEOUT;
    std::string name = WideToUtf8(DeviceNameOf(port));
    std::memcpy(name160, name.data(), std::min<size_t>(name.size(), 159));
    return VQC_OK;
}

// Takes no lock because it uses no member, only the store. The buffer must hold 160 bytes, and
// longer values are cut to 159.
uint32_t Library::GetStateText(const char* key, char* out160)
{
    if (!out160)
        return VQC_E_BAD_ARGUMENT;
    std::memset(out160, 0, 160);
    std::string v;
    if (!DeviceStore::Transact([&](vqsim::SimState& s) { v = s.Get(key); }))
        return VQC_E_COMM;
    std::memcpy(out160, v.data(), std::min<size_t>(v.size(), 159));
    return VQC_OK;
}

// Raises a count that Unlock lowers and Terminate clears. m_cs is held only for the change itself,
// not until Unlock.
uint32_t Library::Lock()
{
    Guard g(&m_cs);
    ++m_lockCount;
    return VQC_OK;
}

uint32_t Library::Unlock()
{
    Guard g(&m_cs);
    // An Unlock without a matching Lock is accepted and leaves the count at 0.
    if (m_lockCount > 0)
        --m_lockCount;
    return VQC_OK;
}

// Collects the state for a watcher without waiting out any reply delay. An offline device shows
// differently by connection: when open it can be reporting with offline set, when closed the test
// times out and it is gone.
Library::StatusSnapshot Library::Snapshot()
{
    StatusSnapshot snap;
    PortDescription port;
    bool known;
    {
        Guard g(&m_cs);
        snap.open = m_open;
        known = DescribeCurrentPort(port);
    }
    if (!known) {
        // A port that cannot be described counts as gone only while no connection is open.
        snap.gone = !snap.open;
        return snap;
    }
    if (snap.open) {
        snap.reporting = AnswersStatus(port);
        snap.gone = !snap.reporting;
    } else {
        // With the port closed the device is still watched: does it answer a test? A reply
        // later than the limit is none, as the test itself says after its wait.
        uint32_t answer = TestAnswer(port);
        if (answer == VQC_OK && port.faults.replyDelayMs >= kAnswerLimitMs)
            answer = VQC_E_TIMEOUT;
        // A held port gives VQC_E_PORT_IN_USE and so is neither gone nor reporting.
        snap.gone = answer == VQC_E_TIMEOUT;
        snap.reporting = answer == VQC_OK;
    }
    // The status words are read only from a device that reports; otherwise they keep their initial
    // values.
    if (!snap.reporting)
        return snap;
    uint64_t now = NowMs();
    DeviceStore::Transact([&](vqsim::SimState& s) {
        snap.offline = now < DeviceStore::OfflineUntil(s);
        snap.autoWord = static_cast<uint32_t>(s.GetInt("status.auto", 0));
        snap.detailWord = static_cast<uint32_t>(s.GetInt("status.detail", 0));
    });
    return snap;
}

}  // namespace vqcomm
