#pragma once
// Builds an in-memory dialog template for DialogBoxIndirectParam / CreateDialogIndirectParam.
#include <windows.h>

#include <string>
#include <vector>

namespace stripetuner {

class DialogTemplate {
public:
    DialogTemplate(const std::wstring& caption, DWORD style, short cx, short cy);
    // A control of a predefined class atom (0x0080 button, 0x0082 static, ...) or a class name.
    void Add(const std::wstring& cls, const std::wstring& text, WORD id, DWORD style, short x, short y, short cx,
             short cy);
    void Add(WORD atom, const std::wstring& text, WORD id, DWORD style, short x, short y, short cx, short cy);
    LPCDLGTEMPLATEW Get();

private:
    void Align();
    void Word(WORD w) { m_words.push_back(w); }
    void Text(const std::wstring& s);
    void Item(DWORD style, short x, short y, short cx, short cy, WORD id);
    std::vector<WORD> m_words;
    WORD m_count = 0;
};

std::wstring Widen(const std::string& text);

}  // namespace stripetuner
