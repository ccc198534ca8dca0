#pragma once
// One tab page of the maintenance-counter dialog: a child dialog that shows its counters, each
// as a resettable and a cumulative value read through the printer-information library, and
// resets the resettable value of one after the user confirms.
#include "pageframework/LangResMgr.h"
#include "winkit/Dialog.h"

#include <cstdint>
#include <string>
#include <vector>

class CVQCEx;
class IDeviceInfoManager;
class IMessageBox;
class IModelInfo;

// Results of the page operations.
enum : int {
    MC_OK = 1,
    MC_E_ARGUMENT = -5000,
    MC_E_DECLINED = -8000,
    MC_E_NO_HANDLE = -9999,
};

// The step of a key that switches the tab of the dialog around the pages: +1 for Ctrl+Tab and
// Ctrl+PageDown, -1 for Ctrl+Shift+Tab and Ctrl+PageUp, 0 for any other message.
int TabSwitchStep(const MSG& msg);

class CMaintenanceCounterBase : public winkit::Dialog {
public:
    // One counter of the page and its controls.
    struct Counter {
        int id;
        int resettableText;
        int cumulativeText;
        int resetButton;
        bool kilometres;  // the paper feed, shown in km
    };

    CMaintenanceCounterBase(UINT templateId, const wchar_t* section, std::vector<Counter> counters);

    // Before creation.
    void SetInfoHandle(void* handle) { handle_ = handle; }
    void SetServices(CVQCEx* comm, uint32_t dpi, IDeviceInfoManager* deviceInfo, IModelInfo* modelInfo,
                     IMessageBox* messageBox);
    // Opens the page's language tables (and the common ones of the counter pages).
    void OpenLanguage(const wchar_t* folder, uint32_t langId);

    // Reads a counter's resettable value (when `resettable` is given; a result other than 1
    // ends there) and then its cumulative value (when `cumulative` is given). -5000 without a
    // handle.
    int ReadCounterPair(int id, uint32_t* resettable, uint32_t* cumulative);
    // Asks, then resets the resettable value: 1; -8000 when the user says no; the library's
    // result (-9999 without a handle) after a warning.
    int ResetCounter(int id);

    const std::vector<Counter>& Counters() const { return counters_; }
    std::wstring ValueText(const Counter& counter, uint32_t value) const;

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    // The keys that switch tabs go on to the dialog around the page.
    bool PreTranslateMessage(MSG* msg) override;
    // A page of the dialog: OK and Cancel that reach the page belong to the dialog around it.
    void OnOK() override;
    void OnCancel() override;

private:
    // Whether the device can be asked: status read, and none of offline, no status, not written.
    bool DeviceAnswers() const;
    void ReadCounters();

    std::wstring section_;
    std::vector<Counter> counters_;
    void* handle_ = nullptr;
    CVQCEx* comm_ = nullptr;
    uint32_t dpi_ = 0;
    IDeviceInfoManager* deviceInfo_ = nullptr;
    IModelInfo* modelInfo_ = nullptr;
    IMessageBox* messageBox_ = nullptr;
    CLangResMgr pageLang_;
    CLangResMgr baseLang_;
};
