// GS r n: n = 1 asks for the paper-sensor status byte, n = 81 for a status text.
#include "engine/EngineResult.h"
#include "engine/TransmitStatus.h"

int CTransmitStatusCommand::Build(uint8_t function, uint8_t, const ByteSeq*)
{
    m_bytes.clear();
    if (function != 1 && function != 81)
        return ENG_E_NOT_SUPPORTED;
    m_bytes = {0x1D, 0x72, function};
    return ENG_OK;
}
