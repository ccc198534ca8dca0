/*
 * Gives each object its own new directory under the system's temp path and removes it again in the
 * destructor. The constructor settles path_ before anything else can use it. The two write methods
 * ask File for the full path, hand the bytes to WriteBytes and return that path, so a caller can
 * open the result directly.
 */
#include "testkit/TempFolder.h"

#include <windows.h>
#include <cwchar>

namespace testkit {

namespace {

// Works depth first, because RemoveDirectoryW removes only an empty directory.
void RemoveTree(const std::wstring& path)
{
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((path + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            // These two entries lead back to the folder itself and to its parent; following them
            // would recurse without end or leave the tree.
            std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring full = path + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(full);
            else
                ::DeleteFileW(full.c_str());
        } while (::FindNextFileW(find, &data));
        ::FindClose(find);
    }
    ::RemoveDirectoryW(path.c_str());
}

bool WriteBytes(const std::wstring& path, const void* data, DWORD size)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = ::WriteFile(file, data, size, &written, nullptr);
    ::CloseHandle(file);
    return ok && written == size;
}

} // namespace

TempFolder::TempFolder()
{
    wchar_t base[MAX_PATH];
    ::GetTempPathW(MAX_PATH, base);
    static LONG counter = 0;
    // A name already taken makes CreateDirectoryW fail, and the next turn tries again with a
    // higher counter.
    for (;;) {
        wchar_t name[MAX_PATH + 64];
        std::swprintf(name, MAX_PATH + 64, L"%lsvqtest_%lu_%lu_%ld", base, ::GetCurrentProcessId(), ::GetTickCount(),
                      ::InterlockedIncrement(&counter));
        if (::CreateDirectoryW(name, nullptr)) {
            path_ = name;
            break;
        }
    }
}

TempFolder::~TempFolder()
{
    RemoveTree(path_);
}

std::wstring TempFolder::WriteFile(const std::wstring& name, const std::string& bytes) const
{
    std::wstring path = File(name);
    WriteBytes(path, bytes.data(), static_cast<DWORD>(bytes.size()));
    return path;
}

std::wstring TempFolder::WriteUtf16File(const std::wstring& name, const std::wstring& text) const
{
    // The byte order mark comes first: "A" becomes the four bytes FF FE 41 00.
    std::wstring withMark = L"\xFEFF" + text;
    std::wstring path = File(name);
    WriteBytes(path, withMark.data(), static_cast<DWORD>(withMark.size() * sizeof(wchar_t)));
    return path;
}

} // namespace testkit
