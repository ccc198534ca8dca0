#pragma once
// Port services of the pages of the operation-check library: reopening the port before and after
// a test when the port needs it, and waiting for the device to come back after it restarted.
// Their waits go through the page framework's clock (PageClock).
#include "pageframework/EngineCommCtrl.h"

class CCommonFormView;

// Reopens the port of the host's current port record when it needs it:
// - a port given on the command line (its third command-line word is 1) that is a printer queue
//   of the maker's driver (record type 3): close, then open with `full` up to ten times until an
//   open answers 0; the last open result;
// - any other port of its own that is a network port ("NET"), when `full`: Reconnect(0);
// - else 0.
int ReconnectIfNeeded(CCommonFormView& page, bool full);

// Closes the port and waits for the device to come back after a restart: the page's first wait
// in 500 ms steps, then up to its number of tries a communication test on the current port
// record, each failed one followed by the pause. The progress runs from `start` to `end` over
// the wait and the tries. When the device answers: -60 when reopening the port answers -60,
// else the page's WaitReady. -25 without a controller, -66 after the last try.
int WaitForRestart(CCommonFormView& page, CommProgressFn progress, int start, int end);
