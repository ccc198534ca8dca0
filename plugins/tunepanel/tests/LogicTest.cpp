// The device-settings page without windows: its default blocks, how it writes lengths, the
// command bytes it asks from the real engine libraries (no device needed), and reading the
// settings through the engine managers.
#include "DeviceSettingsBlocks.h"
#include "DeviceSettingsCommands.h"
#include "DeviceSettingsReader.h"
#include "EngineManager.h"
#include "FakeManagers.h"
#include "SettingTexts.h"
#include "services/ISettingManagers.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

using namespace tunepanel;
using tunepaneltest::FakeCustomize;
using tunepaneltest::FakeSwitches;
using Bytes = std::vector<uint8_t>;

namespace {

// The real Tailorcore.dll and Dipcore.dll of the program folder, without a device.
class RealEngines : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t exe[MAX_PATH];
        GetModuleFileNameW(nullptr, exe, MAX_PATH);
        std::wstring dir(exe);
        // Cutting at the last separator turns C:\out\tests\x.exe into C:\out\tests, which makes
        // the engine folder C:\out\tests\..\bin.
        dir.resize(dir.find_last_of(L"\\/"));
        registry.SetEngineFolder(dir + L"\\..\\bin");
        registry.SetInitArg(nullptr);
        IManagerBase* base = nullptr;
        // The registry answers 0 for success, whereas the managers' own calls answer 1. A failed
        // ASSERT here skips the test body, but TearDown still runs.
        ASSERT_EQ(0, registry.GetManager(ENGINE_CUSTOMIZE_VALUE, &base));
        customize = ManagerCast<ICustomizeValueManager>(base);
        ASSERT_EQ(0, registry.GetManager(ENGINE_MEMORY_SWITCH, &base));
        switches = ManagerCast<IMemorySwitchManager>(base);
    }
    void TearDown() override
    {
        // Releases just what SetUp obtained: a pointer that is still null means its manager was
        // not acquired.
        if (customize)
            registry.Release(ENGINE_CUSTOMIZE_VALUE);
        if (switches)
            registry.Release(ENGINE_MEMORY_SWITCH);
    }
    CEngineManager registry;
    ICustomizeValueManager* customize = nullptr;
    IMemorySwitchManager* switches = nullptr;
};

} // namespace

TEST(DeviceSettingsBlocks, ModifiedWhenAnyByteOfEitherImageDiffers)
{
    DeviceSettingsBlocks blocks;
    EXPECT_FALSE(blocks.IsModified());
    blocks.SetSwitch(OFS_REMOTE_WAKEUP, 1);
    EXPECT_TRUE(blocks.IsModified());
    blocks.CommitReference();
    EXPECT_FALSE(blocks.IsModified());
    // Index 303 is the last byte of the 304-byte settings block. Writing it directly, without a
    // field setter, shows that the comparison reaches the end of the image.
    blocks.Settings()[303] = 1;
    EXPECT_TRUE(blocks.IsModified());
}

