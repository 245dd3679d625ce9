#include "skin/core/sControlPaint.h"

#include "skin/core/sNineSlices.h"

#include <algorithm>
#include <utility>

namespace vorlin::skin {

namespace {

// Folds two failures into one null: no manager at all, and a manager for which the data's section
// index is not valid. Callers may index the section's records once this answers non-null.
const TsSkinManager* ManagerOf(const TsCommonData& data)
{
    const TsSkinManager* m = data.EffectiveManager();
    return m && m->IsSectionIndexValid(data.SectionIndex) ? m : nullptr;
}

// The control's own colour when it keeps one, else none.
Color CustomColourOf(const TsCommonData& data)
{
    if (!data.CustomColor() || !data.OwnerControl)
        return kKeyColor;
    return gfx::ColorToRGB(data.OwnerControl->GetColor());
}

// The stored image a repair reads: an own picture without cells counts as
// three masked cells over the whole picture.
TsMaskData RepairImage(const TsMaskData& image)
{
    // The change is made on a copy, so the manager's shared mask record keeps its count of 0.
    TsMaskData out = image;
    if (image.OwnImage && image.ImageCount == 0) {
        out.ImageCount = 3;
        out.MaskType = 1;
        out.R = image.OwnImage->Bounds();
    }
    return out;
}

} // namespace

// Works on its own copy of parent and resets both colours first, so stale values from the caller
// never survive. Over a ready parent KeyColour stays none in either case, and a transparent
// control gets no Colour either, which leaves only the parent's picture to show.
TsParentCacheInfo WithParentColours(const TsCommonData& data, TsParentCacheInfo parent)
{
    parent.Colour = parent.KeyColour = kKeyColor;
    ui::TWinControl* owner = data.OwnerControl ? data.OwnerControl->Parent() : nullptr;
    if (!owner)
        return parent;
    if (!parent.Ready) {
        parent.Colour = parent.KeyColour = gfx::ColorToRGB(owner->GetColor());
        return parent;
    }
    if (data.IsTransparent())
        return parent;
    Color answer = AskControlColour(*owner);
    // The parent may decline to name a colour; its plain property then stands in. That can be a
    // system colour, hence the conversion to RGB below.
    if (answer == kKeyColor)
        answer = owner->GetColor();
    parent.Colour = gfx::ColorToRGB(answer);
    return parent;
}

// Draws nothing when the control has no valid section, leaving the bitmap as it was. The
// background knows only normal and hot, so states 1 and 2 both give the hot one, while the border
// and the corner images receive the state itself. The order matters: each step draws over the one
// before.
void PaintControlItem(const TsCommonData& data, const TsParentCacheInfo& parent, bool fillCentre, bool keyFromParent,
                      Bitmap& bitmap, Point offset, const Rect& rect, int32_t state)
{
    const TsSkinManager* m = ManagerOf(data);
    if (!m)
        return;
    const TsParentCacheInfo under = WithParentColours(data, parent);
    PaintSectionBackground(data.SectionIndex, data.SkinSection(), under, CustomColourOf(data), data.HotPatternIndex,
                           data.PatternIndex, m, bitmap, offset, rect, state != 0);
    PaintSectionBorder(m, data.BorderMaskIndex, bitmap, rect, fillCentre, keyFromParent, state, under, offset);
    PaintCornerImages(m, data.SectionIndex, data.SkinSection(), bitmap, rect, state);
}

// Looks for transparent pixels in the stored mask image, not in the cache, because the cache has
// already been painted and no longer tells which corner pixels were see-through. A cache one pixel
// wide or high is left alone.
void RepairCorners(const TsCommonData& data, int32_t state, uint32_t corners)
{
    const TsSkinManager* m = data.EffectiveManager();
    Bitmap* cache = data.CacheBitmap.get();
    if (!m || !m->IsMaskIndexValid(data.BorderMaskIndex) || !cache || cache->Width() <= 1 || cache->Height() <= 1)
        return;
    const TsMaskData image = RepairImage(m->Records().Masks[size_t(data.BorderMaskIndex)]);
    const Bitmap* source = ImageSource(image);
    if (!source || source->IsEmpty())
        return;
    ui::TWinControl* parentControl = data.OwnerControl ? data.OwnerControl->Parent() : nullptr;
    const TsParentCacheInfo parent = data.GetParentCache();
    // Set only for a parent without a picture. When the parent is ready but brings no bitmap, this
    // stays kKeyColor and the loop below writes nothing.
    const Color parentColour = parentControl && !parent.Ready ? gfx::ColorToRGB(parentControl->GetColor()) : kKeyColor;
    const Point at = data.OwnerControl ? Point{data.OwnerControl->Left(), data.OwnerControl->Top()} : Point{};

    const NineSlices slices = CutNineSlices(cache->Bounds(), image, state);
    const std::pair<uint32_t, SliceCorner> order[] = {
        {cornerTopLeft, sliceTopLeft},
        {cornerBottomLeft, sliceBottomLeft},
        {cornerBottomRight, sliceBottomRight},
        {cornerTopRight, sliceTopRight},
    };
    for (const auto& [flag, which] : order) {
        if (!(corners & flag))
            continue;
        // From lies in the stored image and To in the cache. Corners are walked pixel for pixel
        // without scaling, so the same x and y serve both.
        const SlicePiece& c = slices.Corners[which];
        for (int32_t y = 0; y < c.From.Height(); ++y)
            for (int32_t x = 0; x < c.From.Width(); ++x) {
                if (source->GetPixel(c.From.Left + x, c.From.Top + y) != kKeyColor)
                    continue;
                // A cache position becomes a parent position by adding the control's place and the
                // parent cache's own offset: with parent.X 3, Left 20 and tx 2, the pixel is read
                // at column 25.
                const int32_t tx = c.To.Left + x, ty = c.To.Top + y;
                Color under = parentColour;
                if (parent.Ready && parent.Bmp)
                    under = parent.Bmp->GetPixel(parent.X + at.X + tx, parent.Y + at.Y + ty);
                // Where no usable colour was found the cache pixel keeps what painting left there.
                if (under != kKeyColor && under != gfx::kNoColor)
                    cache->SetPixel(tx, ty, under);
            }
    }
}

// The clip changes made for the target and the children last only between SaveState and
// RestoreState. Nothing is drawn when the control has no cache, even after a refresh was asked
// for.
void CopyCacheToDC(ui::TControl& control, TsCommonData& data, Point source, int32_t dx, int32_t dy, bool refreshFirst,
                   gfx::DeviceContext& dc, const Rect& target)
{
    if (refreshFirst)
        control.Perform(SM_CORVCMD, win::WPARAM(CommandWParam(AC_PREPARECACHE)), 0);
    if (!data.CacheBitmap || data.CacheBitmap->IsEmpty())
        return;
    dc.SaveState();
    dc.IntersectClipRect(target);
    if (auto* container = dynamic_cast<ui::TWinControl*>(&control)) {
        const bool designing = container->HasState(ui::csDesigning);
        for (ui::TControl* child : container->Controls()) {
            if (!child->Visible() || !child->BoundsRect().Intersects(target))
                continue;
            const bool windowless = !dynamic_cast<ui::TWinControl*>(child);
            // A windowed child without csOpaque is not cut out at run time, so the cache is also
            // drawn where it lies. In the designer each visible child that meets the target is cut
            // out.
            if ((child->ControlStyle() & ui::csOpaque) || windowless || designing)
                dc.ExcludeClipRect(child->BoundsRect().Offset(dx, dy));
        }
    }
    gfx::DeviceContext from(data.CacheBitmap.get());
    dc.BitBlt(target, from, source);
    dc.RestoreState();
}

void PaintGraphicChildren(gfx::DeviceContext& dc, ui::TWinControl& container, Point offset)
{
    if (!(container.Visible() || container.HasState(ui::csDesigning)) || container.ControlCount() == 0)
        return;
    const Rect clip = dc.ClipBox();
    if (clip.IsEmpty()) {
        container.Perform(SM_CORVCMD, win::WPARAM(CommandWParam(AC_SETPARTLYHIDDEN)), 0);
        return;
    }
    const TsParentCacheInfo cache = AskCache(container);
    if (!cache.Ready || !cache.Bmp)
        return;
    auto paintable = [&](ui::TControl* c) {
        return !dynamic_cast<ui::TWinControl*>(c) && (c->Visible() || c->HasState(ui::csDesigning)) && c->Width() > 0 &&
               c->Height() > 0 && !c->HasState(ui::csDestroying) &&
               dc.IsVisible(c->BoundsRect().Offset(offset.X, offset.Y));
    };
    std::vector<ui::TControl*> children;
    for (ui::TControl* c : container.Controls())
        if (paintable(c))
            children.push_back(c);
    if (children.empty())
        return;
    // Every child is painted over what lies under it: its own colour when
    // opaque, the container's cache otherwise; in a bitmap over the
    // children alone, placed where they are in the container.
    Rect covered;
    for (ui::TControl* c : children)
        covered = covered.United(c->BoundsRect());
    Bitmap memory(std::max(1, covered.Width()), std::max(1, covered.Height()));
    gfx::DeviceContext mem(&memory);
    mem.SetViewportOrigin({-covered.Left, -covered.Top});
    gfx::DeviceContext fromCache(const_cast<Bitmap*>(cache.Bmp));
    for (ui::TControl* c : children) {
        const Rect r = c->BoundsRect();
        if (c->ControlStyle() & ui::csOpaque)
            mem.FillRect(r, gfx::ColorToRGB(c->GetColor()));
        else
            mem.BitBlt(r, fromCache, {r.Left + cache.X, r.Top + cache.Y});
    }
    for (ui::TControl* c : children) {
        const Rect r = c->BoundsRect();
        const Rect onTarget = r.Offset(offset.X, offset.Y);
        if (!clip.Contains(onTarget))
            c->Perform(SM_CORVCMD, win::WPARAM(CommandWParam(AC_SETPARTLYHIDDEN)), 0);
        mem.SaveState();
        mem.OffsetViewportOrigin(r.Left, r.Top);
        mem.IntersectClipRect({0, 0, r.Width(), r.Height()});
        c->Perform(win::WM_PAINT, reinterpret_cast<win::WPARAM>(&mem), 0);
        mem.RestoreState();
    }
    for (ui::TControl* c : children) {
        const Rect r = c->BoundsRect();
        if (memory.GetPixel(r.Left - covered.Left, r.Top - covered.Top) == kKeyColor)
            continue;
        dc.BitBlt(r.Offset(offset.X, offset.Y), mem, {r.Left, r.Top});
    }
}

// Starts from default values and fills in what is there: no owner control leaves font and colour
// at their defaults, no valid section leaves the normal and hot colours so.
TsControlText ControlTextOf(const TsCommonData& data)
{
    TsControlText text;
    if (const ui::TControl* control = data.OwnerControl) {
        text.Font = control->Font()->Description();
        text.FontColor = gfx::ColorToRGB(control->Font()->FontColor());
    }
    text.CustomFont = data.CustomFont();
    text.SectionName = data.SkinSection();
    if (const TsGeneralData* s = data.Section()) {
        text.Normal = FontColorsOf(s->FontColor);
        text.Hot = FontColorsOf(s->HotFontColor);
    }
    return text;
}

} // namespace vorlin::skin
