/*
 * Runs top-level windows and the message loop that drives them. A form turns its properties into
 * window styles when its window is created, then answers the messages that window receives: frame
 * and menu bar, scrolling, focus, keys, closing. The application object shows the first form added
 * to it and dispatches messages until it is terminated, catching errors that escape from handlers.
 * The two meet through the Application pointer: a form asks whether it is the main form, and if so
 * its messages pass the hooks first and its closing ends the loop. Handlers may hide or destroy
 * the window, so several steps test the handle again after calling out.
 */
#include "platform/ui/Forms.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <cstdio>

namespace vorlin::ui {

TApplication* Application = nullptr;

// Works before the application object exists and after it is gone, when the text goes to stderr
// instead of a box.
void HandleApplicationException(const std::exception& error)
{
    if (Application)
        Application->HandleException(error);
    else
        std::fprintf(stderr, "%s\n", error.what());
}

// --- TSizeConstraints ---

const ClassInfo& TSizeConstraints::StaticClass()
{
    // Built once, on the first call. Taking the parent's StaticClass() inside the initialiser
    // makes sure the parent's description exists before this one refers to it.
    static const ClassInfo info =
        ClassBuilder<TSizeConstraints>("TSizeConstraints", &TPersistent::StaticClass())
            .Int("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight, 0)
            .Int("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth, 0)
            .Int("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight, 0)
            .Int("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth, 0)
            .Build();
    return info;
}

// --- TCustomForm ---

const ClassInfo& TCustomForm::StaticClass()
{
    // The name lists run in the order of the enumerators, and for BorderIcons in the order of the
    // bits (1, 2, 4, 8), so a new value must be added at the same place in both. The defaults
    // repeat the field initialisers in the class; change one and the other has to follow.
    static const ClassInfo info =
        ClassBuilder<TCustomForm>("TCustomForm", &TWinControl::StaticClass())
            .Enum("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle,
                  {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"},
                  TBorderStyle::bsSizeable)
            .Set("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons,
                 {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}, uint32_t(biSystemMenu | biMinimize | biMaximize))
            .Int("ClientWidth", &TCustomForm::GetClientWidth, &TCustomForm::SetClientWidth, 0, false)
            .Int("ClientHeight", &TCustomForm::GetClientHeight, &TCustomForm::SetClientHeight, 0, false)
            .Object("Constraints", &TCustomForm::Constraints)
            .Bool("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview, false)
            .Bool("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled, true)
            .Enum("Position", &TCustomForm::Position, &TCustomForm::SetPosition,
                  {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                   "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"},
                  TPosition::poDesigned)
            .Enum("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState,
                  {"wsNormal", "wsMinimized", "wsMaximized"}, TWindowState::wsNormal)
            .Bool("AutoScroll", &TCustomForm::AutoScroll, &TCustomForm::SetAutoScroll, false)
            .Component("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl)
            .Component("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu)
            .Event("OnActivate", &TCustomForm::OnActivate)
            .Event("OnClose", &TCustomForm::OnClose)
            .Event("OnCloseQuery", &TCustomForm::OnCloseQuery)
            .Event("OnCreate", &TCustomForm::OnCreate)
            .Event("OnDeactivate", &TCustomForm::OnDeactivate)
            .Event("OnPaint", &TCustomForm::OnPaint)
            .Event("OnShow", &TCustomForm::OnShow)
            .Build();
    return info;
}

const ClassInfo& TForm::StaticClass()
{
    // Adds no properties of its own: they come from the TCustomForm description. Creatable is set
    // here and not on the parent.
    static const ClassInfo info = ClassBuilder<TForm>("TForm", &TCustomForm::StaticClass()).Creatable().Build();
    return info;
}

TCustomForm::TCustomForm(TComponent* owner)
    : TWinControl(owner), fConstraints(std::make_unique<TSizeConstraints>())
{
    // Starts hidden, so that building the form and its controls shows nothing until Show is
    // called.
    SetVisible(false);
    SetBounds(0, 0, 320, 240);
}

gfx::Rect TCustomForm::ClientRect() const
{
    if (HandleAllocated())
        return TWinControl::ClientRect();
    // Before the window exists the frame is worked out from the style.
    CreateParamsInfo p;
    // CreateParams is not const, but here it only fills the local p. Adjusting an empty rectangle
    // gives the bare frame thickness: a form of 320 by 240 with a frame of 16 by 39 and no menu
    // has a client area of 304 by 201. The result stops at 0 when the frame is larger than the
    // form.
    const_cast<TCustomForm*>(this)->CreateParams(p);
    gfx::Rect frame = win::AdjustWindowRect({0, 0, 0, 0}, p.Style, p.ExStyle);
    int32_t bar = fMenu ? win::GetSystemMetrics(win::SM_CYMENU) : 0;
    return {0, 0, std::max(0, Width() - frame.Width()), std::max(0, Height() - frame.Height() - bar)};
}

// The change in rows is 1 when a first menu arrives, -1 when the menu goes and 0 when one menu
// replaces another, so a swap leaves the height alone.
void TCustomForm::SetMenu(TMainMenu* menu)
{
    if (menu == fMenu)
        return;
    // The client area keeps its height: the window grows or shrinks by the bar.
    int32_t change = (menu ? 1 : 0) - (fMenu ? 1 : 0);
    int32_t height = Height() + change * win::GetSystemMetrics(win::SM_CYMENU);
    // Set before the resize, because WM_NCCALCSIZE reads fMenu to decide how much to take off the
    // client area.
    fMenu = menu;
    // Asks to be told when the menu is freed; Notification then drops the pointer.
    if (menu)
        menu->FreeNotification(this);
    if (change && !HasState(csDestroying))
        SetHeight(height);
    // Forces the frame to be worked out again even where the size did not change, as when one menu
    // replaces another.
    if (HandleAllocated())
        win::SetWindowPos(HandleValue(), win::kInsertTop, 0, 0, 0, 0,
                          win::SWP_FRAMECHANGED | win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
}

// Works back from the client area, whose top edge is the bar's bottom edge. With the window at
// (100, 100), the client origin at (104, 150) and one row of 20, the bar runs from y 30 to y 50,
// starting at x 4. Without a menu or a window the result is empty, which callers use as the test
// for having no bar.
gfx::Rect TCustomForm::_MenuBar() const
{
    if (!fMenu || !HandleAllocated())
        return {};
    gfx::Point client = win::ClientToScreen(HandleValue(), {0, 0});
    gfx::Rect window = win::GetWindowRect(HandleValue());
    int32_t x = client.X - window.Left, y = client.Y - window.Top;
    return {x, y - fMenu->LineCount(ClientWidth()) * win::GetSystemMetrics(win::SM_CYMENU), x + ClientWidth(), y};
}

void TCustomForm::_PaintMenuBar()
{
    gfx::Rect bar = _MenuBar();
    if (bar.IsEmpty())
        return;
    // The bar lies outside the client area, so it needs the device context of the whole window.
    if (gfx::DeviceContext* dc = win::GetWindowDC(HandleValue())) {
        fMenu->PaintBar(*dc, bar, fHotMenu);
        win::ReleaseDC(HandleValue(), dc);
    }
}

TCustomForm::~TCustomForm()
{
    // Owned components go while this is still a TCustomForm, so the removal notices they send
    // still reach the Notification override and clear fActiveControl and fMenu.
    BeginDestroy();
    DestroyComponents();
    if (Application && Application->MainForm() == this)
        Application->ForgetMainForm();
}

void TCustomForm::SetBorderStyle(TBorderStyle s)
{
    if (s == fBorderStyle)
        return;
    fBorderStyle = s;
    // Styles are read only in CreateParams, so a window that exists has to be made anew to take
    // the new border.
    RecreateWnd();
}

void TCustomForm::SetBorderIcons(uint32_t icons)
{
    if (icons == fBorderIcons)
        return;
    fBorderIcons = icons;
    RecreateWnd();
}

void TCustomForm::CreateParams(CreateParamsInfo& p)
{
    TWinControl::CreateParams(p);
    // Replaces the style the base class chose, while the extended style is added to. Clearing the
    // parent makes the form a top-level window even when its owner is another form.
    p.Style = win::WS_CLIPCHILDREN;
    p.Parent = {};
    switch (fBorderStyle) {
    case TBorderStyle::bsNone: p.Style |= win::WS_POPUP; break;
    case TBorderStyle::bsSingle:
    case TBorderStyle::bsToolWindow: p.Style |= win::WS_CAPTION | win::WS_BORDER; break;
    case TBorderStyle::bsSizeable:
    case TBorderStyle::bsSizeToolWin: p.Style |= win::WS_CAPTION | win::WS_THICKFRAME; break;
    case TBorderStyle::bsDialog:
        p.Style |= win::WS_POPUP | win::WS_CAPTION;
        p.ExStyle |= win::WS_EX_DLGMODALFRAME;
        break;
    }
    if (fBorderStyle == TBorderStyle::bsToolWindow || fBorderStyle == TBorderStyle::bsSizeToolWin)
        p.ExStyle |= win::WS_EX_TOOLWINDOW;
    // The system menu gates the other caption buttons: without biSystemMenu, or with bsNone, no
    // minimize, maximize or help button appears whatever the other bits say.
    if (fBorderStyle != TBorderStyle::bsNone && (fBorderIcons & biSystemMenu)) {
        p.Style |= win::WS_SYSMENU;
        bool dialog = fBorderStyle == TBorderStyle::bsDialog || fBorderStyle == TBorderStyle::bsToolWindow
                      || fBorderStyle == TBorderStyle::bsSizeToolWin;
        if (!dialog && (fBorderIcons & biMinimize))
            p.Style |= win::WS_MINIMIZEBOX;
        if (!dialog && (fBorderIcons & biMaximize))
            p.Style |= win::WS_MAXIMIZEBOX;
        // On an ordinary frame the help button gives way to the other two: bsSizeable with icons
        // 15 gets no help button, with icons 9 (system menu and help) it does. Dialog and tool
        // windows never have the other two, so there biHelp alone decides.
        if ((fBorderIcons & biHelp) && (dialog || !(fBorderIcons & (biMinimize | biMaximize))))
            p.ExStyle |= win::WS_EX_CONTEXTHELP;
    }
}

void TCustomForm::ChangeScale(double scale)
{
    // The frame is the window system's, already at scale: the client
    // area scales, and the place on the screen.
    auto at = [scale](int32_t length) { return win::ScaleLength(length, scale); };
    CreateParamsInfo p;
    CreateParams(p);
    const gfx::Rect frame = win::AdjustWindowRect({0, 0, 0, 0}, p.Style, p.ExStyle);
    // Takes the frame off, scales the rest and puts the frame back. At scale 1.5 a width of 320
    // with a frame of 16 becomes 304 * 1.5 + 16 = 472, not 480.
    SetBounds(at(Left()), at(Top()), at(Width() - frame.Width()) + frame.Width(), at(Height() - frame.Height()) + frame.Height());
    Font()->SetHeight(at(Font()->Height())); // a window has no parent to take one from
    TSizeConstraints& c = *fConstraints;
    // A limit of 0 means no limit, and scaling keeps it 0.
    c.SetMinWidth(at(c.MinWidth())), c.SetMinHeight(at(c.MinHeight()));
    c.SetMaxWidth(at(c.MaxWidth())), c.SetMaxHeight(at(c.MaxHeight()));
}

// With a window, the present difference between outer and client width is kept: 320 outside and
// 304 inside, asked for 400, gives 416. Without one, the frame is computed from the style; the
// height of 100 passed there is a filler, as only the width is read back.
void TCustomForm::SetClientWidth(int32_t w)
{
    if (HandleAllocated()) {
        SetWidth(Width() - ClientWidth() + w);
        return;
    }
    CreateParamsInfo p;
    CreateParams(p);
    gfx::Rect frame = win::AdjustWindowRect({0, 0, w, 100}, p.Style, p.ExStyle);
    SetWidth(frame.Width());
}

void TCustomForm::SetClientHeight(int32_t h)
{
    if (HandleAllocated()) {
        SetHeight(Height() - ClientHeight() + h);
        return;
    }
    CreateParamsInfo p;
    CreateParams(p);
    gfx::Rect frame = win::AdjustWindowRect({0, 0, 100, h}, p.Style, p.ExStyle);
    SetHeight(frame.Height());
}

// The live window wins over the stored field, because minimizing or maximizing the window directly
// does not update fWindowState.
TWindowState TCustomForm::WindowState() const
{
    if (HandleAllocated()) {
        if (win::IsIconic(HandleValue()))
            return TWindowState::wsMinimized;
        if (win::IsZoomed(HandleValue()))
            return TWindowState::wsMaximized;
        return TWindowState::wsNormal;
    }
    return fWindowState;
}

void TCustomForm::SetWindowState(TWindowState s)
{
    // Kept even when nothing is on screen yet: _ShowNow reads it to choose how the window first
    // appears.
    fWindowState = s;
    if (!HandleAllocated() || !Visible())
        return;
    win::ShowWindow(HandleValue(), s == TWindowState::wsMinimized   ? win::SW_MINIMIZE
                                   : s == TWindowState::wsMaximized ? win::SW_MAXIMIZE
                                                                    : win::SW_RESTORE);
}

void TCustomForm::SetAutoScroll(bool v)
{
    if (v == fAutoScroll)
        return;
    fAutoScroll = v;
    // Scrolls back first, so that the controls return to their unscrolled places before the range
    // is emptied and the bars have nothing left to scroll.
    if (!v)
        ScrollTo({0, 0});
    UpdateScrollRange();
}

void TCustomForm::UpdateScrollRange()
{
    // Setting a scroll bar can resize the client area, and the WM_SIZE that follows calls this
    // method again; the flag stops that recursion. While loading, the controls are not all in
    // place, so the extent would be wrong.
    if (!HandleAllocated() || fUpdatingScroll || HasState(csLoading))
        return;
    fUpdatingScroll = true;
    // The extent of the controls as if nothing were scrolled.
    int32_t right = 0, bottom = 0;
    if (fAutoScroll)
        for (TControl* c : Controls())
            if (c->Visible() && c->Align() == TAlign::alNone) {
                // Adding the scroll position undoes the shift ScrollTo applied: a control 200 wide
                // now at -50, scrolled by 50, still reaches to 200. Aligned controls are left out,
                // since scrolling does not move them.
                right = std::max(right, c->Left() + c->Width() + fScrollPos.X);
                bottom = std::max(bottom, c->Top() + c->Height() + fScrollPos.Y);
            }
    // Showing one bar narrows the client area, which may call for the other: settle twice.
    for (int pass = 0; pass < 2; ++pass) {
        gfx::Rect client = ClientRect();
        for (int32_t bar : {win::SB_HORZ, win::SB_VERT}) {
            int32_t extent = bar == win::SB_HORZ ? right : bottom;
            int32_t page = bar == win::SB_HORZ ? client.Width() : client.Height();
            win::SCROLLINFO si;
            si.fMask = win::SIF_RANGE | win::SIF_PAGE | win::SIF_POS;
            si.nMin = 0;
            // The range is inclusive, so an extent of 500 ends at 499. With AutoScroll off both
            // extents are 0 and the range is empty.
            si.nMax = std::max(0, extent - 1);
            si.nPage = uint32_t(std::max(0, page));
            si.nPos = bar == win::SB_HORZ ? fScrollPos.X : fScrollPos.Y;
            win::SetScrollInfo(HandleValue(), bar, si, true);
        }
    }
    // A larger client area may leave the controls scrolled too far.
    gfx::Point pos{win::GetScrollPos(HandleValue(), win::SB_HORZ), win::GetScrollPos(HandleValue(), win::SB_VERT)};
    fUpdatingScroll = false;
    if (pos != fScrollPos)
        ScrollTo(pos);
}

void TCustomForm::ScrollTo(gfx::Point position)
{
    if (position == fScrollPos)
        return;
    // Controls move against the scroll: going from 0 to 30 gives dx = -30. The stored position and
    // the controls' shift must change together, as UpdateScrollRange adds one to the other to
    // recover the extent.
    int32_t dx = fScrollPos.X - position.X, dy = fScrollPos.Y - position.Y;
    fScrollPos = position;
    for (TControl* c : Controls())
        if (c->Align() == TAlign::alNone)
            c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
    if (HandleAllocated()) {
        win::SetScrollPos(HandleValue(), win::SB_HORZ, position.X, true);
        win::SetScrollPos(HandleValue(), win::SB_VERT, position.Y, true);
        Invalidate();
    }
}

void TCustomForm::_Scroll(int32_t bar, uint32_t request, int32_t thumb)
{
    win::SCROLLINFO si;
    si.fMask = win::SIF_ALL;
    win::GetScrollInfo(HandleValue(), bar, si);
    int32_t pos = si.nPos;
    int32_t page = int32_t(si.nPage);
    switch (request) {
    case win::SB_LINEUP: pos -= 8; break;
    case win::SB_LINEDOWN: pos += 8; break;
    case win::SB_PAGEUP: pos -= std::max(1, page); break;
    case win::SB_PAGEDOWN: pos += std::max(1, page); break;
    case win::SB_THUMBTRACK:
    case win::SB_THUMBPOSITION: pos = thumb; break;
    case win::SB_TOP: pos = si.nMin; break;
    case win::SB_BOTTOM: pos = si.nMax; break;
    default: return;
    }
    // The last position is where the final page still fills the view: with nMax 499 and a page of
    // 300 it is 499 - 299 = 200. When everything fits, the upper limit falls back to nMin and the
    // position stays there, which also brings SB_BOTTOM into range.
    pos = std::clamp(pos, si.nMin, std::max(si.nMin, si.nMax - std::max(page - 1, 0)));
    gfx::Point target = fScrollPos;
    (bar == win::SB_HORZ ? target.X : target.Y) = pos;
    ScrollTo(target);
}

// Moves the focus only when the form is on screen. Before that the choice is just remembered, and
// _ShowNow gives the focus when the window appears.
void TCustomForm::SetActiveControl(TWinControl* control)
{
    fActiveControl = control;
    if (control)
        control->FreeNotification(this);
    if (control && Showing() && control->CanFocus())
        control->SetFocus();
}

void TCustomForm::SetActiveControlQuietly(TWinControl* control)
{
    fActiveControl = control;
    // Walks the whole tree of controls, depth first. Each child list is copied before the walk,
    // because a control's answer to the message may add or remove siblings.
    std::function<void(TWinControl&)> tell = [&](TWinControl& container) {
        for (TControl* c : std::vector<TControl*>(container.Controls())) {
            c->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control));
            if (auto* inner = dynamic_cast<TWinControl*>(c))
                tell(*inner);
        }
    };
    tell(*this);
}

void TCustomForm::Notification(TComponent* component, Operation operation)
{
    TWinControl::Notification(component, operation);
    if (operation == Operation::Remove && component == fActiveControl)
        fActiveControl = nullptr;
    // Goes through SetMenu rather than clearing the field, so the form also gives back the height
    // of the bar.
    if (operation == Operation::Remove && component == fMenu)
        SetMenu(nullptr);
}

bool TCustomForm::Showing() const
{
    return Visible() && HandleAllocated() && win::IsWindowVisible(HandleValue());
}

void TCustomForm::CentreOn(const gfx::Rect& area)
{
    // A form of 320 by 240 on an area of 1920 by 1080 at the origin lands at (800, 420). A form
    // larger than the area sticks out equally on both sides.
    SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2, Width(), Height());
}

TCustomForm* TCustomForm::_CentringForm() const
{
    // Accepts null, since the cast of a null pointer gives null. A form never counts as its own
    // target, so the main form with poMainFormCenter falls back to the screen.
    const auto shown = [this](TComponent* c) -> TCustomForm* {
        auto* form = dynamic_cast<TCustomForm*>(c);
        return form && form != this && form->HandleAllocated() && win::IsWindowVisible(form->HandleValue()) ? form : nullptr;
    };
    // An owner that is no form hands over to the main form; no main form,
    // to the screen.
    if (fPosition == TPosition::poOwnerFormCenter)
        if (TCustomForm* owner = shown(Owner()))
            return owner;
    if (fPosition == TPosition::poOwnerFormCenter || fPosition == TPosition::poMainFormCenter)
        return Application ? shown(Application->MainForm()) : nullptr;
    return nullptr;
}

void TCustomForm::_PlaceByPosition()
{
    switch (fPosition) {
    case TPosition::poDesktopCenter: CentreOn(win::GetWorkArea()); return;
    case TPosition::poScreenCenter: CentreOn(win::CurrentDisplay().ScreenBounds()); return;
    case TPosition::poMainFormCenter:
    case TPosition::poOwnerFormCenter: break;
    default: return;
    }
    TCustomForm* over = _CentringForm();
    if (!over) {
        CentreOn(win::CurrentDisplay().ScreenBounds());
        return;
    }
    // Kept on the work area where it fits: a window centred on one near an
    // edge would hang off the screen.
    const gfx::Rect area = over->BoundsRect(), work = win::GetWorkArea();
    const int32_t left = area.Left + (area.Width() - Width()) / 2, top = area.Top + (area.Height() - Height()) / 2;
    // The outer max makes the top left corner win. On a work area from 0 to 1920, an 800 wide
    // window wanted at 1400 is pulled back to 1120; one 2000 wide would get -80 and is put at 0,
    // keeping its caption's start in view.
    SetBounds(std::max(work.Left, std::min(left, work.Right - Width())),
              std::max(work.Top, std::min(top, work.Bottom - Height())), Width(), Height());
}

void TCustomForm::_ShowNow()
{
    HWND h = Handle();
    // The show handler runs before the window appears, and the centring
    // after it, so that centring sees the size the handler set. An error in
    // it is reported, and the window is shown all the same.
    if (OnShow) {
        try {
            OnShow(this);
        } catch (const std::exception& e) {
            HandleApplicationException(e);
        }
    }
    // The handler may have hidden the form or destroyed its window, in which case there is nothing
    // left to show.
    if (!HandleAllocated() || !Visible())
        return;
    // Place and scroll range are settled before ShowWindow, so the window does not appear in one
    // spot and then jump to another. Focus comes last, because a control can take it only once the
    // window is up.
    _PlaceByPosition();
    UpdateScrollRange();
    if (Application && Application->MainForm() == this)
        win::SetDesktopTitle(h, Application->Title());
    win::ShowWindow(h, fWindowState == TWindowState::wsMaximized   ? win::SW_MAXIMIZE
                       : fWindowState == TWindowState::wsMinimized ? win::SW_MINIMIZE
                                                                   : win::SW_SHOW);
    Perform(CM_SHOWINGCHANGED);
    if (fActiveControl && fActiveControl->CanFocus())
        fActiveControl->SetFocus();
    else if (TWinControl* first = FindNextControl(nullptr, true, true))
        first->SetFocus();
}

void TCustomForm::Show()
{
    // Already on screen: only bring it to the front, without running OnShow or placing it again.
    if (Visible() && HandleAllocated() && win::IsWindowVisible(HandleValue())) {
        win::SetForegroundWindow(HandleValue());
        return;
    }
    TControl::SetVisible(true);
    _ShowNow();
}

void TCustomForm::WndProc(TMessage& m)
{
    // A hook that answers true ends the message here, before even the form's own handling.
    if (Application && Application->MainForm() == this && Application->RunMainWindowHooks(m))
        return;
    switch (m.Msg) {
    case CM_VISIBLECHANGED:
        if (!m.WParam && HandleAllocated() && win::IsWindowVisible(HandleValue())) {
            win::ShowWindow(HandleValue(), win::SW_HIDE);
            Perform(CM_SHOWINGCHANGED);
        }
        break;
    case win::WM_CLOSE: Close(); return;
    case win::WM_NCCALCSIZE:
        TWinControl::WndProc(m);
        // The menu bar takes the top of what would be the client area.
        if (fMenu && m.WParam && m.LParam) {
            // The base class has worked out the client rectangle by now, and the bar's rows come
            // off its top. With a top of 30, two rows of 20 give 70; the min with Bottom keeps a
            // very low window from getting a negative client height. The row count depends on the
            // width, as the bar can wrap.
            auto* params = win::FromLParam<win::NCCALCSIZE_PARAMS>(m.LParam);
            const int32_t lines = fMenu->LineCount(params->rgrc[0].Width());
            params->rgrc[0].Top =
                std::min(params->rgrc[0].Bottom, params->rgrc[0].Top + lines * win::GetSystemMetrics(win::SM_CYMENU));
        }
        return;
    case win::WM_NCPAINT:
        TWinControl::WndProc(m);
        _PaintMenuBar();
        return;
    case win::WM_NCHITTEST: {
        TWinControl::WndProc(m);
        gfx::Rect bar = _MenuBar();
        gfx::Point p = win::PointFromLParam(m.LParam);
        gfx::Rect window = win::GetWindowRect(HandleValue());
        // The point arrives in screen coordinates and the bar is in window coordinates, hence the
        // subtraction. Answering HTMENU is what makes a click there come back as WM_NCLBUTTONDOWN
        // with that code.
        if (!bar.IsEmpty() && bar.Contains(gfx::Point{p.X - window.Left, p.Y - window.Top}))
            m.Result = win::HTMENU;
        return;
    }
    case win::WM_NCLBUTTONDOWN:
        if (m.WParam == win::HTMENU && fMenu) {
            gfx::Rect bar = _MenuBar();
            gfx::Rect window = win::GetWindowRect(HandleValue());
            gfx::Point p = win::PointFromLParam(m.LParam);
            const gfx::Point inBar{p.X - window.Left - bar.Left, p.Y - window.Top - bar.Top};
            auto layout = fMenu->Layout(bar.Width());
            for (size_t i = 0; i < layout.size(); ++i)
                if (layout[i].second.Contains(inBar)) {
                    // Through the window procedure: a frame painted by someone else paints the bar too.
                    fHotMenu = int(i);
                    win::SendMessage(HandleValue(), win::WM_NCPAINT, 1, 0);
                    fMenu->Select(int(i), {window.Left + bar.Left, window.Top + bar.Top}, bar.Width());
                    fHotMenu = -1;
                    if (HandleAllocated())
                        win::SendMessage(HandleValue(), win::WM_NCPAINT, 1, 0);
                    break;
                }
            return;
        }
        break;
    case win::WM_VSCROLL:
    case win::WM_HSCROLL:
        if (fAutoScroll) {
            // The thumb position sits in the upper 16 bits and is read as signed.
            _Scroll(m.Msg == win::WM_VSCROLL ? win::SB_VERT : win::SB_HORZ, win::LOWORD(m.WParam),
                    int16_t(win::HIWORD(m.WParam)));
            return;
        }
        break;
    case win::WM_SIZE:
        TWinControl::WndProc(m);
        UpdateScrollRange();
        return;
    case CM_CONTROLCHANGE:
        TWinControl::WndProc(m);
        UpdateScrollRange();
        return;
    case win::WM_GETMINMAXINFO:
        TWinControl::WndProc(m);
        if (auto* mmi = win::FromLParam<win::MINMAXINFO>(m.LParam)) {
            // Constraints of 0 leave that side free.
            if (fConstraints->MinWidth() > 0)
                mmi->ptMinTrackSize.X = fConstraints->MinWidth();
            if (fConstraints->MinHeight() > 0)
                mmi->ptMinTrackSize.Y = fConstraints->MinHeight();
            if (fConstraints->MaxWidth() > 0)
                mmi->ptMaxTrackSize.X = fConstraints->MaxWidth();
            if (fConstraints->MaxHeight() > 0)
                mmi->ptMaxTrackSize.Y = fConstraints->MaxHeight();
        }
        return;
    case win::WM_ACTIVATE:
        TWinControl::WndProc(m);
        if (win::LOWORD(m.WParam) != win::WA_INACTIVE) {
            if (fActiveControl && fActiveControl->HandleAllocated() && fActiveControl->CanFocus())
                win::SetFocus(fActiveControl->HandleValue());
            if (OnActivate)
                OnActivate(this);
        } else if (OnDeactivate) {
            OnDeactivate(this);
        }
        return;
    case CM_DIALOGKEY:
        if (m.WParam == win::VK_TAB) {
            // Tab goes forward and Shift+Tab backward, starting from the active control. Other
            // dialog keys are offered to the controls in turn.
            SelectNext(fActiveControl, !(CurrentShift() & ssShift));
            m.Result = 1;
            return;
        }
        m.Result = _Broadcast(*this, m) ? 1 : 0;
        return;
    case CM_DIALOGCHAR:
        // Alt and a letter opens the menu bar's item of that letter first.
        if (fMenu && HandleAllocated()) {
            gfx::Rect bar = _MenuBar();
            auto layout = fMenu->Layout(bar.Width());
            for (size_t i = 0; i < layout.size(); ++i)
                if (layout[i].first->Enabled() && IsAccel(char32_t(m.WParam), layout[i].first->Caption())) {
                    gfx::Rect window = win::GetWindowRect(HandleValue());
                    fMenu->Select(int(i), {window.Left + bar.Left, window.Top + bar.Top}, bar.Width());
                    m.Result = 1;
                    return;
                }
        }
        m.Result = _Broadcast(*this, m) ? 1 : 0;
        return;
    // The object no longer exists after the delete, so nothing may follow it but the return.
    case CM_RELEASE: delete this; return;
    default: break;
    }
    TWinControl::WndProc(m);
}

// Offers the message to each control and then to that control's children, stopping at the first
// non-zero result. A hidden or disabled container takes its whole subtree out of the search. Each
// control gets its own copy, so changes one makes do not reach the next.
bool TCustomForm::_Broadcast(TWinControl& container, TMessage& m)
{
    for (TControl* c : container.Controls()) {
        if (!c->Visible() || !c->Enabled())
            continue;
        TMessage copy = m;
        c->WindowProc(copy);
        if (copy.Result)
            return true;
        if (auto* inner = dynamic_cast<TWinControl*>(c); inner && _Broadcast(*inner, m))
            return true;
    }
    return false;
}

void TCustomForm::SelectNext(TWinControl* current, bool forward)
{
    if (TWinControl* next = FindNextControl(current, forward, true))
        next->SetFocus();
}

void TCustomForm::PaintWindow(gfx::DeviceContext* dc)
{
    if (!OnPaint)
        return;
    // The canvas is tied to the device context only while OnPaint runs. Font and brush are set
    // anew each time, so what a handler changed in the last paint does not carry over.
    fCanvas.SetHandle(dc);
    fCanvas.Font().Assign(*Font());
    fCanvas.SetBrushColor(GetColor());
    OnPaint(this);
    fCanvas.SetHandle(nullptr);
}

bool TCustomForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close()
{
    // A modal form only records the result. The loop in ShowModal ends on it, and hiding happens
    // there.
    if (fModal) {
        fModalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == TCloseAction::caNone)
        return;
    // For the main form any action but caNone ends the program, caMinimize included.
    bool main = Application && Application->MainForm() == this;
    if (main) {
        Application->Terminate();
        Hide();
        return;
    }
    if (action == TCloseAction::caHide)
        Hide();
    else if (action == TCloseAction::caMinimize)
        SetWindowState(TWindowState::wsMinimized);
    else
        Release();
}

void TCustomForm::Release()
{
    if (HandleAllocated())
        win::PostMessage(HandleValue(), CM_RELEASE);
}

TModalResult TCustomForm::ShowModal()
{
    if (Visible() && Showing())
        throw Exception("Cannot make a visible window modal");
    // Every other top-level window waits while this one is up.
    std::vector<HWND> disabled;
    for (HWND top : win::GetChildren(win::GetDesktopWindow()))
        if (top != HandleValue() && win::IsWindowVisible(top) && win::IsWindowEnabled(top)) {
            win::EnableWindow(top, false);
            disabled.push_back(top);
        }
    fModal = true;
    // Cleared before Show, so a result set in OnShow counts and the loop ends straight away.
    fModalResult = mrNone;
    Show();
    win::RunModalLoop([this] { return fModalResult != mrNone || !HandleAllocated(); });
    // The loop also ends when the window disappears without a result, and that counts as a cancel.
    if (fModalResult == mrNone)
        fModalResult = mrCancel;
    fModal = false;
    Hide();
    for (HWND top : disabled)
        win::EnableWindow(top, true);
    if (!disabled.empty() && win::IsWindow(disabled.front()))
        win::SetActiveWindow(disabled.front());
    return fModalResult;
}

void TCustomForm::Loaded()
{
    TWinControl::Loaded();
    // Runs after the base class has finished loading, so the handler finds the form's controls and
    // properties already read.
    if (OnCreate)
        OnCreate(this);
}

// --- TApplication ---

TApplication::TApplication(TComponent* owner) : TComponent(owner)
{
    Application = this;
}

TApplication::~TApplication()
{
    BeginDestroy();
    // Owned forms are destroyed while Application still points here, since the main form's
    // destructor calls ForgetMainForm through it. The pointer is cleared last, and only if it
    // still names this object.
    DestroyComponents();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize(std::vector<std::string> arguments)
{
    fArguments = std::move(arguments);
    // Entry 0 stands for the program, so an empty list gets a blank one and ParamCount gives 0
    // instead of -1.
    if (fArguments.empty())
        fArguments.push_back("");
}

std::string TApplication::ParamStr(int index) const
{
    return index >= 0 && size_t(index) < fArguments.size() ? fArguments[size_t(index)] : std::string();
}

void TApplication::SetTitle(const std::string& title)
{
    fTitle = title;
    // The desktop names the program by its title; the form's own caption
    // stays what the form paints.
    if (fMainForm && fMainForm->HandleAllocated())
        win::SetDesktopTitle(fMainForm->HandleValue(), fTitle);
}

void TApplication::AddForm(TCustomForm* form)
{
    if (!fMainForm)
        fMainForm = form;
}

void TApplication::Run()
{
    if (fMainForm && !fTerminated)
        fMainForm->Show();
    // The flag is tested before waiting, so a Terminate called while a message was handled ends
    // the loop without needing another message.
    while (!fTerminated && HandleMessage()) {
    }
}

bool TApplication::HandleMessage()
{
    win::MSG msg;
    if (!win::GetMessage(msg)) {
        fTerminated = true;
        return false;
    }
    win::TranslateMessage(msg);
    // An error in one handler is reported and the loop goes on with the next message.
    try {
        win::DispatchMessage(msg);
    } catch (const std::exception& e) {
        HandleException(e);
    }
    return true;
}

void TApplication::ProcessMessages()
{
    win::MSG msg;
    while (win::PeekMessage(msg, true)) {
        // The quit message is used up here, so it has to be recorded in the flag; otherwise Run
        // would go on to wait for a message that has already been taken.
        if (msg.message == win::WM_QUIT) {
            fTerminated = true;
            break;
        }
        win::TranslateMessage(msg);
        try {
            win::DispatchMessage(msg);
        } catch (const std::exception& e) {
            HandleException(e);
        }
    }
    win::PresentAll();
}

void TApplication::Terminate()
{
    // The quit message is posted once. Closing the main form terminates, and its destructor does
    // so again through ForgetMainForm; the second call does nothing.
    if (fTerminated)
        return;
    fTerminated = true;
    win::PostQuitMessage(0);
}

void TApplication::Minimize()
{
    if (fMainForm && fMainForm->HandleAllocated())
        win::ShowWindow(fMainForm->HandleValue(), win::SW_MINIMIZE);
}

void TApplication::HandleException(const std::exception& error)
{
    // A handler replaces the message box altogether.
    if (OnException) {
        OnException(this, error);
        return;
    }
    MessageBox(error.what(), fTitle, MB_OK | MB_ICONSTOP);
}

int TApplication::HookMainWindow(TWindowHook hook)
{
    // Numbers start at 1 and only count up, so one given back by unhooking is not handed out to a
    // later hook.
    fMainWindowHooks.emplace_back(fNextHook, std::move(hook));
    return fNextHook++;
}

void TApplication::UnhookMainWindow(int id)
{
    std::erase_if(fMainWindowHooks, [id](const auto& h) { return h.first == id; });
}

bool TApplication::RunMainWindowHooks(TMessage& m)
{
    // A hook may unhook itself: run over a copy.
    const auto hooks = fMainWindowHooks;
    for (const auto& [id, hook] : hooks)
        if (hook(m))
            return true;
    return false;
}

} // namespace vorlin::ui
