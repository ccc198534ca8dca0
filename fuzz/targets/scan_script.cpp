// The scanner stand-in's script of arbitrary text. A script that parses has only documents and
// errors in its queue; one that does not names the line it stopped at.
#include "FuzzCheck.h"

#include "ScanScript.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    kssim::SimScript script;
    std::string error;
    if (!kssim::ParseScanScript(text, script, error))
        FUZZ_CHECK(!error.empty(), "a refused script says why");
    return 0;
}
