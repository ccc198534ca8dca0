#pragma once
// A small main frame for tests of pages and jobs: answers the communication-state query
// (WM_UTIL_GET_COMM_STATE) with a state the test sets, and creates and runs the job's
// communication-state dialog (WM_UTIL_COMMDLG_CREATE, WM_UTIL_COMMDLG_RUN) as the real
// frame does. Counts each request.
#include "pageframework/CommDialogHost.h"
#include "winkit/Window.h"

#include <cstdint>
#include <string>

namespace testkit {

class TestFrame : public winkit::Window {
public:
    // `resourceModule` holds the framework's templates (null: this program).
    explicit TestFrame(HINSTANCE resourceModule = nullptr) : host_(resourceModule) {}

    // A visible top-level window.
    bool Create(const wchar_t* title = L"Test frame");

    int32_t commState = 0;
    std::wstring dialogCaption = L"Communicating with the printer";
    int stateQueries = 0;
    int createRequests = 0;
    int runRequests = 0;
    LRESULT lastRunResult = 0;

    CommDialogHost& Host() { return host_; }

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    CommDialogHost host_;
};

} // namespace testkit
