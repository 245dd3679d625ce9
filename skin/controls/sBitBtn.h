// TsBitBtn: a skinned push button with a glyph beside its caption (the main
// window's link pictures are these, with large glyphs and no caption).
#pragma once

#include "skin/controls/sButtonGlyph.h"
#include "skin/controls/sPushButton.h"

namespace vorlin::skin {

// Called with the finished cache before it is shown.
using TsPaintEvent = std::function<void(ui::TComponent* sender, Bitmap& cache)>;

// The button keeps its glyph and caption settings in its own fields, while the pressed state, word
// wrap, focus margin and disabled look live in fSkin. Setters that change the look go through
// _Set, which invalidates the skin data so that the face is composed again. Face and GlyphSource
// gather these settings into the plain structs that the layout and drawing functions of
// sButtonGlyph work on.
class TsBitBtn : public ui::TBitBtn, public TsSkinnedButton {
public:
    explicit TsBitBtn(ui::TComponent* owner);
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }

    // The pointer leads into fSkin, so it is valid no longer than the button and must not be
    // deleted.
    TsCommonData* SkinData() const { return const_cast<TsCommonData*>(&fSkin.Data()); }
    uint32_t AnimatEvents() const { return fSkin.AnimatEvents; }
    // Stored without invalidating: the set governs which mouse events animate, not how the face
    // looks at rest.
    void SetAnimatEvents(uint32_t v) { fSkin.AnimatEvents = v; }
    uint32_t DisabledKind() const { return fSkin.ControlSkin().DisabledKind; }
    void SetDisabledKind(uint32_t v) { _Set(fSkin.ControlSkin().DisabledKind, v); }
    bool GetDown() const { return fSkin.Down; }
    void SetDown(bool v) { fSkin.SetDown(v); }
    int32_t FocusMargin() const { return fSkin.FocusMargin; }
    void SetFocusMargin(int32_t v) { _Set(fSkin.FocusMargin, v); }
    bool WordWrap() const { return fSkin.WordWrap; }
    void SetWordWrap(bool v) { _Set(fSkin.WordWrap, v); }
    ui::TAlignment Alignment() const { return fAlignment; }
    void SetAlignment(ui::TAlignment v) { _Set(fAlignment, v); }
    int32_t Blend() const { return fBlend; }
    // The clamp comes before the comparison, so setting 250 stores 100, and setting it again
    // counts as no change.
    void SetBlend(int32_t v) { _Set(fBlend, std::clamp(v, 0, 100)); }
    uint32_t DisabledGlyphKind() const { return fDisabledGlyphKind; }
    void SetDisabledGlyphKind(uint32_t v) { _Set(fDisabledGlyphKind, v); }
    bool Grayed() const { return fGrayed; }
    void SetGrayed(bool v) { _Set(fGrayed, v); }
    int32_t ImageIndex() const { return fImageIndex; }
    void SetImageIndex(int32_t v) { _Set(fImageIndex, v); }
    ui::TImageList* Images() const { return fImages; }
    void SetImages(ui::TImageList* v);
    bool ShowCaption() const { return fShowCaption; }
    void SetShowCaption(bool v) { _Set(fShowCaption, v); }
    bool ShowFocus() const { return fShowFocus; }
    void SetShowFocus(bool v) { _Set(fShowFocus, v); }
    bool DrawOverBorder() const { return fDrawOverBorder; }
    void SetDrawOverBorder(bool v) { _Set(fDrawOverBorder, v); }
    int32_t TextOffset() const { return fTextOffset; }
    void SetTextOffset(int32_t v) { fTextOffset = v; } // stored only
    ui::TAlignment TextAlignment() const { return fTextAlignment; }
    void SetTextAlignment(ui::TAlignment v) { _Set(fTextAlignment, v); }

    TsPaintEvent OnPaint;

    int32_t CurrentState() const { return fSkin.State(); }
    // The face's layout for the caption and glyph as they are now.
    ButtonFace Face() const;
    // ButtonGlyph holds bare pointers to the picture and the image list, so use the result at once
    // instead of keeping it.
    ButtonGlyph GlyphSource() const;
    TsPushButtonSkin& Skin() override { return fSkin; }
    void WndProc(ui::TMessage& m) override;

protected:
    void PaintWindow(gfx::DeviceContext* dc) override;
    void Loaded() override;
    void Notification(ui::TComponent* component, ui::Operation operation) override;

private:
    // Both parameters deduce V, so the value must have exactly the field's type or the call does
    // not compile.
    template <typename V>
    void _Set(V& field, V v)
    {
        // An equal value returns early, which spares a needless recomposition when a property is
        // set to what it already is.
        if (field == v)
            return;
        field = v;
        fSkin.Data().Invalidate();
    }
    void _DrawFace(Bitmap& cache, int32_t state);

    TsPushButtonSkin fSkin;
    ui::TAlignment fAlignment = ui::TAlignment::taCenter;
    int32_t fBlend = 0;
    // A set of bits, not a choice: dgBlended and dgGrayed may be combined.
    uint32_t fDisabledGlyphKind = dgBlended;
    bool fGrayed = false;
    // A negative index means no image, as ButtonGlyph::FromImages tests for it.
    int32_t fImageIndex = -1;
    ui::TImageList* fImages = nullptr;
    bool fShowCaption = true;
    bool fShowFocus = true;
    bool fDrawOverBorder = true;
    int32_t fTextOffset = 0;
    ui::TAlignment fTextAlignment = ui::TAlignment::taCenter;
    int32_t fPaintedSpacing = 4;
};

} // namespace vorlin::skin
