// The relocation step of a moved program over an image laid out page by page: pages with the
// protections of code, data and read-only data side by side, values to move at a page's start,
// at its very end and across two pages. Every value moves and every page keeps its own
// protection, whatever its neighbour's.
#include "netcfg/NcfImports.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

const DWORD kPage = 0x1000;
const DWORD kHeadersAt = 0x80;
const DWORD kRelocationsAt = 0x400;
const uint32_t kDelta = 0x00370000;
const uint32_t kLinked = 0x10000000;  // a value before the move: this plus its own offset

// An image of a header page (headers and relocation blocks, read-only) and pages of the given
// protections, every byte of them 0xA5 but the values to move; behind it a page that is not the
// image's and that nobody may use.
class Image {
public:
    Image(const std::vector<DWORD>& protections, const std::vector<DWORD>& values, WORD badType = 0)
        : pages_(static_cast<DWORD>(protections.size()) + 1),
          base_(static_cast<uint8_t*>(
              ::VirtualAlloc(nullptr, (pages_ + 1) * kPage, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)))
    {
        if (!base_) return;
        std::memset(base_ + kPage, 0xA5, (pages_ - 1) * kPage);
        auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base_);
        dos->e_magic = IMAGE_DOS_SIGNATURE;
        dos->e_lfanew = kHeadersAt;
        auto* nt = reinterpret_cast<IMAGE_NT_HEADERS32*>(base_ + kHeadersAt);
        nt->Signature = IMAGE_NT_SIGNATURE;
        nt->FileHeader.Machine = IMAGE_FILE_MACHINE_I386;
        nt->FileHeader.SizeOfOptionalHeader = sizeof nt->OptionalHeader;
        nt->FileHeader.Characteristics = IMAGE_FILE_EXECUTABLE_IMAGE | IMAGE_FILE_32BIT_MACHINE;
        nt->OptionalHeader.Magic = IMAGE_NT_OPTIONAL_HDR32_MAGIC;
        nt->OptionalHeader.SizeOfImage = pages_ * kPage;
        nt->OptionalHeader.NumberOfRvaAndSizes = IMAGE_NUMBEROF_DIRECTORY_ENTRIES;

        // One block per page, its entries padded to a whole number of 32-bit units.
        std::map<DWORD, std::vector<WORD>> blocks;
        for (DWORD at : values) {
            blocks[at & ~(kPage - 1)].push_back(static_cast<WORD>(IMAGE_REL_BASED_HIGHLOW << 12 | (at & 0xFFF)));
            const uint32_t value = kLinked + at;
            std::memcpy(base_ + at, &value, sizeof value);
        }
        if (badType)
            blocks[values.front() & ~(kPage - 1)].push_back(static_cast<WORD>(badType << 12));
        DWORD at = kRelocationsAt;
        for (auto& [page, entries] : blocks) {
            if (entries.size() % 2)
                entries.push_back(IMAGE_REL_BASED_ABSOLUTE << 12);
            IMAGE_BASE_RELOCATION block = {page, static_cast<DWORD>(sizeof block + entries.size() * sizeof(WORD))};
            std::memcpy(base_ + at, &block, sizeof block);
            std::memcpy(base_ + at + sizeof block, entries.data(), entries.size() * sizeof(WORD));
            at += block.SizeOfBlock;
        }
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC] = {kRelocationsAt, at - kRelocationsAt};

        protections_.push_back(PAGE_READONLY);
        protections_.insert(protections_.end(), protections.begin(), protections.end());
        protections_.push_back(PAGE_NOACCESS);
        for (DWORD page = 0; page <= pages_; ++page) {
            DWORD old = 0;
            ::VirtualProtect(base_ + page * kPage, kPage, protections_[page], &old);
        }
    }
    ~Image()
    {
        if (base_) ::VirtualFree(base_, 0, MEM_RELEASE);
    }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    uint8_t* Base() const { return base_; }
    // The protection each page was given, the page behind the image's last.
    const std::vector<DWORD>& Protections() const { return protections_; }
    // The protection each page has now.
    std::vector<DWORD> ProtectionsNow() const
    {
        std::vector<DWORD> now;
        for (DWORD page = 0; page <= pages_; ++page) {
            MEMORY_BASIC_INFORMATION info = {};
            ::VirtualQuery(base_ + page * kPage, &info, sizeof info);
            now.push_back(info.Protect);
        }
        return now;
    }
    uint32_t ValueAt(DWORD at) const
    {
        uint32_t value = 0;
        std::memcpy(&value, base_ + at, sizeof value);
        return value;
    }
    // The offsets past the header page whose byte is no longer 0xA5, outside the given values.
    std::vector<DWORD> OtherBytesChanged(const std::vector<DWORD>& values) const
    {
        std::vector<DWORD> changed;
        for (DWORD at = kPage; at < pages_ * kPage; ++at) {
            bool inValue = false;
            for (DWORD v : values)
                inValue = inValue || (at >= v && at < v + 4);
            if (!inValue && base_[at] != 0xA5)
                changed.push_back(at);
        }
        return changed;
    }

