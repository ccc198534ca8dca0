// The print testers: the font print's engine calls and model-information keys, the logo print
// through PIXELCORE on the simulated device, and the logo table's checks.
#include "BasicPrintTester.h"
#include "LogoPrintTester.h"
#include "PrintLogoManager.h"
#include "TesterFakes.h"
#include "services/HostDataBlock.h"
#include "services/IPluginDataMgr.h"
#include "testkit/RecordingMessageBox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

using namespace prooftest;
using Bytes = std::vector<uint8_t>;
using ::testing::ElementsAre;

namespace {

// One case: dpiMultiple says whether the model has the DPI/Multiple key, and key is the path the
// tester must build from params, without the closing /FontA or /FontB.
struct KeyCase {
    PrintParams params;
    bool dpiMultiple;
    const char* key;
};

class FontKeyTest : public ::testing::TestWithParam<KeyCase> {};

} // namespace

TEST_P(FontKeyTest, ColumnsComeFromTheKeyOfPaperEmulationAndResolution)
{
    const KeyCase& c = GetParam();
    TableModelInfo model;
    model.values["PaperWidth/Default"] = "80mm";
    // The key exists without a value, so HasKey finds it while GetValue does not. Only the case
    // that sets it expects the resolution in the path: width 6 at 180 becomes 80mm_180.
    if (c.dpiMultiple)
        model.keys.insert("DPI/Multiple");
    // The counts stand only under the expected path. A tester that looks elsewhere gets no count,
    // so the operation 5 checks below fail as well as the key comparison.
    model.values[std::string(c.key) + "/FontA"] = "42";
    model.values[std::string(c.key) + "/FontB"] = "56";
    RecordingPrinterTest engine;
    CBasicPrintTester tester;
    tester.SetModelInfo(&model);
    tester.SetPrinterTestManager(&engine);
    ASSERT_EQ(1, tester.Prepare(&c.params));
    EXPECT_EQ(c.key, tester.ColumnKey());
    EXPECT_EQ(1, tester.Run());
    // The third argument of operation 5 depends on the destination: width 6 on destination 1 gives
    // "5(0,42,5)", while the slip, destination 3, gives "5(0,42,2)".
    int mode = c.params.destination == 1 ? 5 : 2;
    EXPECT_THAT(engine.calls, ::testing::Contains("5(0,42," + std::to_string(mode) + ")"));
    EXPECT_THAT(engine.calls, ::testing::Contains("5(1,56," + std::to_string(mode) + ")"));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FontKeyTest,
    ::testing::Values(KeyCase{{1, 6, 0, 180}, true, "PaperWidth/80mm_180/Standard/Column"},
                      KeyCase{{1, 2, 1, 180}, false, "PaperWidth/58mm/Emulation/Column"},
                      KeyCase{{3, 100, 0, 203}, false, "PaperWidth/Slip/Standard/Column"},
                      KeyCase{{4, 101, 1, 180}, false, "PaperWidth/Validation/Emulation/Column"},
                      KeyCase{{5, 102, 0, 180}, false, "PaperWidth/Endorsement/Standard/Column"},
                      KeyCase{{1, 4, 0, 180}, false, "PaperWidth/69_5mm/Standard/Column"},
                      KeyCase{{1, 7, 0, 180}, false, "PaperWidth/82_5mm/Standard/Column"},
                      // A width without a name of its own takes the model's default width.
                      KeyCase{{1, 9, 0, 180}, false, "PaperWidth/80mm/Standard/Column"}));

TEST(BasicPrintTester, ReceiptPrintSetsTheAreaCutsAndAnswersThePrint)
{
    TableModelInfo model;
    // This value comes back as the first argument of operation 7 in the expected calls.
    model.ints[0x106] = 512;
    model.values["PaperWidth/80mm/Standard/Column/FontA"] = "42";
    model.values["PaperWidth/80mm/Standard/Column/FontB"] = "56";
    RecordingPrinterTest engine;
    // The recorder gives this answer from operation 2 alone and 1 from the others, so a -60 out of
    // Run proves that the result of the closing operation 2 is passed on.
    engine.printResult = -60;
    CBasicPrintTester tester;
    tester.SetModelInfo(&model);
    tester.SetPrinterTestManager(&engine);
    PrintParams params{1, 6, 0, 180};
    tester.Prepare(&params);
    EXPECT_EQ(-60, tester.Run());
    // The whole sequence is compared, so an extra, missing or swapped call fails. Operation 3 is
    // recorded with its bytes in decimal, which makes 3(10) a single line feed.
    EXPECT_THAT(engine.calls, ElementsAre("1()", "7(512,64)", "3(10)", "4(1,1)", "3(10)", "5(0,42,5)", "3(10)",
                                          "5(1,56,5)", "3(10)", "8()", "3(10)", "2(1)"));
}

