/*
 * Turns script text into the SimScript that drives the simulated scanner. ParseScanScript goes
 * line by line: SplitWords cuts a line into words, the first word picks the item, and
 * ParseDocument or ParseError reads the rest of the longer ones. Documents and errors go into one
 * queue in the order they are written, while the other items overwrite settings, so the last one
 * written counts. The first bad line ends the parse, and its reason comes back with the line
 * number in front.
 */
#include "ScanScript.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace kssim {
namespace {

// Splits a line into words; a double-quoted part keeps its spaces (key="a b" is one word).
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : line) {
    if (quoted) {
      if (c == '"') quoted = false;
      else word += c;
      continue;
    }
    // Reached only outside quotes, so a '#' inside them is kept. It ends the line even in the
    // middle of a word: a#b leaves the word a, which the push after the loop still adds.
    if (c == '#') break;
    // The carriage return counts as a space because getline takes off only the line feed.
    if (c == ' ' || c == '\t' || c == '\r') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else if (c == '"') {
      quoted = true;
      // Makes an empty pair of quotes count as a word.
      inWord = true;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) {
    error = "unterminated quote";
    return false;
  }
  if (inWord) words.push_back(word);
  return true;
}

// Base 0 lets strtol read 0x as hex and a leading 0 as octal, so 010 is 8. errno is cleared first
// because strtol sets it on overflow but does not reset it on success; the end check turns down
// 12x.
bool ToInt(const std::string& text, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text.c_str(), &end, 0);
  return errno == 0 && end && *end == 0;
}

bool ParseDocument(const std::vector<std::string>& words, SimDocument& doc, std::string& error) {
  // The position here is the index in SimDocument::fields, so both must keep the same order.
  static const char* const fieldKeys[6] = {"account", "amount", "bank", "serial", "epc", "transit"};
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    // Only the first '=' splits, so label=a=b gives the value a=b.
    size_t eq = w.find('=');
    if (eq == std::string::npos) {
      error = "expected key=value: " + w;
      return false;
    }
    std::string key = w.substr(0, eq), value = w.substr(eq + 1);
    bool done = false;
    for (int f = 0; f < 6; ++f) {
      if (key == fieldKeys[f]) {
        doc.fields[f] = value;
        done = true;
      }
    }
    if (done) continue;
    if (key == "label") doc.label = value;
    else if (key == "micr") doc.micr = value;
    else if (key == "onus") doc.onUs = value;
    else if (key == "auxonus") doc.auxOnUs = value;
    else {
      // The remaining keys take numbers, and the number is checked before the key: foo=x is
      // reported as a missing number, foo=1 as an unknown key.
      long n = 0;
      if (!ToInt(value, n)) {
        error = "expected a number: " + w;
        return false;
      }
      if (key == "checktype") doc.checkType = static_cast<int>(n);
      else if (key == "country") doc.countryCode = static_cast<int>(n);
      else if (key == "status") doc.status = static_cast<int>(n);
      else if (key == "detail") doc.detail = static_cast<int>(n);
      else if (key == "result") doc.result = static_cast<int>(n);
      else {
        error = "unknown key: " + key;
        return false;
      }
    }
  }
  return true;
}

bool ParseError(const std::vector<std::string>& words, SimError& err, std::string& error) {
  long n = 0;
  if (words.size() < 2 || !ToInt(words[1], n) || n >= 0) {
    error = "error needs a negative code";
    return false;
  }
  // Stored before the loop, as hold= reuses n.
  err.code = static_cast<int>(n);
  for (size_t i = 2; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "gone") err.gone = true;
    else if (w == "continue") err.stop = false;
    else if (w.compare(0, 5, "hold=") == 0 && ToInt(w.substr(5), n) && n >= 0) err.hold = static_cast<int>(n);
    else {
      error = "unknown error option: " + w;
      return false;
    }
  }
  return true;
}

}  // namespace

// script is filled while reading, so after a false answer it still holds what the lines before the
// bad one set.
bool ParseScanScript(const std::string& text, SimScript& script, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::vector<std::string> words;
    std::string why;
    bool ok = SplitWords(line, words, why);
    if (ok && !words.empty()) {
      const std::string& cmd = words[0];
      long n = 0;
      if (cmd == "document") {
        SimItem item;
        ok = ParseDocument(words, item.document, why);
        if (ok) script.queue.push_back(item);
      } else if (cmd == "error") {
        SimItem item;
        item.isError = true;
        ok = ParseError(words, item.error, why);
        if (ok) script.queue.push_back(item);
      } else if (cmd == "open" || cmd == "ircard" || cmd == "status" || cmd == "delay") {
        ok = words.size() == 2 && ToInt(words[1], n);
        if (!ok) why = cmd + " needs one number";
        else if (cmd == "open") script.openResult = static_cast<int>(n);
        else if (cmd == "ircard") script.irCard = n != 0;
        else if (cmd == "status") script.idleStatus = static_cast<unsigned long>(n);
        else script.delayMs = n < 0 ? 0 : static_cast<int>(n);
      } else if (cmd == "fail") {
        // Without a count the failure happens once.
        long times = 1;
        ok = (words.size() == 3 || words.size() == 4) && ToInt(words[2], n) &&
             (words.size() == 3 || ToInt(words[3], times));
        if (!ok) why = "fail needs a function name, a code and optionally a count";
        else script.failures[words[1]] = SimFailure{static_cast<int>(n), static_cast<int>(times)};
      } else {
        ok = false;
        why = "unknown item: " + cmd;
      }
    }
    if (!ok) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
  }
  return true;
}

const char* DefaultScanScript() {
  return
      "document label=\"Check 1001\" micr=\"T021000021T 123456789O 1001\" account=123456789 "
      "bank=021000021 serial=1001 transit=021000021 checktype=1 country=1 onus=123456789O auxonus=1001\n"
      "document label=\"Check 1002\" micr=\"T021000021T 123456789O 1002\" account=123456789 "
      "bank=021000021 serial=1002 transit=021000021 checktype=1 country=1 onus=123456789O auxonus=1002\n"
      "document label=\"Check 1003\" micr=\"T021000021T 123456789O 1003\" account=123456789 "
      "bank=021000021 serial=1003 transit=021000021 checktype=1 country=1 onus=123456789O auxonus=1003\n";
}

}  // namespace kssim
