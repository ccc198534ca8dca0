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

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    for (;;) {
        Pump();
        if (done())
            return true;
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

std::vector<std::wstring> ComboItems(HWND combo)
{
    std::vector<std::wstring> items;
    int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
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

void Click(HWND button)
{
    ::SendMessageW(button, BM_CLICK, 0, 0);
}

void SelectCombo(HWND combo, int index)
{
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageW(::GetParent(combo), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(combo), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));
}

void PostKey(HWND window, UINT virtualKey)
{
    ::PostMessageW(window, WM_KEYDOWN, virtualKey, 1);
    ::PostMessageW(window, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
}

} // namespace testkit
