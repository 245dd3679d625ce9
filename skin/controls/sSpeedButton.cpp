/*
 * Draws a speed button from skin masks and keeps the finished picture in a cache bitmap that
 * painting copies to the canvas. WndProc turns mouse and control messages into state changes,
 * which mark the cache stale and then either start a fade or ask for a repaint. Paint decides
 * whether the cache must be rebuilt, and ComposeCache rebuilds it through _ComposeFace, using the
 * sizes worked out in Face. fData.BackgroundChanged is the flag that links these steps, so code
 * that alters the look has to set it or call fData.Invalidate. Without a skin, painting and
 * ordinary messages go to TSpeedButton.
 */
#include "skin/controls/sSpeedButton.h"

#include "skin/controls/sButton.h"
#include "skin/core/sControlPaint.h"

namespace vorlin::skin {

using ui::ClassBuilder;
using ui::TAlignment;
using win::LPARAM;

namespace {

// Maps an alignment to the horizontal DrawText flag; whatever is neither left nor right counts as
// centred.
uint32_t AlignFormat(TAlignment a)
{
    return a == TAlignment::taLeftJustify ? gfx::DT_LEFT : a == TAlignment::taRightJustify ? gfx::DT_RIGHT : gfx::DT_CENTER;
}

} // namespace

const ui::ClassInfo& TsSpeedButton::StaticClass()
{
    using T = TsSpeedButton;
    const std::vector<std::string> alignments = {"taLeftJustify", "taRightJustify", "taCenter"};
    // Built once, on the first call. The defaults given here repeat the field initialisers in the
    // header, such as -1 for ImageIndex and true for ShowCaption, so change both together.
    static const ui::ClassInfo info =
        ClassBuilder<T>("TsSpeedButton", &ui::TSpeedButton::StaticClass())
            .Creatable()
            .Object("SkinData", &T::SkinData)
            .Set("AnimatEvents", &T::AnimatEvents, &T::SetAnimatEvents,
                 {"aeMouseEnter", "aeMouseLeave", "aeMouseDown", "aeMouseUp", "aeGlobalDef"}, kDefaultAnimatEvents)
            .Set("DisabledKind", &T::DisabledKind, &T::SetDisabledKind, {"dkBlended", "dkGrayed"}, uint32_t(dkBlended))
            .Enum("Alignment", &T::Alignment, &T::SetAlignment, alignments, TAlignment::taCenter)
            .Int("Blend", &T::Blend, &T::SetBlend, 0)
            .Set("DisabledGlyphKind", &T::DisabledGlyphKind, &T::SetDisabledGlyphKind, {"dgBlended", "dgGrayed"},
                 uint32_t(dgBlended))
            .Bool("Grayed", &T::Grayed, &T::SetGrayed, false)
            .Int("ImageIndex", &T::ImageIndex, &T::SetImageIndex, -1)
            .Component("Images", &T::Images, &T::SetImages)
            .Bool("ShowCaption", &T::ShowCaption, &T::SetShowCaption, true)
            .Bool("DrawOverBorder", &T::DrawOverBorder, &T::SetDrawOverBorder, true)
            .Int("TextOffset", &T::TextOffset, &T::SetTextOffset, 0)
            .Enum("TextAlignment", &T::TextAlignment, &T::SetTextAlignment, alignments, TAlignment::taCenter)
            .Enum("ButtonStyle", &T::ButtonStyle, &T::SetButtonStyle,
                  {"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider"}, TsButtonStyle::tbsButton)
            .Component("DropdownMenu", &T::DropdownMenu, &T::SetDropdownMenu)
            .Event("OnPaint", &T::OnPaint)
            .Build();
    return info;
}

TsSpeedButton::TsSpeedButton(ui::TComponent* owner) : TSpeedButton(owner), fData(this, true)
{
    fData.Kind = ControlKind::SpeedButton;
    // The hooks capture this, which is sound because fSkin is a member and goes away with the
    // button. Corners are repaired after composing, since composing paints over them.
    fSkin.Hooks.Compose = [this] {
        ComposeCache();
        RepairCorners(fData, 1, kAllCorners);
    };
    fSkin.Hooks.ComposeDependent = [this] {
        if (fData.IsSkinned())
            ComposeCache();
    };
    fSkin.Hooks.StopFade = [this] {
        if (fData.IsSkinned())
            _StopAnimation();
    };
    // Removing the skin repaints even a hidden button, while a refresh repaints only a visible
    // one.
    fSkin.Hooks.SkinChanged = [this](uint32_t command) {
        if (command == AC_REMOVESKIN || (command == AC_REFRESH && Visible()))
            Invalidate();
    };
    // A new glyph is a new look.
    Glyph()->OnChange = [this] {
        // While loading or being destroyed the button ignores glyph changes; after loading, Loaded
        // sets up the skin data anyway.
        if (!HasState(ui::csLoading | ui::csDestroying))
            fData.Invalidate();
    };
    // Runs here as well as in Loaded, so that a button created in code, without being streamed in,
    // is set up too.
    fData.AfterLoad();
}

// Ends a fade while fData and fSkin, which are destroyed after this body, still exist.
TsSpeedButton::~TsSpeedButton() { _StopAnimation(); }

void TsSpeedButton::SetImages(ui::TImageList* v)
{
    if (v == fImages)
        return;
    fImages = v;
    // The image list is not owned. FreeNotification makes its destruction reach Notification,
    // which clears the pointer before it can dangle.
    if (v)
        v->FreeNotification(this);
    fData.Invalidate();
}

void TsSpeedButton::SetDropdownMenu(ui::TPopupMenu* v)
{
    if (v == fDropdownMenu)
        return;
    // No repaint is needed: the drop-down part depends on ButtonStyle, not on whether a menu is
    // assigned.
    fDropdownMenu = v;
    if (v)
        v->FreeNotification(this);
}

void TsSpeedButton::Notification(ui::TComponent* component, ui::Operation operation)
{
    TSpeedButton::Notification(component, operation);
    if (operation != ui::Operation::Remove)
        return;
    // Two separate tests rather than an else, each guarding its own borrowed pointer.
    if (component == fImages)
        fImages = nullptr;
    if (component == fDropdownMenu)
        fDropdownMenu = nullptr;
}

void TsSpeedButton::Loaded()
{
    TSpeedButton::Loaded();
    fData.AfterLoad();
}

int32_t TsSpeedButton::CurrentState() const
{
    // Pressed wins over hot. The result also picks the state cell when masks are drawn, so the
    // numbers 0, 1 and 2 must keep their meaning.
    if (Pressing() || Down())
        return 2;
    return fData.IsHot() ? 1 : 0;
}

ButtonGlyph TsSpeedButton::_Glyph() const
{
    ButtonGlyph g;
    // Points at the button's own bitmap, so the returned description is for immediate use and must
    // not outlive the glyph.
    g.Glyph = &Glyph()->Bitmap();
    g.NumGlyphs = NumGlyphs();
    g.Images = fImages;
    g.ImageIndex = fImageIndex;
    g.Blend = fBlend;
    g.Grayed = fGrayed;
    g.DisabledGlyphKind = fDisabledGlyphKind;
    g.KeyBottomLeft = true;
    return g;
}

ButtonFace TsSpeedButton::Face() const
{
    ButtonFace f;
    // The drop-down part is left out, so glyph and caption are laid out within the main part only.
    f.Size = {Width() - DropDownWidth(), Height()};
    f.Layout = Layout();
    f.Alignment = fAlignment;
    f.Margin = Margin();
    f.Spacing = Spacing();
    f.Glyph = GlyphSize(_Glyph());
    f.ShowCaption = fShowCaption && !Caption().empty();
    if (f.ShowCaption) {
        gfx::DeviceContext measure;
        measure.SetFont(Font()->Description());
        // Room left for the caption once margins, glyph and spacing are taken off. With Width 100,
        // a 16 pixel drop-down part, Margin 4, a 16 pixel glyph and Spacing 4 this is 100 - 16 - 8
        // - 20 = 56. Without a glyph the spacing is not counted either.
        const int32_t width =
            Width() - DropDownWidth() - 2 * Margin() - (f.Glyph.Width > 0 ? f.Glyph.Width + Spacing() : 0);
        // A narrow button can make the width negative, so it is held at 0. DT_CALCRECT then only
        // measures, growing the rectangle to the wrapped text without drawing.
        Rect text{0, 0, std::max(width, 0), 0};
        measure.DrawText(Caption(), text, gfx::DT_CALCRECT | gfx::DT_EXPANDTABS | gfx::DT_WORDBREAK);
        f.Text = {text.Width(), text.Height()};
    }
    return f;
}

Rect TsSpeedButton::CaptionRect() const
{
    return SpeedButtonCaptionRect(Face(), DropDownWidth(), fTextOffset, Pressing() || Down());
}

LookState TsSpeedButton::_Look() const
{
    const int32_t state = CurrentState();
    LookState look;
    look.Pressed = state == 2;
    look.Hot = state == 1;
    // Separators and dividers have no disabled look.
    look.Disabled = !Enabled() && fButtonStyle != TsButtonStyle::tbsSeparator && fButtonStyle != TsButtonStyle::tbsDivider;
    return look;
}

void TsSpeedButton::ComposeCache()
{
    ComposeSteps steps;
    steps.Section = false;      // the face lays background, content and border in its own order
    steps.WaitForParent = true; // composed once the parent's picture is made
    const bool composed = fSkin.Compose(_Look(), steps, [this](Bitmap& cache, const TsParentCacheInfo& parent,
                                                                const LookState&) { _ComposeFace(cache, parent); });
    // OnPaint draws into the cache, not on the screen, so it fires once per successful composition
    // and its drawing stays until the next one.
    if (composed && OnPaint)
        OnPaint(this, *fData.CacheBitmap);
}

void TsSpeedButton::_ComposeFace(Bitmap& cache, const TsParentCacheInfo& parent)
{
    const Point offset{Left(), Top()};
    const Color parentColour = Parent() ? gfx::ColorToRGB(Parent()->GetColor()) : gfx::ColorToRGB(gfx::clBtnFace);
    // Copies the piece of the parent's picture that lies under the button, or fills with the
    // parent's colour when there is none. With parent.X 10 and Left 30 the copy starts at x 40.
    auto parentBackground = [&] {
        if (parent.Ready && parent.Bmp) {
            gfx::DeviceContext to(&cache);
            gfx::DeviceContext from(const_cast<Bitmap*>(parent.Bmp));
            to.BitBlt(cache.Bounds(), from, {parent.X + offset.X, parent.Y + offset.Y});
        } else {
            cache.Fill(parentColour);
        }
    };
    const TsSkinManager* manager = fData.EffectiveManager();
    const int32_t w = Width(), h = Height();
    if (fButtonStyle == TsButtonStyle::tbsSeparator) {
        parentBackground();
    } else if (fButtonStyle == TsButtonStyle::tbsDivider) {
        parentBackground();
        // Without a manager both lookups give -1 and the divider shows just the parent's
        // background.
        const int32_t divider = manager ? manager->FindSection("DIVIDER") : -1;
        const int32_t mask = manager ? manager->FindMask(divider, "DIVIDER", "BORDERSMASK") : -1;
        if (manager && manager->IsMaskIndexValid(mask)) {
            const TsMaskData& m = manager->Records().Masks[size_t(mask)];
            // The mask keeps its cell width and is centred: with w 20 and a cell 4 wide it spans x
            // 8 to 12.
            const int32_t cw = StateCellOf(m, 0).Width();
            PaintBorderMask(cache, {(w - cw) / 2, 1, (w + cw) / 2, h - 2}, true, false, 0, m, parent);
        }
    } else {
        // Without a painted parent the face goes over the parent's colour.
        TsParentCacheInfo under = parent;
        if (!parent.Ready)
            under.Colour = parentColour;
        const int32_t dd = DropDownWidth();
        const ButtonFace face = Face();
        const bool down = Pressing() || Down();
        // Paints one part of the button. With fDrawOverBorder the content goes on top of all that
        // PaintControlItem draws; otherwise the border mask is painted last and covers content
        // that reaches the edge.
        auto part = [&](const Rect& r, int32_t state, const std::function<void()>& content) {
            const int32_t border = manager ? manager->FindMask(fData.SectionIndex, fData.SkinSection(), "BORDERSMASK") : -1;
            if (fDrawOverBorder) {
                PaintControlItem(fData, parent, true, false, cache, offset, r, state);
                content();
            } else {
                PaintSectionBackground(fData.SectionIndex, fData.SkinSection(), under, kKeyColor, fData.HotPatternIndex,
                                       fData.PatternIndex, manager, cache, offset, r, state != 0);
                content();
                if (manager && manager->IsMaskIndexValid(border))
                    PaintBorderMask(cache, r, true, false, state, manager->Records().Masks[size_t(border)], under);
            }
        };
        const int32_t state = CurrentState();
        part({0, 0, w - dd, h}, state, [&] {
            if (face.ShowCaption) {
                gfx::DeviceContext dc(&cache);
                Rect r = CaptionRect();
                WriteTextEx(dc, Caption(), true, r, gfx::DT_EXPANDTABS | gfx::DT_WORDBREAK | AlignFormat(fTextAlignment),
                            ControlTextOf(fData), state != 0);
            }
            // The glyph is drawn after the caption, so it lies on top where the two overlap.
            const Rect glyph = GlyphRect(face, down);
            DrawButtonGlyph(cache, glyph.TopLeft(), _Glyph(), Enabled(), fData.IsHot());
        });
        if (dd > 0) {
            // An open menu keeps the drop-down part pressed even when the main part is not.
            const int32_t ddState = (fMenuOpen || down) ? 2 : fData.IsHot() ? 1 : 0;
            part({w - dd, 0, w, h}, ddState, [&] {
                const int32_t arrow = manager ? manager->ConstData().ComboBoxGlyph : -1;
                if (manager && manager->IsMaskIndexValid(arrow)) {
                    const TsMaskData& m = manager->Records().Masks[size_t(arrow)];
                    const Rect cell = StateCellOf(m, 0);
                    // Centres the arrow in the drop-down part, one pixel to the right. With w 60,
                    // dd 16 and a cell 8 wide, x is 4 + 60 - 16 + 1 = 49.
                    DrawSkinImage(cache, {(dd - cell.Width()) / 2 + w - dd + 1, (h - cell.Height()) / 2}, ddState, m, 1);
                }
            });
        }
    }
}

void TsSpeedButton::Paint()
{
    // The section is looked up again if it has no name yet, or if a manager is there but the index
    // is still negative.
    if (fData.SkinSection().empty() || (fData.EffectiveManager() && fData.SectionIndex < 0 && fData.IsSkinned()))
        fData.ResolveSection();
    if (!fData.IsSkinned() || (!Visible() && !HasState(ui::csDesigning))) {
        TSpeedButton::Paint();
        return;
    }
    if (Width() <= 0 || Height() <= 0)
        return;
    gfx::DeviceContext* dc = Canvas().Handle();
    // While an animation runs its intermediate picture is what shows.
    if (fAnimation && fAnimation->WorkImage.Width() == Width() && !fAnimation->WorkImage.IsEmpty()) {
        gfx::DeviceContext from(&fAnimation->WorkImage);
        dc->BitBlt(fAnimation->WorkImage.Bounds(), from, {0, 0});
        return;
    }
    // Down, NumGlyphs and Spacing are compared with the last painting, because a change in them
    // does not mark the cache stale by itself.
    if (Down() != fPaintedDown || fData.PartlyHidden) {
        fData.BackgroundChanged = true;
        fData.PartlyHidden = fData.IsTransparent();
    } else if (NumGlyphs() != fPaintedGlyphs || Spacing() != fPaintedSpacing) {
        fData.BackgroundChanged = true;
    }
    fPaintedDown = Down();
    fPaintedGlyphs = NumGlyphs();
    fPaintedSpacing = Spacing();
    // A cache that depends on the parent is not rebuilt from here; the ComposeDependent hook can
    // do that.
    if (fSkin.Stale(_Look()) && !fData.DependsOnParent)
        ComposeCache();
    RepairCorners(fData, 0, kAllCorners);
    fSkin.Present(*dc);
}

void TsSpeedButton::_StopAnimation()
{
    if (!fAnimation)
        return;
    // Read before the reset, which frees the animation. A fade stopped at step 3 of 5 leaves a
    // half-way picture on screen, so a repaint is needed; at step 6 of 5 it has run out.
    const bool unfinished = fAnimation->Step <= fAnimation->StepCount;
    fAnimation.reset();
    if (unfinished)
        Invalidate();
}

void TsSpeedButton::_StateChange(MouseEvent event, bool fast)
{
    // A cache that was already stale is no valid picture to fade from, so the old flag is kept
    // before it is set, and the change is then shown at once.
    const bool was = fData.BackgroundChanged;
    fData.BackgroundChanged = true;
    const TsGeneralData* s = fData.Section();
    if (EventAnimates(fAnimatEvents, event) && !SkinChanging() && s && s->FadingEnabled && !was && fData.CacheBitmap
        && !fData.CacheBitmap->IsEmpty()) {
        StartAnimTimer(fAnimation, fData, fast);
        return;
    }
    _StopAnimation();
    Invalidate();
}

void TsSpeedButton::_OpenMenu()
{
    // fMenuOpen blocks a second opening while Popup is still running.
    if (fMenuOpen || !fDropdownMenu)
        return;
    _StopAnimation();
    fMenuOpen = true;
    // Without an OnClick handler the whole button serves the menu, so the main part is shown
    // pressed too.
    if (!OnClick)
        SetPressing(true);
    fData.BackgroundChanged = true;
    // Repaint rather than Invalidate, so the pressed look is on screen before the menu comes up.
    Repaint();
    const gfx::Point at = ClientToScreen({0, Height() + 1});
    fDropdownMenu->Popup(at.X, at.Y);
    fMenuOpen = false;
    // If the cursor ended up outside the button, a leave message is sent so that it does not stay
    // hot.
    if (!ClientRect().Contains(ScreenToClient(win::GetCursorPos())))
        Perform(ui::CM_MOUSELEAVE);
    if (!OnClick)
        SetPressing(false);
    fData.BackgroundChanged = true;
    Invalidate();
}

void TsSpeedButton::WndProc(ui::TMessage& m)
{
    if (fSkin.HandleCommonCommand(m))
        return;
    // Taken before fData handles the message, so the branches below judge by the state on arrival.
    const bool skinned = fData.IsSkinned();
    const bool designing = HasState(ui::csDesigning);
    if (m.Msg == SM_CORVCMD) {
        const uint32_t command = CommandOf(m.WParam);
        switch (command) {
        case AC_CHILDCHANGED: return;
        case AC_CTRLHANDLED: m.Result = 1; return;
        case AC_MUSTREPAINT:
            if (skinned && fData.IsUpdating()) {
                m.LParam = 1;
                m.Result = 1;
            }
            return;
        case AC_REPAINTSECTION:
            // The skin data takes in the change first, so the repaint that follows uses it.
            fData.HandleMessage(m);
            if (skinned)
                Invalidate();
            return;
        default: fData.HandleMessage(m); return;
        }
    }
    if (fData.HandleMessage(m))
        return;
    if (!skinned) {
        TSpeedButton::WndProc(m);
        return;
    }
    switch (m.Msg) {
    case win::WM_SIZE:
    case win::WM_WINDOWPOSCHANGED: fData.BackgroundChanged = true; break;
    // A result of 1 tells Windows the background is dealt with, which avoids flicker before the
    // cache is copied.
    case win::WM_ERASEBKGND: m.Result = 1; return;
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK: {
        const int32_t x = win::GET_X_LPARAM(m.LParam);
        // With OnClick set, only the last 16 pixels open the menu: x 44 and up on a button 60
        // wide. Without it, a press anywhere does. The base class does not see this press, so it
        // starts no click.
        if (Enabled() && fButtonStyle == TsButtonStyle::tbsDropDown && fDropdownMenu
            && (x >= Width() - kDropDownWidth || !OnClick)) {
            _OpenMenu();
            return;
        }
        // The base class goes first, so that Pressing is up to date when the new look is composed.
        TSpeedButton::WndProc(m);
        if (!designing)
            _StateChange(MouseEvent::Down, true);
        return;
    }
    case win::WM_LBUTTONUP:
        // A release in the designer or during destruction ends here, so it reaches no base click
        // handling.
        if (designing || HasState(ui::csDestroying)) {
            _StopAnimation();
            m.Result = 1;
            return;
        }
        TSpeedButton::WndProc(m);
        _StateChange(MouseEvent::Up, true);
        return;
    case ui::CM_TEXTCHANGED:
        if (fShowCaption)
            fData.Invalidate();
        break;
    case ui::CM_MOUSEENTER:
        if (!Enabled() || designing)
            break;
        TSpeedButton::WndProc(m);
        _StateChange(MouseEvent::Enter, false);
        return;
    case ui::CM_MOUSELEAVE:
        if (!Enabled())
            break;
        TSpeedButton::WndProc(m);
        SetPressing(false); // moving off a pressed button lets it up
        _StateChange(MouseEvent::Leave, false);
        return;
    case ui::CM_VISIBLECHANGED:
        // Drops the hot and pressed look before the base class handles the change, so a button
        // shown again does not appear with it.
        Perform(ui::CM_MOUSELEAVE);
        break;
    case ui::CM_ENABLEDCHANGED:
        fData.BackgroundChanged = true;
        Invalidate();
        break;
    default: break;
    }
    TSpeedButton::WndProc(m);
}

} // namespace vorlin::skin
