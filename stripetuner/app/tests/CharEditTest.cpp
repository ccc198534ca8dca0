/*
 * Drives a character edit through window messages and compares the bytes it holds with the text it
 * shows, in which a control byte stands as a name such as \cr. The fixture subclasses a plain EDIT
 * control on a hidden popup, so characters and keys take the message path of real input. Refusals
 * are read from the recorded message boxes.
 */
#include "AppTestKit.h"
#include "CharEdit.h"

using namespace stripetuner;
using apptest::Record;

namespace {

class CharEditTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr, nullptr, nullptr);
        HWND hwnd = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 280, 20, parent,
                                    reinterpret_cast<HMENU>(100), nullptr, nullptr);
        edit.Subclass(hwnd);
    }
    void TearDown() override {
        DestroyWindow(parent);
        AppTest::TearDown();
    }
    void Type(char c) { edit.Send(WM_CHAR, static_cast<uint8_t>(c)); }
    void Key(WPARAM vk) { edit.Send(WM_KEYDOWN, vk); }
    // Gives the caret in shown characters, read from the control's selection, while edit.Caret()
    // counts bytes.
    DWORD Caret() {
        DWORD start = 0, end = 0;
        edit.Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return start;
    }

    HWND parent = nullptr;
    CCharEdit edit;
};

}  // namespace

TEST_F(CharEditTest, LimitOneReplacesTheHeldByte) {
    edit.Send(EM_LIMITTEXT, 1);
    edit.SetBytes({'A'});
    Type('B');
    EXPECT_EQ(Bytes{'B'}, edit.BytesHeld());
    EXPECT_EQ(L"B", edit.GetText());
    EXPECT_TRUE(Record().boxes.empty());
}

TEST_F(CharEditTest, InsertAtTheLimitIsRefusedAndKeepsTheBytes) {
    edit.Send(EM_LIMITTEXT, 6);
    edit.SetBytes({'1', '2', '3', '4', '5', '6'});
    // With six of six bytes held the insert changes nothing; unlike a limit of one, a longer limit
    // does not replace.
    edit.InsertChar(0x0D);
    EXPECT_EQ((Bytes{'1', '2', '3', '4', '5', '6'}), edit.BytesHeld());
    ASSERT_EQ(1u, Record().boxes.size());
    EXPECT_EQ("Exceed the maximum range.", Record().boxes[0]);
}

TEST_F(CharEditTest, NamedByteCountsOnceButTheCaretStepsOverItsName) {
    edit.Send(EM_LIMITTEXT, 3);
    edit.SetBytes({'a', 0x0D});
    EXPECT_EQ(L"a\\cr", edit.GetText());
    // Two bytes show as the four characters a\cr, so the text caret ends at 4 while the byte caret
    // is at 2.
    EXPECT_EQ(4u, Caret());
    Key(VK_LEFT);
    EXPECT_EQ(1u, edit.Caret());
    EXPECT_EQ(1u, Caret()) << "one arrow key moves over the whole name";
    Type('b');
    EXPECT_EQ((Bytes{'a', 'b', 0x0D}), edit.BytesHeld());
    EXPECT_EQ(L"ab\\cr", edit.GetText());
    Type('c');  // three bytes held: the limit
    EXPECT_EQ(3u, edit.BytesHeld().size());
    EXPECT_EQ(1u, Record().boxes.size());
    // The caret stands behind b, so Delete takes the whole \cr and Backspace then takes b.
    Key(VK_DELETE);
    EXPECT_EQ((Bytes{'a', 'b'}), edit.BytesHeld());
    Key(VK_BACK);
    EXPECT_EQ(Bytes{'a'}, edit.BytesHeld());
}

TEST_F(CharEditTest, ControlCharactersAreInsertedAndChangesAreReported) {
    int changes = 0;
    edit.onChange = [&] { ++changes; };
    Type(0x02);  // Ctrl+B
    EXPECT_EQ(Bytes{0x02}, edit.BytesHeld());
    EXPECT_EQ(L"\\stx", edit.GetText());
    EXPECT_EQ(1, changes);
    edit.Clear();
    EXPECT_TRUE(edit.BytesHeld().empty());
    EXPECT_EQ(L"", edit.GetText());
}
