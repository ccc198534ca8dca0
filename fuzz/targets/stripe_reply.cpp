// A stripe reader's review-all-settings reply. A reply read, built back into a full settings
// packet and read again gives the same fields, and the packet carries every item that it must
// for that reader. The texts of the data-editing records are made too.
#include "FuzzCheck.h"
#include "StripeFields.h"

#include "stripetuner/CharNames.h"
#include "stripetuner/FirmwareInfo.h"
#include "stripetuner/FormulaText.h"
#include "stripetuner/ReaderPacket.h"
#include "stripetuner/ReaderConfig.h"
#include "stripetuner/SettingsPackets.h"
#include "stripetuner/SettingsReply.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

using namespace stripetuner;

namespace {

const int32_t kFamilies[] = {kFamilyStandard, kFamilyValue, kFamilySecure};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The reader the reply came from: its interface, family and firmware decide what the
    // packets carry.
    const int interfaceType = data[0] % 6;
    const int32_t family = kFamilies[data[0] / 6 % 3];
    const double firmware = 3.0 + data[1] % 64 / 100.0;
    // A copy of its own, so the reply ends where its length says.
    const size_t length = size - 2;
    std::unique_ptr<uint8_t[]> reply(new uint8_t[length]);
    std::memcpy(reply.get(), data + 2, length);

    ReaderConfig first(interfaceType);
    first.family = family;
    first.firmware = firmware;
    if (!ParseSettingsReply(reply.get(), length, &first))
        return 0;

    // The texts the settings dialogs and the report show for what was read.
    for (int f = 0; f < 4; ++f)
        FormatFormula(first.formulas[f], f);
    for (const CustomCardSet& set : first.customSets)
        for (const Bytes& rule : set.rules)
            FormatRule(rule);
    for (const Bytes& field : first.addedFields)
        BytesToText(field);
    ParseFirmwareVersion(std::string(reply.get(), reply.get() + length));
    FamilyFromFirmwareText(std::string(reply.get(), reply.get() + length));

    std::vector<uint8_t> packet;
    if (!stripefuzz::Build(first, stripefuzz::Packet::kFull, packet))
        return 0;  // more than a packet holds: the program says so and sends nothing
    ReaderConfig second(interfaceType);
    second.family = family;
    second.firmware = firmware;
    FUZZ_CHECK(ParseSettingsReply(packet.data(), packet.size(), &second), "a built packet reads back");
    stripefuzz::SameFields(first, second, packet, stripefuzz::Packet::kFull);
    return 0;
}
