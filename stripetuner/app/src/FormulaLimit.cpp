/*
 * Answers, without changing anything, whether a field code may be added to a formula or a field
 * deleted, and builds the text line of an added field. The deletion checks share one scan over the
 * codes.
 */
#include "FormulaLimit.h"

#include "stripetuner/CharNames.h"

#include <cstdio>

namespace stripetuner {

bool MayAppendCode(const DataEditConfig& config, int format, const Bytes& copy, std::string& message) {
    size_t all = 0, others = 0;
    for (int f = 0; f < 4; ++f) {
        all += config.formulas[f].size();
        if (f != format) others += config.formulas[f].size();
    }
    char text[80];
    // Both totals must leave room for one more code. If the other three formulas hold 100 codes, a
    // copy of 39 may grow to reach 140, while a copy of 40 is refused.
    if (all > kMaxFormulaCodes - 1 || others + copy.size() > kMaxFormulaCodes - 1) {
        snprintf(text, sizeof text, "Only %d items can be added for Send Command.", static_cast<int>(kMaxFormulaCodes));
        message = text;
        return false;
    }
    if (copy.size() >= kMaxFormulaCodes) {
        snprintf(text, sizeof text, "Only %d items can be added for a Formula.", static_cast<int>(kMaxFormulaCodes));
        message = text;
        return false;
    }
    return true;
}

namespace {

bool HoldsFrom(const Bytes& codes, bool addedTrack, size_t position) {
    for (uint8_t code : codes) {
        // The top three bits are the track and the low five the position: 0x02 is added field 2,
        // 0x22 is position 2 on track 1.
        bool isAdded = (code >> 5) == 0;
        if (isAdded == addedTrack && (code & 0x1F) >= position) return true;
    }
    return false;
}

}  // namespace

bool MayDeleteAddedField(const DataEditConfig& config, const Bytes* editing, size_t position) {
    for (const Bytes& f : config.formulas)
        if (HoldsFrom(f, true, position)) return false;
    return !(editing && HoldsFrom(*editing, true, position));
}

bool MayDeleteCustomRule(const Bytes* editing, const Bytes& stored, size_t position) {
    if (editing && HoldsFrom(*editing, false, position)) return false;
    return !HoldsFrom(stored, false, position);
}

std::string AddedFieldLine(const Bytes& field, size_t position) {
    char head[8];
    // Position 0 gives "(0a)" and position 2 gives "(0c)".
    snprintf(head, sizeof head, "(0%c)", static_cast<char>('a' + position));
    return head + BytesToText(field);
}

}  // namespace stripetuner