TEST(BasicPrintTester, EndorsementPrintStartsWithOperationNineAndDoesNotCut)
{
    // With an empty model neither font has a column count, and the tester still prints both,
    // passing 0 as the count: "5(0,0,2)" and "5(1,0,2)".
    TableModelInfo model;
    RecordingPrinterTest engine;
    CBasicPrintTester tester;
    tester.SetModelInfo(&model);
    tester.SetPrinterTestManager(&engine);
    PrintParams params{5, 102, 0, 180};
    tester.Prepare(&params);
    EXPECT_EQ(1, tester.Run());
    // Unlike the receipt there is no operation 7 and no operation 8, and 9(0) comes before the
    // first font.
    EXPECT_THAT(engine.calls,
                ElementsAre("1()", "4(1,1)", "3(10)", "9(0)", "5(0,0,2)", "3(10)", "5(1,0,2)", "3(10)", "2(1)"));
}

TEST(BasicPrintTester, WithoutTheEngineNothingIsPrinted)
{
    CBasicPrintTester tester;
    PrintParams params{1, 6, 0, 180};
    tester.Prepare(&params);
    EXPECT_EQ(-5002, tester.Run());
}

namespace {

// A logo table block with `count` entries whose key codes are 'A' + i % 26 and '0' + i % 10.
std::vector<uint8_t> LogoTable(int32_t count, int32_t stored = -1)
{
    std::vector<uint8_t> block(CLogoPrintTester::kLogoTableSize, 0);
    // A negative `stored` writes the true count. Another value replaces only the count field, so a
    // table can claim more entries than it holds.
    int32_t n = stored < 0 ? count : stored;
    std::memcpy(block.data() + 44, &n, 4);
    // Entries are 16 bytes long and start at offset 48, right behind the 4-byte count at 44. An
    // entry is written only if all 16 bytes fit: entry 0 takes 48 to 63, entry 1 takes 64 to 79.
    for (int32_t i = 0; i < count && 48 + 16 * (i + 1) <= static_cast<int32_t>(block.size()); ++i) {
        block[48 + 16 * i] = static_cast<uint8_t>('A' + i % 26);
        block[48 + 16 * i + 1] = static_cast<uint8_t>('0' + i % 10);
    }
    return block;
}

// Plugin data kept in memory by block id. Tests fill `blocks` directly, and the two Add calls
// answer 0 without storing anything.
class MemoryStore : public IPluginDataMgr {
public:
    std::map<uint32_t, std::vector<uint8_t>> blocks;
    int AddData(const PluginDataRecord*) override { return 0; }
    int AddDataFromInfo(const PluginDataInfo*) override { return 0; }
    // The answer tells only whether the id exists: it is 0 for each stored block, not its
    // position.
    int FindIndex(uint32_t id) override { return blocks.count(id) ? 0 : -1; }
    int SetData(uint32_t id, void* data, uint32_t size) override
    {
        auto* p = static_cast<uint8_t*>(data);
        blocks[id].assign(p, p + size);
        return 0;
    }
    int GetData(uint32_t id, void* buffer, uint32_t size) override
    {
        // Clearing first leaves a buffer of zeros when the id is missing, and zeros behind a
        // stored block shorter than `size`. A longer block is cut to `size`.
        std::memset(buffer, 0, size);
        auto it = blocks.find(id);
        if (it == blocks.end())
            return -1;
        std::memcpy(buffer, it->second.data(), std::min<size_t>(size, it->second.size()));
        return 0;
    }
    int GetCount() override { return static_cast<int>(blocks.size()); }
    bool PrinterSettingFileExists(const wchar_t*, const wchar_t*) override { return false; }
};

class LogoPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host->comm = &rig.connection.CommObject();
        host->pluginDataMgr = &store;
        // 0x409 is US English, in line with the English message the empty-table test expects.
        host->langId = 0x409;
        wcscpy(host->languageFolder, (BinFolder() + L"\\LANG").c_str());
    }
    // Stores a table, then prepares and runs a fresh tester on it. If Prepare answers anything but
    // 1, Run is skipped and that answer is returned, so callers see one result for both steps.
    int Print(int32_t destination, int32_t count, int32_t stored = -1)
    {
        store.blocks[0x10002] = LogoTable(count, stored);
        CLogoPrintTester tester(nullptr, host.get());
        tester.SetMessageBox(&messages);
        PrintParams params{destination, 6, 0, 180};
        int r = tester.Prepare(&params);
        return r == 1 ? tester.Run() : r;
    }

    // The host block holds the addresses of the rig's communication object and of the store. It is
    // declared last and so destroyed first, before what it points to.
    DeviceRig rig;
    MemoryStore store;
    testkit::RecordingMessageBox messages;
    std::unique_ptr<HostDataBlock> host{new HostDataBlock()};
};

