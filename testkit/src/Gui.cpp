/*
 * Drives and inspects windows from a test that runs on the windows' own thread. Actions are either
 * sent, and then handled before the call returns, or posted to the focus window and carried out by
 * pumping the message queue. Readers turn the contents of combo boxes and list views into plain
 * vectors that a test can compare. A further group measures texts with GDI against the room their
 * control or caption leaves, to find those that are cut off.
 */
#include "testkit/Gui.h"

#include "winkit/ListView.h"
#include "winkit/MessageLoop.h"
#include "winkit/Window.h"

#include <commctrl.h>

namespace testkit {

void Pump()
{
    winkit::PumpWaitingMessages();
}

// Pumps before it asks, so that work already queued counts, and asks once more when the time is
// up. With a time-out of 0 the queue is still pumped once. A call to `done` or a message handler
// that blocks can hold this beyond the time-out.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    for (;;) {
        Pump();
        if (done())
            return true;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms. The wait below ends on new input or after 5 ms, so a condition that changes
        // without any message is noticed as well.
        if (::GetTickCount() - start >= timeoutMs)
            return done();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

std::wstring Text(HWND window)
{
    return winkit::Window::TextOf(window);
}

std::wstring ItemText(HWND parent, int id)
{
    return Text(::GetDlgItem(parent, id));
}

bool IsVisible(HWND window)
{
    return window && ::IsWindowVisible(window);
}

bool IsEnabled(HWND window)
{
    return window && ::IsWindowEnabled(window);
}

namespace {

// The room a control's frame takes from its text, in pixels on each side: a push button's
// edge and focus rectangle, a group box's frame corner before its caption.
const int kButtonFramePixels = 3;
const int kGroupFramePixels = 8;
// A check box's or radio button's box and the gap before its text.
const int kCheckBoxPixels = 13 + 4;

// The size `text` takes in `control`'s font: wrapped at `width` when `wrap` is set, else on
// one line.
SIZE TextSize(HWND control, HFONT given, const std::wstring& text, int width, bool wrap, bool prefix)
{
    HDC dc = ::GetDC(control);
    // A given font goes before the control's own; a control that answers WM_GETFONT with null
    // draws in the system font.
    HFONT font = given ? given : reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    HGDIOBJ old = ::SelectObject(dc, font ? font : ::GetStockObject(SYSTEM_FONT));
    // DT_CALCRECT draws nothing and resizes this rectangle instead. With word wrap it grows
    // downwards with the lines, and becomes wider than `width` only when a single word does not
    // fit, so callers have to check both dimensions.
    RECT rc = {0, 0, width, 0};
    // Unless DT_NOPREFIX is set, an ampersand marks the access key and takes no room: "&Open" is
    // measured as "Open".
    UINT format = DT_CALCRECT | DT_EXPANDTABS | (wrap ? DT_WORDBREAK : DT_SINGLELINE) | (prefix ? 0 : DT_NOPREFIX);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, format);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

// Judges by window class and style how the control lays out its text. Classes and types it does
// not know count as fitting, so they are never reported.
bool TextFits(HWND control, HFONT font, const std::wstring& text)
{
    wchar_t className[64] = {};
    ::GetClassNameW(control, className, 64);
    LONG style = ::GetWindowLongW(control, GWL_STYLE);
    RECT client = {};
    ::GetClientRect(control, &client);
    int width = client.right, height = client.bottom;
    if (_wcsicmp(className, L"Static") == 0) {
        LONG type = style & SS_TYPEMASK;
        bool prefix = !(style & SS_NOPREFIX);
        if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) {
            SIZE need = TextSize(control, font, text, width, true, prefix);
            return need.cx <= width && need.cy <= height;
        }
        // These types do not wrap, so the text is measured on one line and only its width decides.
        if (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) {
            SIZE need = TextSize(control, font, text, width, false, prefix);
            return need.cx <= width;
        }
        return true;  // pictures, frames and owner-drawn statics carry no text of their own
    }
    if (_wcsicmp(className, L"Button") == 0) {
        LONG type = style & BS_TYPEMASK;
        bool multiline = (style & BS_MULTILINE) != 0;
        int room = width;
        switch (type) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            // A button with a client width of 75 leaves 75 - 2 * 3 = 69 pixels for its text.
            room = width - 2 * kButtonFramePixels;
            break;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            room = width - kCheckBoxPixels;
            break;
        case BS_GROUPBOX:
            room = width - 2 * kGroupFramePixels;
            // A group box caption stays on one line, whatever the style says.
            multiline = false;
            break;
        default:
            return true;  // owner-drawn buttons draw what they like
        }
        SIZE need = TextSize(control, font, text, room, multiline, true);
        return need.cx <= room && need.cy <= height;
    }
    return true;
}

// Handed through EnumChildWindows as its LPARAM: the font to measure with (null: the control's
// own) and the texts found so far.
struct ClippedSearch {
    HFONT font;
    std::vector<std::wstring> clipped;
};

BOOL CALLBACK CollectClipped(HWND control, LPARAM lp)
{
    auto* search = reinterpret_cast<ClippedSearch*>(lp);
    // The control's own style: a page being tested may itself be hidden.
    if (!(::GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE))
        return TRUE;
    std::wstring text = winkit::Window::TextOf(control);
    // The control id goes in front so that a failing test names the control: "1001: Save as".
    if (!text.empty() && !TextFits(control, search->font, text))
        search->clipped.push_back(std::to_wstring(::GetDlgCtrlID(control)) + L": " + text);
    return TRUE;
}

} // namespace

