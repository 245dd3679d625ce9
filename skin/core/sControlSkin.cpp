/*
 * Composes a control's look into the cache held by its TsCommonData and copies that cache to a
 * device context. A caller asks Stale whether the cache still fits the wanted look, calls Compose
 * when it does not, then Present or PresentFrame. Compose records the look it finished and clears
 * BackgroundChanged, which is what the next Stale compares against. Size, position and parent
 * picture come through a TsSkinSurface, so the same steps serve things that are not controls.
 * HandleCommonSkinCommand routes the shared skin commands to the control's hooks.
 */
#include "skin/core/sControlSkin.h"

#include <algorithm>
#include <cmath>

namespace vorlin::skin {

namespace {

// Reads the control afresh on each call, so moves and resizes need no notice. It holds references
// only: control and data must outlive it.
class ControlSurface final : public TsSkinSurface {
public:
    ControlSurface(const ui::TControl& control, const TsCommonData& data) : fControl(control), fData(data) {}
    Size Extent() const override { return {fControl.Width(), fControl.Height()}; }
    Point OffsetInParent() const override { return {fControl.Left(), fControl.Top()}; }
    TsParentCacheInfo ParentPicture() const override { return fData.GetParentCache(); }
    Color ParentColour() const override { return fControl.Parent() ? fControl.Parent()->GetColor() : gfx::clBtnFace; }

private:
    const ui::TControl& fControl;
    const TsCommonData& fData;
};

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. It takes the channels as
// they are, so a system colour must be resolved to RGB first.
double Luminance(Color c)
{
    auto channel = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(gfx::RedOf(c)) + 0.7152 * channel(gfx::GreenOf(c)) + 0.0722 * channel(gfx::BlueOf(c));
}

// The mean colour of the bitmap's outermost pixels.
Color EdgeColour(const Bitmap& bitmap)
{
    uint64_t r = 0, g = 0, b = 0, count = 0;
    const int32_t w = bitmap.Width(), h = bitmap.Height();
    // The first and last rows are read pixel by pixel, the others only at both ends: a 5 by 4
    // bitmap gives 5 + 2 + 2 + 5 = 14 pixels. The step is at least 1, so a bitmap one pixel wide
    // does not loop forever.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; x += (y == 0 || y == h - 1) ? 1 : std::max(1, w - 1)) {
            const Color c = bitmap.GetPixel(x, y);
            r += gfx::RedOf(c), g += gfx::GreenOf(c), b += gfx::BlueOf(c), ++count;
        }
    return count ? gfx::MakeColor(uint8_t(r / count), uint8_t(g / count), uint8_t(b / count)) : gfx::MakeColor(0, 0, 0);
}

void PaintFocusMark(Bitmap& cache, int32_t width)
{
    const int32_t w = cache.Width(), h = cache.Height();
    // Opposite bands may meet but not cross: a width of 3 on a 20 by 4 cache becomes 2. A cache
    // less than two pixels wide or high gets no mark.
    width = std::min({width, w / 2, h / 2});
    if (width <= 0)
        return;
    // Judged against the outermost pixels: the border the mark replaces.
    const Color covered = EdgeColour(cache);
    // The sample is the first pixel inside the left band at half height. It must be read before
    // the bands are filled, as must the edge colour.
    const Color inside = cache.GetPixel(width, h / 2);
    const Color mark = FocusMarkColour(covered, inside == gfx::kNoColor ? covered : inside);
    gfx::DeviceContext dc(&cache);
    // The top and bottom bands take the full width and the side bands only the height between
    // them, so no pixel is filled twice.
    for (const Rect& band : {Rect{0, 0, w, width}, Rect{0, h - width, w, h}, Rect{0, width, width, h - width},
                             Rect{w - width, width, w, h - width}})
        dc.FillRect(band, mark);
}

} // namespace

