// The check that the language file holds every section the program and its pages read.
#include "shellapp/LanguageCheck.h"

#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ShippedEnglish()
{
    std::ifstream in(std::string(VQ_BIN_DIR) + "/LANG/0409.DAT", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Section {
    std::wstring name;
    size_t start;   // where its header starts
    bool hasTexts;  // a line other than a comment or a blank one
};

// The sections of an INI text, in file order.
std::vector<Section> Sections(const std::string& text)
{
    std::vector<Section> sections;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 2 && line.front() == '[' && line.back() == ']')
            sections.push_back({std::wstring(line.begin() + 1, line.end() - 1), at, false});
        else if (!sections.empty() && !line.empty() && line[0] != ';')
            sections.back().hasTexts = true;
        at = end + 1;
    }
    return sections;
}

// What the program asks for is what it ships: every section with texts, in the same order.
TEST(LanguageCheck, TheRequiredSectionsAreTheShippedOnes)
{
    const std::string shipped = ShippedEnglish();
    ASSERT_FALSE(shipped.empty());
    std::vector<std::wstring> names;
    for (const Section& section : Sections(shipped))
        if (section.hasTexts)
            names.push_back(section.name);
    EXPECT_EQ(names, RequiredLanguageSections());
}

// The shipped file cut before any of its sections lacks exactly the sections from the cut on.
TEST(LanguageCheck, AFileCutBeforeAnyOfItsSectionsLacksTheRest)
{
    const std::string shipped = ShippedEnglish();
    const std::vector<Section> sections = Sections(shipped);
    ASSERT_LT(10u, sections.size());
    testkit::TempFolder folder;
    folder.WriteFile(L"0409.DAT", shipped);
    EXPECT_EQ(std::vector<std::wstring>(), MissingLanguageSections(folder.Path(), 0x409));
    for (size_t cut = 0; cut < sections.size(); ++cut) {
        SCOPED_TRACE(cut);
        // A folder of its own each time, so no profile cache can hold an older file.
        testkit::TempFolder cutFolder;
        cutFolder.WriteFile(L"0409.DAT", shipped.substr(0, sections[cut].start));
        std::vector<std::wstring> expected;
        for (size_t i = cut; i < sections.size(); ++i)
            if (sections[i].hasTexts)
                expected.push_back(sections[i].name);
        EXPECT_EQ(expected, MissingLanguageSections(cutFolder.Path(), 0x409));
    }
}

TEST(LanguageCheck, AnEmptiedSectionOrNoFileCounts)
{
    const std::string shipped = ShippedEnglish();
    testkit::TempFolder folder;
    // The status pane's texts emptied: only their header is left.
    const size_t header = shipped.find("[PRT_STATUS_STR]");
    ASSERT_NE(std::string::npos, header);
    const size_t next = shipped.find("\n[", header + 1);
    ASSERT_NE(std::string::npos, next);
    folder.WriteFile(L"0409.DAT", shipped.substr(0, header) + "[PRT_STATUS_STR]\r\n" + shipped.substr(next + 1));
    EXPECT_EQ(std::vector<std::wstring>{L"PRT_STATUS_STR"}, MissingLanguageSections(folder.Path(), 0x409));
    // Another language without a file of its own is read in English, as the pages read it.
    EXPECT_EQ(std::vector<std::wstring>{L"PRT_STATUS_STR"}, MissingLanguageSections(folder.Path(), 0x411));
    testkit::TempFolder none;
    EXPECT_EQ(RequiredLanguageSections(), MissingLanguageSections(none.Path(), 0x409));
}

}  // namespace
