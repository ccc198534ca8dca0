#include "Skin.h"
#include "SkinPainter.h"
#include "stripetuner/ReaderDialogs.h"
#include "testkit/Screenshot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace stripetuner;

namespace {

HWND MakeButton(HWND parent, DWORD style, const wchar_t* text) {
    return CreateWindowExW(0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 20, parent, nullptr, nullptr,
                           nullptr);
}

// The pixels of a skinned control's left `width` columns, painted off the screen by its painter.
std::vector<COLORREF> PaintedPixels(SkinNode* node, int width) {
    RECT client;
    GetClientRect(node->window, &client);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(dc, bmp);
    PaintSkinnedControl(node, dc);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < width && x < client.right; ++x) pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixels;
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

// The skin costs the messages of the program nothing: its hook runs as windows are made, never
// for the messages sent to them (a settings dialog sends thousands while its pages are made).
TEST_F(SkinTest, TheSkinRunsAsWindowsAreMadeNotForEveryMessage) {
    InstallSkin(nullptr, true);
    HWND b = MakeButton(parent, BS_PUSHBUTTON, L"Send to MSR");
    ASSERT_NE(nullptr, FindSkinNode(b));
    const unsigned before = SkinHookRuns();
    for (int i = 0; i < 200; ++i) {
        SendMessageW(b, WM_GETTEXTLENGTH, 0, 0);
        SendMessageW(b, BM_GETCHECK, 0, 0);
    }
    EXPECT_EQ(before, SkinHookRuns());
    HWND radio = MakeButton(parent, BS_AUTORADIOBUTTON, L"OFF");
    EXPECT_GT(SkinHookRuns(), before);
    SkinNode* node = FindSkinNode(radio);
    ASSERT_NE(nullptr, node) << "a control made later is skinned";
    EXPECT_STREQ(L"OFF", node->caption);
    EXPECT_EQ(kSkinRadio, node->kind);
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

namespace {

// What a message box shown under the skin looked like while it was up.
struct SeenBox {
    std::vector<std::wstring> buttonTexts;
    std::vector<int> buttonWidths;
    int captionRoom = 0;   // the width of the box's caption bar left of its close button
    int captionWidth = 0;  // the width its title needs in the caption font
    bool skinned = false;  // a button of the box carried a skin node
};
SeenBox g_seen;
std::thread g_shot;
std::atomic<bool> g_shotTaken{false};

BOOL CALLBACK CollectButton(HWND child, LPARAM) {
    wchar_t cls[16] = L"";
    GetClassNameW(child, cls, 16);
    if (_wcsicmp(cls, L"Button") != 0 || !IsWindowVisible(child)) return TRUE;
    wchar_t text[64] = L"";
    GetWindowTextW(child, text, 64);
    RECT r;
    GetWindowRect(child, &r);
    g_seen.buttonTexts.push_back(text);
    g_seen.buttonWidths.push_back(r.right - r.left);
    if (FindSkinNode(child)) g_seen.skinned = true;
    return TRUE;
}

// Runs inside the message box's own loop: reads the box once it shows, has its picture taken
// by another thread while the loop goes on drawing it, then answers No.
void CALLBACK InspectMessageBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = FindWindowW(L"#32770", kMessageTitle);
    DWORD process = 0;
    if (!box || !IsWindowVisible(box) || (GetWindowThreadProcessId(box, &process), process != GetCurrentProcessId()))
        return;
    if (g_shot.joinable()) {
        if (!g_shotTaken) return;
        g_shot.join();
        KillTimer(nullptr, timer);
        PostMessageW(box, WM_COMMAND, IDNO, 0);
        return;
    }
    EnumChildWindows(box, CollectButton, 0);
    RECT frame;
    GetWindowRect(box, &frame);
    g_seen.captionRoom = frame.right - frame.left - 2 * GetSystemMetrics(SM_CXDLGFRAME) - GetSystemMetrics(SM_CXSIZE);
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    HDC dc = GetDC(box);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size = {};
    GetTextExtentPoint32W(dc, kMessageTitle, static_cast<int>(wcslen(kMessageTitle)), &size);
    SelectObject(dc, old);
    ReleaseDC(box, dc);
    DeleteObject(font);
    g_seen.captionWidth = size.cx;
    CreateDirectoryW(L"screens", nullptr);
    g_shotTaken = false;
    g_shot = std::thread([] {
        Sleep(300);
        testkit::TakeScreenshot(L"screens\\stripetuner_message_box.png");  // for a person to look at
        g_shotTaken = true;
    });
}

}  // namespace

// The program's own Yes/No question, shown while the skin is on for the thread: its buttons
// keep their texts and sizes and the box is wide enough for its whole title.
TEST_F(SkinTest, MessageBoxesShowTheirButtonsAndWholeCaption) {
    InstallSkin(nullptr, true);
    g_seen = SeenBox();
    SetTimer(nullptr, 0, 50, InspectMessageBox);
    EXPECT_FALSE(AskYesNoMessageBox("Change it?"));
    EXPECT_EQ((std::vector<std::wstring>{L"&Yes", L"&No"}), g_seen.buttonTexts);
    for (int width : g_seen.buttonWidths) EXPECT_GE(width, 40);
    EXPECT_FALSE(g_seen.skinned);
    EXPECT_GT(g_seen.captionRoom, g_seen.captionWidth) << "the caption is cut";

    HWND b = MakeButton(parent, BS_PUSHBUTTON, L"Close");
    EXPECT_NE(nullptr, FindSkinNode(b)) << "the program's own dialogs stay skinned";
}

namespace {

int g_button = 0;  // what the next question is answered with

void CALLBACK AnswerMessageBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = FindWindowW(L"#32770", kMessageTitle);
    DWORD process = 0;
    if (!box || !IsWindowVisible(box) || (GetWindowThreadProcessId(box, &process), process != GetCurrentProcessId()))
        return;
    KillTimer(nullptr, timer);
    PostMessageW(box, WM_COMMAND, g_button, 0);
}

}  // namespace

