#pragma once
// The OPOS printer entries of the registry (HKLM\SOFTWARE\OLEforRetail\ServiceOPOS\POSPrinter)
// as the printer list and the status pane name ports by them, and the status-driver port name
// inside a port path.
#include <string>

// The "Port" value of the first entry whose port number (the decimal number from the 7th
// character of its "Port" value) equals that of `portName` (from its 7th character); empty
// when the number is not above 0 or no entry matches.
std::wstring FindOposPortByNumber(const std::wstring& portName);

// The "Port" value of the first entry whose "PhysicalPort" value is exactly `address`; empty
// when none.
std::wstring FindOposPortByPhysicalPort(const std::wstring& address);

// The status-driver port named in a port path "pipe://vq/...": from "ksdprt" (or else
// "vqsprt", found in any letter case) to the next double quote, else the next slash, else the
// end, in the path's own letter case; empty when the path has no such name.
std::wstring StatusPortName(const std::wstring& portPath);

// StatusPortName, followed by "(" value ")" when the OPOS lookup by number finds the port.
std::wstring StatusPortText(const std::wstring& portPath);

// The text after the last '/' (all of it without one).
std::wstring AfterLastSlash(const std::wstring& text);
