#pragma once
// Texts of sent-sequence formulas and of custom field rules, as the report and the
// data-editing dialogs show them.
#include "stripetuner/DataEditConfig.h"

#include <string>

namespace stripetuner {

// Each code as its track digit and letter ("1a"), with the special fields of the format
// written as two-digit numbers ("1k" -> "10" for the credit card format).
std::string FormatFormula(const Bytes& codes, int formatIndex);

// "(1c)Before: \"ab\"(2)" and the like, from one rule record.
std::string FormatBeforeRule(const Bytes& record);
std::string FormatBetweenRule(const Bytes& record);
std::string FormatAfterRule(const Bytes& record);
std::string FormatAmongRule(const Bytes& record);
// The text of a rule record of any of the four kinds; empty for another record type.
std::string FormatRule(const Bytes& record);

}  // namespace stripetuner
