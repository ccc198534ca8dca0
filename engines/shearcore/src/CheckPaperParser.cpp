/*
 * Finds the start marker in a check reader reply and keeps the data behind it in m_data.
 */
#include "CheckPaperParser.h"

#include "engine/EngineResult.h"

#include <algorithm>

int CCheckPaperParser::Parse(const ByteSeq& received)
{
    m_data.clear();
    if (received.empty())
        return ENG_E_NO_DATA;
    const size_t n = received.size();
    size_t start = n;
    for (size_t i = 0; i < n; ++i) {
        if (received[i] == 0x5F) {
            start = i + 1;
            break;
        }
        if (received[i] == 0x37 && i + 1 < n && received[i + 1] == 0x2A) {
            start = i + 2;
            break;
        }
    }
    // A marker at the very end gives start == n and is refused like a missing one.
    if (start >= n)
        return ENG_E_MISMATCH;
    if (std::find(received.begin() + start, received.end(), 0x00) == received.end())
        return ENG_E_MISMATCH;
    m_data.assign(received.begin() + start, received.end() - 1);
    return ENG_OK;
}
