// The simulated scanner's script: the documents waiting in the hopper, the errors it raises
// between them, and the device's answers to opening, status and capability queries.
//
// The documents and errors are the stack in the hopper, fed in order. A scan started after the
// stack ran out gets it again from the top; one that an error stopped leaves the rest for the
// next scan. A script without documents or errors is an empty hopper: a scan reports that no
// paper is inserted (-1100).
//
// One item per line; '#' starts a comment. Values with spaces are written in double quotes.
//   document label="Check 1" micr="T021000021T 123456789O 1001" account=123456789
//            amount=0000012500 bank=021000021 serial=1001 epc=4 transit=021000021
//            checktype=1 country=1 onus=123456789O auxonus=1001 status=0 detail=0 result=0
//   error -1030 hold=1         cover open; the status shows it for one more read
//   error -1020 gone           paper jam; the device then stops answering status requests
//   error -1040 continue       reported, and scanning goes on
//   open 0                     KsOpenDevice answers this instead of a handle
//   ircard 1                   the device scans cards in IR
//   status 0x40240000          the status word while nothing is wrong
//   delay 20                   milliseconds between two documents
//   fail KsMicrCleaning -1100 [times]   a call fails with this code (times: 0 for always)
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kssim {

struct SimDocument {
  std::string label;
  std::string micr;
  std::string fields[6];  // account, amount, bank, serial, EPC, transit
  int checkType = 0;
  int countryCode = 0;
  std::string onUs;
  std::string auxOnUs;
  int status = 0;
  int detail = 0;
  int result = 0;
};

struct SimError {
  int code = 0;
  int hold = 0;       // status reads that still show the condition
  bool gone = false;  // the device stops answering status requests
  bool stop = true;   // scanning stops
};

struct SimItem {
  bool isError = false;
  SimDocument document;
  SimError error;
};

struct SimFailure {
  int code = 0;
  int times = 1;  // 0: always
};

struct SimScript {
  std::vector<SimItem> queue;
  int openResult = 1;
  bool irCard = false;
  unsigned long idleStatus = 0x40240000;
  int delayMs = 20;
  std::map<std::string, SimFailure> failures;
};

// Parses a script; on a bad line answers false with the line number and reason in error.
bool ParseScanScript(const std::string& text, SimScript& script, std::string& error);

// The script used when none is named: three checks.
const char* DefaultScanScript();

}  // namespace kssim
