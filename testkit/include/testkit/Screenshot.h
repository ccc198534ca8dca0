#pragma once
// A PNG picture of the whole X display the tests run on (ImageMagick's import), for a
// person to look at.
#include <string>

namespace testkit {

// Writes the picture to `path` (a Windows path, or a Unix path beginning with /); true when
// the file exists afterwards.
bool TakeScreenshot(const std::wstring& path, unsigned timeoutMs = 30000);

} // namespace testkit
