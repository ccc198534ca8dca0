#pragma once
// A growable byte sequence: commands, received data and reply data.
#include <cstdint>
#include <vector>

typedef std::vector<uint8_t> ByteSeq;