// The program's Yes/No question is answered yes by its Yes button only: Escape and the close
// box (IDCANCEL under this system) answer no, as No does.
TEST_F(SkinTest, QuestionIsYesOnlyOnItsYesButton) {
    for (int button : {IDCANCEL, IDNO, IDYES}) {
        g_button = button;
        SetTimer(nullptr, 0, 50, AnswerMessageBox);
        EXPECT_EQ(button == IDYES, AskYesNoMessageBox("Change it?")) << button;
    }
}

// A focused radio's focus rectangle runs around its caption, not through the first letter.
TEST_F(SkinTest, RadioFocusRectangleLeavesTheCaptionAlone) {
    InstallSkin(nullptr, true);
    HWND radio = MakeButton(parent, BS_AUTORADIOBUTTON, L"Track1");
    SendMessageW(radio, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    SkinNode* node = FindSkinNode(radio);
    ASSERT_NE(nullptr, node);
    RECT client;
    GetClientRect(radio, &client);
    auto paint = [&](bool focused) {
        node->state = focused ? (node->state | kSkinFocused) : (node->state & ~kSkinFocused);
        return PaintedPixels(node, client.right);
    };
    std::vector<COLORREF> plain = paint(false), focused = paint(true);
    HDC dc = GetDC(radio);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE text = {};
    GetTextExtentPoint32W(dc, L"Track1", 6, &text);
    SelectObject(dc, old);
    ReleaseDC(radio, dc);
    const int captionLeft = 18;
    int top = (client.bottom - text.cy) / 2;
    int changed = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            size_t i = static_cast<size_t>(y) * client.right + x;
            if (plain[i] == focused[i]) continue;
            ++changed;
            bool inCaption = x >= captionLeft && x < captionLeft + text.cx && y >= top && y < top + text.cy;
            EXPECT_FALSE(inCaption) << "the focus rectangle crosses the caption at " << x << "," << y;
        }
    EXPECT_GT(changed, 0) << "a focus rectangle is drawn";
}

// A disabled radio that is checked shows its dot, greyed, in both image sizes: it looks unlike the
// same radio unchecked, and unlike the enabled checked one.
TEST_F(SkinTest, DisabledCheckedRadioShowsItsDot) {
    InstallSkin(nullptr, true);
    for (int height : {20, 30}) {
        HWND radio = CreateWindowExW(0, L"BUTTON", L"9600", WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON, 0, 0, 100, height,
                                     parent, nullptr, nullptr, nullptr);
        SkinNode* node = FindSkinNode(radio);
        ASSERT_NE(nullptr, node);
        // The image at the left, as the painter draws it for a state.
        auto image = [&](unsigned state) {
            node->state = state;
            return PaintedPixels(node, 16);
        };
        const std::vector<COLORREF> disabled = image(kSkinDisabled);
        const std::vector<COLORREF> disabledChecked = image(kSkinDisabled | kSkinChecked);
        const std::vector<COLORREF> checked = image(kSkinChecked);
        EXPECT_NE(disabled, disabledChecked) << height << ": the checked one shows its dot";
        EXPECT_NE(checked, disabledChecked) << height << ": and is greyed";
        DestroyWindow(radio);
    }
}
