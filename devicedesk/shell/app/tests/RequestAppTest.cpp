// The application's interface requests, without a start-up.
#include "shellapp/CVQUtilApp.h"

#include <gtest/gtest.h>

#include <cstddef>

TEST(RequestApp, UnknownIdsAndNullOutLeaveThePointerAlone)
{
    CVQUtilApp app;
    // The ids 0 and 14 lie just outside the range 1 to 13. The pointer starts as the application's
    // own address, so even a null written for an unknown id would show.
    for (int id : {0, 14, -1, 1000}) {
        void* p = &app;
        EXPECT_EQ(0, app.RequestInterface(id, &p)) << id;
        EXPECT_EQ(static_cast<void*>(&app), p) << id;
    }
    for (int id = 1; id <= 13; ++id)
        EXPECT_EQ(0, app.RequestInterface(id, nullptr)) << id;
    EXPECT_EQ(0, app.ReservedRequest(1, 2));
}

TEST(RequestApp, EveryServiceOfTheApplication)
{
    CVQUtilApp app;
    void* p[14] = {};
    for (int id = 1; id <= 13; ++id) {
        // This marker is not null, so the null expected for REQ_COMM below can only come from a
        // write by the call.
        p[id] = reinterpret_cast<void*>(0x1);
        app.RequestInterface(id, &p[id]);
    }
    EXPECT_EQ(nullptr, p[REQ_COMM]);  // no communication object before start-up takes it
    for (int id = 2; id <= 13; ++id)
        EXPECT_NE(nullptr, p[id]) << id;
    EXPECT_EQ(p[REQ_MODEL_INFO_MANAGER], p[REQ_MODEL_INFO]);
    // The cast to char* makes 524 a count of bytes, and the equality shows that callers get a
    // pointer into the application's own block, not a copy.
    EXPECT_EQ(reinterpret_cast<char*>(&app.HostData()) + 524, p[REQ_CONNECTION_INFO]);
    // The cast to the interface comes before the one to void*, because a base class part may sit
    // at another address than the whole object.
    EXPECT_EQ(static_cast<void*>(static_cast<IRequestApp*>(&app)), p[REQ_REQUEST_APP]);
    EXPECT_EQ(static_cast<void*>(static_cast<IPluginDataMgr*>(&app.PluginData())), p[REQ_PLUGIN_DATA_MGR]);
    EXPECT_EQ(static_cast<void*>(static_cast<IUnsavedEdits*>(&app.PluginData())), p[REQ_UNSAVED_EDITS]);
    EXPECT_EQ(static_cast<void*>(static_cast<IConnectionManager*>(&app.Connection())), p[REQ_CONNECTION_MANAGER]);
    EXPECT_EQ(static_cast<void*>(static_cast<IEngineManager*>(&app.Engines())), p[REQ_ENGINE_MANAGER]);
}

TEST(RequestApp, TheHostBlockStartsZeroFilled)
{
    CVQUtilApp app;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&app.HostData());
    size_t nonZero = 0;
    // The bytes are counted raw, so padding between the members has to be zero as well.
    for (size_t i = 0; i < sizeof(HostDataBlock); ++i)
        nonZero += bytes[i] != 0;
    EXPECT_EQ(0u, nonZero);
}
