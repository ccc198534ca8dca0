/*
 * Reads a settings packet, from a reader or from a file, back into a ReaderConfig. Parse resets
 * the model, finds STX and starts a ReplyWalker, whose Run steps from item to item, storing known
 * ones and passing over others. The result is true only if the walk arrives at ETX and the check
 * byte agrees. Values are stored during the walk, so after a failure the model may be partly
 * filled.
 */
#include "stripetuner/SettingsReply.h"

#include "stripetuner/ReaderPacket.h"

#include <cstring>

namespace stripetuner {

namespace {

// Borrows the reply and the model, both of which must outlive the walk.
class ReplyWalker {
public:
    ReplyWalker(const uint8_t* reply, size_t length, ReaderConfig& c) : r(reply), n(length), cfg(c) {}

    // True when the walk reaches the ETX item and the check byte right after it matches.
    // `exact`: nothing may follow the check byte (a settings file); a reader's reply may go on
    // (a HID reply is padded to whole reports).
    bool Run(size_t stx, bool exact);

private:
    // Written as a subtraction so that a large count cannot overflow: with n 10 and pos 9, a count
    // of 2 fails because only 1 byte is left.
    bool Has(size_t pos, size_t count) const { return pos <= n && count <= n - pos; }
    void TakeAddedFields(size_t data, size_t len);
    // Walks the records of a custom card block; returns where parsing resumes, or n when a record
    // runs past the reply.
    size_t TakeCustomSet(size_t data, size_t len, CustomCardSet& set);
    void TakeFormulas(size_t data, size_t len);

