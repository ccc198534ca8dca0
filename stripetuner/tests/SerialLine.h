#pragma once
// Orders for the serial cable of the serial tests (serial_line.py, started by serial_test.sh):
// a cut, corrupted or late reply, or the reader behind the line swapped, for example
//     OrderTheLine("cut=20 on=R1F");   // the next review-all reply loses all but 20 bytes
//     OrderTheLine("reader=2");        // COM5 now reaches the reader on COM9
// The order is written whole to the file that ZENTRA_LINE_ORDERS names; the line deletes it once
// taken, and from then on the order holds.
#include <windows.h>

#include <string>

namespace serialline {

// False when the run has no line to order, or the line did not take the order within seconds.
inline bool OrderTheLine(const std::string& order) {
    wchar_t path[MAX_PATH] = L"";
    DWORD n = GetEnvironmentVariableW(L"ZENTRA_LINE_ORDERS", path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return false;
    const std::wstring file(path), temporary = file + L".new";
    const std::string text = order + "\n";
    HANDLE h = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool whole = WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                       written == text.size();
    CloseHandle(h);
    if (!whole || !MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING)) return false;
    for (int i = 0; i < 500; ++i) {
        if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
        Sleep(10);
    }
    return false;
}

}  // namespace serialline
