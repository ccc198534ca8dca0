#pragma once
// The 136-byte header of a per-printer setting file; the store's blocks follow it.
#include <cstddef>
#include <cstdint>

struct SettingFileHeader {
    uint32_t magic;            // SETTING_FILE_MAGIC, the bytes "PSD" and a NUL
    uint32_t version1;
    uint32_t version2;
    uint32_t blockCount;
    char16_t utilityName[16];  // UTF-16, cut to the field, the rest zero
    char     maker[32];        // "KORVA", the rest zero
    char     modelName[56];    // UTF-8, cut to the field, no NUL needed
};
static_assert(sizeof(SettingFileHeader) == 136, "SettingFileHeader size");
static_assert(offsetof(SettingFileHeader, version1) == 4, "version1");
static_assert(offsetof(SettingFileHeader, version2) == 8, "version2");
static_assert(offsetof(SettingFileHeader, blockCount) == 12, "blockCount");
static_assert(offsetof(SettingFileHeader, utilityName) == 16, "utilityName");
static_assert(offsetof(SettingFileHeader, maker) == 48, "maker");
static_assert(offsetof(SettingFileHeader, modelName) == 80, "modelName");

const uint32_t SETTING_FILE_MAGIC = 0x00445350;
