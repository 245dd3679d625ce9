/*
 * Skins a list view by attaching a scroll window wrapper, fScrollWnd, to its native handle while a
 * loaded skin is active. The wrapper belongs to one handle, so it is dropped before a window is
 * created and attached again afterwards, or in Loaded when a form is being read. Skin commands
 * reach the SkinChanged callback through the common handler, and fData is shared by the wrapper,
 * the bound label and the message handling.
 */
#include "skin/controls/sListView.h"

#include "skin/core/sConst.h"

namespace vorlin::skin {

using ui::ClassBuilder;
using namespace win;

const ui::ClassInfo& TsListView::StaticClass()
{
    using T = TsListView;
    static const ui::ClassInfo info = ClassBuilder<T>("TsListView", &ui::TListView::StaticClass())
                                          .Creatable()
                                          .Object("SkinData", &T::SkinData)
                                          .Object("BoundLabel", &T::BoundLabel)
                                          .Bool("HighlightHeaders", &T::HighlightHeaders, &T::SetHighlightHeaders, true)
                                          .Build();
    return info;
}

TsListView::TsListView(ui::TComponent* owner)
    : TListView(owner), fData(std::make_unique<TsCommonData>(this, true)),
      fBoundLabel(std::make_unique<TsBoundLabel>(this, fData.get()))
{
    fData->Kind = ControlKind::ListView;
    fData->AfterLoad();
    fSkinCommands.SkinChanged = [this](uint32_t command) {
        if (command == AC_REMOVESKIN) {
            fScrollWnd.reset();
            fData->RestorePlatformColours();
            if (HandleAllocated())
                RecreateWnd();
        } else if (command == AC_REFRESH) {
            // This may create or drop the wrapper, so fScrollWnd is tested again afterwards.
            _Attach();
            if (fScrollWnd) {
                fScrollWnd->ApplySkinColors();
                // Nothing moves or resizes; SWP_FRAMECHANGED makes Windows recalculate and redraw
                // the frame. The header is a window of its own and is invalidated separately.
                SetWindowPos(HandleValue(), kInsertTop, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
                if (fScrollWnd->Header())
                    InvalidateRect(fScrollWnd->Header(), nullptr, true);
            }
        }
    };
}

TsListView::~TsListView()
{
    // The label and the wrapper both hold a pointer to fData, so they go first.
    fBoundLabel.reset();
    fScrollWnd.reset();
    fData.reset();
}

void TsListView::SetHighlightHeaders(bool v)
{
    // Stored as well as passed on, so that _Attach can give it to a wrapper created later.
    fHighlightHeaders = v;
    if (fScrollWnd)
        fScrollWnd->HighlightHeaders = v;
}

void TsListView::CreateWnd()
{
    fScrollWnd.reset();
    TListView::CreateWnd();
    // During loading the properties may not all be set yet, so Loaded attaches instead.
    if (!HasState(ui::csLoading))
        _Attach();
}

void TsListView::Loaded()
{
    TListView::Loaded();
    fData->AfterLoad();
    if (HandleAllocated())
        _Attach();
}

// Can be called repeatedly: it keeps a wrapper that still fits the current handle, replaces a
// detached or outdated one, and removes it when no skin is active.
void TsListView::_Attach()
{
    if (!HandleAllocated())
        return;
    const TsSkinManager* m = fData->EffectiveManager();
    if (!m || !m->Active() || !m->SkinData().Loaded) {
        fScrollWnd.reset();
        return;
    }
    if (fScrollWnd && !fScrollWnd->Detached() && fScrollWnd->Handle() == HandleValue())
        return;
    fData->ResolveSkinned();
    fScrollWnd = TcvScrollWnd::Create<TcvListViewWnd>(HandleValue(), true, nullptr, fData.get());
    fScrollWnd->HighlightHeaders = fHighlightHeaders;
}

void TsListView::WndProc(ui::TMessage& m)
{
    if (HandleCommonSkinCommand(*fData, fSkinCommands, m))
        return;
    if (m.Msg == SM_CORVCMD) {
        // AC_CHILDCHANGED ends here without any action, and no skin command reaches the bound
        // label.
        if (CommandOf(m.WParam) != AC_CHILDCHANGED && !fData->HandleMessage(m))
            TListView::WndProc(m);
        return;
    }
    if (fData->HandleMessage(m))
        return;
    TListView::WndProc(m);
    // Told last, so the label sees the control after the message has taken effect.
    fBoundLabel->ControlHandled(m.Msg);
}

} // namespace vorlin::skin
