#include "HangingText.h"

namespace {

// A tab stop every eight average characters, as a static control expands tabs.
const int kCharactersPerTab = 8;
const wchar_t kBullet[] = L"- ";

int TextWidth(HDC dc, const std::wstring& text)
{
    SIZE size = {};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Breaks `words` (the paragraph after its indent) into lines: the first starts at `first`,
// the rest at `rest`; a word wider than the room takes a line of its own.
void Wrap(HDC dc, const std::wstring& paragraph, int first, int rest, int width,
          std::vector<CHangingText::PaintedLine>& out)
{
    int x = first;
    std::wstring line;
    size_t at = 0;
    while (at < paragraph.size()) {
        size_t end = paragraph.find(L' ', at);
        if (end == std::wstring::npos)
            end = paragraph.size();
        else
            ++end;  // the blank stays with the word before it
        std::wstring word = paragraph.substr(at, end - at);
        std::wstring candidate = line + word;
        // Trailing blanks take no room at the end of a line.
        std::wstring shown = candidate.substr(0, candidate.find_last_not_of(L' ') + 1);
        if (!line.empty() && x + TextWidth(dc, shown) > width) {
            out.push_back({x, line.substr(0, line.find_last_not_of(L' ') + 1)});
            x = rest;
            line = word;
        } else {
            line = candidate;
        }
        at = end;
    }
    out.push_back({x, line.substr(0, line.find_last_not_of(L' ') + 1)});
}

} // namespace

std::vector<CHangingText::PaintedLine> CHangingText::LayOut(HDC dc, const std::wstring& text, int width)
{
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(dc, &metrics);
    const int tab = kCharactersPerTab * metrics.tmAveCharWidth;
    std::vector<PaintedLine> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(L'\n', start);
        std::wstring paragraph = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == L'\r')
            paragraph.pop_back();
        size_t tabs = paragraph.find_first_not_of(L'\t');
        if (tabs == std::wstring::npos)
            tabs = paragraph.size();
        const int indent = static_cast<int>(tabs) * tab;
        std::wstring body = paragraph.substr(tabs);
        int hang = indent;
        size_t dash = body.find_first_not_of(L' ');
        if (dash != std::wstring::npos && body.compare(dash, wcslen(kBullet), kBullet) == 0)
            hang += TextWidth(dc, body.substr(0, dash + wcslen(kBullet)));
        if (body.empty())
            lines.push_back({indent, std::wstring()});
        else
            Wrap(dc, body, indent, hang, width, lines);
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    // The text's last line feed ends the last paragraph; it opens no further line.
    if (!text.empty() && text.back() == L'\n' && !lines.empty() && lines.back().text.empty())
        lines.pop_back();
    return lines;
}

LRESULT CHangingText::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(Handle(), &paint);
        Paint(dc);
        ::EndPaint(Handle(), &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wp));
        return 0;
    case WM_ERASEBKGND:
        return 1;  // painting fills the whole control
    default:
        return Window::WindowProc(msg, wp, lp);
    }
}

void CHangingText::Paint(HDC dc)
{
    RECT client = ClientRect();
    // The parent chooses the colours, as it does for a plain static.
    HBRUSH brush = reinterpret_cast<HBRUSH>(
        ::SendMessageW(Parent(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Handle())));
    ::FillRect(dc, &client, brush ? brush : ::GetSysColorBrush(COLOR_3DFACE));
    ::SetBkMode(dc, TRANSPARENT);
    HFONT font = reinterpret_cast<HFONT>(::SendMessageW(Handle(), WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(dc, &metrics);
    int y = 0;
    for (const PaintedLine& line : LayOut(dc, GetText(), client.right)) {
        if (y >= client.bottom)
            break;
        ::TextOutW(dc, line.x, y, line.text.c_str(), static_cast<int>(line.text.size()));
        y += metrics.tmHeight;
    }
    if (old)
        ::SelectObject(dc, old);
}