// A read of the device replaces what the page had of the device and keeps the user's edits
// on top: those already kept (reference images) and those still pending (current images).
// A unit of values set together is the user's or the device's as a whole.
TEST(DeviceSettingsBlocks, ARebaseKeepsTheUsersEditsOnTopOfTheRead)
{
    DeviceSettingsBlocks device;  // what the page read before: 06:45, 60 minutes, areas 0/360/0/1523
    device.SetSetting(OFS_CLEAN_HOUR, 6);
    device.SetSetting(OFS_CLEAN_MINUTE, 45);
    // Power saving counts 600 to the minute, so 36000 is 60 minutes and the 12000 read later is
    // 20.
    device.SetSetting(OFS_POWER_SAVING, 36000);
    device.SetSetting(CustomizeOffset(121), 360);
    device.SetSetting(CustomizeOffset(123), 1523);
    device.SetSwitch(OFS_AUTO_LINE_FEED, 1);

    DeviceSettingsBlocks page = device;
    // Makes the device's values the page's reference, so that what is set from here on counts as
    // an edit.
    page.CommitReference();
    // Kept edits: the hour only (11:45), line power on.
    page.SetSetting(OFS_CLEAN_HOUR, 11);
    page.SetSwitch(OFS_LINE_POWER_INFO, 1);
    // Moves the two edits into the reference. They no longer differ from it, so Rebase can
    // recognise them just by comparing the reference with the earlier read.
    page.CommitReference();
    // Pending edits: the validation top margin, the start position.
    page.SetSetting(CustomizeOffset(120), 90);
    page.SetSetting(OFS_START_POSITION, 4);

    DeviceSettingsBlocks read;  // the device now: 10:30, 20 minutes, other areas and switches
    read.SetSetting(OFS_CLEAN_HOUR, 10);
    read.SetSetting(OFS_CLEAN_MINUTE, 30);
    read.SetSetting(OFS_POWER_SAVING, 12000);
    read.SetSetting(CustomizeOffset(121), 400);
    read.SetSetting(CustomizeOffset(123), 1400);
    read.SetSetting(CustomizeOffset(126), 18);
    read.SetSetting(OFS_START_POSITION, 2);
    read.SetSwitch(OFS_AUTO_LINE_FEED, 0);
    read.SetSwitch(OFS_REMOTE_WAKEUP, 1);

    // The earlier read comes first, then the new one. Where the page differs from the earlier read
    // the user's value wins; elsewhere the new read does. Swapping the arguments would take the
    // device's own changes for edits.
    page.Rebase(device, read);
    // The time is the user's whole (not 11:30); the power saving and the slip area the device's.
    EXPECT_EQ(11, page.Setting(OFS_CLEAN_HOUR));
    EXPECT_EQ(45, page.Setting(OFS_CLEAN_MINUTE));
    EXPECT_EQ(12000, page.Setting(OFS_POWER_SAVING));
    EXPECT_EQ(18, page.Setting(CustomizeOffset(126)));
    // The validation area is the user's as a whole: the device's 400/1400 are not mixed in.
    EXPECT_EQ(90, page.Setting(CustomizeOffset(120)));
    EXPECT_EQ(360, page.Setting(CustomizeOffset(121)));
    EXPECT_EQ(1523, page.Setting(CustomizeOffset(123)));
    EXPECT_EQ(4, page.Setting(OFS_START_POSITION));
    EXPECT_EQ(1, page.Switch(OFS_LINE_POWER_INFO));
    EXPECT_EQ(0, page.Switch(OFS_AUTO_LINE_FEED));
    EXPECT_EQ(1, page.Switch(OFS_REMOTE_WAKEUP));
    // The pending edits are still pending: the reference holds the read with the kept edits.
    EXPECT_TRUE(page.IsModified());
    // Undoes the pending edits by hand to reveal the reference. Values 121 and 123 must be set
    // too: the pending margin kept the whole area at 360/1523 in the current image, while the
    // reference took 400/1400 from the read.
    page.SetSetting(CustomizeOffset(120), 0);
    page.SetSetting(CustomizeOffset(121), 400);
    page.SetSetting(CustomizeOffset(123), 1400);
    page.SetSetting(OFS_START_POSITION, 2);
    EXPECT_FALSE(page.IsModified());

    // Without edits a rebase gives the read.
    DeviceSettingsBlocks plain = device;
    plain.CommitReference();
    plain.Rebase(device, read);
    EXPECT_EQ(read.Settings(), plain.Settings());
    EXPECT_EQ(read.Switches(), plain.Switches());
    EXPECT_FALSE(plain.IsModified());
}

