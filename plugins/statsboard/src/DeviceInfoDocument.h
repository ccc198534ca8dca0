#pragma once
// The JSON document of the device-information engine, as this library reads it: the engine's
// GetJOSNParser(0, address of a document pointer) hands it out (1 success); its operation 4
// reads the text at a key path into a buffer (1 success; -5001 when the buffer is too small,
// with the needed size written back).
#include "services/IOutsideEngines.h"
