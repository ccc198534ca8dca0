// GS ( E 1 "IN" and GS ( E 2 "OUT".
#include "engine/ModeChangeCommand.h"

#include "engine/EngineResult.h"

// Supplies the fixed text each mode function carries and lets CUserSetupCommand frame it. Type 1
// gives 1D 28 45 03 00 01 49 4E.
int CModeChangeCommand::Build(uint8_t type, uint8_t, const ByteSeq*)
{
    m_bytes.clear();
    if (type == 1) {
        const ByteSeq in = {'I', 'N'};
        return CUserSetupCommand::Build(USF_MODE_IN, kNoParameter, &in);
    }
    if (type == 2) {
        const ByteSeq out = {'O', 'U', 'T'};
        return CUserSetupCommand::Build(USF_MODE_OUT, kNoParameter, &out);
    }
    return ENG_E_NOT_SUPPORTED;
}
