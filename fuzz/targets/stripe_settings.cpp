// A stripe-reader settings model made from the input, built into each settings packet (basic,
// full, data-edit) and read back. Each packet carries exactly the items its reader calls for,
// and every setting it carries reads back as the model held it. The model's one-byte settings
// come straight from the input, so that two settings seldom share a value: a reader that stores
// one setting's value in another's place shows.
#include "FuzzCheck.h"
#include "StripeFields.h"

#include "stripetuner/SettingsReply.h"

using namespace stripetuner;

namespace {

const int32_t kFamilies[] = {kFamilyStandard, kFamilyValue, kFamilySecure};
const uint8_t kStringIds[] = {kTrack1Prefix, kTrack2Prefix, kTrack3Prefix, kTrack1Suffix,
                              kTrack2Suffix, kTrack3Suffix, kPreamble, kPostamble};
const size_t kLongestString = 24;

ReaderConfig ForReader(const ReaderConfig& model)
{
    ReaderConfig c(model.interfaceType);
    c.family = model.family;
    c.firmware = model.firmware;
    c.omitHidFormat = model.omitHidFormat;
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader: interface, family, firmware and the clone flag; then every one-byte setting;
    // then the strings, each a length and its bytes; the rest is a settings reply that gives the
    // data-editing lists.
    fuzz::Input in(data, size);
    const uint8_t reader = in.Byte();
    ReaderConfig model(reader % 6);
    model.family = kFamilies[reader / 6 % 3];
    model.omitHidFormat = reader / 18 % 2;
    model.firmware = 3.0 + in.Byte() % 64 / 100.0;
    for (int id = 0; id < 256; ++id)
        if (IsByteSetting(uint8_t(id)))
            model.Set(uint8_t(id), in.Byte());
    for (uint8_t id : kStringIds)
        model.SetString(id, in.Take(in.Byte() % (kLongestString + 1)));
    const std::vector<uint8_t> reply = in.Rest();
    ReaderConfig lists = ForReader(model);
    if (!reply.empty() && ParseSettingsReply(reply.data(), reply.size(), &lists))
        static_cast<DataEditConfig&>(model) = lists;

    for (stripefuzz::Packet kind : {stripefuzz::Packet::kBasic, stripefuzz::Packet::kFull, stripefuzz::Packet::kDataEdit}) {
        std::vector<uint8_t> packet;
        if (!stripefuzz::Build(model, kind, packet))
            continue;  // more than a packet holds: the program says so and sends nothing
        FUZZ_CHECK(packet.size() >= 4 && packet[0] == kStx && packet[1] == kLetterSet, "STX 'S' opens the packet");
        FUZZ_CHECK(packet[packet.size() - 2] == kEtx, "ETX before the LRC");
        FUZZ_CHECK(ComputeLrc(packet.data(), packet.size() - 1) == packet.back(), "the LRC closes the packet");
        ReaderConfig read = ForReader(model);
        FUZZ_CHECK(ParseSettingsReply(packet.data(), packet.size(), &read), "a built packet reads back");
        stripefuzz::SameFields(model, read, packet, kind);
    }
    return 0;
}
