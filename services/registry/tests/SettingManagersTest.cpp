// The managers of the setting engines: the export managers against fake libraries that log
// their calls, the engine-object managers against the real engine libraries.
#include "FakeEngineFixture.h"
#include "services/ISettingManagers.h"

using ::testing::ElementsAre;

// Each answer from 301 to 310 belongs to one export, so it shows which one ran. The log is
// compared as a whole at the end, which also proves the order of the calls and that no method made
// a second one.
TEST_F(FakeEngineTest, CustomizeValueManagerCallsTheExportOfEachSlot)
{
    IManagerBase* p = nullptr;
    ASSERT_EQ(0, m_registry.GetManager(ENGINE_CUSTOMIZE_VALUE, &p));
    ICustomizeValueManager* m = ManagerCast<ICustomizeValueManager>(p);
    TakeLog();
    CustomizeValueEntry entries[2] = {{1, 2}, {3, 4}};
    uint16_t value = 0;
    int position = 0;
    uint32_t size = 0;
    EXPECT_EQ(301, m->ModeIn());
    EXPECT_EQ(302, m->ModeOut());
    EXPECT_EQ(303, m->Set(entries, 2));
    EXPECT_EQ(304, m->SetSP(entries, 1));
    EXPECT_EQ(305, m->Get(119, &value));
    // The fake writes 500 through the pointer, so this shows that the caller's own variable
    // reaches the export. The position 12 below works the same way.
    EXPECT_EQ(500, value);
    EXPECT_EQ(310, m->GetPrintStartPosition(&position));
    EXPECT_EQ(12, position);
    EXPECT_EQ(306, m->GetSP(5, &value));
    EXPECT_EQ(307, m->IsSupport(9));
    EXPECT_EQ(308, m->IsSupportSP(10));
    // The value -1 must be logged as -1, so its sign has to survive the passage as a 16-bit
    // number, and the null buffer must be passed on as null.
    EXPECT_EQ(309, m->GetCommand(5, 118, -1, nullptr, &size));
    EXPECT_THAT(TakeLog(), ElementsAre("Tailorcore ModeIn", "Tailorcore ModeOut", "Tailorcore Set entries 2",
                                       "Tailorcore SetSP entries 1", "Tailorcore Get 119",
                                       "Tailorcore GetPrintStartPosition", "Tailorcore GetSP 5",
                                       "Tailorcore IsSupport 9", "Tailorcore IsSupportSP 10",
                                       "Tailorcore GetCommand 5 118 -1 null"));
    m_registry.Release(ENGINE_CUSTOMIZE_VALUE);
}

// One missing export is enough to refuse the whole library. GetManager then answers 0x7FFFFFFF,
// and the library must not stay loaded.
TEST_F(FakeEngineTest, SettingEngineLibraryWithoutEveryExportIsRefused)
{
    m_registry.SetEngineFolder(FakeFolder(L"incomplete"));
    IManagerBase* p = nullptr;
    EXPECT_EQ(0x7FFFFFFF, m_registry.GetManager(ENGINE_CUSTOMIZE_VALUE, &p));  // no GetPrintStartPosition
    EXPECT_FALSE(IsLoaded(L"Tailorcore.dll"));
}

// The real engine libraries from the program folder, without a communication object.
class RealEngineTest : public ::testing::Test {
protected:
    // Takes the folder of the test program and steps from there to its sibling "bin": a program in
    // build\tests uses build\tests\..\bin. The folder and the null argument are set before a test
    // asks for its first manager.
    void SetUp() override
    {
        wchar_t exe[MAX_PATH];
        GetModuleFileNameW(nullptr, exe, MAX_PATH);
        std::wstring dir(exe);
        dir.resize(dir.find_last_of(L"\\/"));
        m_registry.SetEngineFolder(dir + L"\\..\\bin");
        m_registry.SetInitArg(nullptr);
    }
    CEngineManager m_registry;
};

// The -5002 answers come from the engine itself, so getting them proves that the calls arrive.
// After the one Release the library must be unloaded.
TEST_F(RealEngineTest, CutPaperManagerReachesTheEngineSlots)
{
    IManagerBase* p = nullptr;
    ASSERT_EQ(0, m_registry.GetManager(ENGINE_CUT_PAPER_CTRL, &p));
    ICutPaperCtrlManager* m = ManagerCast<ICutPaperCtrlManager>(p);
    // Without a communication object every device slot answers -5002 from the engine.
    uint8_t value = 0;
    EXPECT_EQ(-5002, m->GetFn32Value(&value));
    EXPECT_EQ(-5002, m->SendFormFeed());
    EXPECT_EQ(-5002, m->Reserved(0));
    EXPECT_EQ(0, m_registry.Release(ENGINE_CUT_PAPER_CTRL));
    EXPECT_FALSE(GetModuleHandleW(L"Shearcore.dll"));
}

