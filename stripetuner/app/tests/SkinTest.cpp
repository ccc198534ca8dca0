#include "Skin.h"

#include <gtest/gtest.h>

using namespace stripetuner;

namespace {

HWND MakeButton(HWND parent, DWORD style, const wchar_t* text) {
    return CreateWindowExW(0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 20, parent, nullptr, nullptr,
                           nullptr);
}

class SkinTest : public testing::Test {
protected:
    void SetUp() override {
        parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        InstallSkin(nullptr, false);
        DestroyWindow(parent);
    }
    HWND parent = nullptr;
};

}  // namespace

TEST_F(SkinTest, KindsFollowTheButtonStyles) {
    const struct {
        DWORD style;
        int kind;
    } cases[] = {
        {BS_PUSHBUTTON, kSkinPushButton}, {BS_DEFPUSHBUTTON, kSkinPushButton}, {BS_AUTORADIOBUTTON, kSkinRadio},
        {BS_AUTOCHECKBOX, kSkinCheckBox},  {BS_AUTOCHECKBOX | BS_PUSHLIKE, kSkinPushButton},
        {BS_3STATE, kSkinCheckBox},       {BS_GROUPBOX, kSkinNone}, {BS_OWNERDRAW, kSkinNone},
    };
    for (const auto& c : cases) {
        HWND b = MakeButton(parent, c.style, L"x");
        EXPECT_EQ(c.kind, SkinKindOf(b)) << std::hex << c.style;
        DestroyWindow(b);
    }
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    EXPECT_EQ(kSkinNone, SkinKindOf(edit));
}

TEST_F(SkinTest, ButtonsCreatedWhileTheSkinIsOnKeepTheirCaptionInTheNode) {
    InstallSkin(nullptr, true);
    HWND b = MakeButton(parent, BS_PUSHBUTTON | WS_DISABLED, L"Send to MSR");
    SkinNode* node = FindSkinNode(b);
    ASSERT_NE(nullptr, node);
    EXPECT_STREQ(L"Send to MSR", node->caption);
    EXPECT_EQ(0, GetWindowTextLengthW(b)) << "the window's own text stays empty";
    EXPECT_TRUE(node->state & kSkinDisabled);
    SetWindowTextW(b, L"Clone To MSR");
    EXPECT_STREQ(L"Clone To MSR", node->caption);
    EXPECT_EQ(0, GetWindowTextLengthW(b));
    EnableWindow(b, TRUE);
    EXPECT_FALSE(node->state & kSkinDisabled);
    HWND check = MakeButton(parent, BS_AUTOCHECKBOX, L"Track1");
    SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
    ASSERT_NE(nullptr, FindSkinNode(check));
    EXPECT_TRUE(FindSkinNode(check)->state & kSkinChecked);
    EXPECT_EQ(BST_CHECKED, SendMessageW(check, BM_GETCHECK, 0, 0));
    DestroyWindow(b);
    EXPECT_EQ(nullptr, FindSkinNode(b));
    HWND edit = CreateWindowExW(0, L"EDIT", L"text", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    EXPECT_EQ(nullptr, FindSkinNode(edit));
}

TEST_F(SkinTest, SwitchingOffRestoresTheCaption) {
    HWND b = MakeButton(parent, BS_PUSHBUTTON, L"HELP");
    InstallSkin(nullptr, true);
    ASSERT_NE(nullptr, FindSkinNode(b)) << "existing windows of the thread are skinned too";
    EXPECT_EQ(0, GetWindowTextLengthW(b));
    InstallSkin(nullptr, false);
    EXPECT_EQ(nullptr, FindSkinNode(b));
    wchar_t text[16] = L"";
    GetWindowTextW(b, text, 16);
    EXPECT_STREQ(L"HELP", text);
}
