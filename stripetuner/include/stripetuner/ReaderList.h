#pragma once
// Finding the connections of an interface type and creating the connection object for one.
#include "stripetuner/ReaderPort.h"

#include <string>
#include <vector>

namespace stripetuner {

struct ReaderListEntry {
    int interfaceType = 0;
    std::wstring name;   // "COM3", a HID device path, or "PS/2 Keyboard port"
    int index = 0;       // the member index in the system's enumeration, as Open takes it
    std::wstring extra;  // stays empty
};

typedef std::vector<ReaderListEntry*> ReaderList;

// Appends one entry per connection of the type: 1 and 4 serial ports, 2 the keyboard port,
// 3 and 5 HID readers; other types add nothing.
void EnumerateReaders(int interfaceType, ReaderList& list);
void FreeReaderList(ReaderList& list);

// A new connection object (owned by the caller); for an unknown type "ERROR Interface Type!"
// is shown and null returned.
ReaderPort* CreateReaderPort(int interfaceType);

// The interface type of a serial port from its registry values: 1 without a symbolic name,
// 4 when the symbolic name holds one of the maker's USB serial hardware ids, else 0 (not a
// reader). Port names that do not begin with "COM" give 0.
int ClassifySerialPort(const std::wstring& portName, bool hasSymbolicName, const std::wstring& symbolicName);

// The name of the member-index-th present port of the Ports class ("COM3"), empty when none.
std::wstring SerialPortNameAt(int index);

}  // namespace stripetuner
