#pragma once
// Tells the user what to do when the device reports an unrecoverable error (status 3) or an
// autocutter error (status 9): a title and a remedy of several lines from the language file
// and, when the language file names one, a picture from the program's resources, around
// which the dialog sizes itself. Run modally once; the status pane may end it on its own
// (Close) when the device comes back.
#include "winkit/Dialog.h"

#include <cstdint>
#include <string>

class CErrorCorrespondenceDlg : public winkit::Dialog {
public:
    // `statusType` 3 or 9 (any other shows the bare template).
    CErrorCorrespondenceDlg(int32_t statusType, int32_t langId, HWND parent);
    ~CErrorCorrespondenceDlg() override;

    // Set by the creator before the dialog runs.
    void SetModelName(const std::wstring& name) { modelName_ = name; }
    // The folder of the language files (the host's language folder).
    void SetLanguageFolder(const std::wstring& folder) { languageFolder_ = folder; }

    // Runs the dialog modally on the parent given at construction.
    INT_PTR DoModal() { return Dialog::DoModal(parent_); }
    // Ends a running dialog as its OK button does.
    void Close();

    int32_t StatusType() const { return statusType_; }
    int32_t PictureId() const { return pictureId_; }
    const std::wstring& Message() const { return message_; }

protected:
    BOOL OnInitDialog() override;

private:
    void ShowPicture();
    void LayOut();

    int32_t statusType_;
    int32_t langId_;
    HWND parent_;
    int32_t pictureId_ = -1;
    std::wstring modelName_;
    std::wstring languageFolder_;
    std::wstring message_;
    HBITMAP bitmap_ = nullptr;
};
