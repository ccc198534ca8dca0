/*
 * Refuses a report without data; CMemorySwitch::Get checks the count and values of the characters.
 */
#include "MemorySwitchParser.h"

#include "engine/EngineResult.h"

int CMemorySwitchParser::Parse(const ByteSeq& received)
{
    const int result = CUserSetupParser::Parse(received);
    if (result != ENG_OK)
        return result;
    if (m_data.empty())
        return ENG_E_MISMATCH;
    return ENG_OK;
}
