/*
 * Paints a combo box from the skin and filters its input when it is read-only. Painting takes a
 * snapshot of text, item, focus and list state, recomposes the cached picture only when the look
 * or that snapshot has changed, and then presents the cache. Messages go to the common skin
 * commands first, then to the skin data and the platform's combo box. A drop-down list that needs
 * scrolling gets its own window object, replaced each time the list asks for its colours.
 */
#include "skin/controls/sComboBox.h"

#include "skin/core/sConst.h"
#include "skin/core/sControlPaint.h"

namespace vorlin::skin {

using ui::ClassBuilder;
using namespace win;

const ui::ClassInfo& TsComboBox::StaticClass()
{
    using T = TsComboBox;
    static const ui::ClassInfo info =
        ClassBuilder<T>("TsComboBox", &ui::TComboBox::StaticClass())
            .Creatable()
            .Object("SkinData", &T::SkinData)
            .Object("BoundLabel", &T::BoundLabel)
            .Set("DisabledKind", &T::DisabledKind, &T::SetDisabledKind, {"dkBlended", "dkGrayed"}, uint32_t(dkBlended))
            .Bool("ReadOnly", &T::ReadOnly, &T::SetReadOnly, false)
            .Build();
    return info;
}

TsComboBox::TsComboBox(ui::TComponent* owner)
    : TComboBox(owner), fData(std::make_unique<TsCommonData>(this, true)),
      fBoundLabel(std::make_unique<TsBoundLabel>(this, fData.get()))
{
    fData->Kind = ControlKind::Edit; // the combo box's kind code
    // Only an empty section name or "EDIT" is replaced, so another name already in the skin data
    // stays.
    if (fData->SkinSection().empty() || fData->SkinSection() == "EDIT")
        fData->SetSkinSection("COMBOBOX");
    SetDropDownCount(16);
    fSkin.Hooks.SkinChanged = [this](uint32_t command) {
        if (command == AC_REMOVESKIN) {
            fListObject.reset();
            fData->RestorePlatformColours();
            // The window is rebuilt so that the platform's own look returns; without a handle
            // there is nothing to rebuild.
            if (HandleAllocated())
                RecreateWnd();
        } else if (command == AC_REFRESH && fData->ResolveSkinned()) {
            // The section is read without a null test, which relies on ResolveSkinned having just
            // returned true.
            const TsGeneralData* s = fData->Section();
            if (!fData->CustomColor())
                SetColor(s->Color);
            if (!fData->CustomFont())
                Font()->SetColor(gfx::ColorToRGB(Color(s->FontColor[0])));
            Invalidate();
        }
    };
}

TsComboBox::~TsComboBox()
{
    // The label was given a raw pointer to the skin data, so it has to go before the data does.
    fBoundLabel.reset();
    fListObject.reset();
    fData.reset();
}

void TsComboBox::Loaded()
{
    TComboBox::Loaded();
    fData->AfterLoad();
}

void TsComboBox::SetReadOnly(bool v)
{
    // The flag is kept even when there is no editor, because the key, character and mouse handlers
    // read it directly.
    fReadOnly = v;
    if (Editor())
        Editor()->SetReadOnly(v);
}

Rect TsComboBox::ButtonRect() const
{
    if (Style() == ui::TComboBoxStyle::csSimple)
        return {};
    // With a width of 100 and a scroll bar 17 wide, the button runs from x = 80 to 97.
    const int32_t w = GetSystemMetrics(SM_CXVSCROLL);
    return {Width() - 3 - w, 3, Width() - 3, Height() - 3};
}

void TsComboBox::PaintWindow(gfx::DeviceContext* dc)
{
    if (!dc || !fData->ResolveSkinned()) {
        TComboBox::PaintWindow(dc);
        return;
    }
    fData->Updating = fData->IsUpdating();
    // Nothing is drawn while the update is pending; AC_CHILDCHANGED repaints once the parent is
    // done.
    if (fData->Updating)
        return;
    LookState look;
    look.Hot = fData->IsHot();
    look.Disabled = !Enabled();
    // The face (text, item, list, focus) changes without a mark on the skin
    // data: it is part of what was composed.
    TsComboFace face = ComboFaceOf(*this, ButtonRect(), look.Hot);
    if (fSkin.Stale(look) || !(face == fComposedFace)) {
        ComposeSteps steps;
        steps.Section = false; // the face paints the section around its button
        fSkin.Compose(look, steps, [this, &face](Bitmap& cache, const TsParentCacheInfo& parent, const LookState&) {
            PaintComboFace(cache, *fData, parent, {Left(), Top()}, face);
        });
        // The move must follow Compose: the painting step reads the face by reference and would
        // find it emptied.
        fComposedFace = std::move(face);
    }
    fSkin.Present(*dc);
}

bool TsComboBox::HandleKey(uint32_t key, uint32_t shift)
{
    // Read-only: no stepping through the items and no opening the list.
    if (fReadOnly && (key == VK_UP || key == VK_DOWN || key == VK_F4))
        return true;
    return TComboBox::HandleKey(key, shift);
}

bool TsComboBox::HandleChar(char32_t c)
{
    return fReadOnly || TComboBox::HandleChar(c);
}

void TsComboBox::WndProc(ui::TMessage& m)
{
    if (fSkin.HandleCommonCommand(m))
        return;
    if (m.Msg == SM_CORVCMD) {
        switch (CommandOf(m.WParam)) {
        case AC_DROPPEDDOWN: m.Result = DroppedDown() ? 1 : 0; return;
        case AC_CHILDCHANGED:
            if (fData->Updating)
                Repaint();
            return;
        default:
            if (fData->HandleMessage(m))
                return;
            TComboBox::WndProc(m);
            return;
        }
    }
    switch (m.Msg) {
    case WM_CTLCOLORLISTBOX: {
        // A list longer than DropDownCount scrolls: it gets the skinned frame and bar.
        const HWND list{uint32_t(m.LParam)};
        // The old object goes even if the new list stays plain. With a DropDownCount of 16, a list
        // of 16 items gets no object and one of 17 does.
        fListObject.reset();
        if (fData->ResolveSkinned() && Items()->Count() > DropDownCount())
            fListObject = TcvScrollWnd::Create<TcvComboListWnd>(list, true, fData->SkinManager());
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A read-only box still takes the focus on a click, but returns before the platform could
        // open the list.
        if (fReadOnly) {
            if (CanFocus())
                SetFocus();
            return;
        }
        break;
    case WM_KILLFOCUS:
        if (DroppedDown())
            CloseUp(false);
        break;
    case ui::CM_MOUSEENTER:
    case ui::CM_MOUSELEAVE:
        // With the list closed, both the skin data and the platform see the message, whatever the
        // skin data answers. With it open, the message takes the general path below and forces no
        // repaint.
        if (!DroppedDown()) {
            fData->HandleMessage(m);
            TComboBox::WndProc(m);
            Invalidate();
            return;
        }
        break;
    default: break;
    }
    if (fData->HandleMessage(m))
        return;
    TComboBox::WndProc(m);
    // The focus is part of the composed face, so gaining or losing it needs a new paint.
    switch (m.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: Invalidate(); break;
    default: break;
    }
    fBoundLabel->ControlHandled(m.Msg);
}

} // namespace vorlin::skin
