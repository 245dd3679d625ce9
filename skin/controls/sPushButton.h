// What the two windowed skinned push buttons share: the skin data, the
// state (normal, hot, pressed), composing the look in the cache, the
// window region of shaped skins, painting, the skin commands, mouse and
// keys, default-active handling and fading. TsButton and TsBitBtn add
// what they draw on the face.
#pragma once

#include "platform/ui/StdCtrls.h"
#include "skin/core/sControlSkin.h"
#include "skin/core/sFade.h"

namespace vorlin::skin {

class TsPushButtonSkin;

// What the skinned push buttons are to each other (for the default-active rule).
class TsSkinnedButton {
public:
    virtual ~TsSkinnedButton() = default;
    virtual TsPushButtonSkin& Skin() = 0;
};

class TsPushButtonSkin {
public:
    // The button is a push button of the framework; its face comes from here.
    TsPushButtonSkin(ui::TButton& button, ControlKind kind);
    ~TsPushButtonSkin();
    TsPushButtonSkin(const TsPushButtonSkin&) = delete;
    TsPushButtonSkin& operator=(const TsPushButtonSkin&) = delete;

    TsCommonData& Data() { return fData; }
    const TsCommonData& Data() const { return fData; }
    bool Skinned() const { return fData.IsSkinned(); }
    // Composing and presenting, as every skinned control does (its DisabledKind too).
    TsControlSkin& ControlSkin() { return fSkin; }
    const TsControlSkin& ControlSkin() const { return fSkin; }

    uint32_t AnimatEvents = kDefaultAnimatEvents;
    bool Down = false;
    int32_t FocusMargin = 1;
    bool WordWrap = true;
    bool DefaultActive = false; // the default button looks hot while the focus is on a control that is no button

    // 2 when down (pressed or Down) and the mouse over it or the left button
    // not held; else 1 when hot or default-active; else 0.
    int32_t State() const;
    // The look it shows: State() as pressed or hot, the focus, enabled, default.
    LookState Look() const;
    // Down and shown pressed: the caption and glyph move by one pixel.
    bool ShowsPressed() const { return State() == 2; }
    bool Pressed() const { return fPressed; }

    // What the button draws on its face, between the border and the
    // disabled look; whether its border goes over it; the last step.
    std::function<void(Bitmap& cache, int32_t state)> DrawFace;
    std::function<bool()> BorderOverFace = [] { return false; };
    std::function<void(Bitmap& cache)> AfterCompose;

    void ComposeCache();
    // Paints to the context (the window's own when none): the cache, with
    // the corner blocks and the window region first when they are due.
    void PaintTo(gfx::DeviceContext& dc);
    // The skin's handling of a message; true when it is consumed.
    bool HandleMessage(ui::TMessage& m);
    // A focus move in the button's form (for the default-active look).
    void FocusMovedTo(ui::TControl* control);
    void SetDown(bool v);
    void Loaded();

private:
    void _ChangePaint(MouseEvent event, bool fast);
    // The button's face: background over the parent, border (and the
    // shape it cuts), what the button draws on it.
    void _ComposeFace(Bitmap& cache, const TsParentCacheInfo& parent, int32_t state);
    void _Repaint();
    bool _MouseOver() const;

    ui::TButton& fButton;
    TsCommonData fData;
    TsControlSkin fSkin{fButton, fData};
    TsFadeTimer* fFade = nullptr;
    bool fPressed = false;
    bool fWasOver = true; // where a drag with the button pressed was last
    bool fRegionNeeded = true;
    bool fRegionBuilt = false; // the last composing built fRegion for the window
    gfx::Region fRegion;
};


} // namespace vorlin::skin
