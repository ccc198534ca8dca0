#pragma once
// The password field of the change-sequence steps: the password's bytes, or, in digest mode,
// the MD5 digest of the password followed by the device's MAC address as 32 lower-case
// hexadecimal characters. Passwords are never written to any log.
#include <cstddef>
#include <cstdint>

namespace ncf {

// Fills field (kPasswordMax bytes) and returns its length, or -1 when the password is longer
// than kPasswordMax. An empty password gives an empty field in either mode; a digest that
// cannot be computed gives 32 zero bytes.
int PutPassword(const char* password, bool digest, const uint8_t mac[6], uint8_t* field);

// MD5 of bytes through CryptoAPI. False when the provider is not available.
bool Md5(const uint8_t* data, size_t size, uint8_t out[16]);

// Overwrites memory that held a password, in a way the compiler keeps.
void WipeSecret(void* p, size_t size);

}  // namespace ncf
