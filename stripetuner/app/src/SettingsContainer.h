#pragma once
// The common part of the basic and advanced settings dialogs: a tab strip of pages bound to the
// settings model, and the buttons that send the model to the reader, save it, load it and
// restore the reader's factory defaults.
#include "BackgroundDlg.h"
#include "ReaderContext.h"
#include "SkinTabCtrl.h"

#include <vector>

namespace stripetuner {

class CSettingsPage;

class CSettingsContainer : public CBackgroundDlg {
public:
    enum { IDC_SEND = 1012, IDC_LOAD = 1013, IDC_SAVE = 1015 };

    CSettingsContainer(UINT templateId, ReaderContext* ctx, int tabId, int defaultAllId, UINT closeMessage);
    ~CSettingsContainer() override;

    // Shows the model on the pages this dialog refreshes.
    virtual void RefreshPages() = 0;
    // Shows the model on the pages of both settings dialogs (those that exist).
    void RefreshEveryOpenPage() {
        RefreshPages();
        RefreshOther();
    }
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    CSettingsPage* Page(int i) const { return m_pages[i]; }
    CSettingsPage* PageByTag(const char* tag) const;
    int CurrentPage() const { return m_current; }
    // Hides both settings dialogs, says why, and lets the main dialog destroy them: their pages
    // hold what the reader connected now may not hold.
    void CloseSettingsDialogs(const std::string& why);

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;
    void OnOK() override;
    void OnCancel() override {}

    // Adds the tabs and pages of this dialog.
    virtual void CreatePages() = 0;
    virtual bool IsAdvanced() const = 0;
    // Refreshes the other settings dialog when it exists.
    void RefreshOther();
    void AddPage(const wchar_t* tabText, CSettingsPage* page);
    void SelectPage(int index);
    virtual void OnPageChanged() {}

    // Hides this dialog and lets the main dialog destroy it.
    void CloseContainer();

    void OnSendToMsr();
    // When the reader the port opened on is another than the one the pages were read from: says
    // why, closes the settings dialogs and answers true (the port is closed then), so that
    // nothing of the pages of one reader is written to another.
    bool RefuseAnotherReader(const std::string& why);
    // A Send whose packet went out without a whole answer: reads back what the reader holds.
    void OnSendUnanswered(bool interfaceSwitch);
    void OnSaveToFile();
    void OnLoadFromFile();
    void OnDefaultAll();

    ReaderContext* m_ctx;
    CSkinTabCtrl m_tab;
    int m_tabId;
    int m_defaultAllId;
    UINT m_closeMessage;
    std::vector<CSettingsPage*> m_pages;
    int m_current = -1;
    POINT m_pageOrigin = {0, 0};
};

}  // namespace stripetuner
