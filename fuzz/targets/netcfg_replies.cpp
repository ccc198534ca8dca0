// Every network-configuration reply reader on a reply of arbitrary length, held in a buffer of
// exactly that length so that a read past its end is caught.
#include "FuzzCheck.h"

#include "netcfg/NcfReplies.h"

#include <cstring>
#include <memory>

using namespace ncf;

// The first byte picks the reader and the rest is the reply. Most results are ignored, because a
// refused reply is a normal outcome; what counts is that no reader leaves its buffers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Without this, size - 1 would wrap around for an empty input. An input of one byte goes on
    // and gives the chosen reader a reply of length 0.
    if (size < 1)
        return 0;
    const uint8_t which = data[0];
    const int length = static_cast<int>(size - 1);
    // A copy of its own, so the reply ends where its length says.
    std::unique_ptr<uint8_t[]> reply(new uint8_t[size - 1]);
    std::memcpy(reply.get(), data + 1, size - 1);
    const uint8_t* r = reply.get();

    // The low four bits choose the reader: 0x25 % 16 is 5, so ReadTcpIp runs.
    switch (which % 16) {
    // Here alone the high four bits count too: 0x00 asks for 'S', while 0x10 or 0x30 asks for 'Q'.
    case 0: IsReplyTo(r, length, static_cast<char>(which >> 4 ? 'Q' : 'S'), 0x10); break;
    case 1: {
        DeviceInfo info{};
        ReadDeviceInfo(r, length, info);
        break;
    }
    case 2: {
        NcfDeviceRecord record;
        ReadDeviceRecord(r, length, 0x0100007F, record);
        break;
    }
    case 3: {
        uint8_t mac[6];
        ReadMacAddress(r, length, mac);
        break;
    }
    case 4: ReadDigestMode(r, length); break;
    case 5: {
        NcfTcpIpSettings t{};
        ReadTcpIp(r, length, t);
        break;
    }
    case 6: {
        char serial[80];
        // The array starts uninitialised, so its terminator is looked for only after NCF_OK.
        if (ReadSerialText(r, length, serial) == NCF_OK)
            FUZZ_CHECK(std::memchr(serial, 0, sizeof serial) != nullptr, "the serial text ends in the field");
        break;
    }
    case 7: {
        NcfWirelessSettings w{};
        // The struct starts zeroed, so this fails only if the reader itself put a nonzero byte at
        // index 32.
        if (ReadWirelessInfo(r, length, w) == NCF_OK)
            FUZZ_CHECK(w.ssid[32] == 0, "the SSID ends in the field");
        break;
    }
    case 8: {
        NcfWirelessSettings w{};
        ReadWirelessMode(r, length, w);
        break;
    }
    case 9: {
        NcfWiFiStatus s{};
        ReadWiFiStatus(r, length, s);
        break;
    }
    case 10: {
        NcfDnsSettings d{};
        ReadNames(r, length, d);
        break;
    }
    case 11: {
        NcfDnsSettings d{};
        const int result = ReadDnsServers(r, length, d);
        if (result == NCF_OK)
            FUZZ_CHECK(d.serverCount <= 8, "at most eight servers");
        break;
    }
    case 12: {
        char text[256];
        ReadText(r, length, text);
        break;
    }
    case 13: {
        uint8_t asb[12];
        ReadAsb(r, length, asb);
        break;
    }
    case 14: {
        uint32_t first = 0, second = 0;
        ReadBufferSize(r, length, &first, &second);
        break;
    }
    // Remainder 15 lands here, as with 0x0F or 0x2F.
    default: {
        uint32_t address = 0;
        ReadConnectionIp(r, length, &address);
        break;
    }
    }
    return 0;
}
