/*
 * Creates a folder named from the process id and the test name before each test, and deletes the
 * whole tree afterwards. The static helpers read, write and probe files through the Windows API,
 * apart from the code under test.
 */
#pragma once
// A folder of the test's own under the temporary folder, removed with what the test left in it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH] = {};
        // The path comes back with a trailing backslash, so none is added below.
        GetTempPathW(MAX_PATH, temp);
        const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = std::wstring(temp) + L"plugindata_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                 std::wstring(test, test + std::strlen(test));
        CreateDirectoryW(folder.c_str(), nullptr);
    }
    // Handles opened by the test must be closed by now, or the deletes can fail unnoticed.
    void TearDown() override { RemoveTree(folder); }

    static void RemoveTree(const std::wstring& path)
    {
        WIN32_FIND_DATAW entry;
        HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &entry);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                std::wstring name = entry.cFileName;
                // Following ".." would climb out and delete the parent's contents.
                if (name == L"." || name == L"..")
                    continue;
                std::wstring child = path + L"\\" + name;
                if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(child);
                else
                    DeleteFileW(child.c_str());
            } while (FindNextFileW(search, &entry));
            // An open search can keep the folder in use, so it ends before the removal.
            FindClose(search);
        }
        // Works only on an empty folder, hence children first.
        RemoveDirectoryW(path.c_str());
    }

    // A file that cannot be opened gives the same empty result as an empty one.
    static std::vector<uint8_t> ReadBytes(const std::wstring& path)
    {
        std::vector<uint8_t> bytes;
        HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return bytes;
        uint8_t chunk[4096];
        DWORD got = 0;
        while (ReadFile(h, chunk, sizeof chunk, &got, nullptr) && got > 0)
            bytes.insert(bytes.end(), chunk, chunk + got);
        CloseHandle(h);
        return bytes;
    }

    // Replaces existing content; the parent folder must exist.
    static void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes)
    {
        HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        DWORD written = 0;
        WriteFile(h, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
        CloseHandle(h);
    }

    // True for folders as well as files.
    static bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

    std::wstring folder;
};
