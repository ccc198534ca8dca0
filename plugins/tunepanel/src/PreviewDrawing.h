#pragma once
// Drawing helpers of the dialogs' previews: arrows, dimension lines and texts in a device
// context, with the system's default GUI font.
#include <windows.h>

#include <string>

namespace tunepanel {

// A line from (x1, y1) to (x2, y2) with an arrowhead at each end that `heads` asks for
// (1 the end, 2 the start, 3 both).
void DrawArrowLine(HDC dc, int x1, int y1, int x2, int y2, int heads, COLORREF colour);
// A text centred on a rectangle; on `background` (so it covers lines beneath it), or
// transparent with CLR_INVALID.
void DrawCentredText(HDC dc, const RECT& rect, const std::wstring& text, COLORREF colour,
                     COLORREF background = CLR_INVALID);

enum class ArrowDirection { Up, Left };
// The feed direction: a hollow block arrow in `box`, its point at the box's edge that
// `direction` names, with `text` inside its shaft. The shaft is made as wide and as thick as
// the text needs (as far as the box allows), so no line of the arrow crosses the text.
void DrawFeedArrow(HDC dc, const RECT& box, ArrowDirection direction, const std::wstring& text, COLORREF colour);

} // namespace tunepanel
