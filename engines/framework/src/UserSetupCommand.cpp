// GS ( E frames, and the two GS ( z commands of the print start position.
#include "engine/UserSetupCommand.h"

#include "engine/EngineResult.h"

// Writes the print-start commands out directly and has BuildFrame assemble the rest.
int CUserSetupCommand::Build(uint8_t function, uint8_t parameter, const ByteSeq* data)
{
    // BuildFrame appends, so leftover bytes would end up in front of the new frame.
    m_bytes.clear();
    if (function == USF_GET_PRINT_START) {
        m_bytes = {0x1D, 0x28, 0x7A, 0x01, 0x00, 0xD3};
        return ENG_OK;
    }
    if (function == USF_SET_PRINT_START) {
        m_bytes = {0x1D, 0x28, 0x7A, 0x02, 0x00, 0xD2};
        if (data && !data->empty())
            m_bytes.push_back((*data)[0]);
        return ENG_OK;
    }

    // Function 5 with data 05 2C 01 and no parameter gives 1D 28 45 04 00 05 05 2C 01.
    ByteSeq body;
    if (parameter != kNoParameter)
        body.push_back(parameter);
    if (data)
        body.insert(body.end(), data->begin(), data->end());
    const int result = BuildFrame({0x1D, 0x28, 0x45}, function, body);
    if (result != ENG_OK)
        m_bytes.clear();
    return result;
}
