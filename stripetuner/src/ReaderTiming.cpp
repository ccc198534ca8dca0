/*
 * Lets the reader code's waits be replaced by an installed function, with the Windows Sleep as
 * fallback.
 */
#include "stripetuner/ReaderTiming.h"

#include <windows.h>

namespace stripetuner {

namespace {
void (*g_sleep)(unsigned) = nullptr;
}  // namespace

void ReaderSleep(unsigned ms) {
    if (g_sleep) g_sleep(ms);
    else Sleep(ms);
}

void SetReaderSleep(void (*sleep)(unsigned)) { g_sleep = sleep; }

}  // namespace stripetuner
