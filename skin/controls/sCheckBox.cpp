/*
 * Paints a check box from the skin or from the user's own glyphs and handles its mouse and
 * keyboard input. Input handlers in WndProc change the pressed, hot or checked state and ask for a
 * repaint, with a fade where the event allows one. PaintWindow compares the look from _Look with
 * the cached one, recomposes through PrepareCache and _ComposeBox when it is stale, and presents
 * the cache. Changes that _Look does not cover, such as caption, font or margins, must therefore
 * invalidate fData, and those that affect the size also go through _AdjustSize.
 */
#include "skin/controls/sCheckBox.h"

#include "skin/core/sConst.h"
#include "skin/core/sControlPaint.h"
#include "skin/core/sSkinDraw.h"

namespace vorlin::skin {

using ui::ClassBuilder;
using namespace win;

const ui::ClassInfo& TsCheckBox::StaticClass()
{
    using T = TsCheckBox;
    static const ui::ClassInfo info =
        ClassBuilder<T>("TsCheckBox", &ui::TCheckBox::StaticClass())
            .Creatable()
            .Enum("Alignment", &T::Alignment, &T::SetAlignment, {"taLeftJustify", "taRightJustify", "taCenter"},
                  ui::TAlignment::taRightJustify)
            .Bool("AutoSize", &T::AutoSize, &T::SetAutoSize, true)
            .Int("Margin", &T::Margin, &T::SetMargin, 2)
            .Bool("ReadOnly", &T::ReadOnly, &T::SetReadOnly, false)
            .Bool("ShowFocus", &T::ShowFocus, &T::SetShowFocus, true)
            .Int("TextIndent", &T::TextIndent, &T::SetTextIndent, 0)
            .Bool("WordWrap", &T::WordWrap, &T::SetWordWrap, false)
            .Set("DisabledKind", &T::DisabledKind, &T::SetDisabledKind, {"dkBlended", "dkGrayed"}, uint32_t(dkBlended))
            .Object("SkinData", &T::SkinData)
            .Object("GlyphChecked", &T::GlyphChecked)
            .Object("GlyphUnChecked", &T::GlyphUnChecked)
            .Component("Images", &T::Images, &T::SetImages)
            .Int("ImgChecked", &T::ImgChecked, &T::SetImgChecked, -1)
            .Int("ImgUnchecked", &T::ImgUnchecked, &T::SetImgUnchecked, -1)
            .Set("AnimatEvents", &T::AnimatEvents, &T::SetAnimatEvents,
                 {"aeMouseEnter", "aeMouseLeave", "aeMouseDown", "aeMouseUp", "aeGlobalDef"}, kDefaultAnimatEvents)
            .Build();
    return info;
}

TsCheckBox::TsCheckBox(ui::TComponent* owner) : TCheckBox(owner), fData(std::make_unique<TsCommonData>(this, true))
{
    fData->Kind = ControlKind::CheckBox;
    fSkin.Hooks.Compose = [this] {
        // The hook can be called when no skin applies, and then there is nothing to compose.
        if (fData->ResolveSkinned())
            PrepareCache();
    };
    fSkin.Hooks.StopFade = [this] { _StopFade(); };
    fSkin.Hooks.SkinChanged = [this](uint32_t command) {
        // A running fade shows pictures of the old skin, so it ends before the repaint.
        _StopFade();
        // A refreshed skin may bring box images of another size, so the control is measured again.
        if (command == AC_REFRESH)
            _AdjustSize();
        Invalidate();
    };
    // A new glyph (SetBitmap, stored data) is a new look.
    fGlyphChecked->OnChange = [this] { _Changed(); };
    fGlyphUnChecked->OnChange = [this] { _Changed(); };
    fData->AfterLoad();
}

TsCheckBox::~TsCheckBox()
{
    // Stopping a fade needs fData, so it must happen before the data is released.
    _StopFade();
    fData.reset();
}

void TsCheckBox::_ChangePaint(MouseEvent event, bool fast)
{
    // Without a window or a skin there is no cache to fade, so an ordinary repaint has to do.
    if (!HandleAllocated() || !fData->ResolveSkinned()) {
        Invalidate();
        return;
    }
    ChangePaint(fFade, *fData, fast, 1, EventAnimates(fAnimatEvents, event));
}

void TsCheckBox::_StopFade()
{
    if (fFade)
        StopFade(fFade, *fData);
}

void TsCheckBox::Loaded()
{
    // The base call comes first because _AdjustSize does nothing while csLoading is set; sizes
    // held back during loading are settled here.
    TCheckBox::Loaded();
    fData->AfterLoad();
    _AdjustSize();
}

// For changes that affect the size as well as the look; ShowFocus and DisabledKind alter the look
// alone and just invalidate.
void TsCheckBox::_Changed()
{
    _AdjustSize();
    fData->Invalidate();
}

void TsCheckBox::SetAlignment(ui::TAlignment v) { fAlignment = v, _Changed(); }
void TsCheckBox::SetAutoSize(bool v) { fAutoSize = v, _Changed(); }
void TsCheckBox::SetMargin(int32_t v) { fMargin = v, _Changed(); }
void TsCheckBox::SetShowFocus(bool v) { fShowFocus = v, fData->Invalidate(); }
void TsCheckBox::SetTextIndent(int32_t v) { fTextIndent = v, _Changed(); }
void TsCheckBox::SetWordWrap(bool v) { fWordWrap = v, _Changed(); }
void TsCheckBox::SetDisabledKind(uint32_t v) { fSkin.DisabledKind = v, fData->Invalidate(); }

void TsCheckBox::SetImages(ui::TImageList* v)
{
    if (v == fImages)
        return;
    fImages = v;
    // Asks the list to report its destruction, so that Notification can clear the pointer before
    // it dangles.
    if (v)
        v->FreeNotification(this);
    _Changed();
}

void TsCheckBox::Notification(ui::TComponent* component, ui::Operation operation)
{
    TCheckBox::Notification(component, operation);
    // The comparison with fImages lets the removal of a list that was replaced earlier pass
    // without effect.
    if (operation == ui::Operation::Remove && component == fImages)
        fImages = nullptr;
}

// The image list wins when both indexes are set, then the glyph pictures; null leaves the box to
// the skin. An index past the end gives null without trying the pictures, and without a
// GlyphChecked the GlyphUnChecked picture is not used either.
const Bitmap* TsCheckBox::_CustomGlyph() const
{
    if (fImages && fImgChecked >= 0 && fImgUnchecked >= 0) {
        const int32_t index = Checked() ? fImgChecked : fImgUnchecked;
        return index < fImages->Count() ? &fImages->Image(index) : nullptr;
    }
    if (fGlyphChecked->Empty())
        return nullptr;
    if (Checked())
        return &fGlyphChecked->Bitmap();
    return fGlyphUnChecked->Empty() ? nullptr : &fGlyphUnChecked->Bitmap();
}

// Returns -1 when there is no skin manager, so callers must test the index with IsMaskIndexValid
// before using it.
int32_t TsCheckBox::BoxMask() const
{
    const TsSkinManager* m = fData->EffectiveManager();
    if (!m)
        return -1;
    const auto& marks = m->ConstData().CheckBoxes; // BOXCHECKED, BOXUNCHECKED, BOXGRAYED, ...
    switch (State()) {
    case ui::TCheckBoxState::cbChecked: return marks[0];
    case ui::TCheckBoxState::cbUnchecked: return marks[1];
    case ui::TCheckBoxState::cbGrayed: return marks[2];
    }
    return -1;
}

gfx::Size TsCheckBox::BoxSize() const
{
    // A custom strip holds three state cells side by side and two rows, so a 48 x 32 picture makes
    // a 16 x 16 box.
    if (const Bitmap* glyph = _CustomGlyph())
        return {glyph->Width() / 3, glyph->Height() / 2};
    const TsSkinManager* m = fData->EffectiveManager();
    const int32_t mask = BoxMask();
    // The 16 x 16 fallback keeps the layout usable when the skin has no image for the mark.
    return m && m->IsMaskIndexValid(mask) ? m->StateImageSize(mask) : gfx::Size{16, 16};
}

Rect TsCheckBox::BoxRect() const
{
    const gfx::Size box = BoxSize();
    // The alignment names the caption's side: taRightJustify puts the box at the left margin,
    // other values at the right edge. With width 100, box 16 and margin 2 the right-hand box
    // starts at 82.
    const int32_t x = fAlignment == ui::TAlignment::taRightJustify ? fMargin : Width() - box.Width - fMargin;
    return Rect::FromSize(x, (Height() - box.Height) / 2, box.Width, box.Height);
}

int32_t TsCheckBox::BoxState() const
{
    // Pressed outranks hot, and a read-only box never looks hot. The result is also the cell
    // number in the box image.
    if (fPressed)
        return 2;
    return fData->IsHot() && !fReadOnly ? 1 : 0;
}

Rect TsCheckBox::_TextRect() const
{
    // Box 16, indent 0 and margin 2 give x0 = 22, where a caption to the right of the box starts.
    const int32_t x0 = BoxSize().Width + fTextIndent + fMargin + 4;
    if (fAlignment == ui::TAlignment::taRightJustify)
        return {x0, fMargin, Width() - fMargin - 2, Height() - fMargin};
    return {fMargin, fMargin, Width() - x0 - 2, Height() - fMargin};
}

void TsCheckBox::_AdjustSize()
{
    // The box size comes from the skin, so without one the bounds stay as they are.
    if (!fAutoSize || HasState(ui::csLoading) || !fData->ResolveSkinned())
        return;
    const gfx::Size box = BoxSize();
    int32_t width = box.Width + 2 * fMargin, height = box.Height;
    if (!Caption().empty()) {
        gfx::DeviceContext measure;
        measure.SetFont(Font()->Description());
        // Measured as a single line. With box 16, margin 2, no indent and a 50 x 13 text, the
        // width is 16 + 4 + 50 + 8 = 78 and the height max(16, 17) + 2 = 19.
        const gfx::Size text = measure.GetTextExtent(Caption());
        width += text.Width + fTextIndent + 8;
        height = std::max(height, text.Height + 2 * fMargin);
    }
    SetBounds(Left(), Top(), width, height + 2);
}

LookState TsCheckBox::_Look() const
{
    LookState look;
    look.Hot = fData->IsHot() && !fReadOnly;
    look.Focused = Focused();
    look.Disabled = !Enabled();
    // BoxState is 0 to 2, so multiplying by three gives each pair of check state and box state its
    // own number; state value 1 with a hot box is 4.
    look.Mark = int32_t(State()) * 3 + BoxState();
    return look;
}

void TsCheckBox::PrepareCache()
{
    fSkin.Compose(_Look(), {}, [this](Bitmap& cache, const TsParentCacheInfo&, const LookState& look) {
        _ComposeBox(cache, look);
    });
}

void TsCheckBox::_ComposeBox(Bitmap& cache, const LookState& look)
{
    const bool hot = look.Hot;
    gfx::DeviceContext dc(&cache);
    if (!Caption().empty()) {
        Rect text = _TextRect();
        text.Bottom -= 2;
        // DT_VCENTER works only together with DT_SINGLELINE, so wrapped text starts at the top and
        // is centred sideways instead.
        const uint32_t format = fWordWrap ? uint32_t(gfx::DT_WORDBREAK | gfx::DT_CENTER)
                                          : uint32_t(gfx::DT_VCENTER | gfx::DT_SINGLELINE);
        // Written through a copy, so the focus frame is measured from the untouched rectangle.
        Rect written = text;
        WriteTextEx(dc, Caption(), true, written, format, ControlTextOf(*fData), hot);
        if (look.Focused && fShowFocus) {
            // The frame ends up one pixel wider on each side, level at the top and one pixel short
            // at the bottom: text 22, 2, 74, 15 gives 21, 2, 75, 14.
            Rect frame = text.Inflated(1, 1);
            frame.Top += 1;
            frame.Bottom -= 2;
            dc.DrawFocusRect(frame);
        }
    }
    const TsSkinManager* m = fData->EffectiveManager();
    const int32_t mask = BoxMask();
    if (const Bitmap* glyph = _CustomGlyph()) {
        // The user's strip read as a masked image of three cells.
        TsMaskData custom;
        custom.OwnImage = std::make_shared<Bitmap>(*glyph);
        custom.R = {0, 0, glyph->Width(), glyph->Height()};
        // Three cells and mask type 1 must agree with the division by 3 and 2 in BoxSize, or the
        // box would be drawn in another size than the layout reserves.
        custom.ImageCount = 3;
        custom.MaskType = 1;
        DrawSkinImage(cache, BoxRect().TopLeft(), BoxState(), custom, 1);
    } else if (m && m->IsMaskIndexValid(mask)) {
        DrawSkinImage(cache, BoxRect().TopLeft(), BoxState(), m->Records().Masks[size_t(mask)], 1);
    }
}

void TsCheckBox::PaintWindow(gfx::DeviceContext* dc)
{
    if (!fData->ResolveSkinned() || !dc) {
        TCheckBox::PaintWindow(dc);
        return;
    }
    // The flag is remembered because painting is skipped while an update runs; AC_CHILDCHANGED
    // looks at it to make up for the missed paint.
    fData->Updating = fData->IsUpdating();
    if (fData->Updating)
        return;
    // A running fade paints its own steps from the cache it composed.
    if (!Fading() && fSkin.Stale(_Look()))
        PrepareCache();
    fSkin.Present(*dc);
}

void TsCheckBox::WndProc(ui::TMessage& m)
{
    if (fSkin.HandleCommonCommand(m))
        return;
    if (m.Msg == SM_CORVCMD) {
        switch (CommandOf(m.WParam)) {
        case AC_CHILDCHANGED:
            if (fData->Updating || fData->PartlyHidden)
                Repaint();
            return;
        default:
            if (fData->HandleMessage(m))
                return;
            TCheckBox::WndProc(m);
            return;
        }
    }
    // Without a skin, or when disabled, the control skips the press handling below and leaves the
    // message to fData and the stock check box.
    if (!fData->ResolveSkinned() || !Enabled()) {
        if (!fData->HandleMessage(m))
            TCheckBox::WndProc(m);
        return;
    }
    switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A read-only box swallows the press before it can take the focus or raise a mouse event.
        if (fReadOnly)
            return;
        fPressed = true;
        if (CanFocus())
            SetFocus();
        _ChangePaint(MouseEvent::Down, true);
        // Goes past TCheckBox to the custom control, as the toggle belongs to the release.
        ui::TCustomControl::WndProc(m); // OnMouseDown; no click yet
        return;
    case WM_LBUTTONUP:
        if (fReadOnly)
            return;
        // A release without a press that began here, or after the pointer left, does not toggle.
        if (fPressed) {
            fPressed = false;
            // Released off the box: no toggle, as with a button.
            if (ClientRect().Contains(PointFromLParam(m.LParam)))
                Toggle();
            _ChangePaint(MouseEvent::Up, false);
        }
        ui::TCustomControl::WndProc(m);
        return;
    case WM_KEYDOWN:
        if (m.WParam == VK_SPACE) {
            if (fReadOnly)
                return;
            // Space shows the box pressed while it is held; the toggle waits for the key to come
            // up.
            fPressed = true;
            Repaint();
        }
        break;
    case WM_KEYUP:
        if (m.WParam == VK_SPACE) {
            if (fReadOnly)
                return;
            if (fPressed) {
                // Cleared before Toggle, so anything that paints during the toggle already sees
                // the box released.
                fPressed = false;
                Toggle();
                Repaint();
            }
            ui::TCustomControl::WndProc(m);
            return;
        }
        break;
    // Leaving drops a pending press, so a release after coming back does not toggle.
    case ui::CM_MOUSELEAVE: fPressed = false; [[fallthrough]];
    case ui::CM_MOUSEENTER:
        // The result is ignored so that the stock check box hears of the mouse too; both run
        // before _ChangePaint, which then works from the new hot state.
        fData->HandleMessage(m);
        TCheckBox::WndProc(m);
        _ChangePaint(m.Msg == ui::CM_MOUSEENTER ? MouseEvent::Enter : MouseEvent::Leave, false);
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        fData->HandleMessage(m);
        if (m.Msg == WM_KILLFOCUS) {
            _StopFade();
            // Losing the focus cancels a held mouse button or Space, so a later release does not
            // toggle the box.
            fData->Focused = fData->MouseAbove = false, fPressed = false;
        }
        TCheckBox::WndProc(m);
        Invalidate();
        return;
    case ui::CM_FONTCHANGED:
    case ui::CM_TEXTCHANGED:
        // The base handles the change first, and the new text or font is then measured and the
        // cache invalidated.
        TCheckBox::WndProc(m);
        _AdjustSize();
        fData->Invalidate();
        return;
    default: break;
    }
    if (fData->HandleMessage(m))
        return;
    TCheckBox::WndProc(m);
}

} // namespace vorlin::skin
