/*
 * These tests save and load reader settings through one temporary file per process. A ReaderConfig
 * is turned into bytes, written, read back into a second ReaderConfig and compared, or the bytes
 * are damaged on purpose and the load has to refuse them. The fixture installs a yes/no handler
 * that records its questions and returns a preset answer, so loads that need the user's consent
 * run without a window. Several tests compare a snapshot taken before a refused load or a failed
 * save with one taken after it, since neither may change the model or the old file.
 */
#include "stripetuner/ReaderPacket.h"
#include "stripetuner/ReaderUi.h"
#include "stripetuner/SettingsFile.h"
#include "stripetuner/SettingsPackets.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

using namespace stripetuner;

namespace {

// The handler is a free function, so its record and its preset answer are globals. SetUp clears
// the questions but leaves g_answer alone: a test that depends on the answer must set it before it
// loads.
std::vector<std::string> g_questions;
bool g_answer = false;
bool RecordQuestion(const std::string& q) {
    g_questions.push_back(q);
    return g_answer;
}

class SettingsFileTest : public testing::Test {
protected:
    void SetUp() override {
        wchar_t dir[MAX_PATH];
        GetTempPathW(MAX_PATH, dir);
        // The process id keeps test processes that run at the same time off each other's file.
        // Tests within one process use the same path in turn, which is why TearDown deletes it.
        m_path = std::wstring(dir) + L"stripetuner_file_test_" + std::to_wstring(GetCurrentProcessId()) + L".cfs2";
        ReaderUiHandlers h;
        h.askYesNo = RecordQuestion;
        SetReaderUiHandlers(&h);
        g_questions.clear();
    }
    // DeleteFileW fails on a file marked read-only and the result is not checked, so a test that
    // sets that mark must clear it before it ends, or the file stays for the next test.
    void TearDown() override {
        DeleteFileW(m_path.c_str());
        SetReaderUiHandlers(nullptr);
    }
    // CREATE_ALWAYS empties an existing file first, so a short case after a long one leaves no old
    // tail behind. An empty vector gives a file of zero bytes. A failed ASSERT here returns from
    // this helper only, not from the calling test.
    void WriteBytes(const std::vector<uint8_t>& bytes) {
        HANDLE h = CreateFileW(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        DWORD n = 0;
        if (!bytes.empty()) WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
        CloseHandle(h);
    }
    // Returns at most 4096 bytes; a longer file would be cut without notice. A file that cannot be
    // opened gives an empty vector, the same as a file of zero bytes.
    std::vector<uint8_t> ReadBytes() {
        std::vector<uint8_t> bytes(4096);
        HANDLE h = CreateFileW(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return {};
        DWORD n = 0;
        ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
        CloseHandle(h);
        bytes.resize(n);
        return bytes;
    }
    std::wstring m_path;
};

}  // namespace

TEST_F(SettingsFileTest, FullFileIsMagicVersionAndTheFullPacket) {
    ReaderConfig c;
    c.family = kFamilyStandard;
    c.Set(kBeepVolume, '4');
    c.formulas[2] = {0x21, 0x22};
    ASSERT_TRUE(SaveFullSettingsFile(c, m_path));
    std::vector<uint8_t> file = ReadBytes();
    // The 16 header bytes and a packet of 1008 make 1024, one less than the 1025 bytes that
    // RefusesBadFiles expects to be refused.
    uint8_t packet[1008];
    size_t size = sizeof packet;
    ASSERT_TRUE(BuildFullSettingsPacket(c, packet, &size));
    // Twelve letters of magic come first, then the four digits of the version, 16 bytes in all.
    // The packet follows with no gap, so its STX is at offset 16 and its 'S' at offset 17.
    std::vector<uint8_t> expected = {'R', 'I', 'R', 'I', 'D', 'U', 'D', 'I', 'R', 'A', 'R', 'I', '2', '0', '0', '0'};
    expected.insert(expected.end(), packet, packet + size);
    EXPECT_EQ(expected, file);

    // The values are read into a fresh model, and '4' is not the default volume '2', so a load
    // that stored nothing would fail here.
    ReaderConfig back;
    back.family = kFamilyStandard;
    ASSERT_TRUE(LoadSettingsFile(back, m_path));
    EXPECT_EQ('4', back.Get(kBeepVolume));
    EXPECT_EQ(c.formulas[2], back.formulas[2]);
}

TEST_F(SettingsFileTest, BasicFileLoadsWithDefaultDataEditLists) {
    ReaderConfig c;
    c.formulas[0] = {0x21};
    c.Set(kTrackSelect, '7');
    ASSERT_TRUE(SaveBasicSettingsFile(c, m_path));
    ReaderConfig back;
    // The basic packet has no data-edit blocks. Neither the 0x21 of the saved model nor the 0x22
    // already in this one may survive: the load puts the lists back to their empty defaults.
    back.formulas[0] = {0x22};
    ASSERT_TRUE(LoadSettingsFile(back, m_path));
    EXPECT_EQ('7', back.Get(kTrackSelect));
    EXPECT_TRUE(back.formulas[0].empty());
}

TEST_F(SettingsFileTest, RefusesBadFiles) {
    ReaderConfig c;
    Bytes good;
    ASSERT_TRUE(BuildSettingsFileBytes(c, false, good));
    // Each case changes one place of a good file or replaces it. Offsets 0 to 11 are the magic, 12
    // to 15 the version, 16 the STX and 17 the 'S'; the last byte is the LRC. The header-only case
    // keeps exactly the first 16 bytes.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"1025 bytes", std::vector<uint8_t>(1025, 'R')},
        {"wrong magic", [&] { auto b = good; b[3] = 'X'; return b; }()},
        {"wrong version", [&] { auto b = good; b[15] = '1'; return b; }()},
        {"body starts with R", [&] { auto b = good; b[17] = 'R'; return b; }()},
        {"bad LRC", [&] { auto b = good; b.back() ^= 0x55; return b; }()},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 16)},
    };
    for (const Case& k : cases) {
        WriteBytes(k.bytes);
        ReaderConfig r;
        EXPECT_FALSE(LoadSettingsFile(r, m_path)) << k.what;
    }
    // No test creates a file under this name, so this is the case where the open itself fails.
    ReaderConfig r;
    EXPECT_FALSE(LoadSettingsFile(r, m_path + L".missing"));
}

