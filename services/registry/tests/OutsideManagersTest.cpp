/*
 * Checks that manager methods reach the intended engine slot or library export with their
 * arguments in the right order. A test lists its calls as SlotCase entries and hands them to
 * Check, which gets the manager from the registry, runs the calls in turn and compares both the
 * answer and the log line the fake library wrote. For engine objects the answer is 100 + slot, so
 * a call that lands in the wrong slot fails even if its arguments match. The number parsing and
 * argument checks of the device info manager are tested without Check.
 */
#include "FakeEngineFixture.h"

#include <functional>

using ::testing::ElementsAre;

namespace {

// One call on a manager and what it must give. `result` is the fake's answer and `logged` the
// whole log line; as it is matched as the sole element of the log, a call that logs nothing or two
// lines fails. `name` only labels a failure.
struct SlotCase {
    const char* name;
    std::function<int(IManagerBase*)> call;
    int result;
    const char* logged;
};

}  // namespace

class ObjectManagerTest : public FakeEngineTest {
protected:
    // Runs the cases in order on one manager, so a setting made in one case can reach the next. A
    // failed GetManager ends Check before p is used, but the calling test goes on after it.
    void Check(int id, const std::vector<SlotCase>& cases)
    {
        IManagerBase* p = nullptr;
        ASSERT_EQ(0, m_registry.GetManager(id, &p));
        // Drops the lines from loading and Initialize, which the first case would otherwise take
        // for its own.
        TakeLog();
        for (const SlotCase& c : cases) {
            EXPECT_EQ(c.result, c.call(p)) << c.name;
            EXPECT_THAT(TakeLog(), ElementsAre(c.logged)) << c.name;
        }
        m_registry.Release(id);
    }
};

// Op4, Op5 and Op7 do not keep their number: they go to slots 5, 7 and 4, while Op3 and Op6 go
// straight through. Op7(2, 0) must therefore answer 104 and log slot 4. UnregisterCallback must
// answer 202, the library's export, and not 102, the engine object's own slot.
TEST_F(ObjectManagerTest, RealTimeCommandSlotsCrossToTheEngineSlots)
{
    auto m = [](IManagerBase* p) { return ManagerCast<IRealTimeCmdManager>(p); };
    Check(ENGINE_REAL_TIME_CMD, {
        {"op3", [&](IManagerBase* p) { return m(p)->Op3(9); }, 103, "Rapidcore 3 9"},
        {"op4", [&](IManagerBase* p) { return m(p)->Op4(0); }, 105, "Rapidcore 5 0"},
        {"op5", [&](IManagerBase* p) { return m(p)->Op5(6, 77, 0); }, 107, "Rapidcore 7 6 77 0"},
        {"op6", [&](IManagerBase* p) { return m(p)->Op6(0x66, 55, 260); }, 106, "Rapidcore 6 102 55 260"},
        {"op7", [&](IManagerBase* p) { return m(p)->Op7(2, 0); }, 104, "Rapidcore 4 2 0"},
        {"callback", [&](IManagerBase* p) { return p->UnregisterCallback(); }, 202, "Rapidcore export UnregisterCallback"},
    });
}

// Both managers keep the slot number of the operation, so OpN answers 100 + N. The arguments
// within a call differ, which shows up a swapped pair.
TEST_F(ObjectManagerTest, PrinterStatusAndPeripheralSlots)
{
    auto s = [](IManagerBase* p) { return ManagerCast<IPrinterStatusManager>(p); };
    Check(ENGINE_PRINTER_STATUS, {
        {"op3", [&](IManagerBase* p) { return s(p)->Op3(1, 2); }, 103, "Gaugecore 3 1 2"},
        {"op4", [&](IManagerBase* p) { return s(p)->Op4(3, 4); }, 104, "Gaugecore 4 3 4"},
    });
    auto e = [](IManagerBase* p) { return ManagerCast<IPeripheralEquipmentManager>(p); };
    Check(ENGINE_PERIPHERAL_EQUIPMENT, {
        {"op3", [&](IManagerBase* p) { return e(p)->Op3(1, 42); }, 103, "Annexcore 3 1 42"},
        {"op4", [&](IManagerBase* p) { return e(p)->Op4(1); }, 104, "Annexcore 4 1"},
        {"op5", [&](IManagerBase* p) { return e(p)->Op5(5); }, 105, "Annexcore 5 5"},
        {"op6", [&](IManagerBase* p) { return e(p)->Op6(1, 2, 3, 4, 5, 6); }, 106, "Annexcore 6 1 2 3 4 5 6"},
    });
}

// Op1 to Op11 go to the slot two higher, as Op1 to slot 3 and Op11 to slot 13. The last two cross:
// Op12 goes to slot 15 and Op13 to slot 14.
TEST_F(ObjectManagerTest, PrinterTestSlotsStartAtOneAndCrossAtTheEnd)
{
    auto t = [](IManagerBase* p) { return ManagerCast<IPrinterTestManager>(p); };
    Check(ENGINE_PRINTER_TEST, {
        {"op1", [&](IManagerBase* p) { return t(p)->Op1(); }, 103, "Probecore 3"},
        {"op2", [&](IManagerBase* p) { return t(p)->Op2(1); }, 104, "Probecore 4 1"},
        {"op3", [&](IManagerBase* p) { return t(p)->Op3(7, 8); }, 105, "Probecore 5 7 8"},
        {"op4", [&](IManagerBase* p) { return t(p)->Op4(1, 1); }, 106, "Probecore 6 1 1"},
        {"op5", [&](IManagerBase* p) { return t(p)->Op5(0, 42, 5); }, 107, "Probecore 7 0 42 5"},
        {"op6", [&](IManagerBase* p) { return t(p)->Op6(3); }, 108, "Probecore 8 3"},
        {"op7", [&](IManagerBase* p) { return t(p)->Op7(576, 64); }, 109, "Probecore 9 576 64"},
        {"op8", [&](IManagerBase* p) { return t(p)->Op8(); }, 110, "Probecore 10"},
        {"op9", [&](IManagerBase* p) { return t(p)->Op9(0); }, 111, "Probecore 11 0"},
        {"op10", [&](IManagerBase* p) { return t(p)->Op10(4, 2); }, 112, "Probecore 12 4 2"},
        {"op11", [&](IManagerBase* p) { return t(p)->Op11(5, 6); }, 113, "Probecore 13 5 6"},
        {"op12", [&](IManagerBase* p) { return t(p)->Op12(7); }, 115, "Probecore 15 7"},
        {"op13", [&](IManagerBase* p) { return t(p)->Op13(8, 9); }, 114, "Probecore 14 8 9"},
    });
}

