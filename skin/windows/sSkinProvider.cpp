// The provider's life and its window procedure: hooking the form, the
// form's preparation for a skin, the skin broadcast and the messages it
// takes over from the form.
#include "skin/windows/sSkinProvider.h"

#include "skin/controls/sScrollWnd.h"
#include "skin/windows/sCtrlAdapter.h"
#include "skin/core/sControlPaint.h"
#include "skin/windows/sSystemMenu.h"

namespace vorlin::skin {

using win::LPARAM;
using win::WPARAM;

const ui::ClassInfo& TsTitleIcon::StaticClass()
{
    using T = TsTitleIcon;
    // The 0 defaults of Height and Width stand for automatic size, which Geometry takes from the
    // caption height.
    static const ui::ClassInfo info = ui::ClassBuilder<T>("TsTitleIcon", &ui::TPersistent::StaticClass())
                                          .Object("Glyph", &T::Glyph)
                                          .Int("Height", &T::Height, &T::SetHeight, 0)
                                          .Int("Width", &T::Width, &T::SetWidth, 0)
                                          .Build();
    return info;
}

const ui::ClassInfo& TsTitleButton::StaticClass()
{
    using T = TsTitleButton;
    static const ui::ClassInfo info = ui::ClassBuilder<T>("TsTitleButton", &ui::TPersistent::StaticClass())
                                          .Bool("Enabled", &T::Enabled, &T::SetEnabled, true)
                                          .Object("Glyph", &T::Glyph)
                                          .String("Name", &T::Name, &T::SetName)
                                          .Bool("UseSkinData", &T::UseSkinData, &T::SetUseSkinData, true)
                                          .Event("OnMouseDown", &T::OnMouseDown)
                                          .Event("OnMouseUp", &T::OnMouseUp)
                                          .Build();
    return info;
}

const ui::ClassInfo& TsTitleButtons::StaticClass()
{
    // Filled by hand because the collection publishes no properties of its own, just a name and a
    // parent.
    static const ui::ClassInfo info = [] {
        ui::ClassInfo i;
        i.Name = "TsTitleButtons";
        i.Parent = &ui::TCollection::StaticClass();
        return i;
    }();
    return info;
}

TsTitleButton* TsTitleButtons::Add()
{
    // The collection owns the button. The returned pointer outlives later additions, since the
    // vector moves the unique_ptr and not the button.
    fItems.push_back(std::make_unique<TsTitleButton>());
    return fItems.back().get();
}

const ui::ClassInfo& TsSkinProvider::StaticClass()
{
    using T = TsSkinProvider;
    static const ui::ClassInfo info =
        ui::ClassBuilder<T>("TsSkinProvider", &ui::TComponent::StaticClass())
            .Creatable()
            .Enum("CaptionAlignment", &T::CaptionAlignment, &T::SetCaptionAlignment,
                  {"taLeftJustify", "taRightJustify", "taCenter"}, ui::TAlignment::taLeftJustify)
            .Object("SkinData", &T::SkinData)
            .Enum("GripMode", &T::GripMode, &T::SetGripMode, {"gmNone", "gmRightBottom"}, TsGripMode::gmNone)
            .Bool("MakeSkinMenu", &T::MakeSkinMenu, &T::SetMakeSkinMenu, true)
            .String("MenuLineSkin", &T::MenuLineSkin, &T::SetMenuLineSkin)
            .Enum("ResizeMode", &T::ResizeMode, &T::SetResizeMode, {"rmStandard", "rmBorder"}, TsResizeMode::rmStandard)
            .Bool("ScreenSnap", &T::ScreenSnap, &T::SetScreenSnap, false)
            .Int("SnapBuffer", &T::SnapBuffer, &T::SetSnapBuffer, 10)
            .Bool("ShowAppIcon", &T::ShowAppIcon, &T::SetShowAppIcon, true)
            .Object("TitleButtons", &T::TitleButtons)
            .Object("TitleIcon", &T::TitleIcon)
            .String("TitleSkin", &T::TitleSkin, &T::SetTitleSkin)
            .Bool("UseGlobalColor", &T::UseGlobalColor, &T::SetUseGlobalColor, true)
            .Event("OnSkinItem", &T::OnSkinItem)
            .Build();
    return info;
}

// One flag for the whole program, shared by the providers of all forms. The reference lets callers
// set it as well as read it.
bool& CaptionButtonPressed()
{
    static bool pressed = false;
    return pressed;
}

TsSkinProvider::TsSkinProvider(ui::TComponent* owner)
    : ui::TComponent(owner), fData(std::make_unique<TsCommonData>(this, true))
{
    fData->Kind = ControlKind::Provider;
    fData->SetSkinSection("FORM");
    // An owner that is no form leaves fForm null. The provider then hooks nothing, and Skinned()
    // stays false.
    fForm = dynamic_cast<ui::TCustomForm*>(owner);
    // The form's colour is the one a custom colour keeps.
    fData->OwnerControl = fForm;
    // Comes last because messages reach _WndProc from this moment, and it uses fData.
    _Hook();
}

TsSkinProvider::~TsSkinProvider()
{
    // Taken from a form that stays, the provider gives it its plain frame
    // back: no skin's shape or caption is left on a plain window.
    if (fForm && !fForm->HasState(ui::csDestroying) && fData && fData->IsSkinned(true))
        _RemoveSkin();
    // The order matters. Adapter and scroll bars go while fData, which the scroll bars were given,
    // still lives; the form gets its procedure back before fData goes, since _WndProc reads it;
    // fData is the last to be released.
    fAdapter.reset();
    fScrollWnd.reset();
    _Unhook();
    fSystemMenu.reset();
    fData.reset();
}

// Finds the provider by asking the window: a hooked form answers AC_GETPROVIDER in _SkinCommand,
// skinned or not. A zero answer reads as no provider.
TsSkinProvider* TsSkinProvider::OfWindow(win::HWND form)
{
    if (!win::IsWindow(form))
        return nullptr;
    const win::LRESULT r = win::SendMessage(form, SM_CORVCMD, WPARAM(CommandWParam(AC_GETPROVIDER)), 0);
    return reinterpret_cast<TsSkinProvider*>(r);
}

void TsSkinProvider::_Hook()
{
    if (!fForm || HasState(ui::csDesigning))
        return;
    // The earlier procedure is kept for _Old and for _Unhook. The new one captures this, so the
    // provider must unhook before it is gone.
    fOldWndProc = fForm->WindowProc;
    fForm->WindowProc = [this](ui::TMessage& m) { _WndProc(m); };
}

void TsSkinProvider::_Unhook()
{
    if (fForm && fOldWndProc)
        fForm->WindowProc = fOldWndProc;
    // Cleared so that a second call leaves the form's procedure alone.
    fOldWndProc = nullptr;
}

// The gate for nearly all skin work. It is false at design time and as soon as provider or form is
// being destroyed, so late messages go to the form's own procedure.
bool TsSkinProvider::Skinned() const
{
    return fForm && fData && !HasState(ui::csDesigning | ui::csDestroying) && !fForm->HasState(ui::csDestroying)
        && fData->IsSkinned(true);
}

void TsSkinProvider::SetCaptionAlignment(ui::TAlignment v)
{
    fCaptionAlignment = v;
    // The plain mark is enough here: the text is not in the caption copy, so restoring the band
    // and writing the text again shows the new alignment.
    _MarkFrame();
    _RepaintFrame();
}

void TsSkinProvider::SetGripMode(TsGripMode v)
{
    fGripMode = v;
    InvalidateFrame();
    _RepaintFrame();
}

void TsSkinProvider::SetMenuLineSkin(const std::string& v)
{
    fMenuLineSkin = v;
    InvalidateFrame();
}

void TsSkinProvider::SetShowAppIcon(bool v)
{
    fShowAppIcon = v;
    InvalidateFrame();
    _RepaintFrame();
}

void TsSkinProvider::SetTitleSkin(const std::string& v)
{
    fTitleSkin = v;
    InvalidateFrame();
}

void TsSkinProvider::Loaded()
{
    ui::TComponent::Loaded();
    fData->AfterLoad();
    // With no skin in force the form stays as it is. A later AC_SETNEWSKIN prepares it, and
    // AC_REFRESH then creates the adapter.
    if (!fData->ResolveSkinned())
        return;
    _PrepareForm();
    RefreshSystemMenu();
    _EnsureAdapter();
}

void TsSkinProvider::Notification(ui::TComponent* component, ui::Operation operation)
{
    ui::TComponent::Notification(component, operation);
    // Lets go of a manager that is being removed, so that fData keeps no pointer to it.
    if (operation == ui::Operation::Remove && fData && component == fData->SkinManager())
        fData->SetSkinManager(nullptr);
}

// Runs on loading, on window creation and on a new skin, so it has to be repeatable: the menu is
// created once and the other steps just set values again.
void TsSkinProvider::_PrepareForm()
{
    if (!fForm)
        return;
    if (!fSystemMenu)
        fSystemMenu = std::make_unique<TsSystemMenu>(this);
    RefreshSystemMenu();
    if (fForm->HandleAllocated() && Skinned()) {
        const win::HWND h = fForm->HandleValue();
        const auto style = uint32_t(win::GetWindowLong(h, win::GWL_STYLE));
        // The platform must not draw or hit-test buttons of its own.
        if (style & win::WS_SYSMENU)
            win::SetWindowLong(h, win::GWL_STYLE, intptr_t(style & ~win::WS_SYSMENU));
    }
    // From here on everything derived from the old skin or window is stale: faces, frame, region
    // and the menu line count. The region is set at the next WM_NCPAINT.
    ReadFaces();
    InvalidateFrame();
    fRegionChanged = true;
    fMenuLines = -1;
    // Held back while the form is loading. A custom colour or UseGlobalColor switched off keeps
    // the form's own colour.
    if (!fForm->HasState(ui::csLoading) && !fData->CustomColor() && fUseGlobalColor && Skinned())
        fForm->SetColor(fData->EffectiveManager()->GlobalColor());
}

// Just sets flags. The picture is made in the next RenderFrame and the region is applied by the
// next WM_NCPAINT, so several marks in a row cost one rendering.
void TsSkinProvider::_MarkFrame(bool region)
{
    // A mark that keeps the size keeps the caption cache: only the band is rendered again.
    fData->BackgroundChanged = true;
    if (region) {
        fRegionChanged = true;
        fCaptionCacheValid = false;
    }
}

// The full rebuild for callers outside: region, caption copy and menu lines are dropped before the
// frame is painted at once.
void TsSkinProvider::RebuildFrame()
{
    _MarkFrame(true);
    fMenuLines = -1;
    _RepaintFrame();
}

void TsSkinProvider::_RepaintFrame()
{
    // A wParam of 1 asks for the whole frame. The message is sent, not posted, so the frame is on
    // screen on return. A hidden window is skipped and keeps its mark until it is shown.
    if (fForm && fForm->HandleAllocated() && win::IsWindowVisible(fForm->HandleValue()))
        win::SendMessage(fForm->HandleValue(), win::WM_NCPAINT, 1, 0);
}

void TsSkinProvider::RefreshSystemMenu()
{
    if (fSystemMenu)
        fSystemMenu->UpdateItems();
}

void TsSkinProvider::_ApplyRegion()
{
    // Cleared first, so a change that comes in during the call can set it again.
    fRegionChanged = false;
    if (!fForm || !fForm->HandleAllocated())
        return;
    // Setting a region sends WM_WINDOWPOSCHANGED. Without the flag that handler would mark the
    // region as changed once more, and each WM_NCPAINT would set it anew.
    fChangingWindow = true;
    win::SetWindowRgn(fForm->HandleValue(), BuildRegion(), false);
    fChangingWindow = false;
}

// The platform's caption code must stay invisible: the title strip is out
// of the region while it runs, and the skin's region comes back after.
void TsSkinProvider::_WithoutTitleStrip(ui::TMessage& m)
{
    const win::HWND h = fForm->HandleValue();
    // A hidden window has no caption on screen to flash, so the message goes straight through.
    if (!h || !win::IsWindowVisible(h)) {
        _Old(m);
        return;
    }
    const TsFrameGeometry g = Geometry();
    const Rect window = win::GetWindowRect(h);
    // Where the skin asks for no region the full window rectangle stands in, since the strip has
    // to be subtracted from something.
    gfx::Region cut = BuildRegion().value_or(gfx::Region(Rect{0, 0, window.Width(), window.Height()}));
    cut.Subtract(Rect{0, 0, window.Width(), g.Title});
    fChangingWindow = true;
    win::SetWindowRgn(h, cut, false);
    fChangingWindow = false;
    _Old(m);
    // The form's own handler may have closed the window; there is then nothing to give a region
    // to.
    if (!fForm || !fForm->HandleAllocated())
        return;
    // Brings the skin's region back without a redraw, so the callers repaint the frame afterwards.
    _ApplyRegion();
}

void TsSkinProvider::_PaintClient(ui::TMessage& m)
{
    const win::HWND h = fForm->HandleValue();
    win::PAINTSTRUCT ps;
    gfx::DeviceContext* dc = win::BeginPaint(h, ps);
    if (dc) {
        // The client background is a piece of the same cache as the frame, so gradients and
        // pictures run on from border to client without a seam.
        RenderFrame();
        if (const Bitmap* cache = FrameCache(); cache && !cache->IsEmpty()) {
            const Point origin = win::ClientToScreen(h, {0, 0});
            const Rect window = win::GetWindowRect(h);
            gfx::DeviceContext source(const_cast<Bitmap*>(cache));
            dc->BitBlt(win::GetClientRect(h), source, {origin.X - window.Left, origin.Y - window.Top});
        }
        // Controls without a window of their own are drawn on the background first, and the form's
        // OnPaint then draws over them.
        PaintGraphicChildren(*dc, *fForm, {0, 0});
        if (fForm->OnPaint) {
            // The canvas borrows the paint context for the length of OnPaint and gives it up
            // before EndPaint releases it.
            fForm->Canvas().SetHandle(dc);
            fForm->Canvas().Font().Assign(*fForm->Font());
            fForm->OnPaint(fForm);
            fForm->Canvas().SetHandle(nullptr);
        }
    }
    // Runs even when BeginPaint gave no context; otherwise the window's paint cycle would stay
    // open.
    win::EndPaint(h, ps);
    m.Result = 1;
}

void TsSkinProvider::_UpdateFormScrollBars()
{
    // Forms that don't scroll by themselves get no skinned scroll bars.
    if (!fForm || !fForm->HandleAllocated() || !fForm->AutoScroll() || HasState(ui::csLoading | ui::csDestroying))
        return;
    const win::HWND h = fForm->HandleValue();
    if (Skinned()) {
        // A wrapper that has lost its window is replaced, not reused.
        if (fScrollWnd && fScrollWnd->Detached())
            fScrollWnd.reset();
        if (!fScrollWnd)
            fScrollWnd = TcvScrollWnd::Create<TcvScrollWnd>(h, false, fData->SkinManager(), fData.get());
        const auto style = uint32_t(win::GetWindowLong(h, win::GWL_STYLE));
        if (style & (win::WS_HSCROLL | win::WS_VSCROLL))
            _RepaintFrame();
    } else {
        fScrollWnd.reset();
    }
}

void TsSkinProvider::_HookMenus(bool on)
{
    TsSkinManager* m = fData->EffectiveManager();
    // The conditions on the skin hold for hooking alone. Unhooking needs just the form and a
    // manager, so it still works while the skin is being taken away.
    if (!fForm || !m || (on && (!Skinned() || !m->SkinableMenus()->Active())))
        return;
    // The main menu's lower items are hooked as they are measured.
    m->SkinableMenus()->HookForm(*fForm, on);
}

void TsSkinProvider::_EnsureAdapter()
{
    // Safe to call repeatedly: an existing adapter is kept, and after _RemoveSkin has dropped it a
    // new skin gets a fresh one.
    if (fAdapter || HasState(ui::csDesigning) || !fForm || !Skinned())
        return;
    fAdapter = std::make_unique<TcvCtrlAdapter>(this);
    fAdapter->AdoptOwnedControls();
}

// Undoes _PrepareForm and _EnsureAdapter and leaves the hook in place, so that a later
// AC_SETNEWSKIN still arrives.
void TsSkinProvider::_RemoveSkin()
{
    fScrollWnd.reset();
    if (!fForm)
        return;
    if (fAdapter) {
        const TsSkinManager* m = fData->EffectiveManager();
        // The controls must hear of it before the adapter goes, as the adapter is what reaches
        // them.
        fAdapter->BroadcastToItems(SM_CORVCMD, WPARAM(CommandWParam(AC_REMOVESKIN)),
                                   LPARAM(reinterpret_cast<intptr_t>(m)));
        fAdapter.reset();
    }
    _HookMenus(false);
    if (fForm->HandleAllocated()) {
        const win::HWND h = fForm->HandleValue();
        const auto style = uint32_t(win::GetWindowLong(h, win::GWL_STYLE));
        // Gives back the WS_SYSMENU that _PrepareForm took, but not to a form without a border or
        // without border icons.
        if (fForm->BorderIcons() != 0 && fForm->BorderStyle() != ui::TBorderStyle::bsNone)
            win::SetWindowLong(h, win::GWL_STYLE, intptr_t(style | win::WS_SYSMENU));
        // No region makes the window a full rectangle again, and RDW_FRAME below lets the platform
        // draw its own frame there.
        win::SetWindowRgn(h, std::nullopt, false);
        win::RedrawWindow(h, nullptr, nullptr, win::RDW_FRAME | win::RDW_INVALIDATE | win::RDW_ALLCHILDREN);
    }
    if (fUseGlobalColor && !fData->CustomColor())
        fForm->SetColor(gfx::clBtnFace);
    fCurrentHT = 0;
}

// True means answered here; false sends the message on to the form's earlier procedure. The
// broadcasts AC_SETNEWSKIN, AC_REMOVESKIN and AC_REFRESH do their work and still return false, so
// that others get them too.
bool TsSkinProvider::_SkinCommand(ui::TMessage& m)
{
    const uint32_t command = CommandOf(m.WParam);
    switch (command) {
    case AC_GETPROVIDER: m.Result = win::LRESULT(reinterpret_cast<intptr_t>(this)); return true;
    case AC_SETNEWSKIN:
        if (!fData->NamesOwnManager(m.LParam))
            return false;
        // Comes first because the painting and BuildRegion read SectionIndex and BorderMaskIndex,
        // which must belong to the new skin by then.
        fData->UpdateIndexes();
        _PrepareForm();
        _MarkFrame(true);
        _RepaintFrame();
        return false;
    case AC_REMOVESKIN:
        if (!fData->NamesOwnManager(m.LParam))
            return false;
        _RemoveSkin();
        return false;
    case AC_REFRESH:
        if (!fData->NamesOwnManager(m.LParam) || !Skinned())
            return false;
        // The place where a form that was loaded without a skin gets its adapter.
        _EnsureAdapter();
        _UpdateFormScrollBars();
        InvalidateFrame();
        _MarkFrame(true);
        if (fForm->HandleAllocated() && win::IsWindowVisible(fForm->HandleValue())) {
            // The frame is painted at once, while the client waits for its next WM_PAINT and is
            // not erased before.
            win::SendMessage(fForm->HandleValue(), win::WM_NCPAINT, 1, 0);
            win::InvalidateRect(fForm->HandleValue(), nullptr, false);
        }
        return false;
    case AC_CONTROLCHANGED:
        // The lParam is the component whose owned controls are to be adopted; without one, or
        // without an adapter, nothing happens here.
        if (fAdapter && m.LParam)
            fAdapter->AdoptOwnedControls(reinterpret_cast<ui::TComponent*>(m.LParam));
        return false;
    case AC_GETCACHE: {
        if (!Skinned() || !fForm->HandleAllocated())
            return false;
        // Rendered before answering, so a child that copies its background from the cache doesn't
        // get an outdated picture. The offsets lead from the child's client coordinates to the
        // cache, (4, 43) for a border of 4 and a title of 43.
        RenderFrame();
        const win::HWND h = fForm->HandleValue();
        const Point origin = win::ClientToScreen(h, {0, 0});
        const Rect window = win::GetWindowRect(h);
        if (TsParentCacheInfo* answer = AnswerOf<TsParentCacheInfo>(m))
            *answer = {FrameCache(), origin.X - window.Left, origin.Y - window.Top, true};
        m.Result = 1;
        return true;
    }
    case AC_MUSTREPAINT:
        if (!Skinned())
            return false;
        // The answer travels in lParam, and Result = 1 tells the sender that there is one.
        m.LParam = fData->BackgroundChanged;
        m.Result = 1;
        return true;
    // Makes a pending rendering happen now, in the cache alone, with nothing painted on screen.
    case 9:
        if (Skinned() && fData->BackgroundChanged)
            RenderFrame();
        return true;
    case AC_HASRICHBACKGROUND:
        if (const TsGeneralData* s = Skinned() ? fData->Section() : nullptr) {
            // A background counts as rich once a gradient or an image has a share in it: 0 and 0
            // answer no, 30 and 0 answer yes.
            m.LParam = s->GradientPercent + s->ImagePercent > 0;
            m.Result = 1;
            return true;
        }
        return false;
    case AC_GETCONTROLCOLOR: {
        const TsGeneralData* s = fData->Section();
        if (Color* answer = AnswerOf<Color>(m))
            *answer = Skinned() && s && !fData->CustomColor() ? gfx::ColorToRGB(s->HotColor)
                                                              : gfx::ColorToRGB(gfx::clBtnFace);
        m.Result = 1;
        return true;
    }
    case AC_BEFORESCROLLING:
        // Drawing stays off until AC_AFTERSCROLLING, so the two commands must come in pairs or the
        // form stops updating.
        if (fForm->HandleAllocated())
            win::SendMessage(fForm->HandleValue(), win::WM_SETREDRAW, 0, 0);
        return true;
    case AC_AFTERSCROLLING:
        if (fForm->HandleAllocated()) {
            win::SendMessage(fForm->HandleValue(), win::WM_SETREDRAW, 1, 0);
            // Nothing was drawn while redraw was off, so the frame, the client and the children
            // are invalidated together and painted before the call returns.
            win::RedrawWindow(fForm->HandleValue(), nullptr, nullptr,
                              win::RDW_FRAME | win::RDW_INVALIDATE | win::RDW_ALLCHILDREN | win::RDW_UPDATENOW);
        }
        return true;
    default: return false;
    }
}

void TsSkinProvider::_WndProc(ui::TMessage& m)
{
    // Skin commands are taken before the test for a skin, because an unskinned form must still
    // hear of a new one.
    if (m.Msg == SM_CORVCMD) {
        if (!_SkinCommand(m))
            _Old(m);
        return;
    }
    if (HasState(ui::csDesigning) || !fForm || !fForm->HandleAllocated() || !Skinned()) {
        _Old(m);
        return;
    }
    // The mouse comes before the switch, and a message it has consumed goes no further.
    if (_HandleMouse(m))
        return;
    switch (m.Msg) {
    case win::WM_PARENTNOTIFY:
        // The form's own handling comes first, so that the list of controls is up to date when the
        // adapter looks through it.
        _Old(m);
        if (fAdapter && win::LOWORD(m.WParam) == win::WM_CREATE)
            fAdapter->AdoptOwnedControls();
        else if (fAdapter && win::LOWORD(m.WParam) == win::WM_DESTROY)
            fAdapter->PurgeDetachedItems();
        return;
    case ui::CM_CONTROLLISTCHANGE: {
        _Old(m);
        auto* control = dynamic_cast<ui::TWinControl*>(reinterpret_cast<ui::TControl*>(m.WParam));
        // A non-zero lParam means the control was inserted. Controls without a window give a null
        // cast and are passed over.
        if (fAdapter && control && m.LParam && !control->HasState(ui::csDestroying))
            fAdapter->AdoptNewControl(control);
        return;
    }
    case win::WM_CREATE:
        _Old(m);
        _PrepareForm();
        return;
    case win::WM_SIZE: {
        _Old(m);
        _MarkFrame(true);
        const TsGeneralData* s = fData->Section();
        // A gradient changes with the form's size, so the children that show it must take their
        // background again. The loop runs over a copy, as a handler may change the list.
        if (s && s->GradientPercent >= 1 && fForm->Visible())
            for (ui::TControl* c : std::vector<ui::TControl*>(fForm->Controls()))
                if (!c->HasState(ui::csDestroying))
                    c->Perform(SM_CORVCMD, WPARAM(CommandWParam(AC_PARENTMOVED)), 0);
        return;
    }
    case win::WM_ACTIVATE: {
        _Old(m);
        const bool active = win::LOWORD(m.WParam) != win::WA_INACTIVE;
        // A mark left from earlier is reason enough to repaint, even when the active state is the
        // same.
        if (active != fFormActive || fData->BackgroundChanged) {
            fFormActive = active;
            _MarkFrame();
            _RepaintFrame();
        }
        _HookMenus(true);
        RefreshSystemMenu();
        return;
    }
    case win::WM_NCACTIVATE: {
        const bool active = m.WParam != 0;
        // The platform would draw its own caption in this message, so it runs with the title strip
        // cut out of the region.
        _WithoutTitleStrip(m);
        if (!fForm || !fForm->HandleAllocated())
            return;
        if (active != fFormActive) {
            fFormActive = active;
            _MarkFrame();
        }
        _RepaintFrame();
        // When a window is deactivated, a result of 0 would refuse the change; 1 lets it go on.
        m.Result = 1;
        return;
    }
    case win::WM_SETTEXT:
        _WithoutTitleStrip(m);
        // No new region is needed: the old text is not in the caption copy, so the restored band
        // takes the new text cleanly.
        _MarkFrame();
        _RepaintFrame();
        return;
    case win::WM_PAINT: _PaintClient(m); return;
    // WM_PAINT covers the client area from the cache; erasing it first would just flicker.
    case win::WM_ERASEBKGND: m.Result = 1; return;
    case win::WM_GETMINMAXINFO: _MinMax(m); return;
    case win::WM_WINDOWPOSCHANGING: _Snap(m); return;
    case win::WM_WINDOWPOSCHANGED:
    case win::WM_EXITSIZEMOVE: {
        // The provider's own call to SetWindowRgn caused this one, so it is passed on without
        // marking anything.
        if (fChangingWindow) {
            _Old(m);
            return;
        }
        fRegionChanged = true;
        _Old(m);
        if (!fForm || !fForm->HandleAllocated())
            return;
        const win::HWND h = fForm->HandleValue();
        const Rect window = win::GetWindowRect(h);
        const Bitmap* cache = FrameCache();
        // A mere move leaves the cache at the right size, and nothing is painted. After a resize
        // the frame is marked, the menu lines are counted again and both areas are painted.
        if (win::IsWindowVisible(h) && cache && (cache->Width() != window.Width() || cache->Height() != window.Height())) {
            _MarkFrame(true);
            fMenuLines = -1;
            win::SendMessage(h, win::WM_NCPAINT, 1, 0);
            win::InvalidateRect(h, nullptr, false);
        }
        return;
    }
    case win::WM_SIZING: {
        _Old(m);
        const Rect window = win::GetWindowRect(fForm->HandleValue());
        const Bitmap* cache = FrameCache();
        // Just marks; the painting follows once the window has its new size.
        if (cache && (cache->Width() != window.Width() || cache->Height() != window.Height()))
            _MarkFrame(true);
        return;
    }
    case win::WM_NCPAINT: {
        const win::HWND h = fForm->HandleValue();
        // Returns without _Old, as the visible path below does, so the platform's own frame is not
        // drawn.
        if (!win::IsWindowVisible(h))
            return;
        // The region must be in place before the strips are copied, or the key-colour corners
        // would show.
        if (fRegionChanged)
            _ApplyRegion();
        // The menu bar's open item changed: the bar is part of the frame.
        if (fForm->HotMenuItem() != fMenuHot) {
            fMenuHot = fForm->HotMenuItem();
            InvalidateFrame();
        }
        RenderFrame();
        // The window context has its origin at the window's corner, as the cache does, so the
        // strips need no offset.
        if (gfx::DeviceContext* dc = win::GetWindowDC(h)) {
            PaintFrame(*dc);
            win::ReleaseDC(h, dc);
        }
        fFirstPaintDone = true;
        m.Result = 0;
        return;
    }
    case win::WM_NCHITTEST:
        if (Geometry().Caption == 0) {
            _Old(m);
            return;
        }
        // With a caption the skin decides alone, because the platform would look for its own
        // buttons in other places.
        m.Result = HitTest(win::PointFromLParam(m.LParam));
        return;
    case win::WM_GETTITLEBARINFOEX:
        // The skin's caption buttons, where it draws and hit-tests them.
        if (auto* info = reinterpret_cast<win::TITLEBARINFOEX*>(m.LParam); info && Geometry().Caption > 0) {
            const Rect window = win::GetWindowRect(fForm->HandleValue());
            const TsFrameGeometry& g = Geometry();
            info->rcTitleBar = Rect{g.SideBorder, g.TopBorder, window.Width() - g.SideBorder, g.TopBorder + g.Caption}
                                   .Offset(window.Left, window.Top);
            // The numbers are the fixed places of these buttons in the platform's arrays. Places 0
            // and 1 are not written here.
            const std::pair<int32_t, TsSysButton*> buttons[] = {
                {2, &MinButton()}, {3, &MaxButton()}, {4, &HelpButton()}, {5, &CloseButton()}};
            for (const auto& [index, button] : buttons) {
                // Button rectangles are relative to the window and the answer is in screen
                // coordinates: Left = 370 in a window at 100 is reported as 470. A button without
                // a rectangle is reported as invisible.
                info->rgrect[index] = button->R.IsEmpty() ? Rect{} : button->R.Offset(window.Left, window.Top);
                info->rgstate[index] = button->R.IsEmpty() ? win::STATE_SYSTEM_INVISIBLE : 0;
            }
            m.Result = 1;
            return;
        }
        _Old(m);
        return;
    case win::WM_SYSCOMMAND: {
        // The low four bits hold the edge or hit code and must go before comparing, so 0xF012
        // reads as SC_MOVE. _BorderDrag gets the full value, since it needs that edge.
        const uint32_t command = uint32_t(m.WParam) & 0xFFF0;
        if (fResizeMode == TsResizeMode::rmBorder && (command == win::SC_MOVE || command == win::SC_SIZE)) {
            _BorderDrag(uint32_t(m.WParam));
            return;
        }
        // Alt+Space or F10: the skinned menu where the platform would show its own.
        if (command == win::SC_KEYMENU && (win::LOWORD(m.LParam) == ' ' || win::LOWORD(m.LParam) == 0)
            && fData->EffectiveManager()->SkinnedPopups()) {
            ShowSystemMenuUnderIcon();
            return;
        }
        _Old(m);
        // The window has its new state only after _Old, so the frame, the region and the system
        // menu are brought up to date here. The button moves with the new width, and its old state
        // is cleared.
        if (fForm && (command == win::SC_MAXIMIZE || command == win::SC_RESTORE)) {
            MaxButton().State = 0;
            _MarkFrame(true);
            _RepaintFrame();
            RefreshSystemMenu();
        }
        return;
    }
    case win::WM_MENUSELECT:
    case win::WM_ENTERIDLE: m.Result = 0; return;
    case win::WM_PRINT: {
        auto* dc = reinterpret_cast<gfx::DeviceContext*>(m.WParam);
        if (!dc)
            return;
        const auto flags = uint32_t(m.LParam);
        const win::HWND h = fForm->HandleValue();
        // Printing uses the cache as well. It holds frame and client in one picture, so one
        // drawing at the origin serves both.
        RenderFrame();
        if (const Bitmap* cache = FrameCache(); cache && !cache->IsEmpty() && (flags & (win::PRF_NONCLIENT | win::PRF_CLIENT)))
            dc->DrawBitmap({0, 0}, *cache);
        if (flags & win::PRF_CLIENT) {
            const Point origin = win::ClientToScreen(h, {0, 0});
            const Rect window = win::GetWindowRect(h);
            // The graphic children draw in client coordinates. The shifted origin is undone
            // afterwards because the context belongs to the sender.
            dc->SaveState();
            dc->OffsetViewportOrigin(origin.X - window.Left, origin.Y - window.Top);
            PaintGraphicChildren(*dc, *fForm, {0, 0});
            dc->RestoreState();
        }
        ui::TMessage rest = m;
        // What has been drawn here is taken out of the flags, or the form's procedure would print
        // the plain frame and background over it. The copy leaves the sender's message as it was.
        rest.LParam = LPARAM(flags & ~(win::PRF_NONCLIENT | win::PRF_ERASEBKGND | win::PRF_CLIENT));
        if (rest.LParam & win::PRF_CHILDREN)
            _Old(rest);
        return;
    }
    case win::WM_PRINTCLIENT: m.Result = 0; return;
    case ui::CM_ENABLEDCHANGED:
    case ui::CM_COLORCHANGED:
        _Old(m);
        _MarkFrame();
        _RepaintFrame();
        return;
    default: _Old(m); return;
    }
}

void RegisterSkinProvider()
{
    ui::RegisterClass(TsSkinProvider::StaticClass());
    // Both functions let other code ask about a form by its window handle alone. A window without
    // a provider answers false here, and the rebuild below does nothing for it.
    FormProviderUsesManager() = [](win::HWND form, const TsSkinManager* manager) {
        const TsSkinProvider* provider = TsSkinProvider::OfWindow(form);
        return provider && provider->SkinData()->EffectiveManager() == manager;
    };
    FormProviderRebuildFrame() = [](win::HWND form) {
        if (TsSkinProvider* provider = TsSkinProvider::OfWindow(form))
            provider->RebuildFrame();
    };
}

} // namespace vorlin::skin