TEST(SettingTexts, LengthsAsThePageShowsThem)
{
    // The expected texts correspond to 180 dots to the inch: 90 * 25.4 / 180 = 12.70.
    EXPECT_EQ(L"12.70 mm", DotsAsMillimetres(90));
    EXPECT_EQ(L"0.00 mm", DotsAsMillimetres(0));
    EXPECT_EQ(L"50.80 mm", DotsAsMillimetres(360));
    EXPECT_EQ(L"10.0 mm", MillimetresText(10));
    // Inputs are tenths of a millimetre: 25 gives 2.5, and 5 keeps its leading zero as 0.5.
    const struct { int tenths; const wchar_t* text; } cases[] = {
        {25, L"2.5"}, {5, L"0.5"}, {120, L"12.0"}, {0, L"0.0"}, {21844, L"2184.4"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.text, TenthsText(c.tenths)) << c.tenths;
    // With the first argument 0 a dash replaces the length, even though a position of 120 is
    // given.
    EXPECT_EQ(L"-", MicrPositionText(0, 120));
    EXPECT_EQ(L"12.0 mm", MicrPositionText(1, 120));
    EXPECT_EQ(L"0.5 mm", MicrPositionText(1, 5));
}

TEST_F(RealEngines, SettingCommandsAreEveryPieceInTheDevicesOrder)
{
    DeviceSettingsBlocks blocks;
    blocks.SetSetting(OFS_CLEAN_HOUR, 23);
    blocks.SetSetting(OFS_CLEAN_MINUTE, 59);
    // Gives 101 for value 120 up to 801 for 127. Distinct numbers expose swapped fields, and from
    // 122 on the high byte is used too: 301 is sent as 0x2D, 0x01.
    for (int n = 120; n <= 127; ++n)
        blocks.SetSetting(CustomizeOffset(n), 100 * (n - 119) + 1);
    blocks.SetSetting(OFS_POWER_SAVING, 60 * 600);
    blocks.SetSetting(OFS_SP1, 1);
    blocks.SetSetting(OFS_SP2, 25);
    blocks.SetSwitch(OFS_LINE_POWER_INFO, 1);
    blocks.SetSwitch(OFS_AUTO_LINE_FEED, 0);
    blocks.SetSwitch(OFS_REMOTE_WAKEUP, 1);

    // The time is one 16-bit value with the hour in the high byte: 23 * 256 + 59 = 5947, sent low
    // byte first as 0x3B, 0x17.
    Bytes expected = {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 118, 0x3B, 0x17};
    for (int n = 120; n <= 127; ++n) {
        const int v = 100 * (n - 119) + 1;
        expected.insert(expected.end(), {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, uint8_t(n), uint8_t(v & 0xFF), uint8_t(v >> 8)});
    }
    expected.insert(expected.end(), {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 128, 0xA0, 0x8C});  // 36000
    expected.insert(expected.end(), {0x1D, 0x28, 0x45, 0x04, 0x00, 0x61, 1, 1, 0});
    expected.insert(expected.end(), {0x1D, 0x28, 0x45, 0x04, 0x00, 0x61, 2, 25, 0});
    // The length 0x13 is 19: the byte 0x03 and two records of nine bytes. With bit 8 first, the
    // '0' for auto line feed is bit 5 of switch 1 and the '1' for line power information is its
    // bit 1; remote wake-up is bit 1 of switch 8. The '2' entries keep the device's other bits
    // from being overwritten.
    expected.insert(expected.end(), {0x1D, 0x28, 0x45, 0x13, 0x00, 0x03,
                                     1, '2', '2', '2', '0', '2', '2', '2', '1',
                                     8, '2', '2', '2', '2', '2', '2', '2', '1'});
    // The stale byte must be gone afterwards: a build replaces the buffer's content and does not
    // append to it.
    Bytes out = {0xEE};
    ASSERT_EQ(1, BuildSettingCommands(customize, switches, blocks, out));
    EXPECT_EQ(expected, out);
}

TEST_F(RealEngines, StartPositionCommand)
{
    Bytes out;
    EXPECT_EQ(1, BuildStartPositionCommand(customize, 3, out));
    EXPECT_EQ((Bytes{0x1D, 0x28, 0x7A, 0x02, 0x00, 0xD2, 0x03}), out);
    EXPECT_EQ(out, StartPositionBytes(3));
    // Filled beforehand to show that refusing position -1 also empties the buffer, so a caller
    // cannot send leftover bytes.
    out = {1, 2};
    EXPECT_EQ(-9995, BuildStartPositionCommand(customize, -1, out));
    EXPECT_TRUE(out.empty());
}

TEST(SettingCommands, FirstFailingPieceEndsTheBuildAndKeepsWhatWasBuilt)
{
    FakeCustomize customize;
    FakeSwitches switches;
    DeviceSettingsBlocks blocks;
    Bytes out;
    // The fake also uses -5001 for a buffer that is too small. Here it must end the build without
    // a second try, so cmd122 is logged once.
    customize.failures["cmd122"] = -5001;
    EXPECT_EQ(-5001, BuildSettingCommands(&customize, &switches, blocks, out));
    EXPECT_EQ(12u, out.size());  // 118, 120 and 121
    EXPECT_EQ((std::vector<std::string>{"cmd118", "cmd120", "cmd121", "cmd122"}), customize.calls);
    EXPECT_TRUE(switches.calls.empty());

    customize.failures.clear();
    switches.failures[0] = -6000;
    EXPECT_EQ(-6000, BuildSettingCommands(&customize, &switches, blocks, out));
    // Twelve pieces precede the switches: 118, the eight from 120 to 127, 128 and two SP values.
    // The fake answers four bytes for each, hence 48.
    EXPECT_EQ(12u * 4u, out.size());

    // A missing manager is an error of its own, and the 48 bytes left from the build above must
    // not survive it.
    EXPECT_EQ(ENGINE_ERR_UNAVAILABLE, BuildSettingCommands(nullptr, &switches, blocks, out));
    EXPECT_EQ(ENGINE_ERR_UNAVAILABLE, BuildSettingCommands(&customize, nullptr, blocks, out));
    EXPECT_TRUE(out.empty());
}

TEST(ReadDeviceSettings, ReadsEveryValueInOrderIntoItsField)
{
    FakeCustomize customize;
    FakeSwitches switches;
    // 0x0A1E is hour 10 (0x0A) and minute 30 (0x1E). The other numbers differ from one another, so
    // a value stored in the wrong field is noticed.
    customize.values = {{118, 0x0A1E}, {120, 10}, {121, 361}, {122, 12}, {123, 1500}, {124, 14},
                        {125, 300}, {126, 16}, {127, 1400}, {128, 6000}};
    customize.spValues = {{1, 1}, {2, 120}};
    customize.position = 4;
    switches.switches[1] = {1, 0, 0, 0, 1, 0, 0, 1};
    // The one clear bit is bits[0], the remote wake-up. With the others set, reading a wrong bit
    // would give 1 and fail the check below.
    switches.switches[8] = {0, 1, 1, 1, 1, 1, 1, 1};
    DeviceSettingsBlocks blocks;
    // The device delivers 16 bits for a 32-bit field, and the read replaces the low half:
    // 0x12340000 becomes 0x12340169.
    blocks.SetSetting(CustomizeOffset(121), 0x12340000);  // high bits stay
    blocks.SetSwitch(OFS_REMOTE_WAKEUP, 1);

    ASSERT_EQ(1, ReadDeviceSettings(&customize, &switches, blocks));
    EXPECT_EQ((std::vector<std::string>{"cv118", "cv120", "cv121", "cv122", "cv123", "cv124", "cv125", "cv126",
                                        "cv127", "cv128", "sp1", "sp2", "psp"}),
              customize.calls);
    EXPECT_EQ((std::vector<std::string>{"msw1", "msw8"}), switches.calls);
    EXPECT_EQ(10, blocks.Setting(OFS_CLEAN_HOUR));
    EXPECT_EQ(30, blocks.Setting(OFS_CLEAN_MINUTE));
    EXPECT_EQ(10, blocks.Setting(CustomizeOffset(120)));
    EXPECT_EQ(0x12340000 | 361, blocks.Setting(CustomizeOffset(121)));
    EXPECT_EQ(1400, blocks.Setting(CustomizeOffset(127)));
    EXPECT_EQ(6000, blocks.Setting(OFS_POWER_SAVING));
    EXPECT_EQ(1, blocks.Setting(OFS_SP1));
    EXPECT_EQ(120, blocks.Setting(OFS_SP2));
    EXPECT_EQ(1, blocks.Switch(OFS_LINE_POWER_INFO));
    EXPECT_EQ(1, blocks.Switch(OFS_AUTO_LINE_FEED));
    EXPECT_EQ(0, blocks.Switch(OFS_REMOTE_WAKEUP));
    EXPECT_EQ(4, blocks.Setting(OFS_START_POSITION));
}

TEST(ReadDeviceSettings, FirstFailureIsReturnedAtOnce)
{
    // The third number is how many customize calls are made, the failing one included: cv121 comes
    // after 118 and 120, and sp2 after ten customize values and sp1.
    const struct { const char* failing; int result; size_t calls; } cases[] = {
        {"cv118", -64, 1}, {"cv121", -9991, 3}, {"sp2", -60, 12}};
    for (const auto& c : cases) {
        FakeCustomize customize;
        FakeSwitches switches;
        customize.failures[c.failing] = c.result;
        DeviceSettingsBlocks blocks;
        // A marker: if it is still 2 afterwards, the failed read did not store a start position.
        blocks.SetSetting(OFS_START_POSITION, 2);
        EXPECT_EQ(c.result, ReadDeviceSettings(&customize, &switches, blocks)) << c.failing;
        EXPECT_EQ(c.calls, customize.calls.size()) << c.failing;
        // The switches are read after the customize and SP values, so a failure among those never
        // reaches them.
        EXPECT_TRUE(switches.calls.empty()) << c.failing;
        EXPECT_EQ(2, blocks.Setting(OFS_START_POSITION)) << c.failing;
    }

    FakeCustomize customize;
    FakeSwitches switches;
    // Fails at the second switch, when the customize and SP values have been read. The start
    // position must still be the marker, because it is stored after the switches.
    switches.failures[8] = -64;
    DeviceSettingsBlocks blocks;
    blocks.SetSetting(OFS_START_POSITION, 2);
    EXPECT_EQ(-64, ReadDeviceSettings(&customize, &switches, blocks));
    EXPECT_EQ(2, blocks.Setting(OFS_START_POSITION));
    EXPECT_EQ(ENGINE_ERR_UNAVAILABLE, ReadDeviceSettings(nullptr, &switches, blocks));
}

TEST(ReadDeviceSettings, AnUnknownStartPositionIsStoredAsMinusOne)
{
    FakeCustomize customize;
    FakeSwitches switches;
    // An unknown position is a successful read, not a failure. The -1 has to reach the field
    // unchanged, since BuildStartPositionCommand recognises it there and refuses it with -9995.
    customize.position = -1;
    DeviceSettingsBlocks blocks;
    EXPECT_EQ(1, ReadDeviceSettings(&customize, &switches, blocks));
    EXPECT_EQ(-1, blocks.Setting(OFS_START_POSITION));
}
