// The engines' reply decoders (top and bottom logo, the extended logo settings, both check
// reads, the cutter value) on an arbitrary device reply, through the real exchange with a
// scripted communication object in virtual time.
#include "FuzzCheck.h"

#include "Polishcore.h"
#include "Shearcore.h"
#include "engine/EngineResult.h"
#include "enginetest/FakeComm.h"
#include "enginetest/VirtualClock.h"

#include <cstring>

using enginetest::FakeComm;
using enginetest::ScopedVirtualClock;

// Turns one fuzz input into a scripted device reply and runs one engine decoder on it. The first
// byte picks the decoder, the second is the mode for check reads, and the rest is the reply,
// queued before the engine asks for it. Clock, communication object and engine are new for each
// input, so no run affects the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t which = in.Byte();
    const uint8_t mode = in.Byte();
    const ByteSeq reply = in.Rest();

    ScopedVirtualClock clock;
    FakeComm comm(clock);
    comm.Reply(reply);

    switch (which % 6) {
    case 0:
    case 1: {
        CPolishcore engine(&comm);
        LogoRecord record = {};
        // Cases 0 and 1 become kinds 1 and 2.
        record.kind = static_cast<uint8_t>(which % 6 + 1);
        const int result = engine.GetLogo(&record);
        if (result == ENG_OK)
            FUZZ_CHECK(record.alignment <= 2 || record.alignment == 255, "a known alignment or none");
        break;
    }
    case 2: {
        CPolishcore engine(&comm);
        LogoExtendedPair pairs[5];
        const int result = engine.GetLogoExtended(pairs, 5);
        if (result == ENG_OK) {
            for (uint8_t i = 0; i < 5; ++i) {
                FUZZ_CHECK(pairs[i].item == i + 1, "items 1 to 5 in order");
                FUZZ_CHECK(pairs[i].value <= 1 || pairs[i].value == 255, "on, off or unknown");
            }
        }
        break;
    }
    case 3:
    case 4: {
        CShearcore engine(&comm);
        engine.SetReadMode(which % 6 == 3 ? 0 : 1);
        CheckReadResult result;
        // The 0xAA fill proves that ReadCheck itself clears the reserved bytes. Its return value
        // is not looked at, so this must hold for refused replies too.
        std::memset(&result, 0xAA, sizeof result);
        engine.ReadCheck(mode, &result);
        for (uint8_t b : result.reserved)
            FUZZ_CHECK(b == 0, "the reserved bytes stay zero");
        break;
    }
    default: {
        CShearcore engine(&comm);
        uint8_t value = 0;
        // Neither result nor value is checked; the decoder only has to get through any reply.
        engine.GetFn32Value(&value);
        break;
    }
    }
    return 0;
}
