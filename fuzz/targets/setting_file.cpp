// The per-printer setting file of arbitrary bytes, read from disk into the data store. A read
// that fails leaves the store empty; one that succeeds writes a file that reads back to the
// same blocks.
#include "FuzzCheck.h"

#include "CPluginDataMgr.h"
#include "SettingFileHeader.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The image of the first block of each id, in a buffer larger than any block of the file.
std::vector<std::vector<uint8_t>> Blocks(CPluginDataMgr& store, const std::vector<uint32_t>& ids, size_t most)
{
    std::vector<std::vector<uint8_t>> out;
    for (uint32_t id : ids) {
        std::vector<uint8_t> image(most + 1);
        store.GetData(id, image.data(), static_cast<uint32_t>(image.size()));
        out.push_back(image);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!fuzz::WriteTempFile(data, size))
        return 0;
    const std::wstring path = fuzz::Wide(fuzz::TempFile());

    CPluginDataMgr store;
    const int result = store.ReadSettingFile(path);
    if (result != PDM_OK) {
        FUZZ_CHECK(store.GetCount() == 0, "a failed read leaves the store empty");
        return 0;
    }
    // The ids read, in file order.
    std::vector<uint32_t> ids;
    size_t at = sizeof(SettingFileHeader);
    for (int i = 0; i < store.GetCount(); ++i) {
        PluginDataHeader block;
        FUZZ_CHECK(at + sizeof block <= size, "every block read lies in the file");
        std::memcpy(&block, data + at, sizeof block);
        ids.push_back(block.id);
        at += block.size;
    }
    FUZZ_CHECK(at <= size, "the blocks read lie in the file");

    // Written again (beside the input) and read back: the same blocks.
    const std::wstring copy = path + L".copy";
    store.SetSaveFlag(1);
    if (store.WriteSettingFile(copy, 1, 2, "VQ-K710") != 1)
        return 0;
    CPluginDataMgr again;
    const int reread = again.ReadSettingFile(copy);
    std::remove(std::string(copy.begin(), copy.end()).c_str());
    FUZZ_CHECK(reread == PDM_OK, "a written file reads back");
    FUZZ_CHECK(again.GetCount() == store.GetCount(), "as many blocks as were read");
    FUZZ_CHECK(Blocks(again, ids, size) == Blocks(store, ids, size), "the same blocks");
    return 0;
}
