// The standard non-client area: layout by style, hit testing and the plain
// classic painting of frames, captions and caption buttons.
#include "platform/win/NonClient.h"

#include "platform/gfx/Utf8.h"

namespace vorlin::win::detail {

namespace {

using gfx::Color;

// Computes where the frame, caption, buttons, edges, scroll bars and client area of a window lie,
// and uses that one layout to hit-test, paint and size windows. LayoutNonClient derives the
// rectangles from style bits and system metrics alone; CaptionButtonRect and CaptionTextRect
// refine the caption from its result. Hit testing and painting both ask these functions, so a
// change of geometry there moves the picture and the clickable areas together. The layout is
// recomputed on each call and not stored in the window. AdjustWindowRect and CaptionFitWidth run
// the same layout on a temporary window to answer size questions before a real one exists.
bool HasCaption(uint32_t style) { return (style & WS_CAPTION) == WS_CAPTION; }

// Draws a one-pixel bevel just inside r. The top and left strokes stop one pixel short, so the top
// right and bottom left corners take the bottomRight colour: in a 10 x 10 rectangle the top stroke
// covers x 0 to 8 and the right one has x = 9.
void Edge(HDC dc, Rect r, Color topLeft, Color bottomRight)
{
    dc->FillRect({r.Left, r.Top, r.Right - 1, r.Top + 1}, topLeft);
    dc->FillRect({r.Left, r.Top, r.Left + 1, r.Bottom - 1}, topLeft);
    dc->FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, bottomRight);
    dc->FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, bottomRight);
}

void DrawGlyphLines(HDC dc, const Rect& r, int32_t hit, bool zoomed, Color c)
{
    int32_t cx = r.Left + r.Width() / 2, cy = r.Top + r.Height() / 2;
    // Half the glyph's size, with a margin to the bevel: a 16 x 14 button gives 14 / 2 - 2 = 5.
    // The floor of 2 keeps a glyph visible on tiny buttons.
    int32_t s = std::max(2, std::min(r.Width(), r.Height()) / 2 - 2);
    switch (hit) {
    case HTCLOSE:
        // Both diagonals are drawn row by row, two pixels wide, and cross at the centre where i is
        // 0.
        for (int32_t i = -s; i <= s; ++i) {
            dc->FillRect({cx + i - 1, cy + i, cx + i + 1, cy + i + 1}, c);
            dc->FillRect({cx + i - 1, cy - i, cx + i + 1, cy - i + 1}, c);
        }
        break;
    case HTMINBUTTON: dc->FillRect({cx - s, cy + s - 1, cx + s - 1, cy + s + 1}, c); break;
    case HTMAXBUTTON:
        if (zoomed) {
            dc->FrameRect({cx - s + 2, cy - s, cx + s + 1, cy + s - 2}, c);
            dc->FillRect({cx - s + 2, cy - s + 1, cx + s + 1, cy - s + 2}, c);
            // The front box is filled before it is outlined, so that it hides the part of the back
            // box drawn first.
            dc->FillRect({cx - s, cy - s + 3, cx + s - 2, cy + s + 1}, gfx::clBtnFace);
            dc->FrameRect({cx - s, cy - s + 3, cx + s - 2, cy + s + 1}, c);
            dc->FillRect({cx - s, cy - s + 4, cx + s - 2, cy - s + 5}, c);
        } else {
            dc->FrameRect({cx - s, cy - s, cx + s + 1, cy + s + 1}, c);
            dc->FillRect({cx - s, cy - s + 1, cx + s + 1, cy - s + 2}, c);
        }
        break;
    case HTHELP: {
        Rect t = r;
        dc->SetBackgroundMode(gfx::BackgroundMode::Transparent);
        dc->SetTextColor(c);
        dc->DrawText("?", t, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE | gfx::DT_NOCLIP);
        break;
    }
    default: break;
    }
}

} // namespace

