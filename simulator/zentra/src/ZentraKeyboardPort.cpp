#include "zentra/ZentraKeyboardPort.h"

namespace zentra {

void ZentraKeyboardPort::FromHost(uint8_t byte) {
    int index = static_cast<int>(m_packet.size());
    m_packet.push_back(byte);
    if (acknowledgeBytes && index != silentAtByte) m_toHost.push_back(0xFA);
    size_t length = ZentraReader::PacketLength(m_packet.data(), m_packet.size());
    if (!length) return;
    Bytes packet(m_packet.begin(), m_packet.begin() + length);
    m_packet.erase(m_packet.begin(), m_packet.begin() + length);
    size_t stx = 0;
    while (stx < packet.size() && packet[stx] != 0x02) ++stx;
    if (stx == packet.size()) return;
    Bytes answer = m_reader.Answer(packet.data() + stx, packet.size() - stx, true);
    bool read = packet.size() - stx > 1 && packet[stx + 1] == 'R';
    m_toHost.insert(m_toHost.end(), answer.begin(), answer.end());
    if (read)
        for (size_t i = 0; i < padReadAnswers; ++i) m_toHost.push_back(' ');
}

uint8_t ZentraKeyboardPort::TakeByteForHost() {
    if (m_toHost.empty()) return 0;
    uint8_t b = m_toHost.front();
    m_toHost.pop_front();
    return b;
}

}  // namespace zentra
