#include "zentra/ZentraHidDevice.h"

#include <cstring>

namespace zentra {

bool ZentraHidDevice::SetFeature(const uint8_t* report, size_t length) {
    if (failSetFeatures > 0) {
        --failSetFeatures;
        return false;
    }
    if (length != featureReportLength || report[0] != 0) return false;
    // A report carries the command bytes after the id; trailing zero padding is not part of a
    // packet because the packet length is known from its own framing.
    m_command.insert(m_command.end(), report + 1, report + length);
    size_t n = ZentraReader::PacketLength(m_command.data(), m_command.size());
    if (!n) return true;
    size_t stx = 0;
    while (stx < n && m_command[stx] != 0x02) ++stx;
    if (stx < n) {
        Bytes answer = m_reader.Answer(m_command.data() + stx, n - stx, false);
        m_answer.insert(m_answer.end(), answer.begin(), answer.end());
    }
    m_command.clear();  // the rest of the last report is padding
    return true;
}

bool ZentraHidDevice::GetFeature(uint8_t* report, size_t length) {
    if (length != featureReportLength) return false;
    std::memset(report, 0, length);
    if (m_answer.empty()) {
        if (olderGeneration) report[1] = 0x15;
        return true;
    }
    for (size_t i = 1; i < length && !m_answer.empty(); ++i) {
        report[i] = m_answer.front();
        m_answer.pop_front();
    }
    return true;
}

}  // namespace zentra