// The manager adds the lengths the exports ask for: the 28 in the GetValue line is the length of
// its key, and 16 is the buffer size. "load" comes before "option" so that it sees the option
// still at 0. GetBlockData's last argument 99 must arrive as 1.
TEST_F(ObjectManagerTest, DeviceInfoExportsGetTheHandleFirstAndKeyLengths)
{
    auto d = [](IManagerBase* p) { return ManagerCast<IDeviceInfoManager>(p); };
    char buffer[16];
    Check(ENGINE_DEVICE_INFO, {
        {"load", [&](IManagerBase* p) { return d(p)->Load(); }, 302, "Identcore Load 0"},
        {"option", [&](IManagerBase* p) { d(p)->SetLoadOption(true); return d(p)->Load(); }, 302, "Identcore Load 1"},
        {"isload", [&](IManagerBase* p) { return d(p)->IsLoad(); }, 304, "Identcore IsLoad"},
        {"unload", [&](IManagerBase* p) { return d(p)->Unload(); }, 303, "Identcore Unload"},
        {"getvalue", [&](IManagerBase* p) { return d(p)->GetValue("PrinterSpec/Product/TypeName", buffer, 16); }, 1,
         "Identcore GetValue PrinterSpec/Product/TypeName 28 16"},
        {"setvalue", [&](IManagerBase* p) { return d(p)->SetValue("a/b", "xyz", 4); }, 306, "Identcore SetValue a/b xyz 4"},
        {"getblock", [&](IManagerBase* p) { return d(p)->GetBlockData("k", "n", 1, 2, 3, 99); }, 312,
         "Identcore GetBlockData k n 1 2 3 1"},
        {"command", [&](IManagerBase* p) { return d(p)->GetCommand(1, 2, 3, 4, 5, 6); }, 310, "Identcore GetCommand 1 2 3 4 5 6"},
        {"modein", [&](IManagerBase* p) { return d(p)->ModeIn(); }, 308, "Identcore ModeIn"},
    });
}

// The fake gives back the text in FAKE_ENGINE_VALUE, so these cases test how the manager turns
// text into a number. Leading blanks and a sign are taken, parsing stops at the first other
// character, and "0042" is decimal 42, not octal 34.
TEST_F(FakeEngineTest, DeviceInfoIntegerValues)
{
    IManagerBase* p = nullptr;
    ASSERT_EQ(0, m_registry.GetManager(ENGINE_DEVICE_INFO, &p));
    IDeviceInfoManager* d = ManagerCast<IDeviceInfoManager>(p);
    struct {
        const char* text;
        int value;
    } cases[] = {{"12abc", 12}, {"", 0}, {"  -7", -7}, {"x5", 0}, {"0042", 42}};
    for (const auto& c : cases) {
        SetEnvironmentVariableA("FAKE_ENGINE_VALUE", c.text);
        // A start value that no case expects, so the zeros for "" and "x5" prove that v was
        // written.
        int v = -999;
        EXPECT_EQ(1, d->GetIntValue("Any/Key", &v)) << c.text;
        EXPECT_EQ(c.value, v) << c.text;
    }
    EXPECT_EQ(-5000, d->GetIntValue("Any/Key", nullptr));
    // Empties the log, so that the check below shows that a zero size or a null buffer is refused
    // before the library is called.
    TakeLog();
    char b[4];
    EXPECT_EQ(-5000, d->GetValue("Any/Key", b, 0));
    EXPECT_EQ(-5000, d->GetValue("Any/Key", nullptr, 4));
    EXPECT_TRUE(TakeLog().empty());
    m_registry.Release(ENGINE_DEVICE_INFO);
}

// Here the answers are those of exports, from 301 up, and the numbers after the name in the log
// line are the arguments in the order the export got them.
TEST_F(ObjectManagerTest, DeviceManagementExports)
{
    auto d = [](IManagerBase* p) { return ManagerCast<IDMManager>(p); };
    Check(ENGINE_DEVICE_MANAGEMENT, {
        {"init", [&](IManagerBase* p) { return d(p)->InitializeDM(); }, 301, "Wardcore InitializeDM"},
        {"status", [&](IManagerBase* p) { return d(p)->GetStatus(4); }, 302, "Wardcore GetStatus 4"},
        {"switch", [&](IManagerBase* p) { return d(p)->SetMemorySwitch(1, 2); }, 305, "Wardcore SetMemorySwitch 1 2"},
        {"command", [&](IManagerBase* p) { return d(p)->GetCommand(1, 2, 3, 4, 5); }, 306, "Wardcore GetCommand 1 2 3 4 5"},
        {"test", [&](IManagerBase* p) { return d(p)->RunTest(7, 8, 9); }, 307, "Wardcore RunTest 7 8 9"},
    });
}
