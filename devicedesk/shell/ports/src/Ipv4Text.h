#pragma once
// IPv4 addresses of the network page and the address dialog: the number in network byte order
// (as the network-configuration client takes it), its dotted text "a.b.c.d", and the value of
// an address control.
#include <windows.h>

#include <cstdint>
#include <string>

namespace ipv4 {

std::string Text(uint32_t address);
std::wstring WideText(uint32_t address);

// Four decimal numbers up to 255 with points between them and nothing after: true and the
// address; false for any other text.
bool Parse(const wchar_t* text, uint32_t* address);
bool Parse(const char* text, uint32_t* address);
// The address of a dotted text; INADDR_NONE for any other text.
uint32_t FromText(const char* text);

// An address control's value (0.0.0.0 when it is blank).
uint32_t FromControl(HWND control);
void ToControl(HWND control, uint32_t address);
// Shows the address of a dotted text; any other text leaves the control as it is.
void ToControl(HWND control, const wchar_t* text);
void ToControl(HWND control, const char* text);

} // namespace ipv4
