// What every skinned control does alike to look as its skin says: it keeps
// the look it shows (LookState), composes its cache in one order (what lies
// under it, its section, its own content, the disabled look, the corners
// given back to the parent) when the cache is stale by one rule, and
// presents the cache whole or as its frame. A control owns one and supplies
// only its content; the form's frame provider works the same way (mark,
// render, present).
#pragma once

#include "skin/core/sControlPaint.h"

#include <functional>
#include <memory>

namespace vorlin::skin {

// The states a look is drawn for.
struct LookState {
    bool Hot = false;
    bool Pressed = false;
    bool Focused = false;
    bool Disabled = false;
    bool Default = false; // the default button while no other button has the focus
    int32_t Mark = 0;     // what a control's own mark shows (a check box's state and box), 0 for none
    // The section's picture for the look: 2 pressed, 1 hot, 0 normal.
    int32_t Cell() const { return Pressed ? 2 : Hot ? 1 : 0; }
    friend bool operator==(const LookState&, const LookState&) = default;
};

// The steps of composing beside the control's content.
struct ComposeSteps {
    bool Section = true;        // the section's background, border and corner images first
    bool FillCentre = true;     // the border's centre too
    bool KeyFromParent = true;  // the border's key pixels show the parent
    uint32_t RepairedCorners = 0; // corners given the parent's pixels back at the end
    bool WaitForParent = false;   // nothing composed while the parent's picture is not made yet
    // The width of the focus mark drawn round the edge while the look is
    // focused (edits and lists, whose section may show focus faintly), 0 for none.
    int32_t FocusMark = 0;
};

// WCAG's contrast ratio of two colours (1 to 21).
double ContrastRatio(Color a, Color b);
// The focus mark's colour: the selection colour, black or white, the first
// that stands out at least 3:1 from the pixels it covers and from those
// just inside it; when none does, the one that stands out most from the
// pixels it covers (what focus changes).
Color FocusMarkColour(Color covered, Color inside);

// The control's own steps behind the skin commands every skinned control
// answers alike. A step left empty leaves its commands to the control.
struct SkinCommandHooks {
    std::function<void()> Compose;          // AC_PREPARECACHE (a fade or a parent asks for the cache)
    std::function<void()> ComposeDependent; // AC_SETDEPENDSONPARENT, once the control depends on its parent
    std::function<void()> StopFade;         // AC_STOPFADING; a control that fades paints no fade step itself
    // AC_SETNEWSKIN, AC_REMOVESKIN, AC_REFRESH: the skin data hears each
    // first; the control follows only when the command names its manager.
    std::function<void(uint32_t command)> SkinChanged;
};
// The commands above through the hooks; false for the others (and those
// whose hook is empty), which stay the control's.
bool HandleCommonSkinCommand(TsCommonData& data, const SkinCommandHooks& hooks, ui::TMessage& m);

// Where a skinned thing lies: its size, its place in its parent and what the
// parent shows under it. A control is one; a window object that skins a
// platform window from outside (its frame and bars) is another.
class TsSkinSurface {
public:
    virtual ~TsSkinSurface() = default;
    virtual Size Extent() const = 0;
    virtual Point OffsetInParent() const = 0;
    virtual TsParentCacheInfo ParentPicture() const = 0;
    // Under a disabled look where the parent has no picture.
    virtual Color ParentColour() const = 0;
};

// The widths of a frame's sides.
struct FrameInsets {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    static constexpr FrameInsets Even(int32_t width) { return {width, width, width, width}; }
};

class TsControlSkin {
public:
    // What the control draws over its section, in cache coordinates.
    using Content = std::function<void(Bitmap& cache, const TsParentCacheInfo& parent, const LookState& look)>;

    TsControlSkin(ui::TControl& control, TsCommonData& data);
    TsControlSkin(const TsSkinSurface& surface, TsCommonData& data) : fSurface(surface), fData(data) {}
    TsControlSkin(const TsControlSkin&) = delete;
    TsControlSkin& operator=(const TsControlSkin&) = delete;

    uint32_t DisabledKind = dkBlended;

    // The one rule: the cache is stale when the background changed (the
    // skin, the parent, the control's content), when the control's size is
    // not the cache's, or when the look differs from the one composed.
    bool Stale(const LookState& look) const;
    // Composes the cache for the look: steps, then the content, then the
    // disabled look over the parent (its colour when it has no picture;
    // the button face without a parent). False when it waited for the parent.
    bool Compose(const LookState& look, const ComposeSteps& steps, const Content& content);
    // The whole cache at the context's origin.
    void Present(gfx::DeviceContext& dc) const;
    // Only the frame (a control or window whose inside paints itself).
    void PresentFrame(gfx::DeviceContext& dc, const FrameInsets& frame) const;

    SkinCommandHooks Hooks;
    bool HandleCommonCommand(ui::TMessage& m) { return HandleCommonSkinCommand(fData, Hooks, m); }

private:
    std::unique_ptr<TsSkinSurface> fOwnSurface;
    const TsSkinSurface& fSurface;
    TsCommonData& fData;
    LookState fComposed;
    bool fEverComposed = false;
};

} // namespace vorlin::skin
