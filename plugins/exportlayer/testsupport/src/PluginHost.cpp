/*
 * Plays the host program for a page library under test. The frame answers a page's window messages
 * from its public fields and records what was asked, the data store keeps its blocks in a map, and
 * PluginHost fills a host block that points at the store. A library reaches the message box and
 * the other services by asking the frame, which looks them up in the table filled by PluginHost's
 * constructor.
 */
#include "plugintest/PluginHost.h"

#include "pageframework/FrameMessages.h"
#include "pageframework/IMessageBox.h"

#include <cstring>
#include <cwchar>

namespace plugintest {

namespace {
const wchar_t kAreaClass[] = L"PluginTestArea";
} // namespace

PluginTestFrame::PluginTestFrame()
{
    Create(L"Plug-in test frame");
    // The class has to be registered before the area is created from it, and the frame must
    // already exist to be its parent. The rectangle spans 550 by 400.
    RegisterClass(kAreaClass);
    RECT area{10, 10, 560, 410};
    area_.Create(kAreaClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, area, Handle());
}

PluginTestFrame::~PluginTestFrame()
{
    // Done here while the area and this class's WindowProc are still in place; from the base
    // destructor, messages would no longer reach this override.
    Destroy();
}

LRESULT PluginTestFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_UTIL_REQUEST_INTERFACE: {
        int id = static_cast<int>(wp);
        // Unknown ids are recorded too; for those the caller's pointer is left untouched.
        requests.push_back(id);
        auto it = services.find(id);
        if (lp && it != services.end())
            *reinterpret_cast<void**>(lp) = it->second;
        return 0;
    }
    case WM_UTIL_IS_READY:
        ++readyCalls;
        // Exactly one byte is written, so the other bytes of a wider flag keep their old value.
        if (lp)
            *reinterpret_cast<uint8_t*>(lp) = ready ? 1 : 0;
        return 0;
    case WM_UTIL_ENABLE_SAVE:
        enableSave.push_back(wp);
        return 1;
    case WM_CLOSE:
        ++closeRequests;
        return 0;
    }
    return TestFrame::WindowProc(msg, wp, lp);
}

int MemoryPluginData::AddData(const PluginDataRecord* record)
{
    // A block must be larger than its header, whereas SetData also takes one of just the header's
    // size.
    if (!record || record->size <= sizeof(PluginDataHeader))
        return PDM_E_BAD_SIZE;
    std::vector<uint8_t> block(record->size, 0);
    PluginDataHeader header{};
    header.magic = PLUGIN_DATA_MAGIC;
    header.id = record->id;
    header.version = record->version;
    std::memcpy(block.data(), &header, sizeof(header));
    // Adding an id that is already stored replaces its block, and the old contents are lost.
    blocks[record->id] = block;
    return 0;
}

int MemoryPluginData::AddDataFromInfo(const PluginDataInfo* info)
{
    if (!info)
        return PDM_E_BAD_SIZE;
    PluginDataRecord record{info->id, info->version, 0, info->size};
    return AddData(&record);
}

int MemoryPluginData::FindIndex(uint32_t id)
{
    // Tells only whether the id is stored: 0 stands for found and is not a position.
    return blocks.count(id) ? 0 : -1;
}

int MemoryPluginData::SetData(uint32_t id, void* data, uint32_t size)
{
    // Refused calls are counted as well.
    ++setCalls;
    if (!data || size < sizeof(PluginDataHeader))
        return PDM_E_BAD_SIZE;
    // The size goes into the caller's own buffer at byte 12 before the copy, so that buffer has to
    // be writable and is changed by the call.
    std::memcpy(static_cast<uint8_t*>(data) + 12, &size, 4);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    blocks[id].assign(bytes, bytes + size);
    return 0;
}

int MemoryPluginData::GetData(uint32_t id, void* buffer, uint32_t size)
{
    // Cleared first, so an unknown id leaves zeros, and so does the tail when the stored block is
    // shorter: 96 bytes read into 128 leave the last 32 at zero.
    if (buffer)
        std::memset(buffer, 0, size);
    auto it = blocks.find(id);
    if (it == blocks.end() || !buffer)
        return PDM_E_UNKNOWN_ID;
    std::memcpy(buffer, it->second.data(), size < it->second.size() ? size : it->second.size());
    return 0;
}

int MemoryPluginData::GetCount()
{
    return static_cast<int>(blocks.size());
}

std::wstring PluginHost::ShippedLanguageFolder()
{
    std::wstring folder = L"Z:" VQ_BIN_DIR_W L"\\LANG";
    for (wchar_t& c : folder)
        if (c == L'/')
            c = L'\\';
    return folder;
}

PluginHost::PluginHost() : block_(new HostDataBlock())
{
    // Has to come before the assignments below. What they don't set stays zero, including comm, so
    // tests run without a communication object unless they supply one.
    std::memset(block_.get(), 0, sizeof(HostDataBlock));
    block_->langId = 0x409;
    std::wcscpy(block_->langCode, L"0409");
    std::wcscpy(block_->languageFolder, ShippedLanguageFolder().c_str());
    block_->pluginDataMgr = &pluginData;
    block_->dpi = 180;
    // Cast to the interface before it becomes a void pointer, because the receiver reads the
    // address back as that interface.
    frame.services[REQ_MESSAGE_BOX] = static_cast<IMessageBox*>(&messageBox);
    frame.services[REQ_COMMAND_LINE] = &commandLineToken;
    frame.services[REQ_APP_INFO] = &appInfoToken;
    frame.services[REQ_MODEL_INFO] = &modelInfoToken;
    frame.services[REQ_PLUGIN_DATA_MGR] = static_cast<IPluginDataMgr*>(&pluginData);
}

PluginHost::~PluginHost() = default;

void PluginHost::SetPortKind(const wchar_t* kind)
{
    // wcsncpy fills the rest of the 259 characters with zeros, so nothing of a longer earlier kind
    // remains.
    std::wcsncpy(block_->port.portKind, kind, 259);
    static const struct { const wchar_t* kind; int type; } kTypes[] = {
        {L"COM", 1}, {L"LPT", 2}, {L"USB", 3}, {L"NET", 4}, {L"BT", 5}};
    // A kind missing from the table leaves 0; "NET" gives 4.
    block_->interfaceType = 0;
    for (const auto& t : kTypes)
        if (std::wcscmp(t.kind, kind) == 0)
            block_->interfaceType = t.type;
}

} // namespace plugintest
