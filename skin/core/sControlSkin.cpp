#include "skin/core/sControlSkin.h"

namespace vorlin::skin {

namespace {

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

} // namespace

TsControlSkin::TsControlSkin(ui::TControl& control, TsCommonData& data)
    : fOwnSurface(std::make_unique<ControlSurface>(control, data)), fSurface(*fOwnSurface), fData(data)
{
}

bool TsControlSkin::Stale(const LookState& look) const
{
    const Bitmap* cache = fData.CacheBitmap.get();
    const Size size = fSurface.Extent();
    return fData.BackgroundChanged || !fEverComposed || !cache || cache->Width() != size.Width
           || cache->Height() != size.Height || !(look == fComposed);
}

bool TsControlSkin::Compose(const LookState& look, const ComposeSteps& steps, const Content& content)
{
    const TsParentCacheInfo parent = fSurface.ParentPicture();
    if (steps.WaitForParent && parent.Ready && parent.Bmp && parent.Bmp->Width() == 0)
        return false;
    fData.PrepareCache(fSurface.Extent());
    Bitmap& cache = *fData.CacheBitmap;
    const Point offset = fSurface.OffsetInParent();
    if (steps.Section)
        PaintControlItem(fData, parent, steps.FillCentre, steps.KeyFromParent, cache, offset, cache.Bounds(), look.Cell());
    if (content)
        content(cache, parent, look);
    if (look.Disabled)
        PaintDisabled(cache, DisabledKind, fSurface.ParentColour(), offset, parent);
    if (steps.RepairedCorners)
        RepairCorners(fData, 0, steps.RepairedCorners);
    fComposed = look;
    fEverComposed = true;
    fData.BackgroundChanged = false;
    return true;
}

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
    if (!cache || cache->IsEmpty() || cache->Width() != size.Width || cache->Height() != size.Height)
        return;
    const int32_t w = size.Width, h = size.Height, l = frame.Left, t = frame.Top, r = frame.Right, b = frame.Bottom;
    gfx::DeviceContext source(const_cast<Bitmap*>(cache));
    for (const Rect& strip :
         {Rect{0, 0, w, t}, Rect{0, h - b, w, h}, Rect{0, t, l, h - b}, Rect{w - r, t, w, h - b}})
        if (!strip.IsEmpty())
            dc.BitBlt(strip, source, strip.TopLeft());
}

} // namespace vorlin::skin
