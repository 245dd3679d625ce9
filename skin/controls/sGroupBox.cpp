/*
 * Draws a skinned group box by composing frame, caption background and text into a bitmap cache,
 * which painting then copies to the window. Setters and messages that alter the look mark fData or
 * its background as changed, and PaintWindow or a cache request rebuilds the bitmap when fSkin
 * calls it stale. PrepareCache hands _ComposeBox to fSkin, and _ComposeBox takes its caption
 * geometry from CaptionRect. WndProc also forwards skin changes to the children, in an order that
 * depends on the command. When no skin applies, painting falls back to TGroupBox.
 */
#include "skin/controls/sGroupBox.h"

#include "skin/controls/sCheckBox.h"
#include "skin/controls/sComboBox.h"
#include "skin/controls/sEdit.h"
#include "skin/controls/sListView.h"
#include "skin/controls/sLabel.h"
#include "skin/controls/sMemo.h"
#include "skin/core/sConst.h"
#include "skin/core/sControlPaint.h"
#include "skin/core/sSkinDraw.h"

namespace vorlin::skin {

using ui::ClassBuilder;
using namespace win;

const ui::ClassInfo& TsGroupBox::StaticClass()
{
    using T = TsGroupBox;
    // Built once, on the first call. The defaults repeat the fields' initial values, clTopLeft and
    // 0, so change both together.
    static const ui::ClassInfo info =
        ClassBuilder<T>("TsGroupBox", &ui::TGroupBox::StaticClass())
            .Creatable()
            .Enum("CaptionLayout", &T::CaptionLayout, &T::SetCaptionLayout, {"clTopLeft", "clTopCenter", "clTopRight"},
                  TsGroupCaptionLayout::clTopLeft)
            .Int("CaptionYOffset", &T::CaptionYOffset, &T::SetCaptionYOffset, 0)
            .Object("SkinData", &T::SkinData)
            .String("CaptionSkin", &T::CaptionSkin, &T::SetCaptionSkin)
            .Build();
    return info;
}

// fData must exist before fSkin, whose member initialiser dereferences it, so the order of the two
// declarations in the class matters.
TsGroupBox::TsGroupBox(ui::TComponent* owner) : TGroupBox(owner), fData(std::make_unique<TsCommonData>(this, true))
{
    fData->Kind = ControlKind::GroupBox;
    fSkin.Hooks.ComposeDependent = [this] {
        if (_Skinned())
            PrepareCache();
    };
    fData->AfterLoad();
}

TsGroupBox::~TsGroupBox() { fData.reset(); }

// The constructor already ran AfterLoad, but before a form definition could set any property; this
// second run sees the loaded values.
void TsGroupBox::Loaded()
{
    TGroupBox::Loaded();
    fData->AfterLoad();
}

void TsGroupBox::SetCaptionLayout(TsGroupCaptionLayout v)
{
    if (v == fCaptionLayout)
        return;
    fCaptionLayout = v;
    // The layout moves the caption sideways only and the frame depends on its height alone, so
    // without a caption nothing visible changes.
    if (!Caption().empty())
        fData->Invalidate();
}

void TsGroupBox::SetCaptionYOffset(int32_t v)
{
    if (v == fCaptionYOffset)
        return;
    fCaptionYOffset = v;
    // Needed even without a caption, because the top edge of the frame follows the offset too.
    fData->Invalidate();
}

void TsGroupBox::SetCaptionSkin(const std::string& v)
{
    if (v == fCaptionSkin)
        return;
    fCaptionSkin = v;
    fData->Invalidate();
}

bool TsGroupBox::_Skinned() const { return fData->ResolveSkinned(); }

Rect TsGroupBox::CaptionRect() const
{
    gfx::DeviceContext measure;
    measure.SetFont(Font()->Description());
    // The height comes from a fixed letter, so an empty caption still reserves a line: a text
    // height of 13 gives h = 15.
    const int32_t h = std::max(4, measure.GetTextExtent("W").Height) + 2;
    const int32_t textWidth = Caption().empty() ? 0 : measure.GetTextExtent(Caption()).Width;
    Rect r{0, 0, 0, h};
    if (_Skinned()) {
        // With h = 15, an offset of 4 gives 0 to 19, a taller rectangle, while -4 gives -4 to 11,
        // the same height moved up.
        r.Bottom = h + fCaptionYOffset;
        if (fCaptionYOffset < 0)
            r.Top = fCaptionYOffset;
    }
    // For a width of 200 and a text width of 40, Left becomes 6, 75 or 146 and Right, 48 further
    // on, 54, 123 or 194. A text wider than the box is held between 0 and Width().
    switch (fCaptionLayout) {
    case TsGroupCaptionLayout::clTopLeft: r.Left = 6; break;
    case TsGroupCaptionLayout::clTopCenter: r.Left = (Width() - textWidth - 10) / 2; break;
    case TsGroupCaptionLayout::clTopRight: r.Left = Width() - textWidth - 14; break;
    }
    r.Left = std::max(0, r.Left);
    r.Right = std::min(r.Left + textWidth + 8, Width());
    // A caption too narrow for the caption section's bevel grows by it on both sides.
    const TsSkinManager* m = fData->EffectiveManager();
    if (m && m->IsMaskIndexValid(fData->BorderMaskIndex)) {
        // An empty caption is 8 wide; with a bevel of 5 it falls short of 10, so 6 to 14 becomes 1
        // to 19. This comes after the clamping, so Left can drop below 0.
        const int32_t bevel = m->Records().Masks[size_t(fData->BorderMaskIndex)].BorderWidth;
        if (r.Width() < 2 * bevel)
            r.Left -= bevel, r.Right += bevel;
    }
    return r;
}

// Both the staleness test and the composing take their look from here, so a state that affects
// drawing has to be added in this one place.
LookState TsGroupBox::_Look() const
{
    LookState look;
    look.Focused = Focused();
    return look;
}

void TsGroupBox::PrepareCache()
{
    ComposeSteps steps;
    steps.Section = false; // the section lies under the caption's middle, not the whole box
    steps.RepairedCorners = cornerBottomLeft | cornerBottomRight;
    fSkin.Compose(_Look(), steps, [this](Bitmap& cache, const TsParentCacheInfo& parent, const LookState& look) {
        _ComposeBox(cache, parent, look);
    });
}

// Paints from back to front: the parent's background behind the caption, the frame, the caption's
// section, then the text. Each step draws over the one before, so the order matters.
void TsGroupBox::_ComposeBox(Bitmap& cache, const TsParentCacheInfo& parent, const LookState& look)
{
    const TsSkinManager* m = fData->EffectiveManager();
    const Rect cr = CaptionRect();
    const Color parentColour = Parent() ? Parent()->GetColor() : gfx::clBtnFace;
    gfx::DeviceContext dc(&cache);
    if (parent.Ready && parent.Bmp) {
        gfx::DeviceContext from(const_cast<Bitmap*>(parent.Bmp));
        dc.BitBlt({0, 0, Width(), cr.Height()}, from, {parent.X + Left(), parent.Y + Top()});
    } else {
        FillRectColor(dc, {0, 0, Width(), cr.Bottom}, parentColour);
    }
    // The frame starts halfway down the caption so that its top edge runs behind the text: a
    // caption height of 15 gives y = 7. A negative offset lifts the caption instead, and the frame
    // takes the full height.
    const int32_t y = fCaptionYOffset < 0 ? 0 : cr.Height() / 2;
    PaintControlItem(*fData, parent, false, true, cache, {Left(), Top() + y}, {0, y, Width(), Height()}, 0);
    if (!Caption().empty() && m) {
        const int32_t own = fCaptionSkin.empty() ? -1 : m->FindSection(fCaptionSkin);
        if (own >= 0) {
            // The box's own cache serves as the parent image here, so the caption's section is
            // laid over the frame already painted, with cache coordinates and no Left() or Top()
            // added.
            const TsParentCacheInfo under{&cache, 0, 0, true};
            PaintSectionItem(own, fCaptionSkin, under, m->FindTexture(own, fCaptionSkin, "HOTPATTERN"),
                             m->FindTexture(own, fCaptionSkin, "PATTERN"), m, cache, cr.TopLeft(), cr, look.Focused, true);
        } else if (const int32_t box = m->FindSection("CHECKBOX"); box >= 0 && parent.Ready) {
            PaintSectionItem(box, "CHECKBOX", parent, m->FindTexture(box, "CHECKBOX", "HOTPATTERN"),
                             m->FindTexture(box, "CHECKBOX", "PATTERN"), m, cache, {Left() + cr.Left, Top() + cr.Top},
                             cr, false, true);
        } else if (Parent()) {
            FillRectColor(dc, cr, parentColour);
        }
        Rect text = cr;
        WriteTextEx(dc, Caption(), true, text, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE,
                    ControlTextOf(*fData), false);
    }
}

void TsGroupBox::PaintWindow(gfx::DeviceContext* dc)
{
    if (!_Skinned() || HasState(ui::csDestroying) || !Visible() || !dc) {
        if (!_Skinned())
            TGroupBox::PaintWindow(dc);
        return;
    }
    // While an update is running nothing is painted; AC_CHILDCHANGED clears the flag and repaints.
    fData->Updating = fData->IsUpdating();
    if (fData->Updating)
        return;
    // Read before the flag is recomputed: a cache made while the box was partly outside its parent
    // is composed again on the next paint, even if it isn't stale.
    const bool wasHidden = fData->PartlyHidden;
    if (fData->IsTransparent() && Parent()) {
        const Rect client = Parent()->ClientRect();
        // Two opposite corners, one pixel inside the box, are enough to tell whether the rectangle
        // lies within the parent's client area.
        fData->PartlyHidden = !client.Contains(Point{Left() + 1, Top() + 1})
                              || !client.Contains(Point{Left() + Width() - 1, Top() + Height() - 1});
    } else {
        fData->PartlyHidden = false;
    }
    if ((fSkin.Stale(_Look()) || wasHidden) && !fData->DependsOnParent)
        PrepareCache();
    CopyCacheToDC(*this, *fData, {0, 0}, 0, 0, false, *dc, ClientRect());
    PaintGraphicChildren(*dc, *this, {0, 0});
    // Children that waited for this background may paint now.
    for (ui::TControl* child : std::vector<ui::TControl*>(Controls())) {
        // The loop walks a copy of the list because SendMessage runs the child's handler at once,
        // and that could change the original. Children without a window handle can't receive the
        // message.
        auto* windowed = dynamic_cast<ui::TWinControl*>(child);
        if (windowed && windowed->HandleAllocated())
            SendMessage(windowed->HandleValue(), SM_CORVCMD, WPARAM(CommandWParam(AC_CHILDCHANGED)), 0);
    }
}

void TsGroupBox::WndProc(ui::TMessage& m)
{
    if (fSkin.HandleCommonCommand(m))
        return;
    if (m.Msg == SM_CORVCMD) {
        const uint32_t command = CommandOf(m.WParam);
        // The box reacts only to commands for its own manager, but the children get them
        // regardless, since they may follow another one.
        const bool own = fData->NamesOwnManager(m.LParam);
        switch (command) {
        case AC_SETNEWSKIN:
            // Children take the new skin before the box does; for removal and refresh below, the
            // box goes first and repaints last, once the children are done.
            DeliverToChildren(*this, m.Msg, m.WParam, m.LParam);
            if (own)
                fData->HandleMessage(m);
            return;
        case AC_REMOVESKIN:
        case AC_REFRESH:
            if (own)
                fData->HandleMessage(m);
            DeliverToChildren(*this, m.Msg, m.WParam, m.LParam);
            if (own && HandleAllocated())
                Repaint();
            return;
        case AC_CHILDCHANGED:
            fData->Updating = false;
            if (Visible() && HandleAllocated())
                Repaint();
            return;
        case AC_GETCACHE: {
            // A child may paint before the box: the cache is made when asked for.
            if (_Skinned() && fSkin.Stale(_Look()))
                PrepareCache();
            fData->HandleMessage(m);
            return;
        }
        default:
            if (fData->HandleMessage(m))
                return;
            TGroupBox::WndProc(m);
            return;
        }
    }
    switch (m.Msg) {
    case WM_ERASEBKGND:
        if (_Skinned()) {
            // A result of 1 tells Windows the background is done; erasing it before the cached
            // image is copied would flicker.
            m.Result = 1;
            return;
        }
        break;
    case WM_WINDOWPOSCHANGED:
    // Only marks the background as changed; the message still goes on to fData and then TGroupBox.
    case ui::CM_VISIBLECHANGED: fData->BackgroundChanged = true; break;
    case WM_MOVE:
        if (fData->IsTransparent())
            fData->BackgroundChanged = true;
        break;
    case ui::CM_FONTCHANGED:
        if (!Caption().empty())
            fData->Invalidate();
        break;
    case ui::CM_TEXTCHANGED: fData->Invalidate(); break;
    default: break;
    }
    if (fData->HandleMessage(m))
        return;
    TGroupBox::WndProc(m);
}

// Call this before loading form definitions that name these classes. The labels register through
// their own function, which also sets the bound label factory.
void RegisterSkinnedControls()
{
    ui::RegisterClass(TsEdit::StaticClass());
    ui::RegisterClass(TsMemo::StaticClass());
    ui::RegisterClass(TsGroupBox::StaticClass());
    ui::RegisterClass(TsCheckBox::StaticClass());
    ui::RegisterClass(TsListView::StaticClass());
    ui::RegisterClass(TsComboBox::StaticClass());
    RegisterSkinnedLabels();
}

} // namespace vorlin::skin
