// Proofpanel.dll loaded by name and driven through its exports, as the host drives it.
#include "exportlayer/FunctionCodes.h"
#include "pageframework/FormViewCtrl.h"
#include "TesterFakes.h"
#include "pageframework/IMessageBox.h"
#include "plugintest/PluginHost.h"
#include "plugintest/PluginLibrary.h"
#include "testkit/Gui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

using namespace prooftest;
using plugintest::PluginLibrary;

namespace {

// Loads the library by name and gives it a simulated device and host services. A test calls Init
// first, then ChangeMenuState(2) to show the page before it clicks a button or picks a
// destination.
class ProofpanelTest : public ::testing::Test {
protected:
    ProofpanelTest() : lib(L"Proofpanel.dll") {}
    ~ProofpanelTest() override
    {
        // Finalize runs in the destructor's body, while the host, the rig and the library object
        // still exist. Members are destroyed only afterwards, in reverse order: lib, host, rig.
        if (lib.Bound())
            lib.Finalize();
    }
    // Answers -1 if the model file cannot be written or loaded, otherwise the library's own
    // result, which is 0 on success. A null model keeps the VQ-K710 the rig starts with.
    int Init(const std::string& state = std::string(), const char* model = nullptr, const std::string& json = "")
    {
        // The rig is built here and not with the fixture, because the device state has to be set
        // before the rig opens its port.
        rig.reset(new DeviceRig("VQ-K710", state));
        if (model && !rig->UseModelFile(model, json))
            return -1;
        HostDataBlock* block = host.Block();
        block->comm = &rig->connection.CommObject();
        block->engineManager = &rig->app->engines;
        block->port = rig->Port();
        block->interfaceType = 3;
        // Each service is stored as a pointer to the interface that is asked for, since the
        // address of a base class need not equal that of the whole object.
        host.frame.services[REQ_ENGINE_MANAGER] = static_cast<IEngineManager*>(&rig->app->engines);
        host.frame.services[REQ_APP_INFO] = static_cast<IAppInfo*>(&rig->app->appInfo);
        host.frame.services[REQ_MODEL_INFO] = static_cast<IModelInfo*>(&rig->app->model_);
        host.frame.services[REQ_CONNECTION_MANAGER] = static_cast<IConnectionManager*>(&rig->connection);
        return lib.Initialize(host.frame.Handle(), host.frame.PageArea(), block);
    }
    HWND Page() { return static_cast<HWND>(lib.GetActiveView()); }
    // Sends what a real button click sends. SendMessage returns only after the page has handled
    // it, so tests read the device log straight afterwards.
    void Click(int id)
    {
        HWND page = Page();
        ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(page, id)));
    }

    // Finds the entry by its item data, so the order of the list does not matter; without a match
    // the selection stays as it was. CB_SETCURSEL sends no change notification, so the page has to
    // read the selection when it prints.
    void SelectDestination(int32_t data)
    {
        HWND combo = ::GetDlgItem(Page(), 6001);
        int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            if (::SendMessageW(combo, CB_GETITEMDATA, i, 0) == data)
                ::SendMessageW(combo, CB_SETCURSEL, i, 0);
    }
    std::string WrittenText() const
    {
        std::vector<uint8_t> written = rig->Written();
        return std::string(written.begin(), written.end());
    }

    std::unique_ptr<DeviceRig> rig;
    plugintest::PluginHost host;
    PluginLibrary lib;
};

// A model whose every paper and emulation has its own printable area and column counts.
const char kPaperModel[] = R"({"ModelName":{"val":"T-P"},"PaperWidth":{"Default":{"val":"80mm"},)"
    R"("58mm":{"Standard":{"PrintableArea":{"val":"360"},"Column":{"FontA":{"val":"30"},"FontB":{"val":"40"}}},)"
    R"("Emulation":{"PrintableArea":{"val":"384"},"Column":{"FontA":{"val":"32"},"FontB":{"val":"42"}}}},)"
    R"("80mm":{"Standard":{"PrintableArea":{"val":"512"},"Column":{"FontA":{"val":"42"},"FontB":{"val":"56"}}},)"
    R"("Emulation":{"PrintableArea":{"val":"576"},"Column":{"FontA":{"val":"48"},"FontB":{"val":"64"}}}},)"
    R"("Slip":{"Standard":{"Column":{"FontA":{"val":"36"},"FontB":{"val":"48"}}}},)"
    R"("Validation":{"Standard":{"Column":{"FontA":{"val":"31"},"FontB":{"val":"41"}}}},)"
    R"("Endorsement":{"Standard":{"Column":{"FontA":{"val":"24"},"FontB":{"val":"33"}}}}}})";

