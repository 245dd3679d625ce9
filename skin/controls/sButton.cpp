/*
 * Connects a standard push button to the shared push-button skin and supplies the caption part of
 * its face. Messages go to fSkin first and reach the stock button when fSkin does not take them;
 * painting goes through fSkin while a skin is active. When the skin composes a face it calls back
 * into _DrawCaption, which measures the caption and writes it into the cache. Setters that alter
 * the look invalidate the skin data.
 */
#include "skin/controls/sButton.h"

#include "skin/controls/sBitBtn.h"
#include "skin/controls/sSpeedButton.h"
#include "skin/core/sControlPaint.h"

namespace vorlin::skin {

using ui::ClassBuilder;

const ui::ClassInfo& TsButton::StaticClass()
{
    using T = TsButton;
    // Built on the first call and kept; asking for the parent's info inside the initializer makes
    // sure that one exists first.
    static const ui::ClassInfo info =
        ClassBuilder<T>("TsButton", &ui::TButton::StaticClass())
            .Creatable()
            .Object("SkinData", &T::SkinData)
            .Set("AnimatEvents", &T::AnimatEvents, &T::SetAnimatEvents,
                 {"aeMouseEnter", "aeMouseLeave", "aeMouseDown", "aeMouseUp", "aeGlobalDef"}, kDefaultAnimatEvents)
            .Set("DisabledKind", &T::DisabledKind, &T::SetDisabledKind, {"dkBlended", "dkGrayed"}, uint32_t(dkBlended))
            .Bool("Down", &T::GetDown, &T::SetDown, false)
            .Int("FocusMargin", &T::FocusMargin, &T::SetFocusMargin, 1)
            .Bool("WordWrap", &T::WordWrap, &T::SetWordWrap, true)
            .Build();
    return info;
}

TsButton::TsButton(ui::TComponent* owner) : TButton(owner), fSkin(*this, ControlKind::Button)
{
    // The callback captures this; it is held by fSkin, a member, and so goes away with the button.
    fSkin.DrawFace = [this](Bitmap& cache, int32_t state) { _DrawCaption(cache, state); };
    fSkin.Data().AfterLoad();
}

void TsButton::SetDisabledKind(uint32_t v)
{
    if (v == fSkin.ControlSkin().DisabledKind)
        return;
    fSkin.ControlSkin().DisabledKind = v;
    fSkin.Data().Invalidate();
}

void TsButton::SetFocusMargin(int32_t v)
{
    if (v == fSkin.FocusMargin)
        return;
    fSkin.FocusMargin = v;
    fSkin.Data().Invalidate();
}

void TsButton::SetWordWrap(bool v)
{
    if (v == fSkin.WordWrap)
        return;
    fSkin.WordWrap = v;
    fSkin.Data().Invalidate();
}

void TsButton::Loaded()
{
    TButton::Loaded();
    fSkin.Loaded();
}

Rect TsButton::CaptionRect(bool pressed) const
{
    // DT_CALCRECT measures without drawing, and with word wrap the starting width is where lines
    // break. In a 75 x 25 button a 30 x 13 caption gives h = 22 and v = 6, hence the rectangle 21,
    // 6, 55, 19; pressed, it is 22, 7, 56, 20.
    gfx::DeviceContext measure;
    measure.SetFont(Font()->Description());
    const uint32_t wrap = fSkin.WordWrap ? uint32_t(gfx::DT_WORDBREAK) : 0u;
    Rect text{0, 0, Caption().empty() ? 0 : Width() - 2, 0};
    measure.DrawText(Caption(), text, gfx::DT_CALCRECT | gfx::DT_CENTER | gfx::DT_EXPANDTABS | wrap);
    const int32_t h = (Width() - text.Width()) / 2, v = (Height() - text.Height()) / 2;
    const Rect r{h - 1, v, Width() - h + 2, Height() - v};
    return pressed ? r.Offset(1, 1) : r;
}

void DrawButtonCaption(Bitmap& cache, const TsPushButtonSkin& skin, const ui::TButton& button, const std::string& text,
                       Rect rect, uint32_t format, bool showFocus)
{
    gfx::DeviceContext dc(&cache);
    const bool hot = skin.Data().IsHot() || skin.DefaultActive || skin.Down
                     || (button.HasState(ui::csDesigning) && button.Default());
    // The caption is written through a copy, so the focus frame below is measured from the
    // rectangle as it was passed in.
    Rect r = rect;
    WriteTextEx(dc, text, true, r, format, ControlTextOf(skin.Data()), hot);
    const TsGeneralData* s = skin.Data().Section();
    if (showFocus && button.Enabled() && button.Focused() && !text.empty() && s && s->ShowFocus)
        DrawSkinFocusRect(dc, rect.Inflated(skin.FocusMargin, skin.FocusMargin));
}

void TsButton::_DrawCaption(Bitmap& cache, int32_t state)
{
    // The wrap flag must match the one in CaptionRect, or the text would break differently from
    // how it was measured.
    const uint32_t wrap = fSkin.WordWrap ? uint32_t(gfx::DT_WORDBREAK) : 0u;
    DrawButtonCaption(cache, fSkin, *this, Caption(), CaptionRect(state == 2), gfx::DT_CENTER | gfx::DT_EXPANDTABS | wrap,
                      true);
}

void TsButton::PaintWindow(gfx::DeviceContext* dc)
{
    // Without a skin or a device context the stock button does the painting.
    if (!fSkin.Skinned() || !dc) {
        TButton::PaintWindow(dc);
        return;
    }
    fSkin.PaintTo(*dc);
}

void TsButton::WndProc(ui::TMessage& m)
{
    if (fSkin.HandleMessage(m))
        return;
    TButton::WndProc(m);
}

void RegisterSkinnedButtons()
{
    ui::RegisterClass(TsButton::StaticClass());
    ui::RegisterClass(TsBitBtn::StaticClass());
    ui::RegisterClass(TsSpeedButton::StaticClass());
}

} // namespace vorlin::skin
