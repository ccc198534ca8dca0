/*
 * Turns a function number, selector and data into the body of one frame, which BuildFrame wraps in
 * header, length and function byte.
 */
#include "ReceiptEnhanceCommand.h"

#include "engine/EngineResult.h"

uint8_t CReceiptEnhanceCommand::SelectorOf(int kind)
{
    switch (kind) {
    case 1: return 0x30;
    case 2: return 0x31;
    case 3: return 0x32;
    default: return 0xFF;
    }
}

int CReceiptEnhanceCommand::Build(uint8_t function, uint8_t parameter, const ByteSeq* data)
{
    m_bytes.clear();
    static const ByteSeq header = {0x1C, 0x28, 0x45};
    ByteSeq body = {0x02};
    if (function == 60) {
        // A cancel keeps a parameter of 0xFF and ignores data, so its length stays 6; the other
        // functions drop 0xFF.
        body.push_back(parameter);
        body.push_back('C');
        body.push_back('L');
        body.push_back('R');
        return BuildFrame(header, function, body);
    }
    if (function < 61 || function > 64)
        return ENG_E_NOT_SUPPORTED;
    if (parameter != 0xFF)
        body.push_back(parameter);
    if (data)
        body.insert(body.end(), data->begin(), data->end());
    return BuildFrame(header, function, body);
}
