#pragma once
// Opening the device's port, the one loop of every open in the program (start-up, the
// connection manager, the pages' reconnects, the status pane's reopen): select a port record
// (optional), then up to ten opens (or as many as the plan says) with a pause after each
// failed one, then the library's initialise (optional). An open answered "already open"
// counts as opened: the port is open, whoever opened it. Callers turn the outcome into their
// own results and messages; nothing is shown here.
#include <cstdint>
#include <functional>

class CVQCEx;
struct PortRecord;

enum class PortOpenOutcome {
    Opened,          // open (and initialised when asked)
    NotSelected,     // no library, or the record could not be selected or read back
    NotOpened,       // every open failed, or the caller stopped the tries
    NotInitialised,  // opened, but the library's initialise failed
};

struct PortOpenPlan {
    static const int kTries = 10;

    int tries = kTries;
    // Selected (and read back, as the library completes it) before the first open; null
    // keeps the library's current selection.
    const PortRecord* select = nullptr;
    // Receives the record as the library read it back after the selection (optional).
    PortRecord* selected = nullptr;
    uint32_t mode = 0;
    uint32_t pauseMs = 0;          // after a failed open
    bool pauseAfterLast = true;    // false: only between two opens
    bool initialise = true;
    // The pause; the system's Sleep when empty. Modules with a clock of their own (the pages'
    // virtual clock in tests) pass their sleep.
    std::function<void(uint32_t ms)> sleep;
    // Asked before each open and each pause; true gives up (NotOpened).
    std::function<bool()> stop;
    // Receives the library's answer to the last open (0 when the port counts as opened; the
    // not-bound result without a library; untouched when no open was tried).
    uint32_t* lastOpenResult = nullptr;
    // Receives the library's answer that ended the plan: 0 when it opened (and initialised),
    // else the answer of the step that failed (the selection, the last open, the initialise);
    // the not-bound result without a library.
    uint32_t* result = nullptr;
};

PortOpenOutcome OpenPortWithRetries(CVQCEx& comm, const PortOpenPlan& plan);
