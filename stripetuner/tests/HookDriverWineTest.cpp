// Runs through hook_driver_test.sh: the keyboard hook driver stand-in is a kernel driver service
// of the prefix, with a simulated reader on its keyboard port, reached with the system's
// CreateFile and DeviceIoControl.
#include "stripetuner/Ps2Port.h"
#include "stripetuner/ReaderFlows.h"
#include "stripetuner/ReaderList.h"
#include "stripetuner/ReaderUi.h"

#include <gtest/gtest.h>

#include <memory>

using namespace stripetuner;

namespace {

int g_warnings = 0;
void Warning(const std::string&, const std::string&) { ++g_warnings; }

}  // namespace

TEST(HookDriverWineTest, KeyboardPortReaderIsReadAndWrittenThroughTheDriver) {
    ReaderUiHandlers h;
    h.warningBox = Warning;
    SetReaderUiHandlers(&h);

    std::unique_ptr<ReaderPort> port(CreateReaderPort(2));
    ASSERT_TRUE(port->Open(0));
    EXPECT_EQ(0, g_warnings);
    EXPECT_TRUE(IsHookDriverOpen());

    ReaderConfig config;
    ASSERT_TRUE(ReadAllSettings(config, port.get()));
    EXPECT_EQ(2, config.interfaceType);
    EXPECT_EQ(9, config.serialNumber[0]);
    uint8_t beep = config.Get(kBeepVolume) == '3' ? '4' : '3';
    config.Set(kBeepVolume, beep);
    config.SetString(kPreamble, std::string("KB"));
    ASSERT_EQ(kWriteOk, WriteSettings(config, port.get()));

    ReaderConfig back;
    ASSERT_TRUE(ReadAllSettings(back, port.get()));
    EXPECT_EQ(beep, back.Get(kBeepVolume));
    EXPECT_EQ((Bytes{'K', 'B'}), back.GetString(kPreamble));

    std::string text;
    ASSERT_TRUE(port->GetFirmwareVersion(text));
    EXPECT_EQ(0u, text.find("ZENTRA MSR V3.40"));
    EXPECT_TRUE(port->IsOpen()) << "the keyboard-port connection stays open";

    port.reset();
    CloseHookDriver();
    SetReaderUiHandlers(nullptr);
}
