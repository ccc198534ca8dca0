#pragma once
// What the main frame needs to run a job's communication-state dialog: the worker thread
// to watch, the event set on each progress report, the animation and the show delay.
#include <windows.h>
#include <cstddef>
#include <cstdint>

struct CommJobWaitInfo {
    HANDLE* thread;        // the worker thread's handle
    HANDLE* event;         // the job event (manual reset), set after each progress report
    int32_t animation;     // 2: animation 149, any other: 148
    uint32_t showDelayMs;  // the dialog shows this long after it starts
};

static_assert(sizeof(void*) == 4, "a 32-bit layout");
static_assert(sizeof(CommJobWaitInfo) == 16, "CommJobWaitInfo size");
static_assert(offsetof(CommJobWaitInfo, thread) == 0, "thread");
static_assert(offsetof(CommJobWaitInfo, event) == 4, "event");
static_assert(offsetof(CommJobWaitInfo, animation) == 8, "animation");
static_assert(offsetof(CommJobWaitInfo, showDelayMs) == 12, "showDelayMs");
