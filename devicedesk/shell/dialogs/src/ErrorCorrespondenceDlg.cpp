/*
 * Shows one printer fault as a title, a remedy text and an optional picture, all picked by the
 * status number. OnInitDialog reads the texts from the language files, ShowPicture then loads the
 * bitmap that the remedy entries named, and LayOut moves the controls around it. Since all of that
 * happens while the dialog opens, the language folder and model name must be set before DoModal.
 * The bitmap belongs to this object and is deleted by its destructor.
 */
#include "dialogs/ErrorCorrespondenceDlg.h"

#include "dialogs/resource.h"
#include "pageframework/LangFormat.h"
#include "pageframework/LangResMgr.h"
#include "winkit/Module.h"

CErrorCorrespondenceDlg::CErrorCorrespondenceDlg(int32_t statusType, int32_t langId, HWND parent)
    : Dialog(IDD_ERROR_CORRESPONDENCE), statusType_(statusType), langId_(langId), parent_(parent)
{
}

CErrorCorrespondenceDlg::~CErrorCorrespondenceDlg()
{
    if (bitmap_)
        ::DeleteObject(bitmap_);
}

void CErrorCorrespondenceDlg::Close()
{
    // Closes by acting as a click on OK, so the dialog ends along its normal command path; without
    // a window it does nothing.
    if (IsWindow())
        Send(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(Item(IDOK)));
}

BOOL CErrorCorrespondenceDlg::OnInitDialog()
{
    Dialog::OnInitDialog();
    // Other states load no text and no picture.
    if (statusType_ != 3 && statusType_ != 9)
        return FALSE;

    // The title: the state's text of the status texts.
    CLangResMgr status;
    std::wstring title;
    if (status.OpenLanguageFile(languageFolder_.c_str(), static_cast<uint32_t>(langId_), 1033) >= 0 &&
        status.LoadLanguageSections(L"PRT_STATUS") == 0)
        title = status.GetLangString(LANG_STR, statusType_);
    SetText(title);

    // The remedy: the combo items of the state's control, one line each, up to the first gap;
    // the item after the last line names the picture.
    CLangResMgr remedy;
    message_.clear();
    pictureId_ = -1;
    // 0x409 equals the 1033 used for the title, so both texts fall back to the same language.
    if (remedy.OpenLanguageFile(languageFolder_.c_str(), static_cast<uint32_t>(langId_), 0x409) >= 0 &&
        remedy.LoadLanguageSections(L"DLG_ERR_CORR_MSG") == 0) {
        int lines = 0;
        for (int position = 1;; ++position) {
            std::wstring line = remedy.GetComboItemText(statusType_, position);
            if (line.empty())
                break;
            message_ += line + L"\r\n";
            ++lines;
        }
        auto range = remedy.ComboItems().equal_range(statusType_);
        int position = 1;
        // Without a single line, lines is 0, no position matches and pictureId_ stays -1, which
        // ShowPicture takes as no picture.
        for (auto it = range.first; it != range.second; ++it, ++position)
            if (position == lines) {
                pictureId_ = it->second.itemData;
                break;
            }
    }
    if (statusType_ == 9)
        message_ = FormatLangText(message_, {modelName_});
    SetItemText(IDC_ERROR_MESSAGE, message_);

    ShowPicture();
    if (bitmap_)
        LayOut();
    return TRUE;
}

void CErrorCorrespondenceDlg::ShowPicture()
{
    HWND picture = Item(IDC_ERROR_PICTURE);
    ::ShowWindow(picture, SW_HIDE);
    if (pictureId_ == -1)
        return;
    HINSTANCE module = winkit::ResourceModule();
    bitmap_ = static_cast<HBITMAP>(::LoadImageW(module, MAKEINTRESOURCEW(pictureId_ & 0xFFFF), IMAGE_BITMAP, 0, 0,
                                                LR_CREATEDIBSECTION));
    if (!bitmap_)
        return;
    BITMAP info = {};
    ::GetObjectW(bitmap_, sizeof(info), &info);
    ::SetWindowPos(picture, nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (HDC dc = ::GetDC(picture)) {
        RECT client;
        ::GetClientRect(picture, &client);
        ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_WINDOW));
        ::ReleaseDC(picture, dc);
    }
    // STM_SETIMAGE hands back the bitmap the control held before, which is now ours to delete
    // unless it is the same one.
    HBITMAP old = reinterpret_cast<HBITMAP>(
        ::SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap_)));
    if (old && old != bitmap_)
        ::DeleteObject(old);
    // The control keeps the picture's own size.
    ::SetWindowPos(picture, nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(picture, SW_SHOW);
}

// Stacks text, picture and button with gaps of 12. The text keeps its present height h: it starts
// at 12, the picture at h + 24 and the button at h + ph + 36.
void CErrorCorrespondenceDlg::LayOut()
{
    auto sizeOf = [](HWND window) {
        RECT r;
        ::GetWindowRect(window, &r);
        return SIZE{r.right - r.left, r.bottom - r.top};
    };
    HWND text = Item(IDC_ERROR_MESSAGE);
    HWND ok = Item(IDOK);
    HWND picture = Item(IDC_ERROR_PICTURE);
    BITMAP info = {};
    ::GetObjectW(bitmap_, sizeof(info), &info);
    RECT dialog = WindowRect();
    int w = dialog.right - dialog.left;
    int h = sizeOf(text).cy;
    SIZE button = sizeOf(ok);
    int pw = info.bmWidth, ph = info.bmHeight;

    // A picture of 400 in a dialog of 300 widens it to 424, which puts the picture's left edge at
    // 212 - 200 = 12.
    if (w + 24 <= pw)
        w = pw + 24;
    ::SetWindowPos(picture, nullptr, w / 2 - pw / 2, h + 24, pw, ph, SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowPos(Handle(), nullptr, 0, 0, w, h + 60 + button.cy + 12 + ph, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowPos(text, nullptr, 12, 12, w - 24, h, SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowPos(ok, nullptr, w / 2 - button.cx / 2, h + 24 + ph + 12, button.cx, button.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}
