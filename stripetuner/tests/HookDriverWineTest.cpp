// Runs through hook_driver_test.sh: the keyboard hook driver stand-in is a kernel driver service
// of the prefix, with a simulated reader on its keyboard port, reached with the system's
// CreateFile and DeviceIoControl.
#include "stripetuner/Ps2Port.h"
#include "stripetuner/ReaderFlows.h"
#include "stripetuner/ReaderList.h"
#include "stripetuner/ReaderPacket.h"
#include "stripetuner/ReaderUi.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

using namespace stripetuner;

namespace {

int g_warnings = 0;
void Warning(const std::string&, const std::string&) { ++g_warnings; }

// Waits, a bounded while, until the service reaches the state.
bool WaitForState(SC_HANDLE service, DWORD state) {
    for (int i = 0; i < 200; ++i) {
        SERVICE_STATUS status = {};
        if (!QueryServiceStatus(service, &status)) return false;
        if (status.dwCurrentState == state) return true;
        Sleep(50);
    }
    return false;
}

// Stops the driver service and starts it again, as a restart of the machine or of the driver
// would: the driver's reader is made anew.
void RestartDriver() {
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    ASSERT_NE(nullptr, manager);
    SC_HANDLE service = OpenServiceW(manager, L"tallowgate", SERVICE_ALL_ACCESS);
    ASSERT_NE(nullptr, service);
    SERVICE_STATUS status = {};
    EXPECT_TRUE(ControlService(service, SERVICE_CONTROL_STOP, &status));
    EXPECT_TRUE(WaitForState(service, SERVICE_STOPPED));
    EXPECT_TRUE(StartServiceW(service, 0, nullptr));
    EXPECT_TRUE(WaitForState(service, SERVICE_RUNNING));
    CloseServiceHandle(service);
    CloseServiceHandle(manager);
}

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

// The reader behind the driver keeps what it was set to when the driver restarts, as a reader
// keeps its settings in its own memory; a factory default is kept the same way.
TEST(HookDriverWineTest, ReaderKeepsItsSettingsWhenTheDriverRestarts) {
    ReaderUiHandlers h;
    h.warningBox = Warning;
    SetReaderUiHandlers(&h);

    std::unique_ptr<ReaderPort> port(CreateReaderPort(2));
    ASSERT_TRUE(port->Open(0));
    ReaderConfig config;
    ASSERT_TRUE(ReadAllSettings(config, port.get()));
    uint8_t track = config.Get(kTrackSelect) == '7' ? '5' : '7';
    config.Set(kTrackSelect, track);
    config.SetString(kTrack2Suffix, std::string("RS"));
    ASSERT_EQ(kWriteOk, WriteSettings(config, port.get()));
    port.reset();
    CloseHookDriver();

    RestartDriver();
    port.reset(CreateReaderPort(2));
    ASSERT_TRUE(port->Open(0));
    ReaderConfig back;
    ASSERT_TRUE(ReadAllSettings(back, port.get()));
    EXPECT_EQ(track, back.Get(kTrackSelect));
    EXPECT_EQ((Bytes{'R', 'S'}), back.GetString(kTrack2Suffix));

    ASSERT_TRUE(SendCommand(port.get(), kFuncFactoryDefault, nullptr, 0));
    port.reset();
    CloseHookDriver();
    RestartDriver();
    port.reset(CreateReaderPort(2));
    ASSERT_TRUE(port->Open(0));
    ASSERT_TRUE(ReadAllSettings(back, port.get()));
    EXPECT_EQ('0', back.Get(kTrackSelect)) << "the factory settings are kept too";
    EXPECT_TRUE(back.GetString(kTrack2Suffix).empty());

    port.reset();
    CloseHookDriver();
    SetReaderUiHandlers(nullptr);
}

// The driver is started again while the program holds it open (the connection is kept from
// one action to the next): the next exchange opens it anew and reaches the reader, with no
// restart of the program.
TEST(HookDriverWineTest, ADriverStartedAgainIsOpenedAgain) {
    ReaderUiHandlers h;
    h.warningBox = Warning;
    SetReaderUiHandlers(&h);
    g_warnings = 0;

    std::unique_ptr<ReaderPort> port(CreateReaderPort(2));
    ASSERT_TRUE(port->Open(0));
    ReaderConfig config;
    ASSERT_TRUE(ReadAllSettings(config, port.get()));

    RestartDriver();
    ASSERT_TRUE(port->Open(0));
    ReaderConfig back;
    EXPECT_TRUE(ReadAllSettings(back, port.get())) << "the driver of the new start was not reached";
    std::string text;
    EXPECT_TRUE(port->GetFirmwareVersion(text));
    EXPECT_EQ(0, g_warnings);

    port.reset();
    CloseHookDriver();
    SetReaderUiHandlers(nullptr);
}