// A refused file changes nothing: not the settings, not the strings, not the data-edit lists.
// Among the refused files is every file that ends before its packet does (the header, STX and
// 'S' alone is 18 bytes), a wrong check byte, and bytes past the check byte.
TEST_F(SettingsFileTest, RefusedFileLeavesTheModelAsItWas) {
    ReaderConfig saved;
    saved.family = kFamilyStandard;
    // Firmware 3.5 is past 3.33, from which the full packet also carries the second custom set
    // (0xFD), so the cuts below run through that block too.
    saved.firmware = 3.5;
    saved.Set(kBeepVolume, '0');
    saved.Set(kFormatDirection, '0');
    saved.SetString(kPreamble, std::string("FILE"));
    saved.addedFields = {{'F'}};
    saved.formulas[0] = {0x21, 0x22};
    Bytes good;
    ASSERT_TRUE(BuildSettingsFileBytes(saved, true, good));

    // This model differs from the saved one in a byte setting, a string, the added fields, a
    // formula and a rule. A load that stored or reset just a part before it refused would show in
    // at least one of them.
    ReaderConfig live;
    live.family = kFamilyStandard;
    live.firmware = 3.5;
    live.Set(kBeepVolume, '2');
    live.SetString(kPostamble, std::string("LIVE"));
    live.addedFields = {{'L', 'V'}};
    live.formulas[2] = {0x23};
    live.customSets[0].rules = {{kRecBefore, 0x20, 1, 1, '^'}};
    // The snapshot is the model's own full file, so the comparison covers what a full file carries
    // and nothing else.
    Bytes before;
    ASSERT_TRUE(BuildSettingsFileBytes(live, true, before));

    std::vector<std::pair<std::string, Bytes>> refused;
    // The first cut, 17 bytes, is the header and the STX; the last one lacks only the check byte.
    // The bare header of 16 bytes is a case of RefusesBadFiles.
    for (size_t n = 17; n < good.size(); ++n)
        refused.push_back({"cut to " + std::to_string(n), Bytes(good.begin(), good.begin() + n)});
    refused.push_back({"wrong check byte", good});
    refused.back().second.back() ^= 0x01;
    refused.push_back({"a byte past the check byte", good});
    refused.back().second.push_back(0x00);
    for (const auto& k : refused) {
        WriteBytes(k.second);
        EXPECT_FALSE(LoadSettingsFile(live, m_path)) << k.first;
        Bytes after;
        ASSERT_TRUE(BuildSettingsFileBytes(live, true, after));
        ASSERT_EQ(before, after) << k.first << ": the model changed";
    }

    // The same bytes load when left whole, into the same model, so the refusals above came from
    // the damage and not from the content.
    WriteBytes(good);
    ASSERT_TRUE(LoadSettingsFile(live, m_path)) << "the whole file loads";
    EXPECT_EQ('0', live.Get(kBeepVolume));
    EXPECT_EQ(saved.formulas[0], live.formulas[0]);
}