// The order of the two colours does not matter. Black against white gives 1.05 / 0.05 = 21, and
// equal colours give 1.
double ContrastRatio(Color a, Color b)
{
    const double la = Luminance(gfx::ColorToRGB(a)), lb = Luminance(gfx::ColorToRGB(b));
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color FocusMarkColour(Color covered, Color inside)
{
    // What counts first is the change focus makes: the mark against the
    // pixels it covers; standing out from the inside as well is better.
    const Color candidates[] = {gfx::ColorToRGB(gfx::clHighlight), gfx::MakeColor(0, 0, 0), gfx::MakeColor(255, 255, 255)};
    for (const Color candidate : candidates)
        if (ContrastRatio(candidate, covered) >= 3.0 && ContrastRatio(candidate, inside) >= 3.0)
            return candidate;
    // With white covered and black inside, black fails against the inside and white against the
    // covered pixels, both at 1. If the highlight colour fails too, black wins here with 21
    // against white. A tie keeps the earlier candidate.
    Color best = candidates[0];
    for (const Color candidate : candidates)
        if (ContrastRatio(candidate, covered) > ContrastRatio(best, covered))
            best = candidate;
    return best;
}

// fSurface refers to what fOwnSurface holds, which works because fOwnSurface is declared, and so
// initialised, first. Swapping the members in the class would bind the reference through an empty
// pointer.
TsControlSkin::TsControlSkin(ui::TControl& control, TsCommonData& data)
    : fOwnSurface(std::make_unique<ControlSurface>(control, data)), fSurface(*fOwnSurface), fData(data)
{
}

bool TsControlSkin::Stale(const LookState& look) const
{
    const Bitmap* cache = fData.CacheBitmap.get();
    const Size size = fSurface.Extent();
    // fEverComposed is needed because fComposed starts as the default look, which an ordinary idle
    // control would match before anything was drawn.
    return fData.BackgroundChanged || !fEverComposed || !cache || cache->Width() != size.Width
           || cache->Height() != size.Height || !(look == fComposed);
}

bool TsControlSkin::Compose(const LookState& look, const ComposeSteps& steps, const Content& content)
{
    const TsParentCacheInfo parent = fSurface.ParentPicture();
    // A ready parent with a bitmap of zero width has not made its picture yet. Leaving here
    // changes neither the cache nor the recorded look, so the call can simply be repeated later.
    if (steps.WaitForParent && parent.Ready && parent.Bmp && parent.Bmp->Width() == 0)
        return false;
    fData.PrepareCache(fSurface.Extent());
    Bitmap& cache = *fData.CacheBitmap;
    const Point offset = fSurface.OffsetInParent();
    if (steps.Section)
        PaintControlItem(fData, parent, steps.FillCentre, steps.KeyFromParent, cache, offset, cache.Bounds(), look.Cell());
    if (content)
        content(cache, parent, look);
    // A disabled look gets no focus mark, even if the focus flag is set.
    if (look.Focused && steps.FocusMark > 0 && !look.Disabled)
        PaintFocusMark(cache, steps.FocusMark);
    if (look.Disabled)
        PaintDisabled(cache, DisabledKind, fSurface.ParentColour(), offset, parent);
    // Comes last, since the content, the focus mark or the disabled look may have drawn over the
    // corners. The see-through pixels are taken from the picture for state 0, whatever the look.
    if (steps.RepairedCorners)
        RepairCorners(fData, 0, steps.RepairedCorners);
    fComposed = look;
    fEverComposed = true;
    fData.BackgroundChanged = false;
    return true;
}

// True means the command is finished, including any forwarding to the skin data, so the caller
// should not pass it on again.
bool HandleCommonSkinCommand(TsCommonData& data, const SkinCommandHooks& hooks, ui::TMessage& m)
{
    if (m.Msg != SM_CORVCMD)
        return false;
    const uint32_t command = CommandOf(m.WParam);
    switch (command) {
    case AC_PREPARECACHE:
        if (!hooks.Compose)
            return false;
        hooks.Compose();
        return true;
    case AC_SETDEPENDSONPARENT:
        if (!hooks.ComposeDependent)
            return false;
        // The skin data must take the command first, because the test below reads the flag it
        // keeps.
        data.HandleMessage(m);
        if (data.DependsOnParent)
            hooks.ComposeDependent();
        return true;
    case AC_STOPFADING:
        if (!hooks.StopFade)
            return false;
        hooks.StopFade();
        return true;
    case AC_PAINTFADESTEP:
        if (!hooks.StopFade)
            return false;
        // Result 0 tells the fade timer that the control did not draw the step, and the timer then
        // copies the blended picture to the screen itself.
        m.Result = 0;
        return true;
    case AC_SETNEWSKIN:
    case AC_REMOVESKIN:
    case AC_REFRESH:
        if (!hooks.SkinChanged)
            return false;
        data.HandleMessage(m);
        if (data.NamesOwnManager(m.LParam))
            hooks.SkinChanged(command);
        return true;
    default: return false;
    }
}

void TsControlSkin::Present(gfx::DeviceContext& dc) const
{
    const Bitmap* cache = fData.CacheBitmap.get();
    if (!cache || cache->IsEmpty())
        return;
    gfx::DeviceContext source(const_cast<Bitmap*>(cache));
    dc.BitBlt(cache->Bounds(), source, {0, 0});
}

void TsControlSkin::PresentFrame(gfx::DeviceContext& dc, const FrameInsets& frame) const
{
    const Bitmap* cache = fData.CacheBitmap.get();
    const Size size = fSurface.Extent();
    // The strips are measured on the surface's present size, so a cache of another size would put
    // the wrong pixels on the frame. Nothing is drawn until it is composed again.
    if (!cache || cache->IsEmpty() || cache->Width() != size.Width || cache->Height() != size.Height)
        return;
    const int32_t w = size.Width, h = size.Height, l = frame.Left, t = frame.Top, r = frame.Right, b = frame.Bottom;
    gfx::DeviceContext source(const_cast<Bitmap*>(cache));
    // A 100 by 40 surface with insets of 2 gives rows 0 to 2 and 38 to 40 at full width, then
    // columns 0 to 2 and 98 to 100 between them. The inside is not touched.
    for (const Rect& strip :
         {Rect{0, 0, w, t}, Rect{0, h - b, w, h}, Rect{0, t, l, h - b}, Rect{w - r, t, w, h - b}})
        if (!strip.IsEmpty())
            dc.BitBlt(strip, source, strip.TopLeft());
}

} // namespace vorlin::skin
