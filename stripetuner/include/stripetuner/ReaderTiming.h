#pragma once
// The fixed waits of the reader exchanges (1500 ms before a serial reply, 1000 ms before a
// keyboard-port reply, 300 ms between HID reports...). Tests replace them to run in virtual time.

namespace stripetuner {

void ReaderSleep(unsigned milliseconds);
// Replaces the waits; nullptr restores Sleep.
void SetReaderSleep(void (*sleep)(unsigned milliseconds));

}  // namespace stripetuner
