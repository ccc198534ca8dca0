#pragma once
// The host's store of the pages' data blocks, by plug-in data id. Every block begins with a
// PluginDataHeader; its body is the owning page's. One store lives for the whole run; callers
// never free it. Slot order is part of the contract with the plug-ins: keep declaration order.
#include <cstddef>
#include <cstdint>

// A plug-in's description of its block.
struct PluginDataInfo {
    uint32_t id;
    uint32_t version;  // the plug-ins of this system use PLUGIN_DATA_VERSION
    uint32_t size;     // of the whole block, header included
};
static_assert(sizeof(PluginDataInfo) == 12, "PluginDataInfo size");
static_assert(offsetof(PluginDataInfo, size) == 8, "PluginDataInfo.size");

// The first bytes of every block, also in the per-printer setting file.
struct PluginDataHeader {
    uint32_t magic;    // PLUGIN_DATA_MAGIC, the bytes "PND" and a NUL
    uint32_t id;
    uint32_t version;
    uint32_t size;     // of the whole block, header included
    uint8_t  zero[16];
};
static_assert(sizeof(PluginDataHeader) == 32, "PluginDataHeader size");
static_assert(offsetof(PluginDataHeader, id) == 4, "PluginDataHeader.id");
static_assert(offsetof(PluginDataHeader, version) == 8, "PluginDataHeader.version");
static_assert(offsetof(PluginDataHeader, size) == 12, "PluginDataHeader.size");
static_assert(offsetof(PluginDataHeader, zero) == 16, "PluginDataHeader.zero");

// AddData's record.
struct PluginDataRecord {
    uint32_t id;
    uint32_t version;
    uint32_t reserved; // 0
    uint32_t size;
};
static_assert(sizeof(PluginDataRecord) == 16, "PluginDataRecord size");

const uint32_t PLUGIN_DATA_MAGIC = 0x00444E50;
const uint32_t PLUGIN_DATA_VERSION = 0x00010000;

// Results of the store.
enum {
    PDM_OK             = 0,
    PDM_E_UNKNOWN_ID   = -1,
    PDM_E_BAD_SIZE     = -5,
    PDM_E_NO_MEMORY    = -7,
};

class IPluginDataMgr {
public:
    virtual ~IPluginDataMgr() {}
    // A new block of record->size zero bytes under its header (size field 0 until the first
    // SetData). Sizes of 32 or below: PDM_E_BAD_SIZE.
    virtual int AddData(const PluginDataRecord* record) = 0;
    virtual int AddDataFromInfo(const PluginDataInfo* info) = 0;
    // Index of the first block with the id, -1 when none.
    virtual int FindIndex(uint32_t id) = 0;
    // Writes size into bytes 12-15 of data, then takes data as the block's current image.
    virtual int SetData(uint32_t id, void* data, uint32_t size) = 0;
    // Zero-fills buffer, then copies at most size bytes of the block.
    virtual int GetData(uint32_t id, void* buffer, uint32_t size) = 0;
    virtual int GetCount() = 0;
    // Whether the printer is listed and its setting file exists.
    virtual bool PrinterSettingFileExists(const wchar_t* deviceName, const wchar_t* portName) = 0;
};
