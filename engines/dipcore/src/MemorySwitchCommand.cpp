/*
 * Limits the user setup command to the two memory switch functions and leaves the framing to the
 * base class.
 */
#include "MemorySwitchCommand.h"

#include "engine/EngineResult.h"

int CMemorySwitchCommand::Build(uint8_t function, uint8_t parameter, const ByteSeq* data)
{
    // Clearing drops an earlier frame, so GetBytes cannot hand out a stale command after a
    // refusal.
    if (function != USF_SET_MEMORY_SWITCH && function != USF_GET_MEMORY_SWITCH) {
        m_bytes.clear();
        return ENG_E_NOT_SUPPORTED;
    }
    return CUserSetupCommand::Build(function, parameter, data);
}
