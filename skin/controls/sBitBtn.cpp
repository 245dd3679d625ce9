/*
 * Implements a bitmap button whose painting and messages go first to a skin object, fSkin, with
 * TBitBtn as the fallback. The constructor hands the skin callbacks; through one of them _DrawFace
 * draws the caption and glyph into the skin's bitmap. Face gathers the measurements that place
 * both, and GlyphSource describes the picture, so measuring and drawing work from the same values.
 * PaintWindow and WndProc decide per call whether the skin or the base class takes over.
 */
#include "skin/controls/sBitBtn.h"

#include "skin/controls/sButton.h"
#include "skin/core/sControlPaint.h"

namespace vorlin::skin {

using ui::ClassBuilder;
using ui::TAlignment;

namespace {

const std::vector<std::string> kAlignments = {"taLeftJustify", "taRightJustify", "taCenter"};

// Used both for measuring in Face and for drawing in _DrawFace. Any value other than left or right
// is centred.
uint32_t AlignFormat(TAlignment a)
{
    return a == TAlignment::taLeftJustify ? gfx::DT_LEFT : a == TAlignment::taRightJustify ? gfx::DT_RIGHT : gfx::DT_CENTER;
}

} // namespace

const ui::ClassInfo& TsBitBtn::StaticClass()
{
    using T = TsBitBtn;
    // Built once, on the first call, and shared by all instances. The last argument of most
    // properties is the default value.
    static const ui::ClassInfo info =
        ClassBuilder<T>("TsBitBtn", &ui::TBitBtn::StaticClass())
            .Creatable()
            .Object("SkinData", &T::SkinData)
            .Set("AnimatEvents", &T::AnimatEvents, &T::SetAnimatEvents,
                 {"aeMouseEnter", "aeMouseLeave", "aeMouseDown", "aeMouseUp", "aeGlobalDef"}, kDefaultAnimatEvents)
            .Set("DisabledKind", &T::DisabledKind, &T::SetDisabledKind, {"dkBlended", "dkGrayed"}, uint32_t(dkBlended))
            .Bool("Down", &T::GetDown, &T::SetDown, false)
            .Int("FocusMargin", &T::FocusMargin, &T::SetFocusMargin, 1)
            .Bool("WordWrap", &T::WordWrap, &T::SetWordWrap, true)
            .Enum("Alignment", &T::Alignment, &T::SetAlignment, kAlignments, TAlignment::taCenter)
            .Int("Blend", &T::Blend, &T::SetBlend, 0)
            .Set("DisabledGlyphKind", &T::DisabledGlyphKind, &T::SetDisabledGlyphKind, {"dgBlended", "dgGrayed"},
                 uint32_t(dgBlended))
            .Bool("Grayed", &T::Grayed, &T::SetGrayed, false)
            .Int("ImageIndex", &T::ImageIndex, &T::SetImageIndex, -1)
            .Component("Images", &T::Images, &T::SetImages)
            .Bool("ShowCaption", &T::ShowCaption, &T::SetShowCaption, true)
            .Bool("ShowFocus", &T::ShowFocus, &T::SetShowFocus, true)
            .Bool("DrawOverBorder", &T::DrawOverBorder, &T::SetDrawOverBorder, true)
            .Int("TextOffset", &T::TextOffset, &T::SetTextOffset, 0)
            .Enum("TextAlignment", &T::TextAlignment, &T::SetTextAlignment, kAlignments, TAlignment::taCenter)
            .Event("OnPaint", &T::OnPaint)
            .Build();
    return info;
}

TsBitBtn::TsBitBtn(ui::TComponent* owner) : TBitBtn(owner), fSkin(*this, ControlKind::BitBtn)
{
    // The callbacks capture this and read the fields when they run, so a later change of
    // fDrawOverBorder or OnPaint takes effect without setting them again. They are installed
    // before AfterLoad is called.
    fSkin.DrawFace = [this](Bitmap& cache, int32_t state) { _DrawFace(cache, state); };
    fSkin.BorderOverFace = [this] { return !fDrawOverBorder; };
    fSkin.AfterCompose = [this](Bitmap& cache) {
        if (OnPaint)
            OnPaint(this, cache);
    };
    fSkin.Data().AfterLoad();
}

void TsBitBtn::SetImages(ui::TImageList* v)
{
    if (v == fImages)
        return;
    // The list is not owned. FreeNotification asks it to report its destruction, and Notification
    // then clears fImages so that no dangling pointer is left. A late report from a list replaced
    // earlier is ignored there, because it no longer equals fImages.
    fImages = v;
    if (v)
        v->FreeNotification(this);
    fSkin.Data().Invalidate();
}

void TsBitBtn::Notification(ui::TComponent* component, ui::Operation operation)
{
    TBitBtn::Notification(component, operation);
    if (operation == ui::Operation::Remove && component == fImages)
        fImages = nullptr;
}

void TsBitBtn::Loaded()
{
    TBitBtn::Loaded();
    fSkin.Loaded();
}

// The result points at the button's own bitmap and image list instead of copying them, so it is
// built afresh for each use and should not be stored.
ButtonGlyph TsBitBtn::GlyphSource() const
{
    ButtonGlyph g;
    g.Glyph = &Glyph()->Bitmap();
    g.NumGlyphs = NumGlyphs();
    g.Images = fImages;
    g.ImageIndex = fImageIndex;
    g.Blend = fBlend;
    g.Grayed = fGrayed;
    g.DisabledGlyphKind = fDisabledGlyphKind;
    return g;
}

ButtonFace TsBitBtn::Face() const
{
    ButtonFace f;
    f.Size = {Width(), Height()};
    f.Layout = Layout();
    f.Alignment = fAlignment;
    f.Margin = Margin();
    f.Spacing = Spacing();
    f.Glyph = GlyphSize(GlyphSource());
    f.ShowCaption = fShowCaption && !Caption().empty();
    if (f.ShowCaption) {
        gfx::DeviceContext measure;
        measure.SetFont(Font()->Description());
        // The caption gets what the margins and glyph leave over: width 100, margin 4, a 16 pixel
        // glyph and spacing 4 leave 100 - 8 - 20 = 72. Without a glyph the spacing is not
        // subtracted. A button too narrow for its content is held at 0 below.
        const int32_t width = Width() - 2 * Margin() - (f.Glyph.Width > 0 ? f.Glyph.Width + Spacing() : 0);
        Rect text{0, 0, std::max(width, 0), 0};
        // DT_CALCRECT only measures, adjusting the rectangle to the text. With word wrap the text
        // breaks at the given width and the height grows.
        measure.DrawText(Caption(), text,
                         gfx::DT_CALCRECT | gfx::DT_EXPANDTABS | AlignFormat(fTextAlignment)
                             | (fSkin.WordWrap ? uint32_t(gfx::DT_WORDBREAK) : 0u));
        f.Text = {text.Width(), text.Height()};
    }
    return f;
}

void TsBitBtn::_DrawFace(Bitmap& cache, int32_t state)
{
    // Remembered so that PaintWindow can tell when the spacing has changed since this drawing.
    fPaintedSpacing = Spacing();
    const ButtonFace face = Face();
    if (face.ShowCaption) {
        // Apart from DT_CALCRECT these flags must match those in Face, or the text would wrap
        // differently from the size measured for it.
        const uint32_t format = gfx::DT_EXPANDTABS | AlignFormat(fTextAlignment) | (fSkin.WordWrap ? uint32_t(gfx::DT_WORDBREAK) : 0u);
        DrawButtonCaption(cache, fSkin, *this, Caption(), BitBtnCaptionRect(face, state == 2), format, fShowFocus);
    }
    // The glyph follows the skin's current Pressed and Down flags, while the caption above follows
    // the state passed in.
    const bool down = fSkin.Pressed() || fSkin.Down;
    const Rect glyph = GlyphRect(face, down);
    DrawButtonGlyph(cache, glyph.TopLeft(), GlyphSource(), Enabled(), fSkin.Data().IsHot());
}

void TsBitBtn::PaintWindow(gfx::DeviceContext* dc)
{
    if (!fSkin.Skinned() || !dc) {
        TBitBtn::PaintWindow(dc);
        return;
    }
    // A spacing of 4 at the last drawing and 8 now marks the background as changed before the skin
    // paints; _DrawFace then records 8.
    if (Spacing() != fPaintedSpacing)
        fSkin.Data().BackgroundChanged = true;
    fSkin.PaintTo(*dc);
}

void TsBitBtn::WndProc(ui::TMessage& m)
{
    // The paint message is the skin's only while the button has a parent.
    if ((m.Msg == win::WM_PAINT || m.Msg == win::WM_PRINTCLIENT) && !Parent()) {
        TBitBtn::WndProc(m);
        return;
    }
    // The skin sees each remaining message first; the base class gets only those it does not
    // report as handled.
    if (fSkin.HandleMessage(m))
        return;
    TBitBtn::WndProc(m);
}

} // namespace vorlin::skin
