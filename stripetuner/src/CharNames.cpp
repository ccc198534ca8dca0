/*
 * Turns reader bytes into display text through one fixed table of codes and backslash names.
 * FindCharName searches the table by code and hands back a row index, which the index-based
 * functions turn into a name, a length or a code. CharToText uses the same search for one byte,
 * and BytesToText joins its results for a whole sequence.
 */
#include "stripetuner/CharNames.h"

#include <cstring>

namespace stripetuner {

namespace {

struct CharName {
    uint8_t code;
    const char* name;
};

// The search stops at the first match, so a code must appear once. Names may repeat: 27 and 151
// are both \esc, 8 and 156 both \bs, so a name alone does not identify its code. Codes 32 to 128,
// 207, 208 and 210 upwards have no row.
const CharName kNames[] = {
    {0, "\\nul"}, {1, "\\soh"}, {2, "\\stx"}, {3, "\\etx"}, {4, "\\eot"}, {5, "\\enq"}, {6, "\\ack"},
    {7, "\\bel"}, {8, "\\bs"}, {9, "\\ht"}, {10, "\\lf"}, {11, "\\vt"}, {12, "\\ff"}, {13, "\\cr"},
    {14, "\\so"}, {15, "\\si"}, {16, "\\dle"}, {17, "\\dc1"}, {18, "\\dc2"}, {19, "\\dc3"}, {20, "\\dc4"},
    {21, "\\nak"}, {22, "\\syn"}, {23, "\\etb"}, {24, "\\can"}, {25, "\\em"}, {26, "\\sub"}, {27, "\\esc"},
    {28, "\\fs"}, {29, "\\gs"}, {30, "\\rs"}, {31, "\\us"},
    {129, "\\f1"}, {130, "\\f2"}, {131, "\\f3"}, {132, "\\f4"}, {133, "\\f5"}, {134, "\\f6"}, {135, "\\f7"},
    {136, "\\f8"}, {137, "\\f9"}, {138, "\\fa"}, {139, "\\fb"}, {140, "\\fc"},
    {141, "\\home"}, {142, "\\end"}, {143, "\\right"}, {144, "\\left"}, {145, "\\up"}, {146, "\\down"},
    {147, "\\pgup"}, {148, "\\pgdn"}, {149, "\\tab"}, {150, "\\btab"}, {151, "\\esc"}, {152, "\\enter"},
    {153, "\\num_enter"}, {154, "\\del"}, {155, "\\ins"}, {156, "\\bs"}, {157, "\\sp"}, {158, "\\ps"},
    {159, "\\ctr1"}, {160, "\\ctr2"}, {161, "\\ctr3"}, {162, "\\l_ctrl_bk"}, {163, "\\l_ctrl_mk"},
    {164, "\\l_shift_bk"}, {165, "\\l_shift_mk"}, {166, "\\l_windows"}, {167, "\\l_alt_bk"}, {168, "\\l_alt_mk"},
    {169, "\\r_ctrl_bk"}, {170, "\\r_ctrl_mk"}, {171, "\\r_shift_bk"}, {172, "\\r_shift_mk"}, {173, "\\r_windows"},
    {174, "\\r_alt_bk"}, {175, "\\r_alt_mk"},
    {176, "\\num_lock"}, {177, "\\num0"}, {178, "\\num1"}, {179, "\\num2"}, {180, "\\num3"}, {181, "\\num4"},
    {182, "\\num5"}, {183, "\\num6"}, {184, "\\num7"}, {185, "\\num8"}, {186, "\\num9"}, {187, "\\num_home"},
    {188, "\\num_pgup"}, {189, "\\num_pgdn"}, {190, "\\num_end"}, {191, "\\num_up"}, {192, "\\num_right"},
    {193, "\\num_down"}, {194, "\\num_left"}, {195, "\\prt_sc"}, {196, "\\sysrq"}, {197, "\\scroll"},
    {198, "\\menu"}, {199, "\\break"}, {200, "\\caps_lock"}, {201, "\\num_/"}, {202, "\\num_*"},
    {203, "\\num_-"}, {204, "\\num_+"}, {205, "\\num_del"}, {206, "\\num_ins"},
    {209, "\\cr_lf"},
};

const int kCount = sizeof(kNames) / sizeof(kNames[0]);
static_assert(sizeof(kNames) / sizeof(kNames[0]) == 111, "the character-name table has 111 rows");

}  // namespace

// index is written only on success; on false the caller's value stays as it was.
bool FindCharName(uint8_t code, int& index) {
    for (int i = 0; i < kCount; ++i) {
        if (kNames[i].code == code) {
            index = i;
            return true;
        }
    }
    return false;
}

// An index out of range gives an empty string, not null, so CharNameLength can pass the result
// straight to strlen and get 0.
const char* CharNameText(int index) { return index >= 0 && index < kCount ? kNames[index].name : ""; }
int CharNameLength(int index) { return static_cast<int>(std::strlen(CharNameText(index))); }
// The 0 for an index out of range is also the code of row 0.
uint8_t CharNameCode(int index) { return index >= 0 && index < kCount ? kNames[index].code : 0; }
int CharNameCount() { return kCount; }

// A byte without a row becomes a one-character string holding the byte itself: 0x0D gives \cr,
// 0x41 gives A.
std::string CharToText(uint8_t byte) {
    int index;
    if (FindCharName(byte, index)) return kNames[index].name;
    return std::string(1, static_cast<char>(byte));
}

std::string BytesToText(const Bytes& bytes) {
    std::string text;
    for (uint8_t b : bytes) text += CharToText(b);
    return text;
}

}  // namespace stripetuner
