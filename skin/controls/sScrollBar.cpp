// The skinned bars of a subclassed window: metrics, geometry along the bar,
// hit testing and painting from the scroll sections of the skin.
#include "skin/controls/sScrollTracking.h"

#include "skin/core/sControlPaint.h"
#include "skin/core/sGraphUtils.h"

namespace vorlin::skin {

namespace {

// a * b / c rounded to the nearest, halves away from zero.
int64_t MulDiv(int64_t a, int64_t b, int64_t c)
{
    if (c == 0)
        return -1;
    // Division drops the fraction, so half the divisor is added away from zero first: 7 * 3 / 2
    // gives (21 + 1) / 2 = 11, and -7 * 3 / 2 gives -11.
    const int64_t p = a * b;
    return (p >= 0) == (c > 0) ? (p + c / 2) / c : (p - c / 2) / c;
}

// The skin's arrow buttons may be longer than the system's.
int32_t SkinArrowLength(const TsSkinManager* m, bool vertical)
{
    if (!m)
        return 0;
    const TsConstIndexes& c = m->ConstData();
    const TsConstIndexes::Part& left = c.ScrollBtns[2];
    // The left arrow's section decides for both directions whether the skin's own arrow length
    // counts; 0 leaves the system's.
    if (!m->IsSectionIndexValid(left.Section) || !m->Records().Sections[size_t(left.Section)].ReservedBoolean)
        return 0;
    const TsConstIndexes::Part& source = vertical ? c.ScrollBtns[0] : left;
    if (!m->IsMaskIndexValid(source.Borders))
        return 0;
    // One state's cell of the border picture, measured along the bar, is the arrow's length.
    const Rect cell = StateCellOf(m->Records().Masks[size_t(source.Borders)], 0);
    return vertical ? cell.Height() : cell.Width();
}

} // namespace

void TcvScrollBar::ReadInfo()
{
    // Info is a snapshot. Thumb size, hit testing and painting all work from it, so it has to be
    // read again after the window's range or position changes.
    Info = win::SCROLLINFO{};
    Info.fMask = win::SIF_RANGE | win::SIF_PAGE | win::SIF_POS | win::SIF_TRACKPOS;
    win::GetScrollInfo(Owner->Handle(), Vertical() ? win::SB_VERT : win::SB_HORZ, Info);
}

int32_t TcvScrollBar::Thickness() const
{
    // A negative override means none, while 0 is a real thickness.
    if (ThicknessOverride >= 0)
        return ThicknessOverride;
    return win::GetSystemMetrics(Vertical() ? win::SM_CXVSCROLL : win::SM_CYHSCROLL);
}

int32_t TcvScrollBar::ArrowLength(bool skinMetrics) const
{
    if (ArrowLengthOverride >= 0)
        return ArrowLengthOverride;
    const int32_t system = win::GetSystemMetrics(win::SM_CXHSCROLL);
    // The skin can lengthen the arrows but not shorten them: with a system length of 17, a skin
    // length of 20 gives 20 and one of 12 gives 17.
    return skinMetrics ? std::max(system, SkinArrowLength(Owner->Manager(), Vertical())) : system;
}

bool TcvScrollBar::Enabled() const
{
    win::SCROLLBARINFO info;
    if (!win::GetScrollBarInfo(Owner->Handle(), Vertical() ? win::OBJID_VSCROLL : win::OBJID_HSCROLL, info))
        return false;
    // The first state entry is for the bar as a whole. One disabled arrow still leaves the bar
    // enabled; both together disable it.
    return !(info.rgstate[0] & win::STATE_SYSTEM_UNAVAILABLE)
        && (Style & (sbsFirstArrowDisabled | sbsSecondArrowDisabled)) != (sbsFirstArrowDisabled | sbsSecondArrowDisabled);
}

// Places the thumb from the scroll data; Start counts from the beginning of the bar, the first
// arrow included. For a bar of 200 with arrows of 20, range 0..99, page 20 and position 40, the
// track is 160, the thumb 20 * 160 / 100 = 32 and the offset 40 * 128 / 80 = 64, so it starts at
// 84.
ThumbPlace ComputeThumb(const win::SCROLLINFO& info, int32_t barLength, int32_t arrow, int32_t minThumb)
{
    ThumbPlace t;
    const int64_t track = int64_t(barLength) - 2 * int64_t(arrow);
    const int64_t range = int64_t(info.nMax) - info.nMin + 1;
    // An empty range leaves Valid unset, and the callers then show and hit no thumb.
    if (range <= 0)
        return t;
    // Without a page the thumb is as long as an arrow. The minimum keeps it large enough to grab
    // when the page is a tiny part of the range.
    int64_t length = info.nPage == 0 ? arrow : MulDiv(info.nPage, track, range);
    length = std::max<int64_t>(length, minThumb);
    // The number of steps from the first to the last position that can be reached, as a page at
    // the end hides the last page - 1 values. Position 80 of the example above then puts the thumb
    // right against the second arrow.
    const int64_t divisor = range - std::max<int64_t>(info.nPage, 1);
    int64_t offset = divisor > 0 ? (int64_t(info.nPos) - info.nMin) * (track - length) / divisor : 0;
    // Keeps the thumb inside the track when the position is out of range; if the minimum is longer
    // than the track, the offset is 0.
    offset = std::clamp<int64_t>(offset, 0, std::max<int64_t>(0, track - length));
    t.Valid = true;
    t.Length = int32_t(length);
    t.Start = arrow + int32_t(offset);
    return t;
}

// The reverse of ComputeThumb, for a dragged thumb; thumbOffset counts from the start of the
// track, not of the bar. With range 0..99, page 20, track 160 and thumb 32, an offset of 64 gives
// 64 * 80 / 128 = 40.
int32_t PositionOfThumb(const win::SCROLLINFO& info, int32_t thumbOffset, int32_t trackLength, int32_t thumbLength)
{
    const int64_t span = int64_t(info.nMax) - info.nMin;
    if (span < 1)
        return thumbOffset;
    const int64_t room = int64_t(trackLength) - thumbLength;
    const int64_t positions = span - int64_t(info.nPage) + 1;
    // A thumb that fills the track has no room to move and stands for the lowest position. This
    // test also prevents a division by zero.
    const int64_t position = room > 0 ? info.nMin + int64_t(thumbOffset) * positions / room : info.nMin;
    // A bar without a page ends at nMax, not one past it.
    const int64_t highest = int64_t(info.nMax) - std::max<int64_t>(int64_t(info.nPage) - 1, 0);
    return int32_t(std::clamp<int64_t>(position, info.nMin, std::max<int64_t>(info.nMin, highest)));
}

Rect TcvScrollWnd::WindowBounds() const
{
    // Bars lie outside the client area, so all their geometry counts from the window's outer
    // corner.
    const Rect r = win::GetWindowRect(fHandle);
    return {0, 0, r.Width(), r.Height()};
}

Rect TcvScrollWnd::BarRect(const TcvScrollBar& bar) const
{
    if (!bar.Shown)
        return {};
    const Rect w = WindowBounds();
    const TcvScrollBar& h = *fHBar;
    const TcvScrollBar& v = *fVBar;
    if (!bar.Vertical()) {
        Rect r;
        // When both bars show, each ends where the other begins and the corner belongs to neither.
        // A window 300 wide with insets of 2 and a vertical bar of 17 at the right has its
        // horizontal bar from 2 to 281.
        r.Left = w.Left + InsetLeft + (v.Shown && fLeftScrollBar ? v.Thickness() : 0);
        r.Right = w.Right - InsetRight - (v.Shown && !fLeftScrollBar ? v.Thickness() : 0);
        r.Bottom = w.Bottom - InsetBottom;
        r.Top = r.Bottom - h.Thickness();
        return r;
    }
    Rect r;
    r.Top = w.Top + InsetTop;
    r.Bottom = w.Bottom - InsetBottom - (h.Shown ? h.Thickness() : 0);
    if (fLeftScrollBar) {
        r.Left = w.Left + InsetLeft;
        r.Right = r.Left + v.Thickness();
    } else {
        r.Right = w.Right - InsetRight;
        r.Left = r.Right - v.Thickness();
    }
    return r;
}

ThumbPlace TcvScrollWnd::Thumb(const TcvScrollBar& bar) const
{
    const Rect r = BarRect(bar);
    const int32_t length = bar.Vertical() ? r.Height() : r.Width();
    return ComputeThumb(bar.Info, length, bar.ArrowLength(), bar.MinThumb);
}

int32_t TcvScrollWnd::PartAt(const TcvScrollBar& bar, Point p) const
{
    const Rect r = BarRect(bar);
    if (r.IsEmpty())
        return spNone;
    const bool v = bar.Vertical();
    const int32_t across = v ? p.X : p.Y, acrossStart = v ? r.Left : r.Top, acrossEnd = v ? r.Right : r.Bottom;
    const int32_t along = v ? p.Y - r.Top : p.X - r.Left, length = v ? r.Height() : r.Width();
    // The far edges do not belong to the bar, so a point on them hits nothing.
    if (across < acrossStart || across >= acrossEnd || along < 0 || along >= length)
        return spNone;
    const int32_t arrow = bar.ArrowLength();
    // When both arrows do not fit, each takes half the bar, as PaintBar draws them. A bar of 31
    // with arrows of 17 gets two of 15, and the pixel left between them is no part.
    const int32_t arrowSize = 2 * arrow > length ? length / 2 : arrow;
    if (along < arrowSize)
        return spFirstArrow;
    if (along >= length - arrowSize)
        return spSecondArrow;
    const ThumbPlace t = ComputeThumb(bar.Info, length, arrow, bar.MinThumb);
    // A thumb as long as the track cannot move, so the space between the arrows hits nothing.
    // PaintBar draws no thumb in this case either.
    if (!t.Valid || t.Length >= length - 2 * arrow)
        return spNone;
    if (along < t.Start)
        return spTrackBefore;
    return along < t.Start + t.Length ? spThumb : spTrackAfter;
}

void TcvScrollWnd::PaintBar(gfx::DeviceContext& dc, const TcvScrollBar& bar, const TsParentCacheInfo& supplied)
{
    const Rect r = BarRect(bar);
    const TsSkinManager* m = Manager();
    // Leaves the target untouched when the bar is hidden, thinner than two pixels or without a
    // loaded skin.
    if (r.Width() < 2 || r.Height() < 2 || !m || !m->SkinData().Loaded)
        return;
    const bool v = bar.Vertical();
    const int32_t length = v ? r.Height() : r.Width(), thick = v ? r.Width() : r.Height();
    const int32_t arrow = bar.ArrowLength();
    const TsConstIndexes& c = m->ConstData();
    const ScrollTracking& t = Tracking();
    // The tracking state is shared between windows, so it counts here only if both the window and
    // the kind of bar match.
    const bool mine = t.PressedWindow == this && t.PressedBar == bar.Kind;
    const bool hotBar = t.HotWindow == this && t.HotBar == bar.Kind;
    auto pressed = [&](int32_t part) { return mine && t.PressedUnderCursor == part; };
    auto stateOf = [&](int32_t part) { return pressed(part) ? 2 : hotBar && t.HotPart == part ? 1 : 0; };

    Bitmap bmp(r.Width(), r.Height());
    const Point origin = OffsetInParent();
    const Point offset{origin.X + r.Left, origin.Y + r.Top};
    TsParentCacheInfo parent = supplied;
    const bool parentSupplied = parent.Ready && parent.Bmp;
    // Without a painted parent, see-through parts show the parent's colour.
    Bitmap plain;
    if (!parentSupplied) {
        plain = Bitmap(r.Width(), r.Height());
        gfx::DeviceContext fill(&plain);
        FillRectColor(fill, {0, 0, r.Width(), r.Height()}, ParentColour());
        // This bitmap is just as large as the bar, while the painters place areas by their
        // position in the parent. The negative offset cancels that, so an area at Left lands on
        // Left.
        parent = {&plain, -offset.X, -offset.Y, true};
    }
    // Along the bar: from..to as a rectangle of the bitmap.
    auto span = [&](int32_t from, int32_t to) { return v ? Rect{0, from, thick, to} : Rect{from, 0, to, thick}; };
    // Arrows and thumb lie over the track: what shows through them is the track.
    Bitmap under;
    auto paint = [&](const TsConstIndexes::Part& part, const char* name, const Rect& area, int32_t state,
                     bool overTrack = false) {
        if (!m->IsSectionIndexValid(part.Section) || area.IsEmpty())
            return;
        // Copied anew for each part, so that it holds whatever has been painted so far.
        if (overTrack)
            under = bmp;
        const TsParentCacheInfo below = overTrack ? TsParentCacheInfo{&under, -offset.X, -offset.Y, true} : parent;
        // The offset places the painted area itself in the parent.
        PaintSectionFast(part.Section, name, below, part.HotPattern, part.Pattern, part.Borders, m, bmp,
                         {offset.X + area.Left, offset.Y + area.Top}, area, state);
    };
    auto glyph = [&](const TsConstIndexes::Part& part, const Rect& area, int32_t state) {
        if (!m->IsMaskIndexValid(part.Glyph))
            return;
        const TsMaskData& mask = m->Records().Masks[size_t(part.Glyph)];
        const Rect cell = StateCellOf(mask, 0);
        // Drawn within its button only: a tall glyph must not reach the thumb.
        Bitmap box(area.Width(), area.Height());
        gfx::DeviceContext boxDc(&box), barDc(&bmp);
        boxDc.BitBlt({0, 0, area.Width(), area.Height()}, barDc, area.TopLeft());
        // Centred in the box; a glyph cell larger than the box gets a negative position and is cut
        // on both sides. A cell of 25 in a box of 17 starts at -4.
        DrawSkinImage(box, {(area.Width() - cell.Width()) / 2, (area.Height() - cell.Height()) / 2}, state, mask, 1);
        barDc.BitBlt(area, boxDc, {0, 0});
    };
    // The order of the skin's parts differs by array: buttons run top, bottom, left, right; track
    // halves alternate horizontal and vertical; sliders have the vertical one first.
    const TsConstIndexes::Part& first = c.ScrollBtns[v ? 0 : 2];
    const TsConstIndexes::Part& second = c.ScrollBtns[v ? 1 : 3];
    const char* firstName = v ? "SCROLLBTNTOP" : "SCROLLBTNLEFT";
    const char* secondName = v ? "SCROLLBTNBOTTOM" : "SCROLLBTNRIGHT";
    const TsConstIndexes::Part& before = c.ScrollBars[v ? 1 : 0];
    const TsConstIndexes::Part& after = c.ScrollBars[v ? 3 : 2];
    const char* beforeName = v ? "SCROLLBAR1V" : "SCROLLBAR1H";
    const char* afterName = v ? "SCROLLBAR2V" : "SCROLLBAR2H";
    const bool enabled = bar.Enabled();
    const int32_t system = win::GetSystemMetrics(win::SM_CXHSCROLL);
    // Each arrow's glyph sits in the outermost system-sized part of its button.
    auto arrows = [&](int32_t size) {
        const Rect a = span(0, size), b = span(length - size, length);
        paint(first, firstName, a, stateOf(spFirstArrow), true);
        paint(second, secondName, b, stateOf(spSecondArrow), true);
        // With a button of 30 and a system size of 17, the first glyph is centred in 0..17 and the
        // second in the last 17 pixels of the bar.
        glyph(first, v ? Rect{a.Left, a.Top, a.Right, a.Top + std::min(size, system)}
                       : Rect{a.Left, a.Top, a.Left + std::min(size, system), a.Bottom},
              stateOf(spFirstArrow));
        glyph(second, v ? Rect{b.Left, b.Bottom - std::min(size, system), b.Right, b.Bottom}
                        : Rect{b.Right - std::min(size, system), b.Top, b.Right, b.Bottom},
              stateOf(spSecondArrow));
    };

    if (2 * arrow <= length) {
        ThumbPlace thumb = ComputeThumb(bar.Info, length, arrow, bar.MinThumb);
        // During a drag the thumb is drawn where the mouse has taken it, not where the window's
        // reported position would put it.
        if (mine && t.Dragging)
            thumb.Start = t.ThumbStart;
        // The two track halves meet under the middle of the thumb, which covers the seam. Without
        // a thumb they meet in the middle of the bar.
        const int32_t centre = thumb.Valid ? thumb.Start + thumb.Length / 2 : length / 2;
        paint(before, beforeName, span(0, centre), pressed(spTrackBefore) ? 2 : 0);
        paint(after, afterName, span(centre, length), pressed(spTrackAfter) ? 2 : 0);
        // The order matters: arrows and thumb take the bitmap as it stands for their background,
        // so the track must be there first.
        arrows(arrow);
        if (enabled && thumb.Valid && thumb.Length > 0 && thumb.Length < length - 2 * arrow) {
            const TsConstIndexes::Part& slider = c.Sliders[v ? 0 : 1];
            const Rect area = span(thumb.Start, thumb.Start + thumb.Length);
            // The thumb looks pressed for as long as the drag lasts, even when the mouse has left
            // it, which is why stateOf is not used.
            const int32_t state = mine && t.Dragging ? 2 : hotBar && t.HotPart == spThumb ? 1 : 0;
            paint(slider, v ? "SCROLLSLIDERV" : "SCROLLSLIDERH", area, state, true);
            glyph(slider, area, state);
        }
    } else {
        // The bar is too short for its arrows: they share it half and half, and there is no thumb.
        paint(before, beforeName, span(0, length / 2), 0);
        paint(after, afterName, span(length / 2, length), 0);
        arrows(length / 2);
    }
    if (!enabled) {
        const Rect all{0, 0, bmp.Width() - 1, bmp.Height() - 1};
        // With a parent picture the disabled bar is blended with what lies behind it. Without one
        // it is blended with the track section's colour, or the skin's global colour if that
        // section is missing.
        if (parentSupplied) {
            PaintDisabled(bmp, dkBlended, 0, offset, parent);
        } else {
            const int32_t i = c.ScrollBars[0].Section;
            BlendColorRect(bmp, all, 40, m->IsSectionIndexValid(i) ? m->Records().Sections[size_t(i)].Color
                                                                   : m->GlobalColor());
        }
    }
    // Copied in one step, so the layers are not seen being built up.
    gfx::DeviceContext source(&bmp);
    dc.BitBlt(r, source, {0, 0});
}

} // namespace vorlin::skin
