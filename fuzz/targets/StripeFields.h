#pragma once
// The fields of two stripe-reader settings models that a settings packet carries.
#include "FuzzCheck.h"

#include "stripetuner/ReaderConfig.h"
#include "stripetuner/ReaderPacket.h"

#include <algorithm>
#include <vector>

namespace stripefuzz {

using namespace stripetuner;

// The ids of the items a settings packet carries: STX, 'S', then id, length, data up to ETX.
inline std::vector<uint8_t> ItemsOf(const std::vector<uint8_t>& packet)
{
    std::vector<uint8_t> ids;
    size_t pos = 2;
    while (pos + 1 < packet.size() && packet[pos] != kEtx) {
        ids.push_back(packet[pos]);
        pos += 2 + packet[pos + 1];
    }
    return ids;
}

// What a string setting reads back as: a packet carries it up to its first NUL, and an empty
// one read back keeps the default.
inline Bytes SentString(const ReaderConfig& c, uint8_t id)
{
    const Bytes& text = c.GetString(id);
    Bytes sent(text.begin(), std::find(text.begin(), text.end(), 0));
    if (sent.empty()) {
        ReaderConfig defaults(c.interfaceType);
        ResetToDefaults(defaults);
        sent = defaults.GetString(id);
    }
    return sent;
}

// The fields of a and b that the packet carries are the same.
inline void SameFields(const ReaderConfig& a, const ReaderConfig& b, const std::vector<uint8_t>& packet)
{
    for (uint8_t id : ItemsOf(packet)) {
        if (IsByteSetting(id))
            FUZZ_CHECK(a.Get(id) == b.Get(id), "a one-byte setting survives the round trip");
        else if (IsStringSetting(id))
            FUZZ_CHECK(SentString(a, id) == b.GetString(id), "a string setting survives the round trip");
        else if (id == kBlockAddedFields)
            FUZZ_CHECK(a.addedFields == b.addedFields, "the added fields survive the round trip");
        else if (id == kBlockFormulas)
            for (int i = 0; i < 4; ++i)
                FUZZ_CHECK(a.formulas[i] == b.formulas[i], "the formulas survive the round trip");
        else if (id == kBlockCustomSet1 || id == kBlockCustomSet2) {
            const int s = id == kBlockCustomSet1 ? 0 : 1;
            FUZZ_CHECK(a.customSets[s].rules == b.customSets[s].rules, "the field rules survive the round trip");
            for (int t = 0; t < 3; ++t) {
                FUZZ_CHECK(a.customSets[s].lengthLimit[t] == b.customSets[s].lengthLimit[t], "length limits survive");
                FUZZ_CHECK(a.customSets[s].matchString[t] == b.customSets[s].matchString[t], "match strings survive");
            }
        }
    }
}

}  // namespace stripefuzz
