#include "skin/core/sControlSkin.h"

namespace vorlin::skin {

bool TsControlSkin::Stale(const LookState& look) const
{
    const Bitmap* cache = fData.CacheBitmap.get();
    return fData.BackgroundChanged || !fEverComposed || !cache || cache->Width() != fControl.Width()
           || cache->Height() != fControl.Height() || !(look == fComposed);
}

bool TsControlSkin::Compose(const LookState& look, const ComposeSteps& steps, const Content& content)
{
    const TsParentCacheInfo parent = fData.GetParentCache();
    if (steps.WaitForParent && parent.Ready && parent.Bmp && parent.Bmp->Width() == 0)
        return false;
    fData.PrepareCache();
    Bitmap& cache = *fData.CacheBitmap;
    const Point offset{fControl.Left(), fControl.Top()};
    if (steps.Section)
        PaintControlItem(fData, parent, steps.FillCentre, steps.KeyFromParent, cache, offset, cache.Bounds(), look.Cell());
    if (content)
        content(cache, parent, look);
    if (look.Disabled)
        PaintDisabled(cache, DisabledKind, fControl.Parent() ? fControl.Parent()->GetColor() : gfx::clBtnFace, offset,
                      parent);
    if (steps.RepairedCorners)
        RepairCorners(fData, 0, steps.RepairedCorners);
    fComposed = look;
    fEverComposed = true;
    fData.BackgroundChanged = false;
    return true;
}

bool TsControlSkin::HandleCommonCommand(ui::TMessage& m)
{
    if (m.Msg != SM_CORVCMD)
        return false;
    switch (CommandOf(m.WParam)) {
    case AC_PREPARECACHE:
        if (!Hooks.Compose)
            return false;
        Hooks.Compose();
        return true;
    case AC_SETDEPENDSONPARENT:
        if (!Hooks.ComposeDependent)
            return false;
        fData.HandleMessage(m);
        if (fData.DependsOnParent)
            Hooks.ComposeDependent();
        return true;
    case AC_STOPFADING:
        if (!Hooks.StopFade)
            return false;
        Hooks.StopFade();
        return true;
    case AC_PAINTFADESTEP:
        if (!Hooks.StopFade)
            return false;
        m.Result = 0;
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

void TsControlSkin::PresentFrame(gfx::DeviceContext& dc, int32_t width) const
{
    const Bitmap* cache = fData.CacheBitmap.get();
    if (!cache || width <= 0 || cache->IsEmpty())
        return;
    const int32_t w = cache->Width(), h = cache->Height();
    gfx::DeviceContext source(const_cast<Bitmap*>(cache));
    for (const Rect& strip : {Rect{0, 0, width, h}, Rect{width, 0, w, width}, Rect{w - width, width, w, h},
                              Rect{width, h - width, w - width, h}})
        dc.BitBlt(strip, source, strip.TopLeft());
}

} // namespace vorlin::skin
