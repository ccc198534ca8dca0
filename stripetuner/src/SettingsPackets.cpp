/*
 * Serialises a ReaderConfig into settings packets of three extents: basic, full, and data editing
 * alone. Each builder checks its arguments, writes STX, the set letter and a sequence of id,
 * length and content items through a PacketWriter, and lets Finish add ETX and the check byte. The
 * writer carries size and error state through all the helpers, so they return nothing and the
 * outcome is judged once, at the end. ReplyWalker reads the same item layouts back.
 */
#include "stripetuner/SettingsPackets.h"

#include "stripetuner/ReaderPacket.h"

#include <cstring>

namespace stripetuner {

namespace {

const double kCustom2Firmware = 3.32;

// Appends bytes without ever passing the capacity; remembers how many it would have needed and
// whether a length byte could not hold its count.
class PacketWriter {
public:
    PacketWriter(uint8_t* out, size_t capacity) : m_out(out), m_capacity(capacity) {}

    // Counts bytes beyond the capacity without storing them, so Finish can report the size that
    // would have been enough.
    void Put(uint8_t b) {
        if (m_size < m_capacity) m_out[m_size] = b;
        ++m_size;
    }
    void Put(const Bytes& bytes) {
        for (uint8_t b : bytes) Put(b);
    }
    // A length byte for a count; a count above 255 spoils the packet.
    void PutLength(size_t n) {
        // The truncated byte is still written, but the flag makes Finish refuse the packet.
        if (n > 255) m_bad = true;
        Put(static_cast<uint8_t>(n));
    }
    // Can exceed the capacity; check Fits before using it as an index.
    size_t Size() const { return m_size; }
    bool Fits() const { return m_size <= m_capacity; }
    bool Bad() const { return m_bad; }
    // Nothing clears the mark, so one bad item spoils the whole packet.
    void MarkBad() { m_bad = true; }

private:
    uint8_t* m_out;
    size_t m_capacity;
    size_t m_size = 0;
    bool m_bad = false;
};

// Cuts at the first zero byte: 'A', 'B', 0, 'C' gives 'A', 'B'.
Bytes UpToNul(const Bytes& s) {
    Bytes r;
    for (uint8_t b : s) {
        if (b == 0) break;
        r.push_back(b);
    }
    return r;
}

void PutByteItem(PacketWriter& w, const ReaderConfig& c, uint8_t id) {
    w.Put(id);
    w.Put(1);
    w.Put(c.Get(id));
}

void PutByteItems(PacketWriter& w, const ReaderConfig& c, std::initializer_list<uint8_t> ids) {
    for (uint8_t id : ids) PutByteItem(w, c, id);
}

// The count is sent twice, first including its own byte: "AB" becomes id, 3, 2, 'A', 'B', and an
// empty string becomes id, 1, 0.
void PutStringItem(PacketWriter& w, const ReaderConfig& c, uint8_t id) {
    Bytes s = UpToNul(c.GetString(id));
    // At 255 characters the outer length would be 256, which no longer fits in its byte.
    if (s.size() > 254) w.MarkBad();
    w.Put(id);
    w.PutLength(s.size() + 1);
    w.Put(static_cast<uint8_t>(s.size()));
    w.Put(s);
}

void PutStrings(PacketWriter& w, const ReaderConfig& c) {
    // Relies on the prefix and suffix ids being consecutive.
    for (uint8_t id = kTrack1Prefix; id <= kTrack3Suffix; ++id) PutStringItem(w, c, id);
}

void PutAddedFields(PacketWriter& w, const ReaderConfig& c) {
    size_t count = c.addedFields.size();
    if (count > kMaxAddedFields) w.MarkBad();
    w.Put(kBlockAddedFields);
    // Each record is one length byte plus kMaxAddedFieldLength bytes padded with zeros. The 9 has
    // to agree with that constant, or the block length would not match the bytes written below;
    // two fields give 18.
    w.PutLength(9 * count);
    for (const Bytes& f : c.addedFields) {
        if (f.size() > kMaxAddedFieldLength) w.MarkBad();
        size_t n = f.size() < kMaxAddedFieldLength ? f.size() : kMaxAddedFieldLength;
        w.Put(static_cast<uint8_t>(n));
        for (size_t i = 0; i < kMaxAddedFieldLength; ++i) w.Put(i < n ? f[i] : 0);
    }
}

// The stored records already hold their own headers and are copied as they are: the length limits
// of all three tracks, then the match strings, then the rules. Together they must stay within 255
// bytes.
void PutCustomSet(PacketWriter& w, const CustomCardSet& set, uint8_t id) {
    Bytes content;
    for (int t = 0; t < 3; ++t) content.insert(content.end(), set.lengthLimit[t].begin(), set.lengthLimit[t].end());
    for (int t = 0; t < 3; ++t) content.insert(content.end(), set.matchString[t].begin(), set.matchString[t].end());
    for (const Bytes& r : set.rules) content.insert(content.end(), r.begin(), r.end());
    w.Put(id);
    w.PutLength(content.size());
    w.Put(content);
}

// Writes four entries, each closed by 0xFF. An empty formula is 0x00, 0xFF; two codes in format 0
// give 3, 0xE0, the codes, 0xFF, where the 3 counts the format byte and the codes but not the
// 0xFF.
void PutFormulas(PacketWriter& w, const ReaderConfig& c, bool secondIsCustom2) {
    Bytes content;
    for (int f = 0; f < 4; ++f) {
        const Bytes& codes = c.formulas[f];
        if (codes.empty()) {
            content.push_back(0x00);
        } else {
            if (codes.size() + 1 > 255) w.MarkBad();
            content.push_back(static_cast<uint8_t>(codes.size() + 1));
            // The second format has two possible ids; ReplyWalker stores either of them in the
            // same formula.
            content.push_back(f == kFormatSecond && secondIsCustom2 ? 0xE4 : static_cast<uint8_t>(0xE0 + f));
            content.insert(content.end(), codes.begin(), codes.end());
        }
        content.push_back(0xFF);
    }
    w.Put(kBlockFormulas);
    w.PutLength(content.size());
    w.Put(content);
}

void PutSecurity(PacketWriter& w, const ReaderConfig& c, bool dropForLevel4) {
    PutByteItems(w, c, {kPrePan, kPostPan, kMaskChar});
    uint8_t level = c.Get(kSecurityLevel);
    // The encryption item is left out at level '1', at level '2' while encryption is '0', and at
    // level '4' if the caller asks for it. Level '2' with encryption '1' does send it.
    bool drop = level == '1' || (dropForLevel4 && level == '4') || (level == '2' && c.Get(kEncryption) == '0');
    if (!drop) PutByteItem(w, c, kEncryption);
}

void PutHead(PacketWriter& w, const ReaderConfig& c) {
    w.Put(kStx);
    w.Put(kLetterSet);
    PutByteItems(w, c, {kTerminalType, kBeepVolume, kInterCharDelay, kHandShake, kStopBit, kBaudRate, kDataBit,
                        kParity, kXOnChar, kXOffChar, kTrackSelect, kTrackSeparator, kRs232DataFormat,
                        kUicMagTekOptions, kTerminator});
    if (c.family != kFamilyValue && c.family != kFamilySecure) PutByteItem(w, c, kDataEditing);
    PutByteItems(w, c, {kSendOutFormat, kEnableMsr, kFormatDirection, kSendLrc});
}

// On success inoutSize is the packet length. If the buffer is too small it is the length needed,
// so the caller can retry; for a spoiled packet it is 0, since no larger buffer would help.
bool Finish(PacketWriter& w, uint8_t* out, size_t* inoutSize) {
    w.Put(kEtx);
    if (w.Bad()) {
        *inoutSize = 0;
        return false;
    }
    // One more for the check byte, which is not in the writer's count: 40 bytes up to ETX need 41.
    size_t needed = w.Size() + 1;
    if (!w.Fits() || needed > *inoutSize) {
        *inoutSize = needed;
        return false;
    }
    out[w.Size()] = ComputeLrc(out, w.Size());
    *inoutSize = needed;
    return true;
}

bool CheckArgs(uint8_t* out, size_t* inoutSize) {
    if (!inoutSize) return false;
    // A buffer below the minimum is refused with size 0, before any needed length is worked out.
    if (!out || *inoutSize < kMinSettingsCapacity) {
        *inoutSize = 0;
        return false;
    }
    return true;
}

}  // namespace

// Leaves out the added fields, custom card sets and formulas, and sends the polling interval only
// for interface type 3.
bool BuildBasicSettingsPacket(const ReaderConfig& c, uint8_t* out, size_t* inoutSize) {
    if (!CheckArgs(out, inoutSize)) return false;
    PacketWriter w(out, *inoutSize);
    PutHead(w, c);
    if (c.omitHidFormat != 1) PutByteItem(w, c, kHidFormat);
    for (uint8_t id = kT1Start7; id <= kT3Start5; ++id) PutByteItem(w, c, id);
    PutStringItem(w, c, kPreamble);
    PutStringItem(w, c, kPostamble);
    PutByteItems(w, c, {kT1End, kT2End, kT3End});
    if (c.interfaceType == 3) PutByteItem(w, c, kPollingInterval);
    PutByteItems(w, c, {kKeyboardLanguage, kHidden25});
    PutStrings(w, c);
    if (c.family == kFamilySecure) PutSecurity(w, c, true);
    return Finish(w, out, inoutSize);
}

// Sends the HID format and polling interval unconditionally, and keeps the encryption item at
// level '4', unlike the basic packet.
bool BuildFullSettingsPacket(const ReaderConfig& c, uint8_t* out, size_t* inoutSize) {
    if (!CheckArgs(out, inoutSize)) return false;
    PacketWriter w(out, *inoutSize);
    PutHead(w, c);
    PutByteItem(w, c, kHidFormat);
    for (uint8_t id = kT1Start7; id <= kT3Start5; ++id) PutByteItem(w, c, id);
    PutStringItem(w, c, kPreamble);
    PutStringItem(w, c, kPostamble);
    PutAddedFields(w, c);
    PutCustomSet(w, c.customSets[0], kBlockCustomSet1);
    PutFormulas(w, c, c.firmware >= kCustom2Firmware || c.family != kFamilyStandard);
    if (c.firmware > kCustom2Firmware) PutCustomSet(w, c.customSets[1], kBlockCustomSet2);
    PutByteItems(w, c, {kT1End, kT2End, kT3End, kPollingInterval, kKeyboardLanguage, kHidden25});
    PutStrings(w, c);
    if (c.family == kFamilySecure) PutSecurity(w, c, false);
    return Finish(w, out, inoutSize);
}

// Here the id of the second formula depends on the firmware alone, not on the family as in the
// full packet.
bool BuildDataEditPacket(const ReaderConfig& c, uint8_t* out, size_t* inoutSize) {
    if (!CheckArgs(out, inoutSize)) return false;
    PacketWriter w(out, *inoutSize);
    w.Put(kStx);
    w.Put(kLetterSet);
    PutAddedFields(w, c);
    PutCustomSet(w, c.customSets[0], kBlockCustomSet1);
    PutFormulas(w, c, c.firmware >= kCustom2Firmware);
    if (c.firmware > kCustom2Firmware) PutCustomSet(w, c.customSets[1], kBlockCustomSet2);
    return Finish(w, out, inoutSize);
}

}  // namespace stripetuner
