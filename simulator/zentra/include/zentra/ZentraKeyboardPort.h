#pragma once
// The reader as seen from the PC keyboard port: every byte the host sends is acknowledged with
// 0xFA, and once a packet is complete the reader's answer follows.
#include "zentra/ZentraReader.h"

#include <deque>

namespace zentra {

class ZentraKeyboardPort {
public:
    explicit ZentraKeyboardPort(ZentraReader& reader) : m_reader(reader) {}

    // A byte from the host; its acknowledgement (and any answer) is queued for the host.
    void FromHost(uint8_t byte);
    bool HasByteForHost() const { return !m_toHost.empty(); }
    uint8_t TakeByteForHost();

    // Faults for tests: the n-th byte (from 0) of the next packets is not acknowledged.
    int silentAtByte = -1;
    // Extra bytes sent after every read answer (to make a reply larger than a caller's buffer).
    size_t padReadAnswers = 0;
    // When false, the per-byte acknowledgements are left out (the hook driver's view).
    bool acknowledgeBytes = true;

private:
    ZentraReader& m_reader;
    Bytes m_packet;
    std::deque<uint8_t> m_toHost;
};

}  // namespace zentra
