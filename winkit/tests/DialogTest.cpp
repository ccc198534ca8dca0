/*
 * Runs real dialogs from the test resources and checks how they start, end, treat their owner and
 * place themselves. Input is posted to the queue before or during a dialog's loop, so it is
 * handled only once that loop, or an explicit pump, runs. KeyDialog serves as the common base: its
 * init step exercises a combo box and may post a key, and its button ends the dialog. The two
 * Probe types add a timer, because DoModal blocks and the state inside it can be read only from a
 * handler.
 */
#include "winkit/ComboBox.h"
#include "winkit/Dialog.h"
#include "winkit/FormView.h"
#include "winkit/MessageLoop.h"
#include "winkit_test_res.h"

#include <gtest/gtest.h>

namespace {

// Posts one key to its edit control once it is up, as a user would press it there.
class KeyDialog : public winkit::Dialog {
public:
    explicit KeyDialog(WPARAM key) : Dialog(IDD_TEST_DIALOG), key_(key) {}
    bool initialised = false;
    bool buttonPressed = false;
    std::wstring comboText;

protected:
    BOOL OnInitDialog() override
    {
        initialised = true;
        winkit::ComboBox combo(Item(IDC_TEST_COMBO));
        combo.AddString(L"one");
        // AddString's returned index is passed straight on and the selection is looked up by its
        // data, so the result is "two" wherever the list places that item.
        combo.SetItemData(combo.AddString(L"two"), 22);
        combo.SetCurSel(combo.FindItemData(22));
        comboText = combo.GetItemText(combo.GetCurSel());
        // Zero posts nothing; such a dialog has to be ended by its button or a timer. A posted key
        // passes through the message loop, which a sent one would bypass.
        if (key_) {
            ::PostMessageW(Item(IDC_TEST_EDIT), WM_KEYDOWN, key_, 0);
        }
        return TRUE;
    }
    bool OnCommand(UINT id, UINT code, HWND control) override
    {
        if (id == IDC_TEST_BUTTON) {
            buttonPressed = true;
            EndDialog(77);
            return true;
        }
        // Other commands, the OK and Cancel ones among them, must reach the base, or Enter and
        // Escape would not end the dialog.
        return Dialog::OnCommand(id, code, control);
    }

private:
    WPARAM key_;
};

TEST(DialogTest, EnterEndsWithOkAndEscapeWithCancel)
{
    KeyDialog enter(VK_RETURN);
    EXPECT_EQ(IDOK, enter.DoModal(nullptr));
    EXPECT_TRUE(enter.initialised);
    EXPECT_EQ(L"two", enter.comboText);
    EXPECT_EQ(nullptr, enter.Handle());

    KeyDialog escape(VK_ESCAPE);
    EXPECT_EQ(IDCANCEL, escape.DoModal(nullptr));
}

TEST(DialogTest, ModelessDialogRunsItsLoopUntilEnded)
{
    KeyDialog dlg(0);
    ASSERT_TRUE(dlg.CreateModeless(nullptr));
    EXPECT_FALSE(dlg.IsVisible());  // its template is not visible
    ::PostMessageW(dlg.Item(IDC_TEST_BUTTON), BM_CLICK, 0, 0);
    // The click already waits in the queue. The loop delivers it, the button notifies its parent,
    // and OnCommand ends the loop with 77.
    EXPECT_EQ(77, dlg.RunModalLoop());
    EXPECT_TRUE(dlg.buttonPressed);
    EXPECT_TRUE(dlg.IsWindow());  // the caller destroys it
    dlg.Destroy();
    EXPECT_FALSE(dlg.IsWindow());
}

TEST(DialogTest, ModalDialogDisablesItsOwnerWhileItRuns)
{
    HWND owner = ::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                   nullptr, nullptr);
    struct Probe : KeyDialog {
        // A local class can't use the test's own local variable, so the handle is copied in before
        // DoModal.
        HWND owner = nullptr;
        // Starts as true, so the test passes only if the timer ran and found the owner disabled.
        bool ownerEnabledInside = true;
        Probe() : KeyDialog(0) {}
        BOOL OnInitDialog() override
        {
            SetTimer(1, 10);
            return KeyDialog::OnInitDialog();
        }
        void OnTimer(UINT_PTR) override
        {
            KillTimer(1);
            ownerEnabledInside = ::IsWindowEnabled(owner) != FALSE;
            EndDialog(5);
        }
    } probe;
    probe.owner = owner;
    EXPECT_EQ(5, probe.DoModal(owner));
    EXPECT_FALSE(probe.ownerEnabledInside);
    EXPECT_TRUE(::IsWindowEnabled(owner));
    ::DestroyWindow(owner);
}

TEST(DialogTest, ADialogThatAsksNoPlaceOpensCentredOnItsOwnerUnlessItPlacedItself)
{
    HWND owner = ::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 300, 200, 500, 400, nullptr,
                                   nullptr, nullptr, nullptr);
    struct Probe : KeyDialog {
        // A negative x means the dialog does not move itself.
        POINT moveTo = {-1, -1};
        RECT shown = {};
        Probe() : KeyDialog(0) {}
        BOOL OnInitDialog() override
        {
            if (moveTo.x >= 0)
                ::SetWindowPos(Handle(), nullptr, moveTo.x, moveTo.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            SetTimer(1, 10);
            return KeyDialog::OnInitDialog();
        }
        void OnTimer(UINT_PTR) override
        {
            KillTimer(1);
            // Read from the timer rather than during init, so that it is the place the dialog
            // finally took.
            shown = WindowRect();
            EndDialog(5);
        }
    };
    Probe centred;
    EXPECT_EQ(5, centred.DoModal(owner));
    int w = centred.shown.right - centred.shown.left;
    int h = centred.shown.bottom - centred.shown.top;
    // A dialog 200 wide and 100 high would open at 300 + 150 = 450 and 200 + 150 = 350.
    EXPECT_EQ(300 + (500 - w) / 2, centred.shown.left);
    EXPECT_EQ(200 + (400 - h) / 2, centred.shown.top);

    Probe placed;
    placed.moveTo = {20, 30};
    EXPECT_EQ(5, placed.DoModal(owner));
    EXPECT_EQ(20, placed.shown.left);
    EXPECT_EQ(30, placed.shown.top);
    ::DestroyWindow(owner);
}

TEST(DialogTest, FormViewIsAChildThatEnterDoesNotEnd)
{
    HWND frame = ::CreateWindowExW(0, L"STATIC", L"frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                   nullptr, nullptr);
    winkit::FormView form(IDD_TEST_FORM);
    ASSERT_TRUE(form.CreateChild(frame, RECT{0, 0, 250, 150}, 4321));
    EXPECT_EQ(frame, form.Parent());
    EXPECT_EQ(4321, ::GetDlgCtrlID(form.Handle()));
    EXPECT_TRUE(::GetWindowLongW(form.Handle(), GWL_STYLE) & WS_CHILD);
    ::PostMessageW(form.Item(IDC_TEST_EDIT), WM_KEYDOWN, VK_RETURN, 0);
    // Without this pump the key would still be queued and the checks below would prove nothing.
    winkit::PumpWaitingMessages();
    EXPECT_TRUE(form.IsWindow());
    EXPECT_FALSE(form.IsEnded());
    ::DestroyWindow(frame);
    // Destroying the frame destroys its children too, and the form object has to notice.
    EXPECT_FALSE(form.IsWindow());
}

} // namespace