// Works from the outside in: frame, caption, edge, scroll bars, and what remains is the client. At
// scale 1, a sizable 200 x 100 window with a caption has Frame 4, Caption {4, 4, 196, 22} and
// Client {4, 23, 196, 96}.
NonClientLayout LayoutNonClient(const Window& w)
{
    NonClientLayout l;
    int32_t width = w.WindowRect.Width(), height = w.WindowRect.Height();
    uint32_t style = w.Style;
    // The widest border wins, so a window with several border styles gets only one frame.
    if (style & WS_THICKFRAME)
        l.Frame = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (w.ExStyle & WS_EX_DLGMODALFRAME))
        l.Frame = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        l.Frame = GetSystemMetrics(SM_CXBORDER);
    if (w.Maximized && (style & WS_THICKFRAME))
        l.Frame = GetSystemMetrics(SM_CXFRAME);
    Rect inner{l.Frame, l.Frame, width - l.Frame, height - l.Frame};
    // Every bit of WS_CAPTION must be set; WS_BORDER alone, which is one of them, gives a border
    // and no caption.
    if (HasCaption(style)) {
        l.ToolCaption = w.ExStyle & WS_EX_TOOLWINDOW;
        int32_t h = GetSystemMetrics(l.ToolCaption ? SM_CYSMCAPTION : SM_CYCAPTION);
        // The caption is one row shorter than the space it takes. PaintDefaultNonClient fills that
        // spare row with the face colour.
        l.Caption = {inner.Left, inner.Top, inner.Right, inner.Top + h - 1};
        inner.Top += h;
    }
    // Edge widths are not scaled, because they are painted as one or two bevels of one pixel each.
    if (w.ExStyle & WS_EX_CLIENTEDGE)
        l.Edge = 2;
    else if (w.ExStyle & WS_EX_STATICEDGE)
        l.Edge = 1;
    l.EdgeRect = inner;
    inner = inner.Inflated(-l.Edge, -l.Edge);
    if (style & WS_VSCROLL) {
        // Limited to the room left, so a bar never becomes wider than a very narrow window's
        // interior or negative.
        int32_t sw = std::min(GetSystemMetrics(SM_CXVSCROLL), std::max(0, inner.Width()));
        if (w.ExStyle & WS_EX_LEFTSCROLLBAR) {
            l.VScroll = {inner.Left, inner.Top, inner.Left + sw, inner.Bottom};
            inner.Left += sw;
        } else {
            l.VScroll = {inner.Right - sw, inner.Top, inner.Right, inner.Bottom};
            inner.Right -= sw;
        }
    }
    if (style & WS_HSCROLL) {
        int32_t sh = std::min(GetSystemMetrics(SM_CYHSCROLL), std::max(0, inner.Height()));
        l.HScroll = {inner.Left, inner.Bottom - sh, inner.Right, inner.Bottom};
        inner.Bottom -= sh;
        // The vertical bar was laid out over the full height, so it is shortened here. The
        // horizontal bar already stops beside it, and the corner between them becomes the grip, on
        // the left when the vertical bar is there.
        if (style & WS_VSCROLL) {
            l.VScroll.Bottom -= sh;
            l.Grip = {l.VScroll.Left, l.HScroll.Top, l.VScroll.Right, l.HScroll.Bottom};
        }
    }
    // A window smaller than its own frame gets an empty client area and not an inverted one.
    inner.Right = std::max(inner.Left, inner.Right);
    inner.Bottom = std::max(inner.Top, inner.Bottom);
    l.Client = inner;
    return l;
}

