/*
 * Turns formula codes and card rule records into the text shown to the user. A code byte packs a
 * number in its top three bits and a letter in its low five. FormatFormula joins the codes and
 * then rewrites some of them for the chosen format, while FormatRule picks a formatter by the
 * record's first byte. The formatters read through RecordReader, so a truncated record gives
 * shorter text instead of a read past its end.
 */
#include "stripetuner/FormulaText.h"

#include <cstdarg>
#include <cstdio>

namespace stripetuner {

namespace {

// The search resumes behind the inserted text, so a replacement is not scanned again. The searched
// text must not be empty, because an empty string matches at every position and the loop would not
// end.
void ReplaceAll(std::string& text, const char* from, const char* to) {
    std::string f(from), t(to);
    size_t pos = 0;
    while ((pos = text.find(f, pos)) != std::string::npos) {
        text.replace(pos, f.size(), t);
        pos += t.size();
    }
}

// For example 0x2A is 001 01010 in binary, which gives 1 and the eleventh letter: "1k".
std::string CodeText(uint8_t code) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%d%c", code >> 5, static_cast<char>('a' + (code & 0x1F)));
    return buf;
}

// Reads a record without ever leaving it: missing bytes read as 0 and strings stop at the end.
class RecordReader {
public:
    // Keeps a reference, so the record must outlive the reader.
    explicit RecordReader(const Bytes& r) : m_r(r) {}
    int Byte(size_t i) const { return i < m_r.size() ? m_r[i] : 0; }
    // The n characters at i, as a C string would show them.
    std::string Text(size_t i, size_t n) const {
        std::string s;
        for (size_t k = 0; k < n && i + k < m_r.size() && m_r[i + k]; ++k) s += static_cast<char>(m_r[i + k]);
        return s;
    }

private:
    const Bytes& m_r;
};

std::string Printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Text beyond 1023 characters is cut off, since vsnprintf stays inside the buffer.
std::string Printf(const char* fmt, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

}  // namespace

std::string FormatFormula(const Bytes& codes, int formatIndex) {
    std::string text;
    for (uint8_t c : codes) text += CodeText(c);
    // Each code is a digit followed by a non-digit, so a match cannot straddle two codes. The same
    // code can read differently by format: "2i" becomes 21 for kFormatCreditCard but 20 for
    // kFormatSecond.
    switch (formatIndex) {
    case kFormatCreditCard:
        ReplaceAll(text, "1k", "10");
        ReplaceAll(text, "1l", "11");
        ReplaceAll(text, "2h", "20");
        ReplaceAll(text, "2i", "21");
        break;
    case kFormatSecond:
        ReplaceAll(text, "2i", "20");
        ReplaceAll(text, "2j", "21");
        ReplaceAll(text, "2k", "22");
        break;
    case kFormatAamva:
        ReplaceAll(text, "1h", "10");
        ReplaceAll(text, "1i", "11");
        ReplaceAll(text, "1j", "12");
        ReplaceAll(text, "2j", "20");
        ReplaceAll(text, "2k", "21");
        ReplaceAll(text, "2l", "22");
        break;
    default:
        break;
    }
    return text;
}

// Byte 1 is the code, byte 2 the number shown in brackets, byte 3 the string's length, and the
// string starts at byte 4.
std::string FormatBeforeRule(const Bytes& record) {
    RecordReader r(record);
    int code = r.Byte(1);
    return Printf("(%d%c)Before: \"%s\"(%d)", code >> 5, 'a' + (code & 0x1F), r.Text(4, r.Byte(3)).c_str(), r.Byte(2));
}

std::string FormatBetweenRule(const Bytes& record) {
    RecordReader r(record);
    int code = r.Byte(1);
    // The second string's fields move with the first one's length: with c1 = 2 its number is at 6,
    // its length at 7 and its text from 8.
    size_t c1 = r.Byte(3);
    return Printf("(%d%c)Between: \"%s\"(%d) and \"%s\"(%d)", code >> 5, 'a' + (code & 0x1F), r.Text(4, c1).c_str(),
                  r.Byte(2), r.Text(6 + c1, r.Byte(5 + c1)).c_str(), r.Byte(4 + c1));
}

std::string FormatAfterRule(const Bytes& record) {
    RecordReader r(record);
    int code = r.Byte(1);
    return Printf("(%d%c)After: \"%s\"(%d) offset(%d) length(%d)", code >> 5, 'a' + (code & 0x1F),
                  r.Text(6, r.Byte(5)).c_str(), r.Byte(2), r.Byte(3), r.Byte(4));
}

std::string FormatAmongRule(const Bytes& record) {
    RecordReader r(record);
    int code = r.Byte(1);
    size_t c1 = r.Byte(3);
    size_t c2 = r.Byte(5 + c1);
    // Offset and length follow both strings: with c1 = 2 and c2 = 3 they are bytes 11 and 12.
    return Printf("(%d%c)Among: \"%s\"(%d),\"%s\"(%d) offset%d length%d", code >> 5, 'a' + (code & 0x1F),
                  r.Text(4, c1).c_str(), r.Byte(2), r.Text(6 + c1, c2).c_str(), r.Byte(4 + c1), r.Byte(6 + c1 + c2),
                  r.Byte(7 + c1 + c2));
}

// An empty record or an unknown first byte gives an empty string.
std::string FormatRule(const Bytes& record) {
    if (record.empty()) return std::string();
    switch (record[0]) {
    case kRecBefore: return FormatBeforeRule(record);
    case kRecBetween: return FormatBetweenRule(record);
    case kRecAfter: return FormatAfterRule(record);
    case kRecAmong: return FormatAmongRule(record);
    default: return std::string();
    }
}

}  // namespace stripetuner