// The printer-settings block (0x10005) with the paper width code at 32 and the emulation at 60.
std::vector<uint8_t> PrinterSettings(int32_t paper, int32_t emulation)
{
    std::vector<uint8_t> block(304, 0);
    std::memcpy(block.data() + 32, &paper, 4);
    std::memcpy(block.data() + 60, &emulation, 4);
    return block;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    // The search goes on one character after each hit, so overlapping hits count too: "aa" occurs
    // twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Builds the text byte by byte, so zero bytes stay in it. A string made from a plain literal would
// end at the first zero.
std::string Bytes(std::initializer_list<int> bytes)
{
    std::string out;
    for (int b : bytes)
        out += static_cast<char>(b);
    return out;
}

// The last byte is the number of the setting asked for: 3 for the paper width and 11 for the
// emulation, the same numbers as cv.3 and cv.11 in the device states below.
const std::string kReadPaperWidth = Bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 3});
const std::string kReadEmulation = Bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 11});
std::string SelectSheet(int sheet)
{
    return Bytes({0x1D, 0x28, 0x47, 0x02, 0x00, 0x50, sheet});
}
std::string PrintArea(int dots)
{
    // The width goes low byte first: 576 is 0x240 and is sent as 0x40, 0x02.
    return Bytes({0x1D, 0x57, dots & 0xFF, dots >> 8});
}

} // namespace

TEST_F(ProofpanelTest, AnswersTheHostLikeEveryPageLibrary)
{
    ASSERT_TRUE(lib.Bound());
    PluginDataInfo info{};
    // The library describes itself before Initialize has been called.
    EXPECT_EQ(0, lib.GetPluginInfo(&info));
    EXPECT_EQ(0x10008u, info.id);
    EXPECT_EQ(0x10000u, info.version);
    EXPECT_EQ(0u, info.size);
    ASSERT_EQ(0, Init());
    EXPECT_EQ(1, lib.CallFunction(FN_IS_AVAILABLE, nullptr));
    // These function codes are not served by this page, and each answers -9995.
    for (int code : {2, 33, 34, 35, 48, 49, 50, 51})
        EXPECT_EQ(-9995, lib.CallFunction(code, nullptr)) << code;
    EXPECT_EQ(0, lib.CheckMenuState());
    EXPECT_EQ(1, lib.ChangeMenuState(2));
    // Showing the page makes exactly one call to the host about saving, and that call turns it
    // off.
    EXPECT_THAT(host.frame.enableSave, ::testing::ElementsAre(0));
    EXPECT_EQ(L"Font print", testkit::ItemText(Page(), 6102));
    EXPECT_EQ(0, lib.ChangeMenuState(1));
}

TEST_F(ProofpanelTest, ItsFontPrintAndCommunicationTestReachTheDevice)
{
    // The device names itself VQ-K300 while Init selects the VQ-K710 model file; this mismatch
    // causes the warning checked at the end.
    ASSERT_EQ(0, Init("ident.model=VQ-K300\n"));
    ASSERT_EQ(1, lib.ChangeMenuState(2));
    rig->sandbox.ClearWireLog();
    Click(6102);
    // The literal is split because F is a hex digit: written in one piece, the escape would run on
    // and read as \x01F.
    EXPECT_NE(std::string::npos, WrittenText().find("\x1BM\x01" "Font B, "));
    Click(6201);
    ASSERT_EQ(2u, host.messageBox.calls.size());
    EXPECT_EQ(MSGBOX_INFORMATION, host.messageBox.calls[0].type);
    // The device reports itself as another model than the model file's.
    EXPECT_EQ(MSGBOX_WARNING, host.messageBox.calls[1].type);
    EXPECT_EQ(L"Another printer model is connected to this port.", host.messageBox.calls[1].text);
}

namespace {

// The read counts follow from the state: a value the device has is asked for twice, and an empty
// one, such as "cv.3=", once, because the probe already fails.
struct PaperCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* what;
    const char* state;
    int32_t destination;
    int area;  // 0: no printable area is set
    int fontA, fontB;
    size_t paperReads, emulationReads;  // the support probe and the read each ask once
};

class FontPrintPaperTest : public ProofpanelTest, public ::testing::WithParamInterface<PaperCase> {};

} // namespace

