#pragma once
// What differs between the copies of the page framework in the program and in each plug-in:
// the language section of the module's pages, and whether pages switch the resource module
// to their own while they load resources. The module sets these once at start, before it
// creates a page.

// The page section of this module's pages; "PRINTER_SETTING_VIEW" (the program's) until set.
const wchar_t* PageLanguageSection();
void SetPageLanguageSection(const wchar_t* section);

// Whether BeginResource/EndResource switch the resource module; off until set.
bool PagesSwitchResources();
void SetPagesSwitchResources(bool on);
