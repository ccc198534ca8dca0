#pragma once
// A stand-in for the program's main frame in page tests: the test frame that runs jobs'
// dialogs, with a child page area, answering the interface requests (0x8064) from a table, the
// readiness question (0x4D1) and the batch-save button switch (0xBD4), and recording WM_CLOSE
// and a port that a page could not open again (0x4D4) instead of acting on them.
#include "pageframework/PageClock.h"
#include "testkit/TestFrame.h"

#include <map>
#include <vector>

namespace pagetest {

class PageTestFrame : public testkit::TestFrame {
public:
    PageTestFrame();
    ~PageTestFrame() override;

    HWND PageArea() const { return area_.Handle(); }

    std::map<int, void*> services;   // request id -> what *out receives
    std::vector<int> requests;       // ids asked for, in order
    int readyAfter = 0;              // 0x4D1 answers ready from this call on (-1 never)
    int readyCalls = 0;
    std::vector<WPARAM> enableSave;  // wParam of every 0xBD4
    int closeRequests = 0;
    int portNotOpened = 0;           // 0x4D4 received

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    winkit::Window area_;
};

// A clock whose sleeps pass at once.
class VirtualClock : public IPageClock {
public:
    VirtualClock() { SetPageClock(this); }
    ~VirtualClock() override { SetPageClock(nullptr); }
    uint64_t NowMs() override { return now; }
    void SleepMs(uint32_t ms) override
    {
        now += ms;
        slept += ms;
    }
    uint64_t now = 1000000;
    uint64_t slept = 0;
};

} // namespace pagetest
