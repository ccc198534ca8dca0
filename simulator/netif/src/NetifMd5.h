#pragma once
// MD5 of the simulated network interface, written out so the device checks password digests
// without the client's crypto provider.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vqnetif {

void Md5(const uint8_t* data, size_t size, uint8_t out[16]);
// 32 lower-case hexadecimal characters.
std::string Md5Hex(const std::string& text);

}  // namespace vqnetif
