#pragma once
// Test helper for the end-to-end tests: a picture of the display beside the test program, for a
// person to look at.
#include "testkit/Screenshot.h"

#include <windows.h>

#include <string>

namespace stdriver {

// Writes screens\<name>.png in the test program's folder, once the program drew what it was
// just told.
inline void Picture(const std::wstring& name) {
    const std::wstring screens = testkit::BesideTheTest(L"screens");
    CreateDirectoryW(screens.c_str(), nullptr);
    Sleep(300);
    testkit::TakeScreenshot(screens + L"\\" + name + L".png");
}

}  // namespace stdriver
