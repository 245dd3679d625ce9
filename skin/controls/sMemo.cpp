/*
 * Puts the skin on a multi-line edit. Messages are offered to the skin commands first, then to the
 * skin data, and reach the framework's memo only if neither consumes them; the events and the
 * bound label follow after that. Frame and scroll bars are drawn by a separate window object tied
 * to one window handle, so it is dropped before a new window is made and attached again after
 * creation, after loading and on a skin refresh.
 */
#include "skin/controls/sMemo.h"

#include "skin/core/sConst.h"

namespace vorlin::skin {

using ui::ClassBuilder;
using namespace win;

const ui::ClassInfo& TsMemo::StaticClass()
{
    using T = TsMemo;
    static const ui::ClassInfo info =
        ClassBuilder<T>("TsMemo", &ui::TMemo::StaticClass())
            .Creatable()
            .Object("SkinData", &T::SkinData)
            .Set("DisabledKind", &T::DisabledKind, &T::SetDisabledKind, {"dkBlended", "dkGrayed"}, uint32_t(dkBlended))
            .Object("BoundLabel", &T::BoundLabel)
            .Event("OnScrollCaret", &T::OnScrollCaret)
            .Event("OnVScroll", &T::OnVScroll)
            .Build();
    return info;
}

TsMemo::TsMemo(ui::TComponent* owner)
    : TMemo(owner), fData(std::make_unique<TsCommonData>(this, true)),
      fBoundLabel(std::make_unique<TsBoundLabel>(this, fData.get()))
{
    fData->Kind = ControlKind::Memo;
    // The default applies only when no section has been set yet.
    if (fData->SkinSection().empty())
        fData->SetSkinSection("EDIT");
    fData->AfterLoad();
    fSkinCommands.SkinChanged = [this](uint32_t command) {
        switch (command) {
        case AC_SETNEWSKIN:
            SetBorderStyle(ui::TEditBorderStyle::bsSingle);
            SetCtl3D(true);
            break;
        case AC_REMOVESKIN:
            // Dropped before the window is recreated, so the object does not outlive the handle it
            // was attached to.
            fScrollWnd.reset();
            if (HandleAllocated())
                RecreateWnd();
            break;
        case AC_REFRESH:
            _Attach();
            if (HandleAllocated()) {
                // Nothing moves or resizes; SWP_FRAMECHANGED makes the system work out the
                // non-client area again, where the frame and bars lie.
                SetWindowPos(HandleValue(), kInsertTop, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
                InvalidateRect(HandleValue(), nullptr, true);
                if (fScrollWnd)
                    fScrollWnd->RefreshBars();
            }
            break;
        default: break;
        }
    };
    fSkinCommands.ComposeDependent = [this] {
        if (fScrollWnd)
            fScrollWnd->RefreshBars();
    };
}

TsMemo::~TsMemo()
{
    // The label and the window object were both given the skin data, so they go before it.
    fBoundLabel.reset();
    fScrollWnd.reset();
    fData.reset();
}

void TsMemo::CreateWnd()
{
    fScrollWnd.reset();
    TMemo::CreateWnd();
    // During loading this waits for Loaded, which completes the skin data before attaching.
    if (!HasState(ui::csLoading))
        _Attach();
}

void TsMemo::Loaded()
{
    TMemo::Loaded();
    fData->AfterLoad();
    if (HandleAllocated())
        _Attach();
}

void TsMemo::_Attach()
{
    if (HandleAllocated())
        AttachEditWnd(fScrollWnd, *fData, HandleValue());
}

void TsMemo::WndProc(ui::TMessage& m)
{
    if (HandleCommonSkinCommand(*fData, fSkinCommands, m))
        return;
    if (m.Msg == SM_CORVCMD) {
        if (!fData->HandleMessage(m))
            TMemo::WndProc(m);
        return;
    }
    if (m.Msg == WM_PAINT && fData->ResolveSkinned()) {
        fData->Updating = fData->IsUpdating();
        if (fData->Updating) {
            // The paint is skipped during an update, but the area must be marked valid, or the
            // system would keep sending WM_PAINT.
            ValidateRect(HandleValue(), nullptr);
            m.Result = 0;
            return;
        }
        // The platform paints the text on the section's colour.
        if (const TsGeneralData* s = fData->Section(); s && !fData->CustomColor()) {
            const Color wanted = fData->IsHot() ? s->HotColor : s->Color;
            // Set only when it differs, so that painting does not set the colour again each time.
            if (GetColor() != wanted)
                SetColor(wanted);
        }
    }
    if (fData->HandleMessage(m))
        return;
    TMemo::WndProc(m);
    switch (m.Msg) {
    case EM_SCROLLCARET:
        if (OnScrollCaret)
            OnScrollCaret(this);
        break;
    case WM_VSCROLL:
        if (OnVScroll)
            OnVScroll(this);
        break;
    case ui::CM_TEXTCHANGED:
        // New text can change the scroll range, so the bars are brought up to date.
        if (fScrollWnd)
            fScrollWnd->RefreshBars();
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Invalidate(); // the active colour
        break;
    case ui::CM_FONTCHANGED: Invalidate(); break;
    case ui::CM_VISIBLECHANGED:
    case ui::CM_ENABLEDCHANGED: Invalidate(); break;
    default: break;
    }
    fBoundLabel->ControlHandled(m.Msg);
}

} // namespace vorlin::skin