// The command that prints a stored graphic by its two-character key code. The length 06 00 is low
// byte first and counts the six bytes after it; the closing 1, 1 are the horizontal and vertical
// scale.
Bytes Graphics(uint8_t k1, uint8_t k2)
{
    return {0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, k1, k2, 1, 1};
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

TEST_F(LogoPrintTest, ThreeLogosOnTheReceiptEndWithOnePartialCut)
{
    EXPECT_EQ(1, Print(1, 3));
    EXPECT_EQ(Join({Graphics('A', '0'), Graphics('B', '1'), Graphics('C', '2'), {0x1D, 0x56, 0x42, 0x00}}),
              rig.Written());
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(LogoPrintTest, ThreeLogosOnAValidationSheetEachEndWithAFormFeedAndNoCut)
{
    EXPECT_EQ(1, Print(4, 3));
    EXPECT_EQ(Join({Graphics('A', '0'), {0x0C}, Graphics('B', '1'), {0x0C}, Graphics('C', '2'), {0x0C}}),
              rig.Written());
    // The form feeds go without a time-out limit.
    auto writes = vqtest::Named(rig.Log(), "VQC_Write");
    // Six writes mean that each logo and each form feed is sent on its own, so writes[1] is the
    // first form feed. 4294967295 is 0xFFFFFFFF.
    ASSERT_EQ(6u, writes.size());
    EXPECT_NE(std::string::npos, writes[1].args.find("4294967295")) << writes[1].line;
}

namespace {

// Kept outside the test because the callback is a plain function that cannot capture; the test
// clears it before it prints.
std::vector<uint32_t> g_percents;

void WINAPI RecordPercent(uint32_t percent, CEngineCommCtrl*)
{
    g_percents.push_back(percent);
}

} // namespace

TEST_F(LogoPrintTest, TheLibraryReportsItsProgressAsEachLogoAndTheCutReachTheDevice)
{
    g_percents.clear();
    store.blocks[0x10002] = LogoTable(2);
    CLogoPrintTester tester(nullptr, host.get());
    tester.SetProgressCallback(&RecordPercent, nullptr);
    PrintParams params{1, 6, 0, 180};
    ASSERT_EQ(1, tester.Prepare(&params));
    EXPECT_EQ(1, tester.Run());
    // One pair of 0 and 100 for each of the two logos and a third pair for the cut.
    EXPECT_THAT(g_percents, ElementsAre(0, 100, 0, 100, 0, 100));
}

namespace {

// The port the callback below will block; null means it does nothing.
vqtest::CommSandbox* g_port = nullptr;

// Once the first logo is printed, the port takes nothing more and still answers success.
void WINAPI PortTakesNothingAfterTheFirstLogo(uint32_t percent, CEngineCommCtrl*)
{
    // Clearing g_port after the first 100 makes the change happen once, so later reports leave the
    // port as it is.
    if (percent == 100 && g_port) {
        g_port->WriteIni("[Port1]\r\nKind=USB\r\nName=USB001\r\nWriteLimit=0\r\nPartialWriteOk=1\r\n");
        g_port = nullptr;
    }
}

} // namespace

TEST_F(LogoPrintTest, AFormFeedOrCutTheDeviceDidNotTakeFailsThePrint)
{
    // Destination 4 covers the form feed and destination 1 the cut.
    for (int32_t destination : {4, 1}) {
        // The round before left the port accepting nothing. The settings are reset so that the
        // next logo gets through, and the log is cleared so that the two writes are counted from
        // zero.
        rig.sandbox.WriteIni("");
        rig.sandbox.ClearWireLog();
        g_port = &rig.sandbox;
        store.blocks[0x10002] = LogoTable(1);
        CLogoPrintTester tester(nullptr, host.get());
        tester.SetProgressCallback(&PortTakesNothingAfterTheFirstLogo, nullptr);
        PrintParams params{destination, 6, 0, 180};
        ASSERT_EQ(1, tester.Prepare(&params));
        EXPECT_EQ(-60, tester.Run()) << destination;
        // The logo went; the form feed or the cut after it was offered and not taken.
        auto writes = vqtest::Named(rig.Log(), "VQC_Write");
        ASSERT_EQ(2u, writes.size()) << destination;
        EXPECT_EQ(0u, writes[1].result) << destination;
        EXPECT_EQ(Graphics('A', '0'), rig.Written()) << destination;
    }
}

TEST_F(LogoPrintTest, ATableOf1200LogosPrintsTheFirst999)
{
    EXPECT_EQ(1, Print(1, 1200));
    auto writes = vqtest::Named(rig.Log(), "VQC_Write");
    ASSERT_EQ(1000u, writes.size());  // 999 logos and the cut
    // Index 998 is the last logo, since index 999 is the cut. 998 % 26 is 10 and 998 % 10 is 8, so
    // its key code is K8.
    EXPECT_EQ(Graphics('A' + 998 % 26, '0' + 998 % 10), writes[998].written);
}

TEST_F(LogoPrintTest, ACountBeyondTheBlockPrintsOnlyTheStoredEntries)
{
    // 9025 entries fit the block; a count above that is cut to it, then to 999.
    EXPECT_EQ(1, Print(1, 9025, 0x7FFFFFFF));
    auto writes = vqtest::Named(rig.Log(), "VQC_Write");
    EXPECT_EQ(1000u, writes.size());
}

TEST_F(LogoPrintTest, AnEmptyTableTellsTheUserAndAnswersThree)
{
    EXPECT_EQ(3, Print(1, 0));
    ASSERT_EQ(1u, messages.calls.size());
    EXPECT_EQ(0x10000, messages.calls[0].type);
    EXPECT_EQ(L"No logo is registered.", messages.calls[0].text);
    EXPECT_TRUE(rig.Written().empty());
}

TEST_F(LogoPrintTest, ALogoTheLibraryRefusesEndsThePrintWithItsResult)
{
    store.blocks[0x10002] = LogoTable(3);
    store.blocks[0x10002][48 + 16] = 0x01;  // the second entry's key code is not printable
    CLogoPrintTester tester(nullptr, host.get());
    PrintParams params{1, 6, 0, 180};
    ASSERT_EQ(1, tester.Prepare(&params));
    EXPECT_EQ(-5000, tester.Run());
    // The first logo was already sent when the second was refused. Neither the third logo nor a
    // cut follows it.
    EXPECT_EQ(Graphics('A', '0'), rig.Written());
}

TEST_F(LogoPrintTest, WithoutACommunicationObjectNothingIsPrinted)
{
    // SetUp has filled this in, so it must be cleared before Print builds the tester. The result
    // is the one Load gives below when it has no communication object.
    host->comm = nullptr;
    EXPECT_EQ(-9999, Print(1, 3));
    EXPECT_TRUE(rig.Written().empty());
}

TEST(PrintLogoManager, RefusesMissingEntriesAndPrintsOnlyWhenLoaded)
{
    CPrintLogoManager logos;
    uint8_t entry[16] = {'A', 'B'};
    // Nothing is loaded yet, but a null entry or a second argument of 0 answers -5000 and not
    // -5002: the arguments are checked before the loaded state.
    EXPECT_EQ(-5000, logos.Print(nullptr, 1));
    EXPECT_EQ(-5000, logos.Print(entry, 0));
    EXPECT_EQ(-5002, logos.Print(entry, 1));
    // No communication object: the library gives no handle and nothing stays loaded.
    EXPECT_EQ(-9999, logos.Load());
    EXPECT_FALSE(logos.IsLoaded());
    // GetModuleHandleW neither loads the library nor adds a reference, so null shows that the
    // failed Load did not leave it in the process.
    EXPECT_EQ(nullptr, GetModuleHandleW(L"PIXELCORE.dll"));
}
