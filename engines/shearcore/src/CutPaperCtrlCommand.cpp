/*
 * Builds the frame of a supported GS ( G function by joining the optional parameter and the data
 * into one body.
 */
#include "CutPaperCtrlCommand.h"

#include "engine/EngineResult.h"

int CCutPaperCtrlCommand::Build(uint8_t function, uint8_t parameter, const ByteSeq* data)
{
    m_bytes.clear();
    switch (function) {
    case 32: case 48: case 60: case 61:
    case 80: case 81: case 82: case 83: case 84: case 85:
        break;
    default:
        return ENG_E_NOT_SUPPORTED;
    }
    ByteSeq body;
    // Function 60 with 0xFF and data 01 00 02 gets length 4: function byte plus three.
    if (parameter != 0xFF)
        body.push_back(parameter);
    if (data)
        body.insert(body.end(), data->begin(), data->end());
    static const ByteSeq header = {0x1D, 0x28, 0x47};
    return BuildFrame(header, function, body);
}
