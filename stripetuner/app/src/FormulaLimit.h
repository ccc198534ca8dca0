#pragma once
// The limits on sent-sequence formulas: one formula and all four together hold at most 140
// field codes.
#include "stripetuner/DataEditConfig.h"

#include <string>

namespace stripetuner {

const size_t kMaxFormulaCodes = 140;

// Whether one more code may be appended to `copy`, the edited formula of `format`; when not,
// `message` is the text to show.
bool MayAppendCode(const DataEditConfig& config, int format, const Bytes& copy, std::string& message);

// Whether an added field at `position` may be deleted: no stored formula nor `editing` holds an
// added-field code (track 0) at that position or higher.
bool MayDeleteAddedField(const DataEditConfig& config, const Bytes* editing, size_t position);
// Whether custom rule `position` may be deleted: neither `editing` nor `stored` holds a custom
// field code (track not 0) at that position or higher.
bool MayDeleteCustomRule(const Bytes* editing, const Bytes& stored, size_t position);

// The line of an added field in the lists: "(0a)" and its characters.
std::string AddedFieldLine(const Bytes& field, size_t position);

}  // namespace stripetuner
