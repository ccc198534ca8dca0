#pragma once
// Reading and writing a reader's settings through a port.
#include "stripetuner/ReaderConfig.h"
#include "stripetuner/ReaderPort.h"

namespace stripetuner {

// Results of the writes.
enum WriteResult { kWriteOk = 0, kWriteFailed = 1, kWriteTooLong = 2, kWriteRefused = 3 };
// What the user is told when the reader refused a write (kWriteRefused): it answered 0x16 and
// took at most the settings it knows.
const char kWriteRefusedText[] = "Warning! There are unknown FuncIDs in the command.";

// Reads every setting of the reader into the model (with the port's family and interface type);
// a reply that cannot be read whole leaves the settings of the model as they were.
bool ReadAllSettings(ReaderConfig& config, ReaderPort* port);
int WriteSettings(ReaderConfig& config, ReaderPort* port);
int WriteDataEditSettings(ReaderConfig& config, ReaderPort* port);

// Sends one command (BuildCommandPacket) and tells whether the exchange succeeded.
bool SendCommand(ReaderPort* port, uint8_t id, const uint8_t* data, size_t count);

}  // namespace stripetuner