// The settings block says 58 mm, standard; the device's own values replace them where it has
// them; a sheet prints on its own paper.
TEST_P(FontPrintPaperTest, TakesPaperAndEmulationFromTheDeviceWhereItHasThemElseFromTheSettings)
{
    const PaperCase& c = GetParam();
    host.pluginData.blocks[0x10005] = PrinterSettings(2, 0);
    ASSERT_EQ(0, Init(c.state, "T-P", kPaperModel));
    ASSERT_EQ(1, lib.ChangeMenuState(2));
    SelectDestination(c.destination);
    // Cleared after the page is shown, so that only the traffic of the click is counted.
    rig->sandbox.ClearWireLog();
    Click(6102);
    std::string written = WrittenText();
    EXPECT_EQ(c.paperReads, Count(written, kReadPaperWidth));
    EXPECT_EQ(c.emulationReads, Count(written, kReadEmulation));
    if (c.area)
        EXPECT_EQ(1u, Count(written, PrintArea(c.area)));
    else
        EXPECT_EQ(0u, Count(written, Bytes({0x1D, 0x57})));
    EXPECT_EQ(1u, Count(written, "Font A, " + std::to_string(c.fontA) + " columns\n"));
    EXPECT_EQ(1u, Count(written, "Font B, " + std::to_string(c.fontB) + " columns\n"));
    ASSERT_EQ(1u, host.messageBox.calls.size());
    EXPECT_EQ(MSGBOX_INFORMATION, host.messageBox.calls[0].type);
}

// Paper and emulation are replaced separately. With cv.3=6 and no cv.11, the device gives 80mm and
// the settings give Standard: area 512, columns 42 and 56. The three sheets have no printable area
// in the model and expect no area command; the device values are still read but do not choose
// their columns.
INSTANTIATE_TEST_SUITE_P(
    Papers, FontPrintPaperTest,
    ::testing::Values(PaperCase{"DeviceValuesWin", "cv.3=6\ncv.11=1\n", 1, 576, 48, 64, 2, 2},
                      PaperCase{"NoDeviceValues", "cv.3=\ncv.11=\n", 1, 360, 30, 40, 1, 1},
                      PaperCase{"DevicePaperOnly", "cv.3=6\ncv.11=\n", 1, 512, 42, 56, 2, 1},
                      PaperCase{"DeviceEmulationOnly", "cv.3=\ncv.11=1\n", 1, 384, 32, 42, 1, 2},
                      PaperCase{"Slip", "cv.3=6\ncv.11=0\n", 3, 0, 36, 48, 2, 2},
                      PaperCase{"Validation", "cv.3=6\ncv.11=0\n", 4, 0, 31, 41, 2, 2},
                      PaperCase{"Endorsement", "cv.3=6\ncv.11=0\n", 5, 0, 24, 33, 2, 2}),
    [](const ::testing::TestParamInfo<PaperCase>& info) { return std::string(info.param.what); });

namespace {

struct SheetCase {
    int32_t destination;
    std::string selection;  // what goes before the print
    std::string end;        // how the print ends
    int otherSheet;         // a selection that must not be sent
};

class FontPrintSheetTest : public ProofpanelTest, public ::testing::WithParamInterface<SheetCase> {};

} // namespace

TEST_P(FontPrintSheetTest, SelectsTheReceiptOrWaitsForTheSheetBeforeItPrints)
{
    const SheetCase& c = GetParam();
    ASSERT_EQ(0, Init());
    ASSERT_EQ(1, lib.ChangeMenuState(2));
    SelectDestination(c.destination);
    rig->sandbox.ClearWireLog();
    Click(6102);
    std::string written = WrittenText();
    size_t selected = written.find(c.selection);
    // ESC @ initializes the printer and marks where the print itself begins.
    size_t print = written.find("\x1B@");
    ASSERT_NE(std::string::npos, selected);
    // Both positions must exist before they are compared: npos is the largest size_t, so a missing
    // print would pass the order check.
    ASSERT_NE(std::string::npos, print);
    EXPECT_LT(selected, print);
    EXPECT_EQ(0u, Count(written, SelectSheet(c.otherSheet)));
    // The search starts at the print, so a matching byte sent earlier, during the sheet selection,
    // does not count as its end.
    EXPECT_NE(std::string::npos, written.find(c.end, print));
    ASSERT_EQ(1u, host.messageBox.calls.size());
    EXPECT_EQ(MSGBOX_INFORMATION, host.messageBox.calls[0].type);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, FontPrintSheetTest,
    ::testing::Values(SheetCase{1, SelectSheet(2), Bytes({0x1D, 'V', 'B', 0}), 8},
                      // The validation sheet is selected and the device told to wait for it; the
                      // print ejects it.
                      SheetCase{4, SelectSheet(8) + Bytes({0x1D, 0x28, 0x47, 0x02, 0x00, 0x51, 0x30}),
                                Bytes({0x0C}), 2}));
