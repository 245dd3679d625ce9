// TsSpeedButton: a windowless tool button painted from the skin (section
// "SPEEDBUTTON"); a drop-down part that opens a menu, or a separator or a
// divider in a tool bar.
#pragma once

#include "platform/ui/Menus.h"
#include "skin/controls/sBitBtn.h"

namespace vorlin::skin {

// Separator and divider skip the button face, caption and glyph. tbsCheck is painted just like
// tbsButton, and tbsDropDown adds the menu part on the right.
enum class TsButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TsSpeedButton : public ui::TSpeedButton {
public:
    // Serves both the layout and the hit test in WndProc, so the painted part and the clickable
    // part stay equal.
    static constexpr int32_t kDropDownWidth = 16;

    explicit TsSpeedButton(ui::TComponent* owner);
    ~TsSpeedButton() override;
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }

    TsCommonData* SkinData() const { return const_cast<TsCommonData*>(&fData); }
    uint32_t AnimatEvents() const { return fAnimatEvents; }
    // Needs no repaint, as the set is only consulted at the next mouse event.
    void SetAnimatEvents(uint32_t v) { fAnimatEvents = v; }
    uint32_t DisabledKind() const { return fSkin.DisabledKind; }
    void SetDisabledKind(uint32_t v) { _Set(fSkin.DisabledKind, v); }
    ui::TAlignment Alignment() const { return fAlignment; }
    void SetAlignment(ui::TAlignment v) { _Set(fAlignment, v); }
    int32_t Blend() const { return fBlend; }
    // Clamped before the comparison, so 150 becomes 100 and changes nothing if Blend is already
    // 100.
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
    bool DrawOverBorder() const { return fDrawOverBorder; }
    void SetDrawOverBorder(bool v) { _Set(fDrawOverBorder, v); }
    int32_t TextOffset() const { return fTextOffset; }
    void SetTextOffset(int32_t v) { _Set(fTextOffset, v); }
    ui::TAlignment TextAlignment() const { return fTextAlignment; }
    void SetTextAlignment(ui::TAlignment v) { _Set(fTextAlignment, v); }
    TsButtonStyle ButtonStyle() const { return fButtonStyle; }
    void SetButtonStyle(TsButtonStyle v) { _Set(fButtonStyle, v); }
    ui::TPopupMenu* DropdownMenu() const { return fDropdownMenu; }
    void SetDropdownMenu(ui::TPopupMenu* v);

    // Receives the cache bitmap after the face has been composed; not called for each copy to the
    // screen.
    TsPaintEvent OnPaint;

    // 2 while held down or Down, else 1 when hot, else 0.
    int32_t CurrentState() const;
    // The width of the drop-down part: 16 for tbsDropDown, else 0.
    int32_t DropDownWidth() const { return fButtonStyle == TsButtonStyle::tbsDropDown ? kDropDownWidth : 0; }
    // Measures glyph and caption anew on each call; the caption needs the current font, so nothing
    // is stored.
    ButtonFace Face() const;
    Rect CaptionRect() const;
    void ComposeCache();
    void WndProc(ui::TMessage& m) override;

protected:
    void Paint() override;
    void Loaded() override;
    void Notification(ui::TComponent* component, ui::Operation operation) override;

private:
    // Shared by setters that affect the look: an unchanged value costs no recomposition. Both
    // arguments must have exactly the same type, or V cannot be deduced.
    template <typename V>
    void _Set(V& field, V v)
    {
        if (field == v)
            return;
        field = v;
        fData.Invalidate();
    }
    ButtonGlyph _Glyph() const;
    // A change of state: animated, or repainted at once.
    void _StateChange(MouseEvent event, bool fast);
    LookState _Look() const;
    void _ComposeFace(Bitmap& cache, const TsParentCacheInfo& parent);
    void _StopAnimation();
    void _OpenMenu();

    // Must stay declared before fSkin, which is constructed with a reference to it.
    TsCommonData fData;
    TsControlSkin fSkin{*this, fData};
    uint32_t fAnimatEvents = kDefaultAnimatEvents;

    ui::TAlignment fAlignment = ui::TAlignment::taCenter;
    int32_t fBlend = 0;
    uint32_t fDisabledGlyphKind = dgBlended;
    bool fGrayed = false;
    int32_t fImageIndex = -1;
    // Borrowed, like fDropdownMenu; Notification clears both pointers when their component is
    // removed.
    ui::TImageList* fImages = nullptr;
    bool fShowCaption = true;
    bool fDrawOverBorder = true;
    int32_t fTextOffset = 0;
    ui::TAlignment fTextAlignment = ui::TAlignment::taCenter;
    TsButtonStyle fButtonStyle = TsButtonStyle::tbsButton;
    ui::TPopupMenu* fDropdownMenu = nullptr;
    // True only while _OpenMenu is inside its Repaint and Popup calls.
    bool fMenuOpen = false;
    // What the last painting was made with: a change rebuilds the cache.
    bool fPaintedDown = false;
    // Paint compares this and the next field with the current values, then stores them, so one
    // change causes one rebuild.
    int32_t fPaintedGlyphs = 1;
    int32_t fPaintedSpacing = 4;
    // Null when no fade has been started or the last was stopped. While it is set, Paint shows its
    // work image instead of the cache if the widths match.
    std::unique_ptr<TsAnimTimer> fAnimation;
};

} // namespace vorlin::skin
