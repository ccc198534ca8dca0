// Entering and leaving the user-setting mode.
#include "engine/ModeChange.h"

#include "engine/EngineResult.h"
#include "engine/ModeChangeCommand.h"
#include "engine/UserSetupParser.h"

// Builds the mode commands and either runs them through the exchange or hands out their bytes.
// Entering waits for a reply that the parser must accept; leaving passes no parser and ends once
// the bytes are sent.
int CModeChange::ModeIn()
{
    if (!m_comm)
        return ENG_E_ARGUMENT;
    CModeChangeCommand command;
    const int built = command.Build(1, kNoParameter, nullptr);
    if (built != ENG_OK)
        return built;
    CModeChangeParser parser(USF_MODE_IN, 255);
    return m_comm->Execute(&command, &parser, kModeInTimeoutMs);
}

int CModeChange::ModeOut()
{
    if (!m_comm)
        return ENG_E_ARGUMENT;
    CModeChangeCommand command;
    const int built = command.Build(2, kNoParameter, nullptr);
    if (built != ENG_OK)
        return built;
    return m_comm->Execute(&command, nullptr, kModeOutTimeoutMs);
}

int CModeChange::GetModeCommand(uint8_t type, ByteSeq* out)
{
    if (!out)
        return ENG_E_ARGUMENT;
    // Cleared before the type check, so a refused type leaves the caller an empty sequence rather
    // than old bytes.
    out->clear();
    if (type != 1 && type != 2)
        return ENG_E_NOT_SUPPORTED;
    CModeChangeCommand command;
    const int built = command.Build(type, kNoParameter, nullptr);
    if (built != ENG_OK)
        return built;
    command.GetBytes(out);
    return built;
}
