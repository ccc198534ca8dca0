/*
 * Turns a password into the bytes a request carries, either as plain text or as 32 lower-case hex
 * characters of an MD5 over the password and the MAC address. The hash comes from the Windows
 * CryptoAPI, and the stack copies are wiped once the field is written.
 */
#include "netcfg/NcfPassword.h"

#include "netcfg/NcfRequests.h"

#include <windows.h>
#include <wincrypt.h>

#include <cstdio>
#include <cstring>

namespace ncf {

bool Md5(const uint8_t* data, size_t size, uint8_t out[16])
{
    HCRYPTPROV prov = 0;
    if (!CryptAcquireContextW(&prov, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT))
        return false;
    bool ok = false;
    HCRYPTHASH hash = 0;
    if (CryptCreateHash(prov, CALG_MD5, 0, 0, &hash)) {
        DWORD len = 16;
        ok = CryptHashData(hash, data, DWORD(size), 0) && CryptGetHashParam(hash, HP_HASHVAL, out, &len, 0) &&
             len == 16;
        CryptDestroyHash(hash);
    }
    CryptReleaseContext(prov, 0);
    return ok;
}

void WipeSecret(void* p, size_t size)
{
    SecureZeroMemory(p, size);
}

// Returns the number of bytes put in the field, or -1 with nothing written when the password
// exceeds kPasswordMax. An empty password gives 0 in digest mode too.
int PutPassword(const char* password, bool digest, const uint8_t mac[6], uint8_t* field)
{
    const size_t n = strnlen(password, kPasswordMax + 1);
    if (n > kPasswordMax) return -1;
    if (!digest || n == 0) {
        std::memcpy(field, password, n);
        return int(n);
    }
    // The password followed by the MAC address "XX:XX:XX:XX:XX:XX".
    char text[kPasswordMax + 18];
    std::memcpy(text, password, n);
    // The 18 bytes are 17 characters and the NUL; the hash takes n + 17, leaving the NUL out.
    std::snprintf(text + n, 18, "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4],
                  mac[5]);
    uint8_t sum[16];
    if (Md5(reinterpret_cast<const uint8_t*>(text), n + 17, sum)) {
        static const char kHex[] = "0123456789abcdef";
        for (int i = 0; i < 16; ++i) {
            field[2 * i] = uint8_t(kHex[sum[i] >> 4]);
            field[2 * i + 1] = uint8_t(kHex[sum[i] & 15]);
        }
    } else {
        std::memset(field, 0, 32);
    }
    WipeSecret(text, sizeof text);
    WipeSecret(sum, sizeof sum);
    return 32;
}

}  // namespace ncf
