/*
 * Checks the dialog that explains a printer error status: its title, its remedy lines, its picture
 * and the layout computed around that picture. Each test takes its texts from a language file in a
 * temporary folder, creates the window without a modal loop, and reads the controls back. The
 * constructor's first two arguments choose the status and the language.
 */
#include "dialogs/ErrorCorrespondenceDlg.h"
#include "dialogs/resource.h"
#include "testkit/Gui.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// The number in a key is the status. In the CMB entries the text before the bars is one remedy
// line and the number after them belongs to the picture: status 3 ends with 501 and shows picture
// 501, while status 9 has -1 throughout and shows none.
const char kEnglish[] =
    "[PRT_STATUS_STR]\r\n"
    "STR_3=Unrecoverable error\r\n"
    "STR_9=Autocutter error\r\n"
    "[DLG_ERR_CORR_MSG_CMB]\r\n"
    "CMB_3=Turn the printer off.||0\r\n"
    "CMB_3=Call service for %s.||501\r\n"
    "CMB_9=Open the cover of the %s.||-1\r\n"
    "CMB_9=Remove the paper.||-1\r\n"
    "CMB_9=Close the cover.||-1\r\n";

class ErrorCorrespondenceDlgTest : public ::testing::Test {
protected:
    void SetUp() override { lang.WriteFile(L"0409.DAT", kEnglish); }

    // Creates the dialog without running it, as its modal run would show it.
    void Open(CErrorCorrespondenceDlg& dlg)
    {
        // Folder and model name go in before the window is created, because the tests read
        // finished texts as soon as CreateModeless returns.
        dlg.SetLanguageFolder(lang.Path());
        dlg.SetModelName(L"VQ-K710");
        ASSERT_TRUE(dlg.CreateModeless(nullptr));
    }

    static SIZE SizeOf(HWND window)
    {
        RECT r;
        ::GetWindowRect(window, &r);
        return SIZE{r.right - r.left, r.bottom - r.top};
    }

    testkit::TempFolder lang;
};

TEST_F(ErrorCorrespondenceDlgTest, LinesUpToTheFirstGapAndThePictureOfTheLastLine)
{
    // Status 5 has no entries in the file, so this window has neither text nor picture and gives
    // the unchanged width.
    CErrorCorrespondenceDlg plain(5, 0x409, nullptr);
    plain.SetLanguageFolder(lang.Path());
    // The template's width, before any picture widens it.
    ASSERT_TRUE(plain.CreateModeless(nullptr));
    int templateWidth = SizeOf(plain.Handle()).cx;
    plain.Destroy();

    // Asks for 0x411 although only 0409.DAT exists, so the English texts expected below also prove
    // the fallback.
    CErrorCorrespondenceDlg dlg(3, 0x411, nullptr);
    Open(dlg);
    EXPECT_EQ(L"Unrecoverable error", testkit::Text(dlg.Handle()));
    // Status 3 is not a format: the mark stays.
    EXPECT_EQ(L"Turn the printer off.\r\nCall service for %s.\r\n", testkit::ItemText(dlg.Handle(), IDC_ERROR_MESSAGE));
    // Taken from the last line; the first line's 0 does not count.
    EXPECT_EQ(501, dlg.PictureId());

    HWND picture = dlg.Item(IDC_ERROR_PICTURE);
    ASSERT_TRUE(::GetWindowLongW(picture, GWL_STYLE) & WS_VISIBLE);  // the dialog itself is not shown
    SIZE pictureSize = SizeOf(picture);
    EXPECT_EQ(420, pictureSize.cx);
    EXPECT_EQ(40, pictureSize.cy);
    // The picture is wider than the dialog: the dialog widens to it plus 24.
    ASSERT_LT(templateWidth + 24, 420);
    SIZE dialog = SizeOf(dlg.Handle());
    EXPECT_EQ(444, dialog.cx);
    HWND text = dlg.Item(IDC_ERROR_MESSAGE);
    SIZE textSize = SizeOf(text);
    SIZE ok = SizeOf(dlg.Item(IDOK));
    // In client coordinates the button ends at the text height + 24 + 40 + 12 + its own height.
    // The window is 36 higher than that, which covers the title bar, the frame and the space under
    // the button.
    EXPECT_EQ(textSize.cy + 60 + ok.cy + 12 + 40, dialog.cy);
    EXPECT_EQ(420, textSize.cx);

    POINT at = {0, 0};
    ::MapWindowPoints(picture, dlg.Handle(), &at, 1);
    // 222 - 210 = 12: the picture is centred by half the window's outer width, not the client
    // width.
    EXPECT_EQ(444 / 2 - 210, at.x);
    EXPECT_EQ(textSize.cy + 24, at.y);
    POINT okAt = {0, 0};
    ::MapWindowPoints(dlg.Item(IDOK), dlg.Handle(), &okAt, 1);
    EXPECT_EQ(444 / 2 - ok.cx / 2, okAt.x);
    EXPECT_EQ(textSize.cy + 24 + 40 + 12, okAt.y);
    dlg.Destroy();
}

