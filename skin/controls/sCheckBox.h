// TsCheckBox: a check box drawn from the skin: section "CHECKBOX" behind it,
// the box from the skin's check marks, the caption in the section's colours.
#pragma once

#include "platform/ui/Buttons.h"
#include "platform/ui/StdCtrls.h"
#include "skin/core/sControlSkin.h"
#include "skin/core/sFade.h"

namespace vorlin::skin {

class TsCheckBox : public ui::TCheckBox {
public:
    explicit TsCheckBox(ui::TComponent* owner);
    ~TsCheckBox() override;
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }

    ui::TAlignment Alignment() const { return fAlignment; }
    void SetAlignment(ui::TAlignment v);
    bool AutoSize() const { return fAutoSize; }
    void SetAutoSize(bool v);
    int32_t Margin() const { return fMargin; }
    void SetMargin(int32_t v);
    bool ReadOnly() const { return fReadOnly; }
    void SetReadOnly(bool v) { fReadOnly = v; }
    bool ShowFocus() const { return fShowFocus; }
    void SetShowFocus(bool v);
    int32_t TextIndent() const { return fTextIndent; }
    void SetTextIndent(int32_t v);
    bool WordWrap() const { return fWordWrap; }
    void SetWordWrap(bool v);
    uint32_t DisabledKind() const { return fSkin.DisabledKind; }
    void SetDisabledKind(uint32_t v);
    TsCommonData* SkinData() const { return fData.get(); }
    // Glyphs of the user's own instead of the skin's marks: three state cells
    // side by side, each over its mask (the lower half).
    ui::TPicture* GlyphChecked() const { return fGlyphChecked.get(); }
    ui::TPicture* GlyphUnChecked() const { return fGlyphUnChecked.get(); }
    ui::TImageList* Images() const { return fImages; }
    void SetImages(ui::TImageList* v);
    int32_t ImgChecked() const { return fImgChecked; }
    void SetImgChecked(int32_t v) { fImgChecked = v, _Changed(); }
    int32_t ImgUnchecked() const { return fImgUnchecked; }
    void SetImgUnchecked(int32_t v) { fImgUnchecked = v, _Changed(); }
    uint32_t AnimatEvents() const { return fAnimatEvents; }
    void SetAnimatEvents(uint32_t v) { fAnimatEvents = v; }
    bool Fading() const { return fFade && fFade->Direction() != 0; }

    // The skin's check mark for the current state (-1: none).
    int32_t BoxMask() const;
    gfx::Size BoxSize() const;
    Rect BoxRect() const;
    // 2 pressed, 1 hot (not read-only), else 0.
    int32_t BoxState() const;
    bool Pressed() const { return fPressed; }
    void PrepareCache();
    void WndProc(ui::TMessage& m) override;

protected:
    void PaintWindow(gfx::DeviceContext* dc) override;
    void Loaded() override;
    void Notification(ui::TComponent* component, ui::Operation operation) override;

private:
    Rect _TextRect() const;
    void _AdjustSize();
    void _Changed();
    // A new look: faded in when the event animates, else repainted.
    void _ChangePaint(MouseEvent event, bool fast);
    void _StopFade();
    // The user's glyph for the state, none when the skin's mark is used.
    const Bitmap* _CustomGlyph() const;
    void _ComposeBox(Bitmap& cache, const LookState& look);
    // The section hot or normal; the mark: the check state and the box's own state.
    LookState _Look() const;

    std::unique_ptr<TsCommonData> fData;
    ui::TAlignment fAlignment = ui::TAlignment::taRightJustify;
    bool fAutoSize = true;
    int32_t fMargin = 2;
    bool fReadOnly = false;
    bool fShowFocus = true;
    int32_t fTextIndent = 0;
    bool fWordWrap = false;
    TsControlSkin fSkin{*this, *fData};
    bool fPressed = false;
    uint32_t fAnimatEvents = kDefaultAnimatEvents;
    TsFadeTimer* fFade = nullptr;
    std::unique_ptr<ui::TPicture> fGlyphChecked = std::make_unique<ui::TPicture>();
    std::unique_ptr<ui::TPicture> fGlyphUnChecked = std::make_unique<ui::TPicture>();
    ui::TImageList* fImages = nullptr;
    int32_t fImgChecked = -1;
    int32_t fImgUnchecked = -1;
};

} // namespace vorlin::skin
