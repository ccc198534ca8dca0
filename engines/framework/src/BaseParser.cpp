// The held reply data and the common text-reply rule: '7', identifier, text, NUL.
#include "engine/EngineResult.h"
#include "engine/Parser.h"

#include <algorithm>

int CBaseParser::Parse(const ByteSeq&)
{
    m_data.clear();
    return ENG_E_FAILURE;
}

int CBaseParser::GetData(ByteSeq* out)
{
    if (!out)
        return ENG_E_ARGUMENT;
    out->clear();
    if (m_data.empty())
        return ENG_E_NO_DATA;
    *out = m_data;
    return ENG_OK;
}

int CBaseParser::ParseTextReply(const ByteSeq& received, uint8_t identifier)
{
    m_data.clear();
    if (received.empty())
        return ENG_E_NO_DATA;

    // Only the first '7' counts; a later one is not looked for.
    auto seven = std::find(received.begin(), received.end(), uint8_t(0x37));
    if (seven == received.end())
        return ENG_E_MISMATCH;
    const size_t id = static_cast<size_t>(seven - received.begin()) + 1;
    if (id >= received.size() || received[id] != identifier || id + 1 >= received.size())
        return ENG_E_MISMATCH;
    if (std::find(received.begin() + id + 1, received.end(), uint8_t(0)) == received.end())
        return ENG_E_MISMATCH;

    // The data run up to the last byte received, which is not taken.
    m_data.assign(received.begin() + id + 1, received.end() - 1);
    return ENG_OK;
}
