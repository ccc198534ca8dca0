#pragma once
// Entries of the language tables: a caption (CLangInfoBase), a combo-box item
// (CComboBoxResInfo) and a list-view column (CListCtrlResInfo). Each knows which kind of
// control it may be applied to.
#include <windows.h>
#include <cstdint>
#include <string>

class CLangInfoBase {
public:
    CLangInfoBase() = default;
    CLangInfoBase(const std::wstring& key, int32_t controlId, const std::wstring& text, int32_t number)
        : key(key), controlId(controlId), text(text), number(number)
    {
    }
    virtual ~CLangInfoBase() = default;
    // Whether `window` has this entry's control and it is of the entry's kind.
    virtual bool IsControlOfType(HWND window) const { return false; }
    // Whether `window` has a child with this entry's control id whose window class is
    // exactly `className`.
    virtual bool IsControlOfClass(HWND window, const wchar_t* className) const;

    std::wstring key;
    int32_t controlId = -1;
    std::wstring text;
    int32_t number = -1;
};

class CComboBoxResInfo : public CLangInfoBase {
public:
    CComboBoxResInfo() = default;
    CComboBoxResInfo(const std::wstring& key, int32_t controlId, const std::wstring& text, int32_t itemData,
                     int32_t number)
        : CLangInfoBase(key, controlId, text, number), itemData(itemData)
    {
    }
    bool IsControlOfType(HWND window) const override { return IsControlOfClass(window, L"ComboBox"); }

    int32_t itemData = -1;
};

class CListCtrlResInfo : public CLangInfoBase {
public:
    CListCtrlResInfo() = default;
    CListCtrlResInfo(const std::wstring& key, int32_t controlId, const std::wstring& text, int32_t columnIndex,
                     int32_t width, int32_t alignment, int32_t number)
        : CLangInfoBase(key, controlId, text, number), columnIndex(columnIndex), width(width), alignment(alignment)
    {
    }
    bool IsControlOfType(HWND window) const override { return IsControlOfClass(window, L"SysListView32"); }

    int32_t columnIndex = -1;
    int32_t width = -1;
    int32_t alignment = 0;  // 0 left, 1 centre, 2 right
};