// A file whose packet is whole, check byte and all, but holds a value that no page offers for
// its setting is refused like a damaged one and changes nothing. The last values each page
// offers load, and so do the terminal types that readers take without a name on the page.
TEST_F(SettingsFileTest, FileWithAValueNoPageOffersIsRefused) {
    // Values pair up around the limits: pre PAN 6 loads and 7 does not, post PAN 4 loads and 5
    // does not, language ':' loads and the next character ';' does not. Valid values need not be
    // one unbroken range: data editing takes '3' but not '2'. The two PAN counts are plain
    // numbers, while settings such as the baud rate hold a character.
    const struct {
        uint8_t id, value;
        int32_t family;
        bool loads;
    } cases[] = {
        {kBeepVolume, '9', kFamilyStandard, false},   {kBaudRate, 'Z', kFamilyStandard, false},
        {kBaudRate, '2', kFamilyStandard, false},     {kTerminalType, '7', kFamilyStandard, false},
        {kHidFormat, '5', kFamilyStandard, false},    {kKeyboardLanguage, ';', kFamilyStandard, false},
        {kSendLrc, '2', kFamilyStandard, false},      {kDataEditing, '2', kFamilyStandard, false},
        {kParity, '5', kFamilyValue, false},          {kPrePan, 7, kFamilySecure, false},
        {kPostPan, 5, kFamilySecure, false},          {kEncryption, '3', kFamilySecure, false},
        {kBaudRate, '7', kFamilyStandard, true},      {kKeyboardLanguage, ':', kFamilyStandard, true},
        {kTerminalType, '6', kFamilyStandard, true},  {kPrePan, 6, kFamilySecure, true},
        {kPostPan, 4, kFamilySecure, true},           {kXOnChar, 0xFF, kFamilyStandard, true},
        {kDataEditing, '3', kFamilyStandard, true},   {kTerminalType, '1', kFamilyStandard, true},
    };
    for (const auto& k : cases) {
        ReaderConfig file;
        file.family = k.family;
        // For the secure family the basic packet carries the encryption at level '2' once it is
        // not '0'. Without this line the encryption case might never reach the file.
        file.Set(kSecurityLevel, '2');
        file.Set(k.id, k.value);
        Bytes bytes;
        // The builder works out the check byte after the odd value is set, so the file is whole
        // and the value alone can cause a refusal.
        ASSERT_TRUE(BuildSettingsFileBytes(file, k.family == kFamilyStandard, bytes));
        WriteBytes(bytes);
        ReaderConfig live;
        live.family = k.family;
        live.Set(kSecurityLevel, '2');
        // At level '2', going from '0' to another encryption asks the user first. Starting from
        // '1' keeps that question out of this test.
        live.Set(kEncryption, '1');
        live.SetString(kPreamble, std::string("LIVE"));
        Bytes before;
        ASSERT_TRUE(BuildSettingsFileBytes(live, true, before));
        EXPECT_EQ(k.loads, LoadSettingsFile(live, m_path)) << std::hex << int(k.id) << " " << int(k.value);
        if (k.loads) {
            EXPECT_EQ(k.value, live.Get(k.id)) << std::hex << int(k.id);
        } else {
            Bytes after;
            ASSERT_TRUE(BuildSettingsFileBytes(live, true, after));
            EXPECT_EQ(before, after) << std::hex << int(k.id) << ": the model changed";
        }
    }
}

// A read-only file is not replaced: the save says why, the file keeps its bytes and its mark.
TEST_F(SettingsFileTest, ReadOnlyFileIsNotReplaced) {
    ReaderConfig c;
    ASSERT_TRUE(SaveBasicSettingsFile(c, m_path));
    std::vector<uint8_t> before = ReadBytes();
    ASSERT_TRUE(SetFileAttributesW(m_path.c_str(), FILE_ATTRIBUTE_READONLY));
    // The model now differs from the file, so a save that went through despite the mark would show
    // in the bytes.
    c.Set(kBeepVolume, '0');
    for (bool full : {false, true}) {
        // It starts as the opposite of the expected result, so the save has to write it. The
        // successful save below does the same the other way round, starting from kReadOnly.
        SaveFailure why = SaveFailure::kNone;
        EXPECT_FALSE(full ? SaveFullSettingsFile(c, m_path, &why) : SaveBasicSettingsFile(c, m_path, &why));
        EXPECT_EQ(SaveFailure::kReadOnly, why);
        EXPECT_EQ(before, ReadBytes());
        EXPECT_NE(0u, GetFileAttributesW(m_path.c_str()) & FILE_ATTRIBUTE_READONLY);
    }
    // Clearing the mark lets the next save succeed and lets TearDown delete the file.
    SetFileAttributesW(m_path.c_str(), FILE_ATTRIBUTE_NORMAL);
    SaveFailure why = SaveFailure::kReadOnly;
    EXPECT_TRUE(SaveFullSettingsFile(c, m_path, &why));
    EXPECT_EQ(SaveFailure::kNone, why);
}

