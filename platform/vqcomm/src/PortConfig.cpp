/*
 * Turns the INI file into the list of ports with their fault scripts. Load walks the numbered
 * sections through the two small readers, which put a fallback in place of a missing value, and
 * then makes sure that at least one port exists. The result is a plain value that keeps no link to
 * the file, so a later edit shows only after another Load.
 */
#include "PortConfig.h"

#include <windows.h>

#include <cwctype>

namespace vqcomm {

namespace {

std::wstring ReadText(const std::wstring& file, const std::wstring& section, const wchar_t* key,
                      const wchar_t* fallback)
{
    wchar_t buf[1024];
    // A value longer than 1023 characters is cut to fit the buffer.
    GetPrivateProfileStringW(section.c_str(), key, fallback, buf, 1024, file.c_str());
    return buf;
}

long ReadInt(const std::wstring& file, const std::wstring& section, const wchar_t* key, long fallback)
{
    std::wstring v = ReadText(file, section, key, L"");
    if (v.empty())
        return fallback;
    wchar_t* end = nullptr;
    // Base 0 takes prefixes: "0x10" reads as 16 and "010" as 8. Text left after the number, as in
    // "12ms", gives the fallback instead of 12.
    long n = wcstol(v.c_str(), &end, 0);
    return (end && *end == 0) ? n : fallback;
}

std::wstring Upper(std::wstring s)
{
    for (wchar_t& c : s)
        c = static_cast<wchar_t>(std::towupper(c));
    return s;
}

}  // namespace

bool SameText(const std::wstring& a, const std::wstring& b)
{
    return Upper(a) == Upper(b);
}

bool PortConfig::IsKnownKind(const std::wstring& kind)
{
    std::wstring k = Upper(kind);
    return k == L"COM" || k == L"LPT" || k == L"USB" || k == L"NET" || k == L"BT";
}

PortDescription PortConfig::DefaultPort()
{
    PortDescription p;
    p.kind = L"USB";
    p.name = L"USB001";
    p.path = L"USB001";
    return p;
}

PortConfig PortConfig::Load(const std::wstring& ini)
{
    PortConfig c;
    if (GetFileAttributesW(ini.c_str()) != INVALID_FILE_ATTRIBUTES) {
        long offline = ReadInt(ini, L"Device", L"OfflineMs", 3000);
        c.offlineMs = offline < 0 ? 0 : static_cast<uint32_t>(offline);
        for (int i = 1; i < 1000; ++i) {
            std::wstring section = L"Port" + std::to_wstring(i);
            std::wstring kind = ReadText(ini, section, L"Kind", L"");
            // A section without a kind ends the list, so a gap in the numbering hides the ports
            // after it. An unknown kind skips just its own section.
            if (kind.empty())
                break;
            if (!IsKnownKind(kind))
                continue;
            PortDescription p;
            p.kind = Upper(kind);
            // The default name uses the section number, not the place in the list: [Port3] with
            // Kind=usb and no name becomes USB3, and its path follows.
            p.name = ReadText(ini, section, L"Name", (p.kind + std::to_wstring(i)).c_str());
            p.path = ReadText(ini, section, L"Path", p.name.c_str());
            p.deviceName = ReadText(ini, section, L"DeviceName", L"");
            p.interfaceName = ReadText(ini, section, L"Interface", L"");
            p.hasDevice = ReadInt(ini, section, L"Device", 1) != 0;
            FaultScript& f = p.faults;
            long n = ReadInt(ini, section, L"OpenFailures", 0);
            // Negative numbers become 0 before the cast, which would otherwise turn -1 into
            // 4294967295 failures.
            f.openFailures = n < 0 ? 0 : static_cast<uint32_t>(n);
            f.held = ReadInt(ini, section, L"Held", 0) != 0;
            f.writeHeld = ReadInt(ini, section, L"WriteHeld", 0) != 0;
            f.testFails = ReadInt(ini, section, L"TestFails", 0) != 0;
            f.silent = ReadInt(ini, section, L"Silent", 0) != 0;
            n = ReadInt(ini, section, L"ReplyDelayMs", 0);
            f.replyDelayMs = n < 0 ? 0 : static_cast<uint32_t>(n);
            f.wrongReply = ReadInt(ini, section, L"WrongReply", 0) != 0;
            n = ReadInt(ini, section, L"SplitReply", 0);
            f.splitReply = n < 0 ? 0 : static_cast<uint32_t>(n);
            // Not clamped like the counts above: 0 is a working limit that lets no byte through,
            // so "no limit" needs a negative value.
            f.writeLimit = static_cast<int32_t>(ReadInt(ini, section, L"WriteLimit", -1));
            f.partialWriteOk = ReadInt(ini, section, L"PartialWriteOk", 0) != 0;
            f.writeStallAfter = static_cast<int32_t>(ReadInt(ini, section, L"WriteStallAfter", -1));
            f.writeDropAt = static_cast<int32_t>(ReadInt(ini, section, L"WriteDropAt", -1));
            f.closeKeepsInput = ReadInt(ini, section, L"CloseKeepsInput", 0) != 0;
            c.ports.push_back(p);
        }
    }
    // Also reached when the file exists but holds no usable section, so callers can rely on a
    // first port.
    if (c.ports.empty())
        c.ports.push_back(DefaultPort());
    return c;
}

}  // namespace vqcomm
