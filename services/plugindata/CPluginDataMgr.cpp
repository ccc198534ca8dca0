/*
 * Holds data blocks by id in memory and tracks which of them differ from what the device holds. A
 * block has to be added before it can be set or read. Stores made between the begin and end calls
 * for applying edits keep the earlier image as a baseline; stores made during a device read renew
 * that baseline. Discarding edits brings the baseline back, and saving them drops it.
 */
#include "CPluginDataMgr.h"

#include <cstring>
#include <new>

CPluginDataMgr::CPluginDataMgr() : m_saveFlag(0) {}

CPluginDataMgr::~CPluginDataMgr()
{
    ClearData();
    ClearPrinterList();
}

void CPluginDataMgr::ClearData()
{
    m_entries.clear();
}

// Entries are held by pointer, so the result stays valid when more blocks are added, until
// ClearData. With duplicate ids the first one added is found.
CPluginDataMgr::Entry* CPluginDataMgr::Find(uint32_t id)
{
    for (auto& entry : m_entries)
        if (entry->id == id)
            return entry.get();
    return nullptr;
}

int CPluginDataMgr::AddData(const PluginDataRecord* record)
{
    // The signed cast refuses sizes from 0x80000000 up as well as 0.
    if (!record || (int32_t)record->size <= 0)
        return PDM_E_BAD_SIZE;
    if (record->size <= sizeof(PluginDataHeader))
        return PDM_E_BAD_SIZE;   // no room for a body
    std::unique_ptr<Entry> entry;
    try {
        entry.reset(new Entry());
        entry->id = record->id;
        entry->version = record->version;
        entry->reserved = record->reserved;
        entry->size = record->size;
        // The body starts as zeros; only the header is filled in from the record.
        entry->image.assign(record->size, 0);
        PluginDataHeader header = {PLUGIN_DATA_MAGIC, record->id, record->version, 0, {}};
        std::memcpy(entry->image.data(), &header, sizeof header);
        // If this throws, the unique_ptr frees the entry and the store is as it was.
        m_entries.push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        return PDM_E_NO_MEMORY;
    }
    return PDM_OK;
}

int CPluginDataMgr::AddDataFromInfo(const PluginDataInfo* info)
{
    if (!info)
        return PDM_E_BAD_SIZE;
    PluginDataRecord record = {info->id, info->version, 0, info->size};
    return AddData(&record);
}

int CPluginDataMgr::FindIndex(uint32_t id)
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->id == id)
            return (int)i;
    return -1;
}

// Writes the size into the caller's own block before copying it, so data must be writable. The
// image grows when needed but never shrinks; after a smaller block, old bytes remain behind
// entry.size and do not count.
int CPluginDataMgr::StoreImage(Entry& entry, void* data, uint32_t size)
{
    // A block must at least hold its header; anything smaller changes nothing.
    if (!data || size < sizeof(PluginDataHeader))
        return PDM_E_BAD_SIZE;
    // Growing comes first, so running out of memory leaves the block and the caller's data
    // unchanged.
    try {
        if (entry.image.size() < size)
            entry.image.resize(size);
    } catch (const std::bad_alloc&) {
        return PDM_E_NO_MEMORY;
    }
    std::memcpy(static_cast<uint8_t*>(data) + offsetof(PluginDataHeader, size), &size, sizeof size);
    entry.size = size;
    std::memcpy(entry.image.data(), data, size);
    return PDM_OK;
}

