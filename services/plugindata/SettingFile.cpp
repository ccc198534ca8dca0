// The per-printer setting file: the store's blocks behind a 136-byte header.
#include "CPluginDataMgr.h"
#include "FileReplace.h"
#include "SettingFileHeader.h"

#include <windows.h>

#include <cstring>
#include <new>

namespace {

class FileHandle {
public:
    explicit FileHandle(HANDLE h) : m_h(h) {}
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool IsOpen() const { return m_h != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_h; }
    bool Close()
    {
        bool ok = true;
        if (IsOpen())
            ok = CloseHandle(m_h) != FALSE;
        m_h = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE m_h;
};

// Reads exactly size bytes; false on an error or at the end of the file.
bool ReadExact(HANDLE file, void* buffer, uint32_t size)
{
    uint8_t* p = static_cast<uint8_t*>(buffer);
    while (size > 0) {
        DWORD got = 0;
        if (!ReadFile(file, p, size, &got, nullptr) || got == 0)
            return false;
        p += got;
        size -= got;
    }
    return true;
}

} // namespace

int CPluginDataMgr::WriteSettingFile(const std::wstring& path, uint32_t version1, uint32_t version2,
                                     const std::string& modelName)
{
    m_settingWriteFailure = FileWriteFailure::None;
    m_settingAside.clear();
    if (m_saveFlag != 1)
        return 0;
    m_settingWriteFailure = FileWriteFailure::NotWritten;

    size_t slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos && slash > 0) {
        std::wstring folder = path.substr(0, slash);
        DWORD attributes = GetFileAttributesW(folder.c_str());
        const bool made = attributes == INVALID_FILE_ATTRIBUTES
                              ? CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS
                              : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (!made) {
            m_settingWriteFailure = FileWriteFailure::FolderNotMade;
            return 0;
        }
    }

    std::vector<uint8_t> bytes;
    try {
        SettingFileHeader header;
        std::memset(&header, 0, sizeof header);
        header.magic = SETTING_FILE_MAGIC;
        header.version1 = version1;
        header.version2 = version2;
        const size_t nameUnits = m_utilityName.size() < 16 ? m_utilityName.size() : 16;
        for (size_t i = 0; i < nameUnits; ++i)
            header.utilityName[i] = static_cast<char16_t>(m_utilityName[i]);
        std::memcpy(header.maker, "KORVA", 5);
        std::memcpy(header.modelName, modelName.data(), modelName.size() < 56 ? modelName.size() : 56);
        bytes.resize(sizeof header);
        for (const auto& entry : m_entries) {
            // A block never set still has 0 in its header's size field; written, it would make
            // the whole file unreadable, so it stays out like an empty one.
            uint32_t headerSize = 0;
            if (entry->size >= 16)
                std::memcpy(&headerSize, entry->image.data() + 12, sizeof headerSize);
            if (entry->size == 0 || headerSize == 0)
                continue;
            bytes.insert(bytes.end(), entry->image.begin(), entry->image.begin() + entry->size);
            ++header.blockCount;   // the count of blocks actually written
        }
        std::memcpy(bytes.data(), &header, sizeof header);
    } catch (const std::bad_alloc&) {
        return 0;
    }

    // The whole new file goes beside the old one and takes its place in one step, so a failed
    // write never costs the settings that were there. A file that this run could not read is
    // kept beside itself first: what it holds was never in the store.
    const bool keepOld = !m_unreadSettingFile.empty() && lstrcmpiW(m_unreadSettingFile.c_str(), path.c_str()) == 0;
    if (!WriteFileWhole(path, bytes, keepOld, &m_settingWriteFailure, &m_settingAside))
        return 0;
    if (keepOld)
        m_unreadSettingFile.clear();
    return 1;
}

int CPluginDataMgr::ReadSettingBlocks(const std::wstring& path)
{
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen())
        return SETTING_E_NO_FILE;

    int result = PDM_OK;
    LARGE_INTEGER fileSize = {};
    SettingFileHeader header = {};
    if (!GetFileSizeEx(file.Get(), &fileSize) || !ReadExact(file.Get(), &header, sizeof header))
        result = SETTING_E_TRUNCATED;
    else if (header.magic != SETTING_FILE_MAGIC)
        result = SETTING_E_BAD_DATA;

    int64_t left = fileSize.QuadPart - (int64_t)sizeof header;
    for (uint32_t n = 0; result == PDM_OK && n < header.blockCount; ++n) {
        PluginDataHeader block;
        if (!ReadExact(file.Get(), &block, sizeof block)) {
            result = SETTING_E_TRUNCATED;
            break;
        }
        left -= sizeof block;
        if (block.magic != PLUGIN_DATA_MAGIC || block.size <= sizeof block) {
            result = SETTING_E_BAD_DATA;
            break;
        }
        // The size is checked against what the file still holds before anything is allocated.
        const uint32_t bodySize = block.size - (uint32_t)sizeof block;
        if ((int64_t)bodySize > left) {
            result = SETTING_E_TRUNCATED;
            break;
        }
        std::vector<uint8_t> image;
        try {
            image.resize(block.size);
        } catch (const std::bad_alloc&) {
            result = PDM_E_NO_MEMORY;
            break;
        }
        std::memcpy(image.data(), &block, sizeof block);
        if (!ReadExact(file.Get(), image.data() + sizeof block, bodySize)) {
            result = SETTING_E_TRUNCATED;
            break;
        }
        left -= bodySize;
        PluginDataInfo info = {block.id, block.version, block.size};
        result = AddDataFromInfo(&info);
        if (result != PDM_OK)
            break;
        // The block goes into the entry just added, also when an earlier one has the same id.
        if (StoreImage(*m_entries.back(), image.data(), block.size) != PDM_OK) {
            m_entries.pop_back();
            result = SETTING_E_BAD_DATA;
        }
    }
    // A file that goes on after its last block holds blocks its count leaves out (or bytes that
    // are no block): read as whole, it would lose them at the next write.
    if (result == PDM_OK && left != 0)
        result = SETTING_E_BAD_DATA;
    // A damaged file leaves nothing half read behind.
    if (result != PDM_OK)
        ClearData();
    return result;
}

int CPluginDataMgr::ReadSettingFile(const std::wstring& path)
{
    // A file that a write left between its renames is put back; only a whole one is taken.
    m_restoredSetting = RestoreMissingFile(path, [](const std::wstring& copy) {
        CPluginDataMgr probe;
        return probe.ReadSettingBlocks(copy) == PDM_OK;
    });
    int result = ReadSettingBlocks(path);
    // A file that is there but could not be read (damaged, or held by another program, which
    // the open takes for no file) must not be replaced as if it had been empty. A folder is no
    // setting file at all, and a write never takes its place.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (result != PDM_OK && attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        m_unreadSettingFile = path;
    else if (lstrcmpiW(m_unreadSettingFile.c_str(), path.c_str()) == 0)
        m_unreadSettingFile.clear();
    return result;
}
