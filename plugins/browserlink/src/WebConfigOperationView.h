#pragma once
// The web-configuration page: a text that explains the device's web configuration, and a button
// that opens the device's web pages in the default browser.
#include "HangingText.h"
#include "pageframework/CommonFormView.h"

#include <string>

class CWebConfigOperationView : public CCommonFormView {
public:
    CWebConfigOperationView();

    void OnInitialUpdate() override;
    // The batch-save button does not apply to this page.
    int NotifyPageShown() override;

    // The explanation, from the page's messages.
    std::wstring BuildExplanation() const;
    // Opens the device's top page, or its "/webconfig" page for a device whose name holds "-QZ";
    // says so when no browser started.
    void OpenWebPages();

protected:
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    CHangingText explanation_;
};
