// Every engine reply parser on arbitrary received bytes. Its data on success is a run of what
// was received, and a failed parse holds no data.
#include "FuzzCheck.h"

#include "CheckPaperParser.h"
#include "CutPaperCtrlParser.h"
#include "MemorySwitchParser.h"
#include "ReceiptEnhanceParser.h"
#include "engine/CustomizeValueParser.h"
#include "engine/EngineResult.h"
#include "engine/ModelSpecificParser.h"
#include "engine/TransmitStatus.h"
#include "engine/UserSetupParser.h"

#include <memory>

namespace {

// Builds one of the reply parsers from the input's first three bytes and gives it the remaining
// bytes as a device reply. The entry point parses, fetches the data, and checks both against the
// result code. It then parses again on the same object, so state left by the first parse must not
// change the outcome.
std::unique_ptr<IParser> MakeParser(uint8_t kind, uint8_t function, uint8_t argument)
{
    switch (kind % 10) {
    case 0: return std::make_unique<CUserSetupParser>(function, argument);
    case 1: return std::make_unique<CModeChangeParser>(function, argument);
    case 2: return std::make_unique<CCustomizeValueParser>(function, argument);
    case 3: return std::make_unique<CModelSpecificParser>();
    case 4: return std::make_unique<CTransmitStatusParser>(function);
    case 5: return std::make_unique<CMemorySwitchParser>(function, argument);
    case 6: return std::make_unique<CCheckPaperParser>(function);
    case 7: return std::make_unique<CCutPaperCtrlParser>(function);
    case 8: return std::make_unique<CReceiptEnhanceParser>(function);
    // Fixes the function at 61, so about one kind byte in ten reaches it whatever the function
    // byte holds.
    default: return std::make_unique<CReceiptEnhanceParser>(61);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t kind = in.Byte();
    const uint8_t function = in.Byte();
    const uint8_t argument = in.Byte();
    // Missing bytes read as zero, so an empty input tests kind 0 with an empty reply.
    const ByteSeq received = in.Rest();

    std::unique_ptr<IParser> parser = MakeParser(kind, function, argument);
    const int result = parser->Parse(received);
    ByteSeq out;
    const int got = parser->GetData(&out);
    if (result == ENG_OK) {
        // An empty run counts as a match, so success without data passes.
        FUZZ_CHECK(fuzz::IsRunOf(out, received), "the parsed data is a run of the reply");
    } else if (result != ENG_NEED_ACK) {
        FUZZ_CHECK(got != ENG_OK && out.empty(), "a refused reply leaves no data");
    }
    // A second parse of the same bytes gives the same result.
    FUZZ_CHECK(parser->Parse(received) == result, "parsing is repeatable");
    return 0;
}
