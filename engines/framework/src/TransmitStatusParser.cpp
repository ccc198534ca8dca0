// The reply to GS r: one real-time status byte (n = 1) or "7B" text NUL (n = 81).
#include "engine/EngineResult.h"
#include "engine/TransmitStatus.h"

#include <algorithm>

int CTransmitStatusParser::Parse(const ByteSeq& received)
{
    m_data.clear();
    if (received.empty())
        return ENG_E_NO_DATA;

    if (m_function == 1) {
        // A status byte has bits 0x10 and 0x80 clear.
        if (received.size() != 1 || (received[0] & 0x90) != 0)
            return ENG_E_MISMATCH;
        m_data = received;
        return ENG_OK;
    }
    if (m_function == 81) {
        if (received.size() < 3 || received[0] != 0x37 || received[1] != 0x42)
            return ENG_E_MISMATCH;
        if (std::find(received.begin() + 2, received.end(), uint8_t(0)) == received.end())
            return ENG_E_MISMATCH;
        m_data.assign(received.begin() + 2, received.end() - 1);
        return ENG_OK;
    }
    return ENG_E_NOT_SUPPORTED;
}
