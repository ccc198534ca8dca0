// The folder picker of the output folder.
#pragma once

#include <windows.h>

#include <string>

// The system folder browser rooted at the desktop, opened at startFolder. A chosen folder is
// returned with a trailing backslash.
bool BrowseForFolder(HWND owner, const std::wstring& startFolder, std::wstring& chosenFolder);