// Asks twice, first with a null buffer for the size and then with a buffer of that size. Here the
// first call already answers 1, unlike the customize value manager, which answers -5001 to a null
// buffer.
TEST_F(RealEngineTest, ReceiptEnhanceManagerBuildsCommandsWithoutTheDevice)
{
    IManagerBase* p = nullptr;
    ASSERT_EQ(0, m_registry.GetManager(ENGINE_RECEIPT_ENHANCE, &p));
    IReceiptEnhanceManager* m = ManagerCast<IReceiptEnhanceManager>(p);
    uint32_t size = 0;
    int kind = 1;
    EXPECT_EQ(1, m->GetCommand(1, &kind, 1, nullptr, &size));  // the size only
    EXPECT_GT(size, 0u);
    std::vector<uint8_t> bytes(size);
    EXPECT_EQ(1, m->GetCommand(1, &kind, 1, bytes.data(), &size));
    EXPECT_EQ(0x1C, bytes[0]);  // FS ( E
    m_registry.Release(ENGINE_RECEIPT_ENHANCE);
}

// The fake does not touch `bits` and logs only the count 8, so the array can stay unset. The
// second half repeats the load from the folder whose library lacks GetCommand.
TEST_F(FakeEngineTest, MemorySwitchManagerCallsTheExportOfEachSlot)
{
    IManagerBase* p = nullptr;
    ASSERT_EQ(0, m_registry.GetManager(ENGINE_MEMORY_SWITCH, &p));
    IMemorySwitchManager* m = ManagerCast<IMemorySwitchManager>(p);
    TakeLog();
    MemorySwitchRecord records[1] = {};
    uint8_t bits[8];
    uint32_t size = 0;
    EXPECT_EQ(301, m->ModeIn());
    EXPECT_EQ(302, m->ModeOut());
    EXPECT_EQ(303, m->Set(records, 1));
    EXPECT_EQ(304, m->Get(4, bits));
    EXPECT_EQ(305, m->GetCommand(3, bits, 8, nullptr, &size));
    EXPECT_THAT(TakeLog(), ElementsAre("Dipcore ModeIn", "Dipcore ModeOut", "Dipcore Set records 1",
                                       "Dipcore Get 4", "Dipcore GetCommand 3 8"));
    // Given back before the folder changes, so that the next GetManager has to load from the
    // incomplete folder.
    m_registry.Release(ENGINE_MEMORY_SWITCH);
    m_registry.SetEngineFolder(FakeFolder(L"incomplete"));  // no GetCommand
    EXPECT_EQ(0x7FFFFFFF, m_registry.GetManager(ENGINE_MEMORY_SWITCH, &p));
}

TEST_F(RealEngineTest, CustomizeValueManagerBuildsCommandsWithoutTheDevice)
{
    IManagerBase* p = nullptr;
    ASSERT_EQ(0, m_registry.GetManager(ENGINE_CUSTOMIZE_VALUE, &p));
    ICustomizeValueManager* m = ManagerCast<ICustomizeValueManager>(p);
    uint32_t size = 0;
    // The null buffer is answered with -5001, yet the needed size is still stored.
    EXPECT_EQ(-5001, m->GetCommand(5, 118, 30, nullptr, &size));
    // ASSERT rather than EXPECT, as the next call writes into an array of just nine bytes.
    ASSERT_EQ(9u, size);
    uint8_t bytes[9];
    EXPECT_EQ(1, m->GetCommand(5, 118, 30, bytes, &size));
    // Three header bytes, the length 4 as 04 00, then four bytes of body: 5, 118 (0x76) and 30 as
    // 1E 00. Both two-byte numbers have the low byte first, and 3 + 2 + 4 makes the 9 bytes above.
    EXPECT_EQ((std::vector<uint8_t>{0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x76, 0x1E, 0x00}),
              std::vector<uint8_t>(bytes, bytes + 9));
    uint16_t value = 0;
    EXPECT_EQ(-9998, m->Get(118, &value));  // no communication object
    m_registry.Release(ENGINE_CUSTOMIZE_VALUE);
}
