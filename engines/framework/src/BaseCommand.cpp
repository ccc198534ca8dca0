// The held command bytes and the common frame with a 16-bit parameter count.
#include "engine/Commander.h"
#include "engine/EngineResult.h"

#include <cstddef>

int CBaseCommand::Build(uint8_t, uint8_t, const ByteSeq*)
{
    m_bytes.clear();
    return ENG_E_FAILURE;
}

int CBaseCommand::GetBytes(ByteSeq* out)
{
    if (!out)
        return ENG_E_ARGUMENT;
    out->clear();
    if (m_bytes.empty())
        return ENG_E_NO_DATA;
    *out = m_bytes;
    return ENG_OK;
}

int CBaseCommand::BuildFrame(const ByteSeq& header, uint8_t function, const ByteSeq& data)
{
    // The count covers the function byte and the data; it has 16 bits.
    if (header.empty() || data.size() + 1 > 0xFFFFu)
        return ENG_E_ARGUMENT;
    const size_t count = data.size() + 1;
    m_bytes.insert(m_bytes.end(), header.begin(), header.end());
    m_bytes.push_back(static_cast<uint8_t>(count & 0xFF));
    m_bytes.push_back(static_cast<uint8_t>((count >> 8) & 0xFF));
    m_bytes.push_back(function);
    m_bytes.insert(m_bytes.end(), data.begin(), data.end());
    return ENG_OK;
}
