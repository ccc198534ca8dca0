#pragma once
// The data-editing part of the reader's settings: added fields, the two custom card sets and
// the sent-sequence formulas of the four card formats.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace stripetuner {

typedef std::vector<uint8_t> Bytes;

// Field rule and track record types inside the custom card blocks.
const uint8_t kRecLengthLimit = 0xF0;
const uint8_t kRecMatchString = 0xF1;
const uint8_t kRecBefore = 0xF2;
const uint8_t kRecBetween = 0xF3;
const uint8_t kRecAfter = 0xF4;
const uint8_t kRecAmong = 0xF5;

const size_t kMaxAddedFields = 8;
const size_t kMaxAddedFieldLength = 8;

// One custom card definition: per track (0..2 for tracks 1..3) the length-limit record bytes and
// the match-string record bytes (empty when the track has none), and the field rules in order.
struct CustomCardSet {
    Bytes lengthLimit[3];
    Bytes matchString[3];
    std::vector<Bytes> rules;  // each a whole 0xF2..0xF5 record
};

// Card formats of the sent-sequence formulas.
enum CardFormat { kFormatCreditCard = 0, kFormatSecond = 1, kFormatAamva = 2, kFormatCustom = 3 };

class DataEditConfig {
public:
    std::vector<Bytes> addedFields;  // up to 8, each 1 to 8 bytes
    CustomCardSet customSets[2];     // set 1 (block 0xFB), set 2 (block 0xFD)
    Bytes formulas[4];               // field codes per card format

    // Empties every list and formula.
    void ClearDataEdit();
};

}  // namespace stripetuner