// Returns the rectangle of one button in window coordinates, or an empty one if the window does
// not have it. Buttons are placed from the right: with Caption {4, 4, 196, 22} at scale 1, close
// is {178, 6, 194, 20}, maximize starts at 160 and minimize at 144.
Rect CaptionButtonRect(Window& w, int32_t hit)
{
    NonClientLayout l = LayoutNonClient(w);
    if (l.Caption.IsEmpty() || !(w.Style & WS_SYSMENU))
        return {};
    int32_t bw = GetSystemMetrics(l.ToolCaption ? SM_CXSMSIZE : SM_CXSIZE) - 2;
    int32_t bh = GetSystemMetrics(l.ToolCaption ? SM_CYSMSIZE : SM_CYSIZE) - 4;
    int32_t top = l.Caption.Top + (l.Caption.Height() - bh) / 2;
    int32_t right = l.Caption.Right - 2;
    if (hit == HTSYSMENU) {
        if (l.ToolCaption)
            return {};
        int32_t s = GetSystemMetrics(SM_CXSMICON);
        int32_t y = l.Caption.Top + (l.Caption.Height() - s) / 2;
        return {l.Caption.Left + 2, y, l.Caption.Left + 2 + s, y + s};
    }
    Rect close{right - bw, top, right, top + bh};
    if (hit == HTCLOSE)
        return close;
    // Either box style reserves room for both buttons; PaintCaptionButton greys the one whose
    // style is missing. The help button shares the maximize position, so it exists only without
    // boxes.
    bool boxes = !l.ToolCaption && (w.Style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    if (boxes) {
        Rect max = close.Offset(-bw - 2, 0);
        if (hit == HTMAXBUTTON)
            return max;
        if (hit == HTMINBUTTON)
            return max.Offset(-bw, 0);
        return {};
    }
    if (hit == HTHELP && (w.ExStyle & WS_EX_CONTEXTHELP))
        return close.Offset(-bw - 2, 0);
    return {};
}

// Starts with the whole caption and cuts it at the leftmost button that exists. In the 200-wide
// example with an icon and all three buttons, the text gets x from 25 to 142. In a narrow window
// right can end up below left.
Rect CaptionTextRect(Window& w, const NonClientLayout& l)
{
    int32_t left = l.Caption.Left + 4;
    if (Rect icon = CaptionButtonRect(w, HTSYSMENU); !icon.IsEmpty())
        left = icon.Right + 3;
    int32_t right = l.Caption.Right - 2;
    for (int32_t hit : {HTMINBUTTON, HTHELP, HTMAXBUTTON, HTCLOSE})
        if (Rect r = CaptionButtonRect(w, hit); !r.IsEmpty())
            right = std::min(right, r.Left - 2);
    return {left, l.Caption.Top, right, l.Caption.Bottom};
}

// Expects screen coordinates and a current Manager. The areas are tried from the inside out, and
// the first match decides.
int32_t DefaultHitTest(Window& w, Point screen)
{
    Manager& m = *Current();
    Point origin = m.WindowOriginOnScreen(w);
    Point p{screen.X - origin.X, screen.Y - origin.Y};
    Rect bounds{0, 0, w.WindowRect.Width(), w.WindowRect.Height()};
    if (!bounds.Contains(p) || (w.Shape && !w.Shape->Contains(p)))
        return HTNOWHERE;
    // The window's stored client rectangle is asked before the computed layout, so it wins
    // wherever the two overlap.
    if (w.ClientRect.Contains(p))
        return HTCLIENT;
    NonClientLayout l = LayoutNonClient(w);
    if (l.VScroll.Contains(p))
        return HTVSCROLL;
    if (l.HScroll.Contains(p))
        return HTHSCROLL;
    if (l.Grip.Contains(p))
        return (w.Style & WS_THICKFRAME) ? HTSIZE : HTNOWHERE;
    if (l.Caption.Contains(p)) {
        // The buttons lie inside the caption, so they have to be tried before HTCAPTION is
        // answered.
        for (int32_t hit : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON, HTHELP, HTSYSMENU})
            if (CaptionButtonRect(w, hit).Contains(p))
                return hit;
        return HTCAPTION;
    }
    if ((w.Style & WS_THICKFRAME) && !w.Maximized) {
        // Corners reach further along the border than the frame is thick, which makes them easier
        // to grab. At scale 1 the point (2, 10) is on the left border and within 18 of the top, so
        // it gives HTTOPLEFT. The corner tests must precede the plain sides, which would match as
        // well.
        int32_t corner = GetSystemMetrics(SM_CXSIZE);
        bool left = p.X < l.Frame, right = p.X >= bounds.Right - l.Frame;
        bool top = p.Y < l.Frame, bottom = p.Y >= bounds.Bottom - l.Frame;
        bool nearLeft = p.X < corner, nearRight = p.X >= bounds.Right - corner;
        bool nearTop = p.Y < corner, nearBottom = p.Y >= bounds.Bottom - corner;
        if ((top && nearLeft) || (left && nearTop))
            return HTTOPLEFT;
        if ((top && nearRight) || (right && nearTop))
            return HTTOPRIGHT;
        if ((bottom && nearLeft) || (left && nearBottom))
            return HTBOTTOMLEFT;
        if ((bottom && nearRight) || (right && nearBottom))
            return HTBOTTOMRIGHT;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
        if (top)
            return HTTOP;
        if (bottom)
            return HTBOTTOM;
    }
    return HTBORDER;
}

