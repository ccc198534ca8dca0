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
