// Communication results (0, 0x80000000 + n) to engine results.
#include "engine/EngineBase.h"
#include "engine/EngineResult.h"

namespace {

// Turns a communication result into an engine result by searching a table row by row up to its end
// marker.
struct CommResultPair {
    uint32_t comm;
    int engine;
};

const uint32_t kTableEnd = 0xFFFFFFFFu;

// Several codes share one engine result, so the mapping cannot be reversed. The marker row must
// stay last, since the search never reads beyond it.
const CommResultPair kCommResults[] = {
    {0x00000000u, ENG_OK},
    {0x80000000u, ENG_E_FAILURE},
    {0x80000001u, ENG_E_COMM},
    {0x80000002u, ENG_E_COMM},
    {0x80000003u, ENG_E_TIMEOUT},
    {0x80000004u, ENG_E_COMM_45},
    {0x80000005u, ENG_E_COMM_50},
    {0x80000006u, ENG_E_COMM_50},
    {0x80000007u, ENG_E_COMM_50},
    {0x80000008u, ENG_E_COMM_50},
    {0x80000009u, ENG_E_COMM_50},
    {0x8000000Au, ENG_E_COMM_50},
    {0x8000000Bu, ENG_E_PORT_IN_USE},
    {0x8000000Cu, ENG_E_ARGUMENT},
    {0x8000000Du, ENG_E_NO_DATA},
    {kTableEnd, ENG_E_FAILURE},
};

}  // namespace

int CEngineBase::MapCommError(uint32_t commResult)
{
    for (const CommResultPair* p = kCommResults; p->comm != kTableEnd; ++p) {
        if (p->comm == commResult)
            return p->engine;
    }
    // Unlisted codes end here, and so does kTableEnd itself, because the loop stops before
    // comparing it.
    return ENG_E_FAILURE;
}
