/*
 * Empties the added fields, the contents of each custom card set and every formula, keeping the
 * sets and formula slots themselves.
 */
#include "stripetuner/DataEditConfig.h"

namespace stripetuner {

void DataEditConfig::ClearDataEdit() {
    addedFields.clear();
    for (CustomCardSet& set : customSets) {
        for (int t = 0; t < 3; ++t) {
            set.lengthLimit[t].clear();
            set.matchString[t].clear();
        }
        set.rules.clear();
    }
    for (Bytes& f : formulas) f.clear();
}

}  // namespace stripetuner
