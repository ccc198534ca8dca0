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

using namespace prooftest;
using plugintest::PluginLibrary;

namespace {

class ProofpanelTest : public ::testing::Test {
protected:
    ProofpanelTest() : lib(L"Proofpanel.dll") {}
    ~ProofpanelTest() override
    {
        if (lib.Bound())
            lib.Finalize();
    }
    int Init(const std::string& state = std::string())
    {
        rig.reset(new DeviceRig("VQ-K710", state));
        HostDataBlock* block = host.Block();
        block->comm = &rig->connection.CommObject();
        block->engineManager = &rig->app->engines;
        block->port = rig->Port();
        block->interfaceType = 3;
        host.frame.services[REQ_ENGINE_MANAGER] = static_cast<IEngineManager*>(&rig->app->engines);
        host.frame.services[REQ_APP_INFO] = static_cast<IAppInfo*>(&rig->app->appInfo);
        host.frame.services[REQ_MODEL_INFO] = static_cast<IModelInfo*>(&rig->app->model_);
        host.frame.services[REQ_CONNECTION_MANAGER] = static_cast<IConnectionManager*>(&rig->connection);
        return lib.Initialize(host.frame.Handle(), host.frame.PageArea(), block);
    }
    HWND Page() { return static_cast<HWND>(lib.GetActiveView()); }
    void Click(int id)
    {
        HWND page = Page();
        ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(page, id)));
    }

    std::unique_ptr<DeviceRig> rig;
    plugintest::PluginHost host;
    PluginLibrary lib;
};

} // namespace

TEST_F(ProofpanelTest, AnswersTheHostLikeEveryPageLibrary)
{
    ASSERT_TRUE(lib.Bound());
    PluginDataInfo info{};
    EXPECT_EQ(0, lib.GetPluginInfo(&info));
    EXPECT_EQ(0x10008u, info.id);
    EXPECT_EQ(0x10000u, info.version);
    EXPECT_EQ(0u, info.size);
    ASSERT_EQ(0, Init());
    EXPECT_EQ(1, lib.CallFunction(FN_IS_AVAILABLE, nullptr));
    for (int code : {2, 33, 34, 35, 48, 49, 50, 51})
        EXPECT_EQ(-9995, lib.CallFunction(code, nullptr)) << code;
    EXPECT_EQ(0, lib.CheckMenuState());
    EXPECT_EQ(1, lib.ChangeMenuState(2));
    EXPECT_THAT(host.frame.enableSave, ::testing::ElementsAre(0));
    EXPECT_EQ(L"Font print", testkit::ItemText(Page(), 6102));
    EXPECT_EQ(0, lib.ChangeMenuState(1));
}

TEST_F(ProofpanelTest, ItsFontPrintAndCommunicationTestReachTheDevice)
{
    ASSERT_EQ(0, Init("ident.model=VQ-K300\n"));
    ASSERT_EQ(1, lib.ChangeMenuState(2));
    rig->sandbox.ClearWireLog();
    Click(6102);
    std::vector<uint8_t> written = rig->Written();
    std::vector<uint8_t> print{0x1B, 0x40, 0x1B, 0x4D, 0x01};
    EXPECT_NE(written.end(), std::search(written.begin(), written.end(), print.begin(), print.end()));
    Click(6201);
    ASSERT_EQ(2u, host.messageBox.calls.size());
    EXPECT_EQ(MSGBOX_INFORMATION, host.messageBox.calls[0].type);
    // The device reports itself as another model than the model file's.
    EXPECT_EQ(MSGBOX_WARNING, host.messageBox.calls[1].type);
    EXPECT_EQ(L"Another printer model is connected to this port.", host.messageBox.calls[1].text);
}
