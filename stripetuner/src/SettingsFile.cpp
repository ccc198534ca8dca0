#include "stripetuner/SettingsFile.h"

#include "stripetuner/ReaderPacket.h"
#include "stripetuner/ReaderUi.h"
#include "stripetuner/SettingsPackets.h"
#include "stripetuner/SettingsReply.h"
#include "stripetuner/SettingTexts.h"

#include <windows.h>

#include <cstring>

namespace stripetuner {

namespace {

const char kMagic[] = "RIRIDUDIRARI";
const char kVersion[] = "2000";
const size_t kHeader = 16;

// False when the file was not replaced; a read-only file is said in `why`, which is left as it
// is for any other failure.
bool WriteWholeFile(const std::wstring& path, const Bytes& bytes, SaveFailure* why) {
    // The rename below would take the place of a read-only file and drop the mark the user set.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        *why = SaveFailure::kReadOnly;
        return false;
    }
    // Write a sibling file, then move it over the old one: a failed write leaves the old file.
    std::wstring temp = path + L".tmp~";
    HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size() && FlushFileBuffers(h);
    CloseHandle(h);
    if (ok) ok = MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) DeleteFileW(temp.c_str());
    return ok != FALSE;
}

bool SaveSettingsFile(const ReaderConfig& config, bool full, const std::wstring& path, SaveFailure* why) {
    SaveFailure failure = SaveFailure::kNotWritten;
    Bytes file;
    bool saved = BuildSettingsFileBytes(config, full, file) && WriteWholeFile(path, file, &failure);
    if (why) *why = saved ? SaveFailure::kNone : failure;
    return saved;
}

void FitEncryptionToLevel(ReaderConfig& c, uint8_t before) {
    uint8_t level = c.Get(kSecurityLevel);
    uint8_t enc = c.Get(kEncryption);
    if (level == '0' || level == '3') {
        if (enc == '0') c.Set(kEncryption, '1');
    } else if (level == '1') {
        if (enc != '0') c.Set(kEncryption, '0');
    } else if (level == '2') {
        if (before == '0' && (enc == '1' || enc == '2')) {
            const char* name = enc == '1' ? "TDES" : "AES";
            std::string q = std::string("Change Encryption to ") + name +
                            " will make Security Level automatically changed to 3 and irreversible.\n\nChange it?";
            if (!AskYesNo(q)) c.Set(kEncryption, '0');
        }
    }
}

}  // namespace

bool BuildSettingsFileBytes(const ReaderConfig& config, bool full, Bytes& file) {
    uint8_t packet[kSettingsFileMax - kHeader];
    size_t size = sizeof packet;
    bool ok = full ? BuildFullSettingsPacket(config, packet, &size) : BuildBasicSettingsPacket(config, packet, &size);
    if (!ok) return false;
    file.assign(kMagic, kMagic + 12);
    file.insert(file.end(), kVersion, kVersion + 4);
    file.insert(file.end(), packet, packet + size);
    return true;
}

bool ParseSettingsFileBytes(const uint8_t* bytes, size_t size, ReaderConfig& config) {
    if (!bytes || size < kHeader + 2 || size > kSettingsFileMax) return false;
    if (std::memcmp(bytes, kMagic, 12) != 0 || std::memcmp(bytes + 12, kVersion, 4) != 0) return false;
    if (bytes[kHeader] != kStx || bytes[kHeader + 1] != kLetterSet) return false;
    // The parse resets the model before it meets the checks at the end of the packet: it
    // works on a copy, which becomes the model only when the whole packet is good.
    ReaderConfig loaded = config;
    if (!ParseSettingsPacket(bytes + kHeader, size - kHeader, &loaded)) return false;
    // A value that no page offers would show as no choice at all, and be sent as it is: such a
    // file is as damaged as one with a wrong check byte.
    for (int id = 0; id < 256; ++id) {
        const uint8_t setting = static_cast<uint8_t>(id);
        if (IsByteSetting(setting) && !IsOfferedValue(setting, loaded.Get(setting))) return false;
    }
    config = loaded;
    return true;
}

bool LoadSettingsFile(ReaderConfig& config, const std::wstring& path) {
    uint8_t before = config.Get(kEncryption);
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h, &size) || size.QuadPart < 1 || size.QuadPart > static_cast<LONGLONG>(kSettingsFileMax)) {
        CloseHandle(h);
        return false;
    }
    uint8_t buf[kSettingsFileMax];
    DWORD read = 0;
    BOOL ok = ReadFile(h, buf, static_cast<DWORD>(size.QuadPart), &read, nullptr);
    CloseHandle(h);
    if (!ok || read != size.QuadPart) return false;
    if (!ParseSettingsFileBytes(buf, read, config)) return false;
    if (config.family == kFamilySecure) FitEncryptionToLevel(config, before);
    return true;
}

bool SaveFullSettingsFile(const ReaderConfig& config, const std::wstring& path, SaveFailure* why) {
    return SaveSettingsFile(config, true, path, why);
}

bool SaveBasicSettingsFile(const ReaderConfig& config, const std::wstring& path, SaveFailure* why) {
    return SaveSettingsFile(config, false, path, why);
}

}  // namespace stripetuner
