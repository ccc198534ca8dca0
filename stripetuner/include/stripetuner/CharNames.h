#pragma once
// The names by which the configurator writes non-printable characters and keys ("\cr", "\f1").
#include "stripetuner/DataEditConfig.h"

#include <cstdint>
#include <string>

namespace stripetuner {

// The first row with this code; false when the code has no name.
bool FindCharName(uint8_t code, int& index);
const char* CharNameText(int index);
int CharNameLength(int index);
uint8_t CharNameCode(int index);
int CharNameCount();

// The character's name, else the character itself.
std::string CharToText(uint8_t byte);
std::string BytesToText(const Bytes& bytes);

}  // namespace stripetuner
