#include "ModelNumberDlg.h"

#include <gtest/gtest.h>

using namespace stripetuner;

TEST(ModelNumberTest, EighthCharacterNamesTheInterface) {
    const struct {
        const char* text;
        int type;
    } cases[] = {
        {"RLX4-712", 1},  {"RLW4-713", 2}, {"RLN4-714", 3}, {"RLQ4-715", 5}, {"RLX4-716ABCD", 4},
        {"RLX4-719", 0},  // a model of the reader, but no interface it names
        {"RLX4-71", -1},  // seven characters
        {"RLZ4-712", -1}, {"rlx4-712", -1}, {"RLX4-712345678901234", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.type, InterfaceTypeOfModelNumber(c.text)) << c.text;
}

#include "AppTestKit.h"

namespace {
class ModelNumberDlgTest : public apptest::AppTest {};
}  // namespace

TEST_F(ModelNumberDlgTest, ContinueChecksTheTypedModelNumber) {
    CModelNumberDlg dlg;
    ASSERT_TRUE(dlg.CreateModeless(nullptr));
    apptest::Click(dlg.Handle(), IDOK);
    EXPECT_EQ("Please Input Model Number!", apptest::Record().timed.back());
    EXPECT_FALSE(dlg.IsEnded());
    SetDlgItemTextW(dlg.Handle(), CModelNumberDlg::IDC_MODEL_EDIT, L"RLX4-71");
    apptest::Click(dlg.Handle(), IDOK);
    EXPECT_EQ("Unknown Model Number!", apptest::Record().timed.back());
    EXPECT_FALSE(dlg.IsEnded());
    SetDlgItemTextW(dlg.Handle(), CModelNumberDlg::IDC_MODEL_EDIT, L"RLX4-716");
    apptest::Click(dlg.Handle(), IDOK);
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(IDOK, dlg.Result());
    EXPECT_EQ(4, dlg.InterfaceType()) << "USB-RS232";
    dlg.Destroy();
}

// The window's rounded region covers the client area, where the border is painted: its right
// and bottom edges show whole.
TEST_F(ModelNumberDlgTest, TheRoundedBorderShowsWhole) {
    CModelNumberDlg dlg;
    ASSERT_TRUE(dlg.CreateModeless(nullptr));
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, GetWindowRgn(dlg.Handle(), region));
    RECT window, client;
    GetWindowRect(dlg.Handle(), &window);
    GetClientRect(dlg.Handle(), &client);
    POINT origin = {0, 0};
    ClientToScreen(dlg.Handle(), &origin);
    const int dx = origin.x - window.left, dy = origin.y - window.top;
    const int midX = dx + client.right / 2, midY = dy + client.bottom / 2;
    // The border's 3-pixel pen runs along the client rectangle's edges, 1 pixel inside.
    for (int inset = 0; inset < 3; ++inset) {
        SCOPED_TRACE(inset);
        EXPECT_TRUE(PtInRegion(region, dx + inset, midY)) << "left";
        EXPECT_TRUE(PtInRegion(region, dx + client.right - 1 - inset, midY)) << "right";
        EXPECT_TRUE(PtInRegion(region, midX, dy + inset)) << "top";
        EXPECT_TRUE(PtInRegion(region, midX, dy + client.bottom - 1 - inset)) << "bottom";
    }
    // Nothing outside the client area (the dialog frame) shows.
    EXPECT_FALSE(PtInRegion(region, dx + client.right, midY));
    EXPECT_FALSE(PtInRegion(region, midX, dy + client.bottom));
    DeleteObject(region);
    dlg.Show(SW_SHOW);
    apptest::Screenshot(L"stripetuner_model_number");
    dlg.Destroy();
}
