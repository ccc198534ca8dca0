// The model-specific block: the print start position is its byte 12.
#include "engine/ModelSpecificParser.h"

#include "engine/EngineResult.h"

int CModelSpecificParser::Parse(const ByteSeq& received)
{
    m_data.clear();
    if (received.empty())
        return ENG_E_NO_DATA;
    if (received.size() <= 12 || received[0] != 0x53 || received[1] != 0xE0 || received[7] != 0xD3)
        return ENG_E_MISMATCH;
    m_data.push_back(received[12]);
    return ENG_OK;
}
