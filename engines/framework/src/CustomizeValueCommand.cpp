// The customize-value, SP-value and print-start-position functions of the user-setting commands.
#include "engine/CustomizeValueCommand.h"

#include "engine/EngineResult.h"

// Filters by function number before CUserSetupCommand builds the bytes.
int CCustomizeValueCommand::Build(uint8_t function, uint8_t parameter, const ByteSeq* data)
{
    switch (function) {
    case USF_SET_CUSTOMIZE:
    case USF_GET_CUSTOMIZE:
    case USF_SET_SP:
    case USF_GET_SP:
    case USF_GET_PRINT_START:
        return CUserSetupCommand::Build(function, parameter, data);
    case USF_SET_PRINT_START:
        // Without a data byte the base class would announce two bytes but append only one.
        if (data && !data->empty())
            return CUserSetupCommand::Build(function, parameter, data);
        break;
    default:
        break;
    }
    // Drops any earlier command, so GetBytes cannot return it after a refusal.
    m_bytes.clear();
    return ENG_E_NOT_SUPPORTED;
}