TEST_F(SettingsFileTest, LoadsAReadOnlyFile) {
    ReaderConfig c;
    ASSERT_TRUE(SaveBasicSettingsFile(c, m_path));
    SetFileAttributesW(m_path.c_str(), FILE_ATTRIBUTE_READONLY);
    ReaderConfig back;
    EXPECT_TRUE(LoadSettingsFile(back, m_path));
    SetFileAttributesW(m_path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(SettingsFileTest, AFailedSaveLeavesTheOldFile) {
    ReaderConfig c;
    ASSERT_TRUE(SaveBasicSettingsFile(c, m_path));
    std::vector<uint8_t> before = ReadBytes();
    ReaderConfig huge;
    // Each string fits its item alone: 150 characters and a count byte make 151, below the 255 of
    // a length byte. Together the eight items take 8 * 153 = 1224 bytes, which is more than a
    // whole file may hold, so both saves fail on the total.
    for (uint8_t id : {0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0xD2, 0xD3})
        huge.SetString(id, std::vector<uint8_t>(150, 'x'));
    EXPECT_FALSE(SaveBasicSettingsFile(huge, m_path));
    EXPECT_FALSE(SaveFullSettingsFile(huge, m_path));
    EXPECT_EQ(before, ReadBytes());
}

// Each row gives the reader's level and encryption, the encryption in the file, the user's answer
// and the result. At '0', '1' and '3' the reader keeps its own value unasked. At '2' a change from
// '0' needs a yes: "no" keeps '0', "yes" takes the file's '1'. At '2' with encryption already on,
// and at '4', the file's value is taken without a question.
TEST_F(SettingsFileTest, SecureReaderEncryptionFitsTheSecurityLevel) {
    struct Case {
        uint8_t level, before, inFile;
        bool answer;
        uint8_t after;
        const char* question;
    } cases[] = {
        {'0', '1', '0', false, '1', nullptr},
        {'3', '1', '0', false, '1', nullptr},
        {'1', '0', '2', false, '0', nullptr},
        {'2', '0', '2', false, '0', "Change Encryption to AES will make Security Level automatically changed to 3 "
                                    "and irreversible.\n\nChange it?"},
        {'2', '0', '1', true, '1', "Change Encryption to TDES will make Security Level automatically changed to 3 "
                                   "and irreversible.\n\nChange it?"},
        {'2', '1', '2', false, '2', nullptr},
        {'4', '0', '2', false, '2', nullptr},
    };
    for (const Case& k : cases) {
        ReaderConfig file;
        file.family = kFamilySecure;
        // The file's model is at '3' whatever level the live reader has, so in the other rows a
        // level taken over from the file would be noticed below.
        file.Set(kSecurityLevel, '3');
        file.Set(kEncryption, k.inFile);
        ASSERT_TRUE(SaveBasicSettingsFile(file, m_path));
        ReaderConfig c;
        c.family = kFamilySecure;
        c.Set(kSecurityLevel, k.level);
        c.Set(kEncryption, k.before);
        // SetUp runs once per test, not once per row, so questions from the row before must be
        // dropped here.
        g_questions.clear();
        g_answer = k.answer;
        // The load reports success even when the user says no; only the encryption stays as it
        // was.
        ASSERT_TRUE(LoadSettingsFile(c, m_path));
        EXPECT_EQ(k.after, c.Get(kEncryption)) << "level " << k.level << " file " << k.inFile;
        EXPECT_EQ(k.level, c.Get(kSecurityLevel)) << "the level is not in the file";
        if (k.question) {
            ASSERT_EQ(1u, g_questions.size());
            EXPECT_EQ(k.question, g_questions[0]);
        } else {
            EXPECT_TRUE(g_questions.empty());
        }
    }
}
