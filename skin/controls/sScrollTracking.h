// What the skinned bars track process-wide: one bar at a time is hot, one
// is pressed, and a thumb drag keeps its track and grab.
#pragma once

#include "skin/controls/sScrollWnd.h"

namespace vorlin::skin {

struct ScrollTracking {
    TcvScrollWnd* HotWindow = nullptr;
    int32_t HotBar = -1;
    int32_t HotPart = spNone;
    int32_t PreviousHotPart = spNone;
    TcvScrollWnd* PressedWindow = nullptr;
    int32_t PressedBar = -1;
    int32_t PressedPart = spNone;
    int32_t PressedUnderCursor = spNone; // the pressed part while the cursor is on it
    win::UINT ScrollMessage = 0;
    bool Dragging = false;
    int32_t TrackStart = 0, TrackEnd = 0; // along the bar
    int32_t ThumbLength = 0;
    int32_t ThumbStart = 0;
    int32_t GrabOffset = 0;
    int32_t LastPosition = 0;
};

ScrollTracking& Tracking();

} // namespace vorlin::skin
