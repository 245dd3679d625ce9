// How a skinned form moves and sizes: maximise limits from the work area,
// snapping to the work area's edges, and the outline drag of rmBorder.
#include "skin/windows/sSkinProvider.h"

namespace vorlin::skin {

// Moves the rectangle without resizing it. The distance must be smaller than the buffer: with a
// buffer of 10 and a work area ending at 1920, a window 400 wide at 1513 ends 7 pixels short and
// goes to 1520. A buffer of 0 turns snapping off.
gfx::Point SnapToWorkArea(const Rect& place, const Rect& work, int32_t buffer)
{
    Point p = place.TopLeft();
    const int32_t w = place.Width(), h = place.Height();
    if (std::abs(p.X + w - work.Right) < buffer)
        p.X = work.Right - w;
    if (std::abs(p.Y + h - work.Bottom) < buffer)
        p.Y = work.Bottom - h;
    // Left and top are tested last, on the position already moved, so they win when both sides are
    // near. A window 1915 wide at 3 first goes to 5 and then to 0, which keeps its upper left
    // corner in the work area.
    if (std::abs(p.X - work.Left) < buffer)
        p.X = work.Left;
    if (std::abs(p.Y - work.Top) < buffer)
        p.Y = work.Top;
    return p;
}

void TsSkinProvider::_MinMax(ui::TMessage& m)
{
    auto* mmi = win::FromLParam<win::MINMAXINFO>(m.LParam);
    if (!mmi) {
        _Old(m);
        return;
    }
    // Minus one marks a value as not set. What the form's own handler writes over it is kept, and
    // the rest is filled in after _Old.
    mmi->ptMaxTrackSize = {-1, -1};
    mmi->ptMaxPosition = {-1, -1};
    _Old(m);
    const Rect work = win::GetWorkArea();
    const int32_t side = Geometry().SideBorder;
    // The frame is pushed outside the work area so that the client fills it: 1920 wide with a side
    // border of 4 gives 1928, placed at -4.
    if (mmi->ptMaxTrackSize.X == -1)
        mmi->ptMaxTrackSize.X = work.Width() + 2 * side;
    if (mmi->ptMaxTrackSize.Y == -1)
        mmi->ptMaxTrackSize.Y = work.Height() + 2 * side;
    // The platform places a maximised window relative to the work area's origin.
    if (mmi->ptMaxPosition.X == -1)
        mmi->ptMaxPosition.X = -side;
    if (mmi->ptMaxPosition.Y == -1)
        mmi->ptMaxPosition.Y = -side;
}

void TsSkinProvider::_Snap(ui::TMessage& m)
{
    auto* pos = win::FromLParam<win::WINDOWPOS>(m.LParam);
    const win::HWND h = fForm->HandleValue();
    // Moves that don't change the position are left alone, and so are maximised windows, whose
    // borders lie outside the work area on purpose.
    if (fScreenSnap && pos && !(pos->flags & win::SWP_NOMOVE) && !win::IsZoomed(h) && (pos->x != 0 || pos->y != 0)) {
        const Rect window = win::GetWindowRect(h);
        // With SWP_NOSIZE the size in the structure has no meaning, so the current one is
        // measured.
        const int32_t w = (pos->flags & win::SWP_NOSIZE) ? window.Width() : pos->cx;
        const int32_t ht = (pos->flags & win::SWP_NOSIZE) ? window.Height() : pos->cy;
        const Point p = SnapToWorkArea(Rect::FromSize(pos->x, pos->y, w, ht), win::GetWorkArea(), fSnapBuffer);
        // Written back before _Old runs, so the window goes straight to the snapped place instead
        // of jumping there afterwards.
        pos->x = p.X;
        pos->y = p.Y;
    }
    _Old(m);
}

namespace {

// The outline of a rectangle, inverted so that drawing it again erases it.
void DrawOutline(const Rect& r)
{
    gfx::DeviceContext* dc = win::GetDC({});
    if (!dc)
        return;
    dc->SetMix(gfx::R2_NOT);
    // Right and Bottom are one past the last pixel, so the line runs at Right - 1 and Bottom - 1.
    dc->Polyline({{r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}, {r.Left, r.Top}});
    win::ReleaseDC({}, dc);
}

} // namespace

// Runs its own message loop until the button is released; the window itself stays put and is moved
// once at the end. The command carries the edge in its low four bits: 0xF008 is SC_SIZE with the
// bottom right corner.
void TsSkinProvider::_BorderDrag(uint32_t command)
{
    const win::HWND h = fForm->HandleValue();
    if (win::IsZoomed(h) || fDragging)
        return;
    const bool moving = (command & 0xFFF0) == win::SC_MOVE;
    const uint32_t edge = command & 0x000F;
    const bool left = edge == win::WMSZ_LEFT || edge == win::WMSZ_TOPLEFT || edge == win::WMSZ_BOTTOMLEFT;
    const bool right = edge == win::WMSZ_RIGHT || edge == win::WMSZ_TOPRIGHT || edge == win::WMSZ_BOTTOMRIGHT;
    const bool top = edge == win::WMSZ_TOP || edge == win::WMSZ_TOPLEFT || edge == win::WMSZ_TOPRIGHT;
    const bool bottom = edge == win::WMSZ_BOTTOM || edge == win::WMSZ_BOTTOMLEFT || edge == win::WMSZ_BOTTOMRIGHT;
    // Both stay fixed for the whole drag. Outlines are computed from them and not from the
    // previous outline, so limits hit on the way leave no drift.
    const Rect original = win::GetWindowRect(h);
    const Point start = win::GetCursorPos();
    const int32_t minWidth = fForm->Constraints()->MinWidth(), minHeight = fForm->Constraints()->MinHeight();
    Rect outline = original;
    fDragging = true;
    win::SetCapture(h);
    DrawOutline(outline);
    bool released = false;
    // Losing the capture or the window ends the drag as well, since no release would arrive after
    // that.
    while (!released && win::IsWindow(h) && win::GetCapture() == h) {
        win::MSG msg;
        if (!win::GetModalMessage(msg))
            break;
        released = msg.message == win::WM_LBUTTONUP || msg.message == win::WM_NCLBUTTONUP;
        const bool escape = msg.message == win::WM_KEYDOWN && msg.wParam == win::VK_ESCAPE;
        if (msg.message != win::WM_MOUSEMOVE && msg.message != win::WM_NCMOUSEMOVE && !released) {
            if (escape)
                break;
            continue;
        }
        // A release gets this far too, so the final outline belongs to the point where the button
        // went up.
        const int32_t dx = msg.pt.X - start.X, dy = msg.pt.Y - start.Y;
        Rect next = original;
        if (moving) {
            next = original.Offset(dx, dy);
        } else {
            // The dragged edge stops at the minimum size and the opposite edge stays. From 100 to
            // 500 with a minimum of 150, dx = 300 gives min(400, 350) = 350.
            if (left)
                next.Left = std::min(original.Left + dx, original.Right - minWidth);
            if (right)
                next.Right = std::max(original.Right + dx, original.Left + minWidth);
            if (top)
                next.Top = std::min(original.Top + dy, original.Bottom - minHeight);
            if (bottom)
                next.Bottom = std::max(original.Bottom + dy, original.Top + minHeight);
        }
        if (next != outline) {
            DrawOutline(outline);
            outline = next;
            DrawOutline(outline);
        }
    }
    // One outline is on screen however the loop ended, so one more inverted drawing removes it.
    DrawOutline(outline);
    fDragging = false;
    fDragKind = 0;
    if (!win::IsWindow(h))
        return;
    if (win::GetCapture() == h)
        win::ReleaseCapture();
    // Escape or a lost capture leaves released false, and the window keeps its place.
    if (released && outline != original)
        win::MoveWindow(h, outline.Left, outline.Top, outline.Width(), outline.Height(), true);
}

} // namespace vorlin::skin
