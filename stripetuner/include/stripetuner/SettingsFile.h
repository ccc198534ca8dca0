#pragma once
// Settings files (".cfs2"): "RIRIDUDIRARI", "2000", then one settings packet.
#include "stripetuner/ReaderConfig.h"

#include <string>

namespace stripetuner {

const size_t kSettingsFileMax = 1024;

// Reads the file (read-only) into the model; for a SECURE reader the encryption is then made to
// fit the reader's security level, asking the user where the change is permanent. A file that
// cannot be read, or is not a whole settings file, leaves the model as it was.
bool LoadSettingsFile(ReaderConfig& config, const std::wstring& path);
// Why a settings file was not saved.
enum class SaveFailure {
    kNone,
    // The file is read-only: it stays as it is, read-only.
    kReadOnly,
    // Anything else: the packet did not fit, or the folder or the disk took no new file.
    kNotWritten,
};

// Build the packet first; the file is replaced only by a complete new file, and a read-only file
// not at all. False when nothing was saved, with the reason in `why` when given.
bool SaveFullSettingsFile(const ReaderConfig& config, const std::wstring& path, SaveFailure* why = nullptr);
bool SaveBasicSettingsFile(const ReaderConfig& config, const std::wstring& path, SaveFailure* why = nullptr);

// The bytes of a settings file for a packet, and the check-and-parse of a file's bytes (the
// model is changed only when the bytes are a whole settings file).
bool BuildSettingsFileBytes(const ReaderConfig& config, bool full, Bytes& file);
bool ParseSettingsFileBytes(const uint8_t* bytes, size_t size, ReaderConfig& config);

// The file dialog for settings files (open or save); true and the path when confirmed.
bool ChooseSettingsFile(std::wstring& path, bool open, void* ownerWindow = nullptr);

}  // namespace stripetuner