// The icon has a rectangle but no button face, so HTSYSMENU is skipped here and
// PaintDefaultNonClient draws the icon itself.
void PaintCaptionButton(HDC dc, Window& w, int32_t hit)
{
    Rect r = CaptionButtonRect(w, hit);
    if (r.IsEmpty() || hit == HTSYSMENU)
        return;
    bool pressed = w.PressedCaptionButton == hit;
    bool enabled = true;
    if (hit == HTMINBUTTON)
        enabled = w.Style & WS_MINIMIZEBOX;
    if (hit == HTMAXBUTTON)
        enabled = w.Style & WS_MAXIMIZEBOX;
    dc->FillRect(r, gfx::clBtnFace);
    if (pressed) {
        Edge(dc, r, gfx::cl3DDkShadow, gfx::clBtnHighlight);
        Edge(dc, r.Inflated(-1, -1), gfx::clBtnShadow, gfx::cl3DLight);
    } else {
        Edge(dc, r, gfx::clBtnHighlight, gfx::cl3DDkShadow);
        Edge(dc, r.Inflated(-1, -1), gfx::cl3DLight, gfx::clBtnShadow);
    }
    // The glyph moves with the face by one pixel while the button is pressed.
    Rect glyph = pressed ? r.Offset(1, 1) : r;
    // A light copy one pixel down and right goes first; the grey glyph over it then looks
    // engraved.
    if (!enabled)
        DrawGlyphLines(dc, glyph.Offset(1, 1), hit, w.Maximized, gfx::clBtnHighlight);
    DrawGlyphLines(dc, glyph, hit, w.Maximized, enabled ? gfx::clBtnText : gfx::clGrayText);
}

// Expects a context whose origin is the window's corner, not the client's. An unknown window or a
// null context paints nothing.
void PaintDefaultNonClient(HWND hwnd, HDC dc)
{
    Manager& m = *Current();
    Window* w = m.Find(hwnd);
    if (!w || !dc)
        return;
    NonClientLayout l = LayoutNonClient(*w);
    Rect bounds{0, 0, w->WindowRect.Width(), w->WindowRect.Height()};
    dc->SaveState();
    // Keeps the fills below, which cover the whole window, off the client's pixels.
    dc->ExcludeClipRect(w->ClientRect);

    if (l.Frame == 1) {
        dc->FrameRect(bounds, gfx::clWindowFrame);
    } else if (l.Frame > 1) {
        dc->FillRect(bounds, gfx::clBtnFace);
        Edge(dc, bounds, gfx::cl3DLight, gfx::cl3DDkShadow);
        Edge(dc, bounds.Inflated(-1, -1), gfx::clBtnHighlight, gfx::clBtnShadow);
    }
    if (!l.Caption.IsEmpty()) {
        bool active = w->NcActive;
        gfx::Color from = gfx::ColorToRGB(active ? gfx::clActiveCaption : gfx::clInactiveCaption);
        gfx::Color to = gfx::GetSysColor(active ? gfx::COLOR_GRADIENTACTIVECAPTION : gfx::COLOR_GRADIENTINACTIVECAPTION);
        // Gradient vertices take 16-bit channels, so the 8-bit value moves to the high byte: 0xC0
        // becomes 0xC000.
        gfx::TriVertex a{l.Caption.Left, l.Caption.Top, uint16_t(gfx::RedOf(from) << 8), uint16_t(gfx::GreenOf(from) << 8),
                         uint16_t(gfx::BlueOf(from) << 8), 0};
        gfx::TriVertex b{l.Caption.Right, l.Caption.Bottom, uint16_t(gfx::RedOf(to) << 8), uint16_t(gfx::GreenOf(to) << 8),
                         uint16_t(gfx::BlueOf(to) << 8), 0};
        dc->GradientFillRect(a, b, gfx::GradientMode::RectH);
        dc->FillRect({l.Caption.Left, l.Caption.Bottom, l.Caption.Right, l.Caption.Bottom + 1}, gfx::clBtnFace);
        Rect icon = CaptionButtonRect(*w, HTSYSMENU);
        if (!icon.IsEmpty() && w->Icon)
            dc->StretchDrawBitmap(icon, *w->Icon);
        NONCLIENTMETRICS ncm = GetNonClientMetrics();
        dc->SetFont(l.ToolCaption ? ncm.lfSmCaptionFont : ncm.lfCaptionFont);
        dc->SetBackgroundMode(gfx::BackgroundMode::Transparent);
        dc->SetTextColor(active ? gfx::clCaptionText : gfx::SysColor(gfx::COLOR_INACTIVECAPTIONTEXT));
        Rect text = CaptionTextRect(*w, l);
        dc->DrawText(w->Text, text, gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_END_ELLIPSIS | gfx::DT_NOPREFIX);
        for (int32_t hit : {HTMINBUTTON, HTMAXBUTTON, HTHELP, HTCLOSE})
            PaintCaptionButton(dc, *w, hit);
    }
    if (l.Edge == 2) {
        Edge(dc, l.EdgeRect, gfx::clBtnShadow, gfx::clBtnHighlight);
        Edge(dc, l.EdgeRect.Inflated(-1, -1), gfx::cl3DDkShadow, gfx::cl3DLight);
    } else if (l.Edge == 1) {
        Edge(dc, l.EdgeRect, gfx::clBtnShadow, gfx::clBtnHighlight);
    }
    if (!l.Grip.IsEmpty())
        dc->FillRect(l.Grip, gfx::clBtnFace);
    // Undoes the clip along with the font and text settings, so the scroll bars start from the
    // caller's state.
    dc->RestoreState();
    if (w->Style & WS_VSCROLL)
        PaintScrollBar(hwnd, dc, SB_VERT);
    // Painting the first bar may have destroyed the window, so w is no longer used and the handle
    // is looked up again.
    if (IsWindow(hwnd) && (m.Get(hwnd).Style & WS_HSCROLL))
        PaintScrollBar(hwnd, dc, SB_HORZ);
}

} // namespace vorlin::win::detail

