// "<number>" 0x1F "<value>": the reply must name the setting asked for.
#include "engine/CustomizeValueParser.h"

#include "engine/EngineResult.h"

#include <algorithm>

int CCustomizeValueParser::Parse(const ByteSeq& received)
{
    const int result = CUserSetupParser::Parse(received);
    if (result != ENG_OK)
        return result;

    ByteSeq text = m_data;
    m_data.clear();
    if (text.empty())
        return ENG_E_MISMATCH;
    text.push_back(0x00);

    const auto unit = std::find(text.begin(), text.end(), uint8_t(0x1F));
    if (unit == text.end())
        return ENG_E_MISMATCH;

    // The setting number in decimal; only the number asked for is accepted.
    unsigned number = 0;
    if (unit == text.begin())
        return ENG_E_MISMATCH;
    for (auto it = text.begin(); it != unit; ++it) {
        if (*it < '0' || *it > '9')
            return ENG_E_MISMATCH;
        number = number * 10 + (*it - '0');
        if (number > 255)
            return ENG_E_MISMATCH;
    }
    if (number != m_argument)
        return ENG_E_MISMATCH;

    const auto nul = std::find(unit + 1, text.end(), uint8_t(0x00));
    m_data.assign(unit + 1, nul);
    return ENG_OK;
}
