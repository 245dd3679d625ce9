// TsButton: a push button whose face is painted from the skin (section
// "BUTTON"), with hot and pressed looks that fade, and a window region that
// follows the rounding of shaped skins.
#pragma once

#include "skin/controls/sPushButton.h"

namespace vorlin::skin {

class TsButton : public ui::TButton, public TsSkinnedButton {
public:
    explicit TsButton(ui::TComponent* owner);
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }

    TsCommonData* SkinData() const { return const_cast<TsCommonData*>(&fSkin.Data()); }
    uint32_t AnimatEvents() const { return fSkin.AnimatEvents; }
    void SetAnimatEvents(uint32_t v) { fSkin.AnimatEvents = v; }
    uint32_t DisabledKind() const { return fSkin.ControlSkin().DisabledKind; }
    void SetDisabledKind(uint32_t v);
    bool GetDown() const { return fSkin.Down; }
    void SetDown(bool v) { fSkin.SetDown(v); }
    int32_t FocusMargin() const { return fSkin.FocusMargin; }
    void SetFocusMargin(int32_t v);
    bool WordWrap() const { return fSkin.WordWrap; }
    void SetWordWrap(bool v);

    // 0 normal, 1 hot, 2 pressed.
    int32_t CurrentState() const { return fSkin.State(); }
    // Where the caption goes for the state.
    Rect CaptionRect(bool pressed) const;
    TsPushButtonSkin& Skin() override { return fSkin; }
    void WndProc(ui::TMessage& m) override;

protected:
    void PaintWindow(gfx::DeviceContext* dc) override;
    void Loaded() override;

private:
    void _DrawCaption(Bitmap& cache, int32_t state);

    TsPushButtonSkin fSkin;
};

// The focus frame and caption of a skinned button: the caption in the
// section's text colours, the focus frame FocusMargin around it.
void DrawButtonCaption(Bitmap& cache, const TsPushButtonSkin& skin, const ui::TButton& button, const std::string& text,
                       Rect rect, uint32_t format, bool showFocus);

void RegisterSkinnedButtons();

} // namespace vorlin::skin