private:
    DWORD pages_;
    uint8_t* base_;
    std::vector<DWORD> protections_;
};

}  // namespace

TEST(Relocation, EveryPageKeepsItsOwnProtection)
{
    struct Layout {
        const char* what;
        std::vector<DWORD> protections;  // of the pages after the header page
        std::vector<DWORD> values;       // image offsets of the values to move
    };
    const Layout layouts[] = {
        {"code, then data", {PAGE_EXECUTE_READ, PAGE_READWRITE}, {0x1000, 0x1FFC, 0x2010}},
        {"data, then read-only data", {PAGE_READWRITE, PAGE_READONLY}, {0x1FFC, 0x2000, 0x2FFC}},
        {"code with values, then data and read-only data without",
         {PAGE_EXECUTE_READ, PAGE_READWRITE, PAGE_READONLY}, {0x1800, 0x1FFC}},
        {"read-only data, then code", {PAGE_READONLY, PAGE_EXECUTE_READ}, {0x1FFC, 0x2FFC}},
        {"a value across two pages of code, then data", {PAGE_EXECUTE_READ, PAGE_EXECUTE_READ, PAGE_READWRITE},
         {0x1FFE, 0x2FFC}},
        {"a value across two pages of read-only data, then code", {PAGE_READONLY, PAGE_READONLY, PAGE_EXECUTE_READ},
         {0x1FFD}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        Image image(layout.protections, layout.values);
        ASSERT_NE(nullptr, image.Base());
        ASSERT_EQ(image.Protections(), image.ProtectionsNow());

        EXPECT_TRUE(ncf::RelocateImage(image.Base(), kDelta));
        EXPECT_EQ(image.Protections(), image.ProtectionsNow());
        for (DWORD at : layout.values)
            EXPECT_EQ(kLinked + at + kDelta, image.ValueAt(at)) << std::hex << at;
        EXPECT_EQ(std::vector<DWORD>{}, image.OtherBytesChanged(layout.values));
    }
}

// A relocation of a kind a 32-bit image cannot carry: nothing moves and no page changes.
TEST(Relocation, AnImageWithARelocationItCannotApplyIsLeftAsItWas)
{
    const std::vector<DWORD> values = {0x1010, 0x1FFC};
    Image image({PAGE_EXECUTE_READ, PAGE_READWRITE}, values, IMAGE_REL_BASED_DIR64);
    ASSERT_NE(nullptr, image.Base());
    EXPECT_FALSE(ncf::RelocateImage(image.Base(), kDelta));
    EXPECT_EQ(image.Protections(), image.ProtectionsNow());
    for (DWORD at : values)
        EXPECT_EQ(kLinked + at, image.ValueAt(at)) << std::hex << at;
}