TEST_F(ErrorCorrespondenceDlgTest, ANarrowPictureKeepsTheDialogsWidth)
{
    // Replaces the file from SetUp. Picture 502 is 100 wide, as the centring by 50 below shows.
    lang.WriteFile(L"0409.DAT", "[DLG_ERR_CORR_MSG_CMB]\r\nCMB_3=Turn the printer off.||502\r\n");
    CErrorCorrespondenceDlg dlg(3, 0x409, nullptr);
    Open(dlg);
    ASSERT_EQ(502, dlg.PictureId());
    RECT r;
    ::GetWindowRect(dlg.Handle(), &r);
    int width = r.right - r.left;
    // The template's width stays; the picture is centred below the text.
    EXPECT_GT(width, 100 + 24);
    POINT at = {0, 0};
    ::MapWindowPoints(dlg.Item(IDC_ERROR_PICTURE), dlg.Handle(), &at, 1);
    EXPECT_EQ(width / 2 - 50, at.x);
    dlg.Destroy();
}

TEST_F(ErrorCorrespondenceDlgTest, AutocutterRemedyNamesTheModelAndHasNoPicture)
{
    CErrorCorrespondenceDlg dlg(9, 0x409, nullptr);
    Open(dlg);
    EXPECT_EQ(L"Autocutter error", testkit::Text(dlg.Handle()));
    // Unlike status 3, this status has its %s filled with the model name set in Open.
    EXPECT_EQ(L"Open the cover of the VQ-K710.\r\nRemove the paper.\r\nClose the cover.\r\n",
              testkit::ItemText(dlg.Handle(), IDC_ERROR_MESSAGE));
    EXPECT_EQ(-1, dlg.PictureId());
    EXPECT_FALSE(::GetWindowLongW(dlg.Item(IDC_ERROR_PICTURE), GWL_STYLE) & WS_VISIBLE);
    dlg.Destroy();
}

TEST_F(ErrorCorrespondenceDlgTest, OtherStatusShowsTheBareTemplate)
{
    CErrorCorrespondenceDlg dlg(5, 0x409, nullptr);
    Open(dlg);
    // A status without texts still gives a window; only its title and message are empty.
    EXPECT_EQ(L"", testkit::Text(dlg.Handle()));
    EXPECT_EQ(L"", testkit::ItemText(dlg.Handle(), IDC_ERROR_MESSAGE));
    dlg.Destroy();
}

TEST_F(ErrorCorrespondenceDlgTest, CloseEndsTheDialogAsItsOkButtonDoes)
{
    CErrorCorrespondenceDlg dlg(9, 0x409, nullptr);
    Open(dlg);
    dlg.Close();
    EXPECT_TRUE(dlg.IsEnded());
    // Closing must not report IDCANCEL.
    EXPECT_EQ(IDOK, dlg.Result());
    dlg.Destroy();
}

} // namespace
