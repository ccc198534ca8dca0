/*
 * Builds a Win32 dialog template in memory as a run of 16-bit words. The constructor writes the
 * header, each Add appends one control, and Get fills in the control count and returns the buffer
 * for use as a template. The order of the words is the format itself, so none can be moved or left
 * out.
 */
#include "DialogTemplate.h"

namespace stripetuner {

std::wstring Widen(const std::string& text) {
    // MultiByteToWideChar fails on a length of zero, so empty text returns early.
    if (text.empty()) return std::wstring();
    int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring w(n, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &w[0], n);
    return w;
}

DialogTemplate::DialogTemplate(const std::wstring& caption, DWORD style, short cx, short cy) {
    // DS_SETFONT tells Windows that a point size and font name end the header, as written below.
    style |= DS_SETFONT;
    Word(LOWORD(style));
    Word(HIWORD(style));
    Word(0);  // extended style
    Word(0);
    Word(0);  // item count, set in Get
    Word(0);  // x
    Word(0);  // y
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
    Word(0);  // menu
    Word(0);  // class
    Text(caption);
    Word(8);  // point size
    Text(L"MS Shell Dlg");
}

void DialogTemplate::Text(const std::wstring& s) {
    for (wchar_t c : s) Word(static_cast<WORD>(c));
    Word(0);
}

// Each control must start on a 4-byte boundary: after 27 words one zero word is added, after 28
// none.
void DialogTemplate::Align() {
    if (m_words.size() % 2) Word(0);
}

void DialogTemplate::Item(DWORD style, short x, short y, short cx, short cy, WORD id) {
    Align();
    style |= WS_CHILD | WS_VISIBLE;
    Word(LOWORD(style));
    Word(HIWORD(style));
    Word(0);
    Word(0);
    Word(static_cast<WORD>(x));
    Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
    Word(id);
    ++m_count;
}

void DialogTemplate::Add(const std::wstring& cls, const std::wstring& text, WORD id, DWORD style, short x, short y,
                         short cx, short cy) {
    Item(style, x, y, cx, cy, id);
    Text(cls);
    Text(text);
    // Zero bytes of creation data follow the control's text.
    Word(0);
}

void DialogTemplate::Add(WORD atom, const std::wstring& text, WORD id, DWORD style, short x, short y, short cx,
                         short cy) {
    Item(style, x, y, cx, cy, id);
    // 0xFFFF announces a predefined class atom in place of a class name.
    Word(0xFFFF);
    Word(atom);
    Text(text);
    Word(0);
}

LPCDLGTEMPLATEW DialogTemplate::Get() {
    // Word 4 is the item count, after two words each of style and extended style. The returned
    // pointer refers to m_words, so a later Add can invalidate it.
    m_words[4] = m_count;
    return reinterpret_cast<LPCDLGTEMPLATEW>(m_words.data());
}

}  // namespace stripetuner
