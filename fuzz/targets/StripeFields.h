#pragma once
// The items that each settings packet must carry for a reader, and the fields of two
// stripe-reader settings models that a packet carries.
#include "FuzzCheck.h"

#include "stripetuner/ReaderConfig.h"
#include "stripetuner/ReaderPacket.h"
#include "stripetuner/SettingsPackets.h"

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

enum class Packet { kBasic, kFull, kDataEdit };

// The items, in order, that a packet built from c must carry: what the reader's family,
// firmware and interface call for, worked out here on its own and not by the builders.
inline std::vector<uint8_t> CarriedItems(const ReaderConfig& c, Packet kind)
{
    std::vector<uint8_t> ids;
    auto add = [&ids](std::initializer_list<uint8_t> list) { ids.insert(ids.end(), list); };
    auto addRange = [&ids](uint8_t first, uint8_t last) {
        for (int id = first; id <= last; ++id)
            ids.push_back(uint8_t(id));
    };
    auto addBlocks = [&] {
        add({kBlockAddedFields, kBlockCustomSet1, kBlockFormulas});
        if (c.firmware > 3.32)
            add({kBlockCustomSet2});
    };
    if (kind == Packet::kDataEdit) {
        addBlocks();
        return ids;
    }
    add({kTerminalType, kBeepVolume, kInterCharDelay, kHandShake, kStopBit, kBaudRate, kDataBit, kParity, kXOnChar,
         kXOffChar, kTrackSelect, kTrackSeparator, kRs232DataFormat, kUicMagTekOptions, kTerminator});
    if (c.family != kFamilyValue && c.family != kFamilySecure)
        add({kDataEditing});
    add({kSendOutFormat, kEnableMsr, kFormatDirection, kSendLrc});
    if (kind == Packet::kFull || c.omitHidFormat != 1)
        add({kHidFormat});
    addRange(kT1Start7, kT3Start5);
    add({kPreamble, kPostamble});
    if (kind == Packet::kFull)
        addBlocks();
    add({kT1End, kT2End, kT3End});
    if (kind == Packet::kFull || c.interfaceType == 3)
        add({kPollingInterval});
    add({kKeyboardLanguage, kHidden25});
    addRange(kTrack1Prefix, kTrack3Suffix);
    if (c.family == kFamilySecure) {
        add({kPrePan, kPostPan, kMaskChar});
        const uint8_t level = c.Get(kSecurityLevel);
        const bool dropped = level == '1' || (kind == Packet::kBasic && level == '4') ||
                             (level == '2' && c.Get(kEncryption) == '0');
        if (!dropped)
            add({kEncryption});
    }
    return ids;
}

// Builds one packet from c into a buffer of the size the program gives it; false when the
// model does not fit (the program then says so and sends nothing).
inline bool Build(const ReaderConfig& c, Packet kind, std::vector<uint8_t>& packet)
{
    packet.assign(2048, 0);
    size_t size = packet.size();
    const bool built = kind == Packet::kBasic  ? BuildBasicSettingsPacket(c, packet.data(), &size)
                       : kind == Packet::kFull ? BuildFullSettingsPacket(c, packet.data(), &size)
                                               : BuildDataEditPacket(c, packet.data(), &size);
    if (!built)
        return false;
    packet.resize(size);
    return true;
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

// A packet of `kind` built from a carries exactly the items it must, and b, read from it, holds
// the same value in every field that the packet carries.
inline void SameFields(const ReaderConfig& a, const ReaderConfig& b, const std::vector<uint8_t>& packet, Packet kind)
{
    const std::vector<uint8_t> carried = CarriedItems(a, kind);
    FUZZ_CHECK(ItemsOf(packet) == carried, "the packet carries the items its reader calls for, in order");
    for (uint8_t id : carried) {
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