namespace vorlin::win {

// Returns the window rectangle whose client area is the given one. At scale 1 a sizable window
// with a caption turns {0, 0, 200, 100} into {-4, -23, 204, 104}.
Rect AdjustWindowRect(const Rect& client, uint32_t style, uint32_t exStyle)
{
    // Lay out a probe window as large as the client; what the frame takes is the difference.
    detail::Window probe;
    // Scroll bars are left out of the sum, as in Win32; a caller who wants them must add their
    // size.
    probe.Style = style & ~(WS_VSCROLL | WS_HSCROLL);
    probe.ExStyle = exStyle;
    // The extra 400 leaves room for the frame even around an empty client, so the clamping in
    // LayoutNonClient cannot distort the difference.
    probe.WindowRect = Rect{0, 0, client.Width() + 400, client.Height() + 400};
    detail::NonClientLayout l = detail::LayoutNonClient(probe);
    int32_t left = l.Client.Left, top = l.Client.Top;
    int32_t right = probe.WindowRect.Width() - l.Client.Right, bottom = probe.WindowRect.Height() - l.Client.Bottom;
    return {client.Left - left, client.Top - top, client.Right + right, client.Bottom + bottom};
}

// Finds the window width at which the caption text just fits, or 0 for a style without a caption.
int32_t CaptionFitWidth(const std::string& text, uint32_t style, uint32_t exStyle)
{
    detail::Window probe;
    probe.Style = style & ~(WS_VSCROLL | WS_HSCROLL);
    probe.ExStyle = exStyle;
    probe.WindowRect = Rect{0, 0, 4000, 400};
    const detail::NonClientLayout l = detail::LayoutNonClient(probe);
    if (l.Caption.IsEmpty())
        return 0;
    const Rect room = detail::CaptionTextRect(probe, l);
    const NONCLIENTMETRICS ncm = GetNonClientMetrics();
    gfx::DeviceContext measure;
    measure.SetFont(l.ToolCaption ? ncm.lfSmCaptionFont : ncm.lfCaptionFont);
    // Probe width minus text room is what the frame, icon and buttons take, whatever the probe's
    // width: 83 at scale 1 for a sizable window with an icon and three buttons. One pixel is added
    // as slack.
    return probe.WindowRect.Width() - room.Width() + measure.GetTextExtent(text).Width + 1;
}

} // namespace vorlin::win