int CPluginDataMgr::SetData(uint32_t id, void* data, uint32_t size)
{
    Entry* entry = Find(id);
    if (!entry)
        return PDM_E_UNKNOWN_ID;
    // The first change while edits are applied keeps what the block held.
    if (m_applyingEdits && !entry->holdsEdits && !entry->changedWhileApplying) {
        try {
            // Taken before the store below overwrites the image. A block that already holds edits
            // keeps its older baseline, because a second round of edits must still go back to the
            // device's state.
            entry->imageBeforeEdits = entry->image;
        } catch (const std::bad_alloc&) {
            return PDM_E_NO_MEMORY;
        }
        entry->sizeBeforeEdits = entry->size;
        entry->changedWhileApplying = true;
    }
    const int r = StoreImage(*entry, data, size);
    // The first image of a read is the device's: what a block that holds edits gives back.
    if (r == PDM_OK && m_readingDevice && !entry->storedWhileReading) {
        entry->storedWhileReading = true;
        if (entry->holdsEdits) {
            try {
                // Later stores in the same read change only the image, so the baseline stays the
                // first one.
                entry->imageBeforeEdits = entry->image;
            } catch (const std::bad_alloc&) {
                return PDM_E_NO_MEMORY;
            }
            entry->sizeBeforeEdits = entry->size;
        }
    }
    return r;
}

void CPluginDataMgr::BeginApplyingEdits()
{
    m_applyingEdits = true;
}

// With edited true the baselines taken since BeginApplyingEdits are kept and their blocks count as
// unsaved; with false they are dropped and the stored images stand.
void CPluginDataMgr::EndApplyingEdits(bool edited)
{
    m_applyingEdits = false;
    for (auto& entry : m_entries) {
        if (!entry->changedWhileApplying)
            continue;
        entry->changedWhileApplying = false;
        if (edited)
            entry->holdsEdits = true;
        else
            std::vector<uint8_t>().swap(entry->imageBeforeEdits);
    }
}

void CPluginDataMgr::BeginReadingDevice()
{
    m_readingDevice = true;
    for (auto& entry : m_entries)
        entry->storedWhileReading = false;
}

void CPluginDataMgr::EndReadingDevice(bool whole)
{
    m_readingDevice = false;
    for (auto& entry : m_entries) {
        if (!entry->storedWhileReading)
            continue;
        entry->storedWhileReading = false;
        // Stored once, or again with what the device holds: no edit is left over the read.
        if (entry->holdsEdits && entry->size == entry->sizeBeforeEdits &&
            std::memcmp(entry->image.data(), entry->imageBeforeEdits.data(), entry->size) == 0) {
            // The sizes were compared first, so memcmp stays inside both images. A block stored
            // again with different bytes keeps its edit mark.
            entry->holdsEdits = false;
            std::vector<uint8_t>().swap(entry->imageBeforeEdits);
        }
    }
    // A partial read leaves the flag as it was.
    if (whole)
        m_saveFlag = 1;
}

void CPluginDataMgr::EditsSaved()
{
    for (auto& entry : m_entries) {
        entry->holdsEdits = false;
        std::vector<uint8_t>().swap(entry->imageBeforeEdits);
    }
}

void CPluginDataMgr::DiscardUnsavedEdits()
{
    for (auto& entry : m_entries) {
        if (!entry->holdsEdits)
            continue;
        // The swap avoids a copy that could run out of memory; the edited image is then freed
        // below.
        entry->image.swap(entry->imageBeforeEdits);
        entry->size = entry->sizeBeforeEdits;
        entry->holdsEdits = false;
        std::vector<uint8_t>().swap(entry->imageBeforeEdits);
    }
}

bool CPluginDataMgr::HasUnsavedEdits() const
{
    for (const auto& entry : m_entries)
        if (entry->holdsEdits)
            return true;
    return false;
}

int CPluginDataMgr::GetData(uint32_t id, void* buffer, uint32_t size)
{
    // Cleared before the lookup, so an unknown id also leaves zeros in the buffer.
    if (buffer && size)
        std::memset(buffer, 0, size);
    Entry* entry = Find(id);
    if (!entry)
        return PDM_E_UNKNOWN_ID;
    // A null buffer with size 0 just asks whether the id exists.
    if (!buffer)
        return size ? PDM_E_BAD_SIZE : PDM_OK;
    // Copies the smaller of the two sizes: a block of 60 bytes read into 100 leaves 40 zeros, and
    // a buffer of 40 gets the first 40 and still PDM_OK.
    std::memcpy(buffer, entry->image.data(), size < entry->size ? size : entry->size);
    return PDM_OK;
}

int CPluginDataMgr::GetCount()
{
    return (int)m_entries.size();
}
