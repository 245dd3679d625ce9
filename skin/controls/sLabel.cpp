/*
 * Draws labels in the active skin's text colour and gives disabled ones a faded look of their own.
 * The colour is taken up during Paint, so skin commands mostly just invalidate the label and the
 * next paint asks the default manager again. Setting the font's colour raises a font change
 * message, and fAdjusting keeps WndProc from answering it with another resize and repaint.
 * Registration also installs the factory through which bound labels become TsEditLabel objects.
 */
#include "skin/controls/sLabel.h"

#include "skin/core/sConst.h"
#include "skin/core/sGraphUtils.h"
#include "skin/core/sSkinManager.h"

namespace vorlin::skin {

using ui::ClassBuilder;

namespace {

// The manager whose skin labels follow, when one is in force.
const TsSkinManager* ActiveManager()
{
    // A manager counts only when it is both active and has its skin data loaded; otherwise callers
    // get null and use the plain label look.
    const TsSkinManager* m = DefaultManager();
    return m && m->Active() && m->SkinData().Loaded ? m : nullptr;
}

} // namespace

const ui::ClassInfo& TsCustomLabel::StaticClass()
{
    static const ui::ClassInfo info =
        ClassBuilder<TsCustomLabel>("TsCustomLabel", &ui::TLabel::StaticClass()).Build();
    return info;
}

const ui::ClassInfo& TsLabel::StaticClass()
{
    using T = TsLabel;
    static const ui::ClassInfo info = ClassBuilder<T>("TsLabel", &TsCustomLabel::StaticClass())
                                          .Creatable()
                                          .Bool("UseSkinColor", &T::UseSkinColor, &T::SetUseSkinColor, true)
                                          .Build();
    return info;
}

const ui::ClassInfo& TsEditLabel::StaticClass()
{
    // Not marked Creatable: its constructor also needs a bound label, which the factory in
    // RegisterSkinnedLabels supplies.
    static const ui::ClassInfo info = ClassBuilder<TsEditLabel>("TsEditLabel", &TsLabel::StaticClass()).Build();
    return info;
}

TsCustomLabel::TsCustomLabel(ui::TComponent* owner) : TLabel(owner) { SetTransparent(true); }

void TsLabel::SetUseSkinColor(bool v)
{
    if (v == fUseSkinColor)
        return;
    fUseSkinColor = v;
    Invalidate();
}

void TsCustomLabel::WndProc(ui::TMessage& m)
{
    switch (m.Msg) {
    case ui::CM_FONTCHANGED:
        // Painting sets the font's colour: no re-entry, no default handling.
        if (fAdjusting)
            return;
        fAdjusting = true;
        AdjustBounds();
        Invalidate();
        fAdjusting = false;
        return;
    case ui::CM_MOUSEENTER:
        // The handler runs before the default handling on entering and after it on leaving.
        if (OnMouseEnter)
            OnMouseEnter(this);
        TLabel::WndProc(m);
        return;
    case ui::CM_MOUSELEAVE:
        TLabel::WndProc(m);
        if (OnMouseLeave)
            OnMouseLeave(this);
        return;
    case SM_CORVCMD:
        switch (CommandOf(m.WParam)) {
        case AC_REMOVESKIN:
            // A label that follows the skin would otherwise keep the removed skin's colour. One
            // with UseSkinColor off keeps the colour it was given.
            if (FollowsSkinColour()) {
                fAdjusting = true;
                Font()->SetColor(gfx::clWindowText);
                fAdjusting = false;
            }
            Invalidate();
            return;
        case AC_SETNEWSKIN:
        case AC_REFRESH: Invalidate(); return;
        default: break;
        }
        break;
    default: break;
    }
    TLabel::WndProc(m);
}

void TsCustomLabel::Paint()
{
    const TsSkinManager* m = ActiveManager();
    if (m && FollowsSkinColour()) {
        const Color skin = m->GlobalFontColor();
        // Comparing first avoids a font change on every paint. A skin colour equal to kKeyColor is
        // not applied, and the font stays as it is.
        if (skin != kKeyColor && Font()->FontColor() != skin) {
            fAdjusting = true;
            Font()->SetColor(skin);
            Canvas().Font().SetColor(skin);
            fAdjusting = false;
        }
    }
    if (Enabled() || !m) {
        TLabel::Paint();
        return;
    }
    // Disabled under a skin: the text once, 40 % of its colour over the parent's.
    ui::TCanvas& c = Canvas();
    const Rect r = ClientRect();
    std::string text = Caption();
    if (text.empty())
        return;
    const uint32_t flags = TextFlags() | (ShowAccelChar() ? 0u : uint32_t(gfx::DT_NOPREFIX));
    Rect block = r;
    // Measures only, leaving the text's height in block. A lone ampersand would be taken as an
    // accelerator prefix with nothing to show, so a space is added for measuring.
    c.DrawText(text == "&" ? text + " " : text, block, flags | gfx::DT_CALCRECT);
    // In a client area 40 high, text 16 high starts at 12 when centred, at 24 when at the bottom
    // and at 0 otherwise.
    const int32_t offset = Layout() == ui::TTextLayout::tlCenter   ? (r.Height() - block.Height()) / 2
                           : Layout() == ui::TTextLayout::tlBottom ? r.Height() - block.Height()
                                                                   : 0;
    Rect target{r.Left, r.Top + offset, r.Right, r.Top + offset + block.Height()};
    const Color parent = Parent() ? gfx::ColorToRGB(Parent()->GetColor()) : gfx::ColorToRGB(gfx::clBtnFace);
    c.SetBrushStyle(ui::BrushStyle::Clear);
    // Only the canvas font gets the mix; Font() keeps the full colour, so repeated paints don't
    // fade it further. Black over a parent grey of 240 comes out near 144. System colours are
    // turned into RGB first because they are indexes, not channel values.
    c.Font().SetColor(MixColors(gfx::ColorToRGB(Font()->FontColor()), parent, 0.4));
    c.DrawText(text, target, flags);
}

void RegisterSkinnedLabels()
{
    ui::RegisterClass(TsLabel::StaticClass());
    // The control is passed as the label's owner, and the bound label is kept as a plain pointer.
    BoundLabelFactory() = [](TsBoundLabel& bound, ui::TWinControl& control) -> ui::TLabel* {
        return new TsEditLabel(&control, &bound);
    };
}

} // namespace vorlin::skin
