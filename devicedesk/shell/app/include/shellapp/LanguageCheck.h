#pragma once
// Whether the language file gives the program and its plug-in pages all their texts: a file cut
// short, or an old one, would leave panes without states, combo boxes empty and messages blank.
#include <cstdint>
#include <string>
#include <vector>

// Every section of the language file that the program and the plug-in pages it ships with read
// texts from, in the order of the shipped file.
const std::vector<std::wstring>& RequiredLanguageSections();

// The required sections that the language file of `langId` in `folder` (or the English one,
// when that language has none, as the pages open it) lacks or holds empty; every one of them
// when no file can be read.
std::vector<std::wstring> MissingLanguageSections(const std::wstring& folder, uint32_t langId);
