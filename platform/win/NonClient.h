// Layout of the standard non-client area, shared by the default
// procedure, hit testing and the scroll bars.
#pragma once

#include "platform/win/WindowManager.h"

namespace vorlin::win::detail {

// Every rectangle is in window coordinates; absent parts are empty.
struct NonClientLayout {
    int32_t Frame = 0; // width of the border on every side
    Rect Caption;
    bool ToolCaption = false;
    int32_t Edge = 0; // 3-D client edge width
    Rect EdgeRect;    // the rectangle the edge is drawn around
    Rect VScroll;
    Rect HScroll;
    Rect Grip; // the square between two scroll bars
    Rect Client;
};

NonClientLayout LayoutNonClient(const Window& w);
// Where the caption text goes: between the icon and the caption buttons.
Rect CaptionTextRect(Window& w, const NonClientLayout& l);
void PaintCaptionButton(HDC dc, Window& w, int32_t hit);

// Geometry of a standard scroll bar along its length.
struct ScrollGeometry {
    Rect Bar; // window coordinates
    bool Vertical = true;
    int32_t Length = 0;      // along the bar
    int32_t Arrow = 0;       // each arrow's length
    int32_t ThumbStart = 0;  // offset from the bar's start
    int32_t ThumbLength = 0; // 0: no thumb
    bool Enabled = true;
};

ScrollGeometry MeasureScrollBar(Window& w, int32_t bar);
// The part under an offset along the bar: 1 arrow up/left, 2 page up/left,
// 3 thumb, 4 page down/right, 5 arrow down/right, 0 outside.
int32_t ScrollPartAt(const ScrollGeometry& g, int32_t along);

} // namespace vorlin::win::detail
