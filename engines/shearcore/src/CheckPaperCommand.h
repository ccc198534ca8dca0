#pragma once
// FS commands of the check reader: FS a 0 n (read a check), FS a 1, FS a 2, FS b, FS c.
#include "engine/Commander.h"

class CCheckPaperCommand : public CBaseCommand {
public:
    // 1 -> 1C 61 30 n (n the first data byte, 0 when none); 2 -> 1C 61 31; 3 -> 1C 61 32;
    // 4 -> 1C 62; 5 -> 1C 63; other functions -9995. The parameter is not used.
    int Build(uint8_t function, uint8_t parameter, const ByteSeq* data) override;
};
