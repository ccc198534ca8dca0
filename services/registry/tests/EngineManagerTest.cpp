/*
 * Exercises the registry against fake engine libraries, checking three things together: the result
 * codes, whether the library is in the process, and the lines the fakes write to a log. The cases
 * follow an entry from refused requests through sharing and release to failed loads and the
 * destruction of the registry.
 */
#include "FakeEngineFixture.h"

using ::testing::ElementsAre;

TEST_F(FakeEngineTest, UnknownIdsAndNullOutputAreRefusedWithoutLoading)
{
    // A recognisable non-null value, never dereferenced, shows that a refused request leaves the
    // output pointer alone.
    IManagerBase* sentinel = reinterpret_cast<IManagerBase*>(0x1234);
    for (int id : {0, 5, 12, -1}) {
        IManagerBase* p = sentinel;
        EXPECT_EQ(-2, m_registry.GetManager(id, &p)) << id;
        EXPECT_EQ(sentinel, p) << id;
    }
    EXPECT_EQ(-1, m_registry.GetManager(7, nullptr));
    EXPECT_FALSE(IsLoaded(L"Rapidcore.dll"));
    EXPECT_EQ(-2, m_registry.Release(7));
}

TEST_F(FakeEngineTest, LibraryStaysLoadedUntilTheLastHolderReleases)
{
    IManagerBase* a = nullptr;
    IManagerBase* b = nullptr;
    ASSERT_EQ(0, m_registry.GetManager(7, &a));
    EXPECT_TRUE(IsLoaded(L"Rapidcore.dll"));
    ASSERT_EQ(0, m_registry.GetManager(7, &b));
    // Both holders get the same object, since the second request finds the existing entry.
    EXPECT_EQ(a, b);
    EXPECT_EQ(2, m_registry.HolderCount(7));
    // A single line proves that the second request did not initialise the engine again. TakeLog
    // also empties the log, so the next check sees only what the releases wrote.
    EXPECT_THAT(TakeLog(), ElementsAre("Rapidcore Initialize arg"));

    EXPECT_EQ(0, m_registry.Release(7));
    EXPECT_TRUE(IsLoaded(L"Rapidcore.dll"));
    EXPECT_EQ(0, m_registry.Release(7));
    EXPECT_FALSE(IsLoaded(L"Rapidcore.dll"));
    EXPECT_THAT(TakeLog(), ElementsAre("Rapidcore Finalize", "Rapidcore destroyed"));
    // The entry went with the last holder, so one more release finds an unknown id.
    EXPECT_EQ(-2, m_registry.Release(7));

    // A later request loads the library again.
    ASSERT_EQ(0, m_registry.GetManager(7, &a));
    EXPECT_TRUE(IsLoaded(L"Rapidcore.dll"));
    EXPECT_EQ(0, m_registry.Release(7));
}

TEST_F(FakeEngineTest, FailedLoadsLeaveNoEntryAndNoLibrary)
{
    struct Case {
        const wchar_t* folder;
        int id;
        const wchar_t* library;
    } cases[] = {
        {L"missing", 7, L"Rapidcore.dll"},     // no library file
        {L"incomplete", 7, L"Rapidcore.dll"},  // a shared export missing
        {L"incomplete", 2, L"Wardcore.dll"},   // one of its own exports missing
        {L"incomplete", 1, L"Identcore.dll"},
    };
    // The same registry is used throughout, so each case also shows that the failure before it
    // left nothing behind. 0x7FFFFFFF is the result for a failed load.
    for (const Case& c : cases) {
        m_registry.SetEngineFolder(FakeFolder(c.folder));
        IManagerBase* p = nullptr;
        EXPECT_EQ(0x7FFFFFFF, m_registry.GetManager(c.id, &p)) << c.id;
        EXPECT_EQ(nullptr, p);
        EXPECT_EQ(0, m_registry.HolderCount(c.id));
        EXPECT_FALSE(IsLoaded(c.library));
    }
}

TEST_F(FakeEngineTest, EngineWithoutHandleFailsTheLoad)
{
    // Here the library and its exports are fine and only Initialize fails, which must still unload
    // the library.
    SetEnvironmentVariableA("FAKE_ENGINE_NULL_HANDLE", "1");
    IManagerBase* p = nullptr;
    EXPECT_EQ(0x7FFFFFFF, m_registry.GetManager(10, &p));
    EXPECT_FALSE(IsLoaded(L"Probecore.dll"));
}

TEST_F(FakeEngineTest, EnginesAreInitialisedEvenWithoutCommunicationObject)
{
    // A null argument must still reach Initialize: LoadEngine calls it regardless, while
    // CManagerBase::Load alone would stop after binding.
    m_registry.SetInitArg(nullptr);
    IManagerBase* p = nullptr;
    ASSERT_EQ(0, m_registry.GetManager(11, &p));
    EXPECT_THAT(TakeLog(), ElementsAre("Annexcore Initialize null"));
    EXPECT_EQ(103, ManagerCast<IPeripheralEquipmentManager>(p)->Op3(1, 2));
    m_registry.Release(11);
}

TEST_F(FakeEngineTest, DestroyingTheRegistryUnloadsEverything)
{
    {
        CEngineManager registry;
        registry.SetEngineFolder(FakeFolder(L"full"));
        IManagerBase* p = nullptr;
        ASSERT_EQ(0, registry.GetManager(8, &p));
        // Taken twice and never released, so the count is 2 when the scope ends and the destructor
        // has to unload regardless.
        ASSERT_EQ(0, registry.GetManager(8, &p));
        EXPECT_TRUE(IsLoaded(L"Gaugecore.dll"));
    }
    EXPECT_FALSE(IsLoaded(L"Gaugecore.dll"));
}