std::vector<std::wstring> ClippedTexts(HWND window, HFONT font)
{
    ClippedSearch search{font, {}};
    ::EnumChildWindows(window, &CollectClipped, reinterpret_cast<LPARAM>(&search));
    return search.clipped;
}

// Measures the title in the system's caption font and compares it with the window's width less
// both frame edges and one caption button. A window 300 wide with edges of 3 and a button of 18
// has room for 276, and the title must be narrower than that.
bool CaptionShowsWhole(HWND window)
{
    std::wstring title = winkit::Window::TextOf(window);
    NONCLIENTMETRICSW metrics = {};
    // SystemParametersInfoW goes by this size to know which layout of the structure it is to fill.
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = ::CreateFontIndirectW(&metrics.lfCaptionFont);
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE size = {};
    ::GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    ::DeleteObject(font);
    RECT frame;
    ::GetWindowRect(window, &frame);
    const int room = frame.right - frame.left - 2 * ::GetSystemMetrics(SM_CXDLGFRAME) - ::GetSystemMetrics(SM_CXSIZE);
    return size.cx < room;
}

std::vector<std::wstring> ComboItems(HWND combo)
{
    std::vector<std::wstring> items;
    int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        // One character more than the length, for the terminator that CB_GETLBTEXT writes. The
        // resize below cuts it off again; an error, which is negative, becomes an empty text.
        std::wstring text(static_cast<size_t>(length < 0 ? 0 : length) + 1, L'\0');
        LRESULT got = ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&text[0]));
        text.resize(got < 0 ? 0 : static_cast<size_t>(got));
        items.push_back(text);
    }
    return items;
}

std::vector<LPARAM> ComboItemData(HWND combo)
{
    std::vector<LPARAM> data;
    int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        data.push_back(::SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    return data;
}

// CB_ERR, which is -1, when nothing is selected.
int ComboSelection(HWND combo)
{
    return static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0));
}

std::vector<std::wstring> ListViewColumns(HWND list)
{
    winkit::ListView view(list);
    std::vector<std::wstring> columns;
    for (int i = 0, n = view.GetColumnCount(); i < n; ++i)
        columns.push_back(view.GetColumnText(i));
    return columns;
}

std::vector<int> ListViewColumnWidths(HWND list)
{
    winkit::ListView view(list);
    std::vector<int> widths;
    for (int i = 0, n = view.GetColumnCount(); i < n; ++i)
        widths.push_back(view.GetColumnWidth(i));
    return widths;
}

std::vector<int> ListViewColumnFormats(HWND list)
{
    winkit::ListView view(list);
    std::vector<int> formats;
    for (int i = 0, n = view.GetColumnCount(); i < n; ++i) {
        LVCOLUMNW column = {};
        // GetColumn reads the fields named in the mask, here just the alignment and format flags.
        column.mask = LVCF_FMT;
        view.GetColumn(i, &column);
        formats.push_back(column.fmt);
    }
    return formats;
}

std::vector<std::vector<std::wstring>> ListViewRows(HWND list)
{
    winkit::ListView view(list);
    std::vector<std::vector<std::wstring>> rows;
    int columns = view.GetColumnCount();
    // A list without columns still has item texts, so its rows are read as one column.
    if (columns < 1)
        columns = 1;
    for (int item = 0, n = view.GetItemCount(); item < n; ++item) {
        std::vector<std::wstring> row;
        for (int sub = 0; sub < columns; ++sub)
            row.push_back(view.GetItemText(item, sub));
        rows.push_back(row);
    }
    return rows;
}

void SetText(HWND control, const std::wstring& text)
{
    ::SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Sent, so the click has been handled on return. A handler that opens a modal dialog keeps this
// call waiting until the dialog ends.
void Click(HWND button)
{
    ::SendMessageW(button, BM_CLICK, 0, 0);
}

// CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice would cause
// is sent by hand, after the selection is in place for the handler to read.
void SelectCombo(HWND combo, int index)
{
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageW(::GetParent(combo), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(combo), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));
}

// Both messages carry a repeat count of 1; the key-up also sets the two top bits, which say that
// the key was down and is now being released.
void PostKey(HWND window, UINT virtualKey)
{
    ::PostMessageW(window, WM_KEYDOWN, virtualKey, 1);
    ::PostMessageW(window, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
}

// Sets the modifiers, posts the key to the focus window and pumps while they are in force, then
// restores them. Returns the focus afterwards, so a test can follow Tab from control to control.
// Without a focus window no key is posted.
HWND PressKey(UINT virtualKey, bool shift, bool ctrl)
{
    // The dialog manager reads Shift and Ctrl from the thread's keyboard state, which posted
    // messages leave alone.
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    const BYTE shiftBefore = state[VK_SHIFT];
    const BYTE ctrlBefore = state[VK_CONTROL];
    state[VK_SHIFT] = shift ? 0x80 : 0;
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    ::SetKeyboardState(state);
    if (HWND focus = ::GetFocus())
        PostKey(focus, virtualKey);
    // The key has to be handled before the state is restored, or the handlers would see the old
    // Shift and Ctrl.
    Pump();
    state[VK_SHIFT] = shiftBefore;
    state[VK_CONTROL] = ctrlBefore;
    ::SetKeyboardState(state);
    return ::GetFocus();
}

// Posts characters without key-down messages. The focus is looked up anew for each one, since
// handling the last may have moved it; a character that finds no focus is dropped.
void TypeText(const std::wstring& text)
{
    for (wchar_t c : text) {
        if (HWND focus = ::GetFocus())
            ::PostMessageW(focus, WM_CHAR, c, 1);
        Pump();
    }
}

} // namespace testkit
