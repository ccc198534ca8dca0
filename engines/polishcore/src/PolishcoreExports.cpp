// Polishcore.dll's exports: the four that every engine library has; every other operation is
// called through the engine object. Nothing is thrown across them.
#include "Polishcore.h"

#include "engine/EngineExports.h"

extern "C" {

ENGINE_SHARED_EXPORTS(IPolishcore, CPolishcore)

}  // extern "C"
