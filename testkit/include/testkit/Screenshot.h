#pragma once
// A PNG picture of the whole X display the tests run on (ImageMagick's import), for a
// person to look at; and one pixel of it, for a test that asks what the user sees (Wine's own
// window order can differ from what the display shows).
#include <windows.h>

#include <string>

namespace testkit {

// Writes the picture to `path` (a Windows path, or a Unix path beginning with /); true when
// the file exists afterwards.
bool TakeScreenshot(const std::wstring& path, unsigned timeoutMs = 30000);

// The path of a file named `name` in the folder of the running test program, where the
// pictures for a person to look at are kept.
std::wstring BesideTheTest(const std::wstring& name);

// The colour the display shows at screen point (x, y); false when it could not be read.
bool ScreenPixel(int x, int y, COLORREF* color, unsigned timeoutMs = 30000);

} // namespace testkit
