/*
 * Turns a function number from 1 to 5 into the bytes of one FS command, held in m_bytes.
 */
#include "CheckPaperCommand.h"

#include "engine/EngineResult.h"

int CCheckPaperCommand::Build(uint8_t function, uint8_t parameter, const ByteSeq* data)
{
    // Cleared first, so a refused function leaves no bytes of an earlier command.
    m_bytes.clear();
    switch (function) {
    case 1:
        m_bytes = {0x1C, 0x61, 0x30, static_cast<uint8_t>(data && !data->empty() ? (*data)[0] : 0)};
        return ENG_OK;
    case 2: m_bytes = {0x1C, 0x61, 0x31}; return ENG_OK;
    case 3: m_bytes = {0x1C, 0x61, 0x32}; return ENG_OK;
    case 4: m_bytes = {0x1C, 0x62}; return ENG_OK;
    case 5: m_bytes = {0x1C, 0x63}; return ENG_OK;
    default: return ENG_E_NOT_SUPPORTED;
    }
}
