#pragma once
// The text report of a reader's current settings.
#include "stripetuner/ReaderConfig.h"

#include <string>

namespace stripetuner {

// The program's name and version as the report names them.
extern const char kProgramTitle[];    // "Cardglyd Configuration Utility"
extern const char kProgramVersion[];  // "Version 2.3.6.0"

// The report of the model; the interface type is the model's. family, firmwareText and
// portFirmware are what the port found from the reader's version text (the version number names
// the second card format "Custom2" above 3.32, "CDL" otherwise).
std::string BuildSettingsReportText(const ReaderConfig& config, int family, const std::string& firmwareText,
                                    double portFirmware);

}  // namespace stripetuner