    const uint8_t* r;
    size_t n;
    ReaderConfig& cfg;
};

bool ReplyWalker::Run(size_t stx, bool exact) {
    size_t pos = stx + 1;
    while (pos < n) {
        uint8_t id = r[pos];
        if (id == kEtx) {
            if (!Has(pos, 2)) return false;  // cut before its check byte
            // ETX and its check byte must be the last two bytes: in a packet of 50 bytes ETX has
            // to stand at 48.
            if (exact && pos != n - 2) return false;
            // The check covers STX through ETX, without a leading ACK: stx 1 and ETX at 9 make 9
            // bytes.
            return ComputeLrc(r + stx, pos + 1 - stx) == r[pos + 1];
        }
        // These letters stand alone, with no length byte after them.
        if (id == kLetterSet || id == kLetterRead) {
            ++pos;
            continue;
        }
        if (!Has(pos, 2)) break;  // no length byte: a cut-off item
        size_t len = r[pos + 1];
        size_t data = pos + 2;
        if (IsByteSetting(id)) {
            if (len == 1) {
                if (!Has(data, 1)) break;
                cfg.Set(id, r[data]);
                if (id == kPollingInterval) cfg.lastPollingInterval = r[data];
                pos += 3;
            } else {
                // With an unexpected length only the id and length bytes are passed, and the walk
                // goes on at the content.
                pos += 2;
            }
        } else if (id == kSerialNumber) {
            if (len >= 9 && len <= 11) {
                if (!Has(data, len)) break;
                // Clears the whole field first, so a 9-byte number leaves no old characters behind
                // it.
                std::memset(cfg.serialNumber, 0, sizeof(cfg.serialNumber));
                std::memcpy(cfg.serialNumber, r + data, len);
                pos = data + len;
            } else {
                pos += 2;
            }
        } else if (IsStringSetting(id)) {
            if (!Has(data, 1)) break;
            size_t count = r[data];
            // The outer length must be the inner count plus one, as PutStringItem writes it: 3, 2,
            // 'A', 'B'.
            if (len >= 1 && len == count + 1) {
                if (!Has(data + 1, count)) break;
                // An empty string stores nothing, and the model keeps the value it had.
                if (count) cfg.SetString(id, Bytes(r + data + 1, r + data + 1 + count));
                pos = data + 1 + count;
            } else {
                pos += 2;
            }
        } else if (id == kBlockAddedFields) {
            if (!Has(data, len)) break;
            TakeAddedFields(data, len);
            pos = data + len;
        } else if (id == kBlockCustomSet1 || id == kBlockCustomSet2) {
            // No length check is needed here, because TakeCustomSet tests every record against the
            // reply and returns n for a cut one, which ends the loop with false.
            pos = TakeCustomSet(data, len, cfg.customSets[id == kBlockCustomSet1 ? 0 : 1]);
        } else if (id == kBlockFormulas) {
            if (!Has(data, len)) break;
            TakeFormulas(data, len);
            pos = data + len;
        } else {
            // Unknown items are skipped by their length; if that leads past the end, the loop
            // stops and the parse fails.
            pos = data + len;
        }
    }
    return false;  // the reply ended, or was cut in an item, before its ETX
}

// Expects the caller to have checked that the block lies inside the reply. Too many records leave
// the list empty, while an overlong one ends the reading but keeps the fields before it.
void ReplyWalker::TakeAddedFields(size_t data, size_t len) {
    cfg.addedFields.clear();
    size_t count = len / 9;
    if (count > kMaxAddedFields) return;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* rec = r + data + 9 * i;
        if (rec[0] > kMaxAddedFieldLength) return;
        if (rec[0]) cfg.addedFields.push_back(Bytes(rec + 1, rec + 1 + rec[0]));
    }
}

size_t ReplyWalker::TakeCustomSet(size_t data, size_t len, CustomCardSet& set) {
    for (int t = 0; t < 3; ++t) {
        set.lengthLimit[t].clear();
        set.matchString[t].clear();
    }
    set.rules.clear();
    size_t end = data + len;
    size_t pos = data;
    while (pos < end) {
        if (!Has(pos, 1)) return n;
        const uint8_t* b = r + pos;
        size_t avail = n - pos;
        size_t size = 0;
        switch (b[0]) {
        case kRecLengthLimit: size = 4; break;
        case kRecMatchString:
        case kRecBefore:
            if (avail < 4) return n;
            size = b[3] + 4;
            break;
        case kRecBetween:
        case kRecAmong:
            // The second string's length stands at b[3] + 5, so b[3] + 6 bytes must be there
            // before it is read.
            if (avail < 4 || avail < size_t(b[3]) + 6) return n;
            // Two variable strings plus the fixed bytes: lengths 2 and 4 give 12 for kRecBetween
            // and 14 for kRecAmong.
            size = b[3] + b[b[3] + 5] + (b[0] == kRecBetween ? 6 : 8);
            break;
        case kRecAfter:
            if (avail < 6) return n;
            size = b[5] + 6;
            break;
        default:
            return pos;  // not a record: parsing resumes at this byte
        }
        if (size > avail) return n;
        if (b[0] == kRecLengthLimit || b[0] == kRecMatchString) {
            // The track number is in the top three bits: 0x40 gives 2, stored at index 1. Records
            // for a track outside 1 to 3 are passed over.
            int track = (b[1] >> 5) & 7;
            if (track >= 1 && track <= 3) {
                Bytes& dst = b[0] == kRecLengthLimit ? set.lengthLimit[track - 1] : set.matchString[track - 1];
                dst.insert(dst.end(), b, b + size);
            }
        } else {
            set.rules.push_back(Bytes(b, b + size));
        }
        pos += size;
    }
    return pos;
}

void ReplyWalker::TakeFormulas(size_t data, size_t len) {
    size_t end = data + len;
    size_t pos = data;
    while (pos < end) {
        size_t entryLen = r[pos];
        if (entryLen == 0) {
            // An empty formula takes two bytes, the zero and its closing 0xFF.
            pos += 2;
            continue;
        }
        if (pos + 1 >= end) return;
        uint8_t id = r[pos + 1];
        // Also keeps the index below within the four formulas.
        if (id < 0xE0 || id > 0xE4) return;
        int format = id == 0xE4 ? kFormatSecond : id - 0xE0;
        size_t codes = pos + 2;
        size_t count = entryLen - 1;
        if (codes + count > end) return;
        cfg.formulas[format].assign(r + codes, r + codes + count);
        // For 3, 0xE0, two codes, 0xFF the count is 2, and the next entry starts 5 bytes after
        // this one.
        pos = codes + count + 1;  // past the codes and the closing 0xFF
    }
}

}  // namespace

namespace {

bool Parse(const uint8_t* reply, size_t length, ReaderConfig* config, bool exact) {
    if (!reply || !config) return false;
    // Happens before STX is checked, so even a rejected packet changes the model; a caller that
    // needs the old values has to pass a copy.
    ResetToDefaults(*config);
    size_t stx = 0;
    // A reader's answer may start with an acknowledge byte, which moves STX to index 1; a stored
    // packet starts with STX itself.
    if (length > 0 && (reply[0] == kAck || reply[0] == kAckKeyboard)) stx = 1;
    if (stx >= length || reply[stx] != kStx) return false;
    return ReplyWalker(reply, length, *config).Run(stx, exact);
}

}  // namespace

bool ParseSettingsReply(const uint8_t* reply, size_t length, ReaderConfig* config) {
    return Parse(reply, length, config, false);
}

bool ParseSettingsPacket(const uint8_t* packet, size_t length, ReaderConfig* config) {
    return Parse(packet, length, config, true);
}

}  // namespace stripetuner
