#pragma once
// The modal communication-state dialog of a job: an animation and a progress bar that only
// moves forward. It shows after its show delay, stays up about a second at least, and
// closes soon after the worker thread ends; the user cannot end it while the worker runs.
#include "winkit/Dialog.h"

#include <windows.h>
#include <cstdint>
#include <ctime>
#include <functional>

class CCommStateDlg : public winkit::Dialog {
public:
    static const UINT_PTR kShowTimer = 1;
    static const UINT_PTR kPollTimer = 10;
    static const UINT kPollMs = 500;

    // The clock and the pause used for the minimum display time (tests replace them).
    struct Timing {
        std::function<time_t()> now;
        std::function<void(DWORD)> sleep;
    };
    static void SetTiming(const Timing& timing);
    static void ResetTiming();

    // `resourceModule` holds template 146 and the animations (null: winkit's resource module).
    explicit CCommStateDlg(HINSTANCE resourceModule = nullptr);

    // Given by the frame before the dialog starts.
    void SetJob(HANDLE* thread, HANDLE* event, uint32_t showDelayMs, UINT animationId);

    int Progress() const { return progress_; }
    time_t VisibleSince() const { return visibleSince_; }

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

protected:
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;
    void OnKillFocus(HWND next) override;
    void OnOK() override;
    void OnCancel() override;

private:
    bool WorkerRunning() const;
    void Start();
    void ShowNow();
    void Poll();
    LRESULT OnProgress(int value);

    HINSTANCE module_;
    uint32_t showDelayMs_ = 1;
    HANDLE* thread_ = nullptr;
    HANDLE* event_ = nullptr;
    UINT animationId_ = 149;
    int progress_ = 0;
    time_t visibleSince_ = 0;
    bool keepFocus_ = false;
};
