// The default window procedure: what every window does with a message it
// does not handle itself, including the move and size loops and caption
// buttons.
#include "platform/win/NonClient.h"

#include <cstring>

namespace vorlin::win {

using namespace detail;

namespace {

// Answers the messages that a window leaves unhandled, often by turning one message into another:
// a press on the frame becomes WM_SYSCOMMAND, and that becomes a move or size loop, a ShowWindow
// call or WM_CLOSE. Because the steps travel as messages, a window can step in between them. The
// two mouse loops fetch messages themselves for as long as the window holds the capture. State
// lives in the Window record behind the handle. A sent message can run code that destroys the
// window, so a record needed after a send is looked up again instead of being kept.
Manager& M() { return *Current(); }
Window* W(HWND hwnd) { return Current() ? Current()->Find(hwnd) : nullptr; }

uint32_t CursorForHit(int32_t hit)
{
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
    case HTSIZE: return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return IDC_ARROW;
    }
}

// Sends nothing for a window that is gone or that IsShown rejects, which covers hidden, minimized
// and redraw-off windows. The 1 in wParam asks for the whole frame instead of a region.
void RepaintFrame(HWND hwnd)
{
    Window* w = W(hwnd);
    if (w && M().IsShown(*w))
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
}

// Draws into a device context handed in by the caller, from back to front: frame, background,
// client area, then children. Children are reached by sending them WM_PRINT, whose default
// handling comes back here, so the tree is walked by recursion.
void PrintWindow(HWND hwnd, HDC dc, uint32_t flags)
{
    Window* w = W(hwnd);
    if (!w || !dc)
        return;
    if ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(hwnd))
        return;
    if (flags & PRF_NONCLIENT)
        PaintDefaultNonClient(hwnd, dc);
    // The pointer from before the frame was painted may be stale. Leaving here is still harmless
    // to the caller's device context, as its state has not been saved yet.
    if (!(w = W(hwnd)))
        return;
    Rect client = w->ClientRect;
    dc->SaveState();
    // The origin moves before the clip is set, so the clip is given in client coordinates and
    // starts at 0,0. The RestoreState at the end undoes both.
    dc->OffsetViewportOrigin(client.Left, client.Top);
    dc->IntersectClipRect({0, 0, client.Width(), client.Height()});
    if (flags & PRF_ERASEBKGND)
        SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    if (flags & PRF_CLIENT)
        SendMessage(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), LPARAM(flags));
    if (flags & PRF_CHILDREN) {
        std::vector<HWND> children = GetChildren(hwnd);
        // Reverse order paints the front window last, over its siblings. The list is a copy of
        // handles, and each is looked up again because printing one child may destroy another.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            Window* c = W(*it);
            if (!c || !(c->Style & WS_VISIBLE))
                continue;
            dc->SaveState();
            // Offsets add up: with the client area at (4,30) and a child at (10,20), the child's
            // corner lands at (14,50) from the parent's own corner.
            dc->OffsetViewportOrigin(c->WindowRect.Left, c->WindowRect.Top);
            dc->IntersectClipRect({0, 0, c->WindowRect.Width(), c->WindowRect.Height()});
            // Children print their frame and client area even if the caller left those bits out.
            // The visibility check is dropped because it also tests ancestors, which would blank
            // the children of a hidden window being printed on purpose; the child's own WS_VISIBLE
            // was tested above.
            SendMessage(*it, WM_PRINT, reinterpret_cast<WPARAM>(dc),
                        LPARAM((flags | PRF_NONCLIENT | PRF_CLIENT) & ~PRF_CHECKVISIBLE));
            dc->RestoreState();
        }
    }
    dc->RestoreState();
}

// The smallest and largest tracking sizes the window allows.
MINMAXINFO QueryMinMax(HWND hwnd)
{
    MINMAXINFO mmi;
    Rect work = GetWorkArea();
    mmi.ptMaxSize = {work.Width(), work.Height()};
    mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    // The handler edits mmi through the pointer before the send returns. DefWindowProc leaves it
    // alone, so a window that does not answer gets the system metrics filled in above.
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, ToLParam(&mmi));
    return mmi;
}

// Covers client and non-client releases of three buttons, so the move loop ends on whichever of
// them is let go, not just on the one that began it.
bool IsButtonUp(UINT message)
{
    return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP || message == WM_NCLBUTTONUP
           || message == WM_NCRBUTTONUP || message == WM_NCMBUTTONUP;
}

} // namespace

namespace detail {

// Runs a nested message loop until a button is released, Escape or Enter is pressed, the capture
// is lost, the window dies or GetModalMessage gives up. Every step is worked out from the original
// rectangle and the start point, not from the previous step, so clamping or a handler's change to
// one step does not add up over the drag.
void RunMoveSizeLoop(HWND hwnd, uint32_t command, Point start)
{
    Manager& m = M();
    Window* w = m.Find(hwnd);
    if (!w || w->Maximized)
        return;
    // The low four bits of the command carry the edge and are masked off before comparing. SC_SIZE
    // with 8 in those bits, for example, is a size from the bottom right corner.
    bool moving = (command & 0xFFF0) == SC_MOVE;
    uint32_t edge = command & 0x000F; // WMSZ_* for sizing
    // A size command without a usable edge, such as a bare SC_SIZE whose low bits are 0, drags the
    // bottom right corner.
    if (!moving && (edge < WMSZ_LEFT || edge > WMSZ_BOTTOMRIGHT))
        edge = WMSZ_BOTTOMRIGHT;
    Rect original = w->WindowRect;
    MINMAXINFO mmi = moving ? MINMAXINFO{} : QueryMinMax(hwnd);
    SendMessage(hwnd, WM_ENTERSIZEMOVE);
    // The capture is also the loop's cancel switch: once another window takes it or a handler
    // releases it, the loop condition fails.
    SetCapture(hwnd);
    bool done = false;
    while (!done && IsWindow(hwnd) && GetCapture() == hwnd) {
        MSG msg;
        if (!GetModalMessage(msg))
            break;
        bool released = IsButtonUp(msg.message);
        // The release point counts as the last move: a final motion may never be reported.
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE || released) {
            int32_t dx = msg.pt.X - start.X, dy = msg.pt.Y - start.Y;
            Rect r = original;
            if (moving) {
                r = original.Offset(dx, dy);
                // The handler may change r through the pointer, so the position is applied only
                // after the send.
                SendMessage(hwnd, WM_MOVING, 0, ToLParam(&r));
                SetWindowPos(hwnd, kInsertTop, r.Left, r.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            } else {
                // A corner sets one horizontal and one vertical flag, a side just one, so the four
                // adjustments below cover all eight edges.
                bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
                bool right = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
                bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
                bool bottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
                auto clampW = [&](int32_t v) { return std::clamp(v, mmi.ptMinTrackSize.X, mmi.ptMaxTrackSize.X); };
                auto clampH = [&](int32_t v) { return std::clamp(v, mmi.ptMinTrackSize.Y, mmi.ptMaxTrackSize.Y); };
                // The size is clamped first and the dragged edge derived from the opposite one,
                // which therefore stays put. With edges at 100 and 400, dx of 250 and a minimum
                // width of 120, the width 50 becomes 120 and the left edge stops at 280.
                if (left)
                    r.Left = original.Right - clampW(original.Width() - dx);
                if (right)
                    r.Right = original.Left + clampW(original.Width() + dx);
                if (top)
                    r.Top = original.Bottom - clampH(original.Height() - dy);
                if (bottom)
                    r.Bottom = original.Top + clampH(original.Height() + dy);
                SendMessage(hwnd, WM_SIZING, edge, ToLParam(&r));
                SetWindowPos(hwnd, kInsertTop, r.Left, r.Top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
                UpdateWindow(hwnd);
            }
            done = released;
            continue;
        }
        // Escape puts the original rectangle back, Enter keeps the current one. Neither key is
        // dispatched, so the window does not see it.
        if (msg.message == WM_KEYDOWN && (msg.wParam == VK_ESCAPE || msg.wParam == VK_RETURN)) {
            if (msg.wParam == VK_ESCAPE)
                SetWindowPos(hwnd, kInsertTop, original.Left, original.Top, original.Width(), original.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
            done = true;
            continue;
        }
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    // A window destroyed during the loop gets no closing message. Otherwise WM_EXITSIZEMOVE is
    // sent however the loop ended, to match WM_ENTERSIZEMOVE.
    if (!IsWindow(hwnd))
        return;
    // The capture may belong to another window by now, and then it is not this loop's to release.
    if (GetCapture() == hwnd)
        ReleaseCapture();
    SendMessage(hwnd, WM_EXITSIZEMOVE);
}

void TrackCaptionButton(HWND hwnd, int32_t hit)
{
    Manager& m = M();
    Window* w = m.Find(hwnd);
    if (!w || CaptionButtonRect(*w, hit).IsEmpty())
        return;
    // Having a rectangle is not enough: a minimize or maximize button without its style bit takes
    // no press.
    if ((hit == HTMINBUTTON && !(w->Style & WS_MINIMIZEBOX)) || (hit == HTMAXBUTTON && !(w->Style & WS_MAXIMIZEBOX)))
        return;
    // Records the pressed button and paints that one button directly, without a full frame
    // repaint. The window is looked up on each call because messages dispatched by the loop may
    // have removed it.
    auto repaint = [&](int32_t pressed) {
        if (Window* now = m.Find(hwnd)) {
            now->PressedCaptionButton = pressed;
            if (HDC dc = GetWindowDC(hwnd)) {
                PaintCaptionButton(dc, *now, hit);
                ReleaseDC(hwnd, dc);
            }
        }
    };
    SetCapture(hwnd);
    repaint(hit);
    bool inside = true;
    bool done = false;
    while (!done && IsWindow(hwnd) && GetCapture() == hwnd) {
        MSG msg;
        if (!GetModalMessage(msg)) {
            // Without this the code after the loop would take the button as released on target and
            // send its command.
            inside = false;
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            Window* now = m.Find(hwnd);
            bool over = now && DefaultHitTest(*now, msg.pt) == hit;
            if (over != inside) {
                inside = over;
                repaint(inside ? hit : HTNOWHERE);
            }
            continue;
        }
        if (msg.message == WM_LBUTTONUP) {
            Window* now = m.Find(hwnd);
            // Tested again at the release point, as the last motion before it may not have been
            // reported.
            inside = now && DefaultHitTest(*now, msg.pt) == hit;
            done = true;
            continue;
        }
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    if (!IsWindow(hwnd))
        return;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    // The button is drawn released before the command goes out, since the command may close the
    // window or run a loop of its own.
    repaint(HTNOWHERE);
    if (!inside)
        return;
    uint32_t command = hit == HTCLOSE ? SC_CLOSE
                       : hit == HTMINBUTTON ? SC_MINIMIZE
                       : hit == HTHELP ? SC_CONTEXTHELP
                       : IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE;
    SendMessage(hwnd, WM_SYSCOMMAND, command, LParamFromPoint(GetCursorPos()));
}

} // namespace detail

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Manager* m = Current();
    Window* w = m ? m->Find(hwnd) : nullptr;
    if (!w)
        return 0;
    switch (msg) {
    case WM_NCCREATE: {
        // The title is stored directly, with no WM_SETTEXT sent. The 1 returned lets creation go
        // on.
        if (auto* cs = FromLParam<CREATESTRUCT>(lParam); cs && cs->lpszName)
            w->Text = cs->lpszName;
        return 1;
    }
    case WM_NCCALCSIZE: {
        auto* params = FromLParam<NCCALCSIZE_PARAMS>(lParam);
        if (!params)
            return 0;
        // Work on a copy: the layout needs the new size.
        Window probe;
        // The layout sees just the four fields set here; the rest of the probe keeps its defaults.
        probe.Style = w->Style;
        probe.ExStyle = w->ExStyle;
        probe.Maximized = w->Maximized;
        probe.WindowRect = params->rgrc[0];
        NonClientLayout l = LayoutNonClient(probe);
        // The rectangle comes in as the window and goes out as its client area in the same
        // coordinates. A window at (100,50) whose layout puts the client corner at (4,30) answers
        // with a corner at (104,80).
        params->rgrc[0] = l.Client.Offset(params->rgrc[0].Left, params->rgrc[0].Top);
        return 0;
    }
    case WM_NCHITTEST: return DefaultHitTest(*w, PointFromLParam(lParam));
    case WM_GETTITLEBARINFOEX: {
        auto* info = FromLParam<TITLEBARINFOEX>(lParam);
        if (!info)
            return 0;
        const Point origin = w->WindowRect.TopLeft();
        info->rcTitleBar = LayoutNonClient(*w).Caption.Offset(origin.X, origin.Y);
        // The numbers are the slots TITLEBARINFOEX gives these buttons. Slots 0 and 1 stay as the
        // caller passed them, and a button the window lacks gets an empty rectangle and the
        // invisible state.
        const std::pair<int32_t, int32_t> buttons[] = {{2, HTMINBUTTON}, {3, HTMAXBUTTON}, {4, HTHELP}, {5, HTCLOSE}};
        for (const auto& [index, hit] : buttons) {
            const Rect r = CaptionButtonRect(*w, hit);
            info->rgrect[index] = r.IsEmpty() ? Rect{} : r.Offset(origin.X, origin.Y);
            info->rgstate[index] = r.IsEmpty() ? STATE_SYSTEM_INVISIBLE : 0;
        }
        return 1;
    }
    case WM_NCPAINT:
        if (HDC dc = GetWindowDC(hwnd)) {
            PaintDefaultNonClient(hwnd, dc);
            ReleaseDC(hwnd, dc);
        }
        return 0;
    case WM_NCACTIVATE:
        // Stored before the repaint, because RepaintFrame sends WM_NCPAINT at once.
        w->NcActive = wParam != 0;
        RepaintFrame(hwnd);
        return 1;
    case WM_ACTIVATE:
        // The high word is set for a minimized window, which gets no focus. Focus already inside
        // this window is left alone, so a child that has it does not lose it to the frame.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
            HWND focus = GetFocus();
            if (!focus || GetTopLevel(focus) != hwnd)
                SetFocus(hwnd);
        }
        return 0;
    case WM_MOUSEACTIVATE: {
        HWND parent = (w->Style & WS_CHILD) ? w->Parent : HWND{};
        if (parent) {
            // The parent is asked first and its nonzero answer is final. Parents that also default
            // pass the question further up.
            LRESULT r = SendMessage(parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r)
                return r;
        }
        return MA_ACTIVATE;
    }
    case WM_SETCURSOR: {
        // The cast keeps the sign: a low word of 0xFFFF is hit code -1, not 65535.
        int32_t hit = int16_t(LOWORD(lParam));
        if ((w->Style & WS_CHILD) && IsWindow(w->Parent) && SendMessage(w->Parent, WM_SETCURSOR, wParam, lParam))
            return 1;
        if (hit == HTCLIENT) {
            Window* now = W(hwnd);
            SetCursor(now && now->Class && now->Class->Info.hCursor ? now->Class->Info.hCursor : IDC_ARROW);
        } else {
            SetCursor(CursorForHit(hit));
        }
        return 0;
    }
    case WM_ERASEBKGND: {
        if (!w->Class || w->Class->Info.hbrBackground == gfx::kNoColor)
            return 0;
        auto* dc = reinterpret_cast<HDC>(wParam);
        if (!dc)
            return 0;
        dc->FillRect(GetClientRect(hwnd), w->Class->Info.hbrBackground);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The empty pair marks the window as painted; without it WM_PAINT would keep coming back.
        BeginPaint(hwnd, ps);
        EndPaint(hwnd, ps);
        return 0;
    }
    case WM_PRINT: PrintWindow(hwnd, reinterpret_cast<HDC>(wParam), uint32_t(lParam)); return 0;
    case WM_SETREDRAW:
        // While this is set, IsShown is false for the window and its descendants. Clearing it
        // repaints nothing by itself.
        w->RedrawOff = wParam == 0;
        return 0;
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        w->Text = text ? text : "";
        // A desktop title, when set, is what the system shows; the window's own text still changes
        // and is what WM_GETTEXT returns.
        if (w->Native)
            m->Screen().SetNativeTitle(w->Native, w->DesktopTitle.empty() ? w->Text : w->DesktopTitle);
        // WS_CAPTION is two bits, so both are compared; a plain test would also match a window
        // that has just a border.
        if ((w->Style & WS_CAPTION) == WS_CAPTION)
            RepaintFrame(hwnd);
        return 1;
    }
    case WM_GETTEXTLENGTH: return LRESULT(w->Text.size());
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        // One byte is kept for the terminator, and a zero size was turned away above because
        // subtracting 1 would wrap. "Settings" into 5 bytes gives "Sett" and returns 4.
        size_t n = std::min<size_t>(w->Text.size(), wParam - 1);
        std::memcpy(buffer, w->Text.data(), n);
        buffer[n] = '\0';
        return LRESULT(n);
    }
    case WM_SETFONT:
        w->Font = wParam;
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, true);
        return 0;
    case WM_GETFONT: return LRESULT(w->Font);
    case WM_SETICON: {
        auto old = reinterpret_cast<LRESULT>(w->Icon);
        // The bitmap is kept by pointer, so it has to live as long as it is the window's icon.
        w->Icon = reinterpret_cast<const gfx::Bitmap*>(lParam);
        RepaintFrame(hwnd);
        return old;
    }
    case WM_GETICON: return reinterpret_cast<LRESULT>(w->Icon);
    case WM_WINDOWPOSCHANGING: {
        auto* wp = FromLParam<WINDOWPOS>(lParam);
        // Maximized windows are exempt: their frame reaches beyond the work area, and ShowWindow
        // sets Maximized before it resizes so that this limit does not cut them down.
        if (wp && !(wp->flags & SWP_NOSIZE) && m->IsTopLevel(*w) && (w->Style & WS_THICKFRAME) && !w->Maximized) {
            MINMAXINFO mmi = QueryMinMax(hwnd);
            // The upper bound is raised to the minimum if a window reports them reversed, as
            // std::clamp needs ordered bounds. A minimum of 150 with a maximum of 100 yields 150.
            wp->cx = std::clamp(wp->cx, mmi.ptMinTrackSize.X, std::max(mmi.ptMinTrackSize.X, mmi.ptMaxTrackSize.X));
            wp->cy = std::clamp(wp->cy, mmi.ptMinTrackSize.Y, std::max(mmi.ptMinTrackSize.Y, mmi.ptMaxTrackSize.Y));
        }
        return 0;
    }
    case WM_WINDOWPOSCHANGED: {
        auto* wp = FromLParam<WINDOWPOS>(lParam);
        if (!wp)
            return 0;
        // SetWindowPos sets the no-move and no-size flags when nothing changed, so WM_MOVE and
        // WM_SIZE follow real changes. WM_MOVE carries the corner of the client area, not of the
        // window.
        if (!(wp->flags & SWP_NOMOVE))
            SendMessage(hwnd, WM_MOVE, 0,
                        MAKELPARAM(w->WindowRect.Left + w->ClientRect.Left, w->WindowRect.Top + w->ClientRect.Top));
        if (!(wp->flags & SWP_NOSIZE) && (w = W(hwnd)))
            SendMessage(hwnd, WM_SIZE, w->Maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                        MAKELPARAM(w->ClientRect.Width(), w->ClientRect.Height()));
        return 0;
    }
    case WM_GETMINMAXINFO: return 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_NCLBUTTONDOWN: {
        int32_t hit = int32_t(wParam);
        Point pt = PointFromLParam(lParam);
        switch (hit) {
        case HTCAPTION: SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam); break;
        case HTLEFT:
        case HTRIGHT:
        case HTTOP:
        case HTTOPLEFT:
        case HTTOPRIGHT:
        case HTBOTTOM:
        case HTBOTTOMLEFT:
        case HTBOTTOMRIGHT:
            // The hit codes from HTLEFT on run in the same order as the WMSZ codes, so a shift
            // converts them: HTTOPRIGHT is 14, and 14 - 10 + 1 is 5, WMSZ_TOPRIGHT.
            SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE | uint32_t(hit - HTLEFT + WMSZ_LEFT), lParam);
            break;
        case HTSIZE: SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, lParam); break;
        case HTCLOSE:
        case HTMINBUTTON:
        case HTMAXBUTTON:
        case HTHELP: TrackCaptionButton(hwnd, hit); break;
        case HTSYSMENU: ShowSystemMenu(hwnd, pt); break;
        case HTVSCROLL: TrackScrollBar(hwnd, SB_VERT, pt); break;
        case HTHSCROLL: TrackScrollBar(hwnd, SB_HORZ, pt); break;
        default: break;
        }
        return 0;
    }
    // Other double clicks are treated as a plain press, so the second of two quick clicks on a
    // button or scroll bar still counts.
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTCAPTION && (w->Style & WS_MAXIMIZEBOX))
            SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        else if (wParam == HTSYSMENU)
            SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        else
            return DefWindowProc(hwnd, WM_NCLBUTTONDOWN, wParam, lParam);
        return 0;
    case WM_NCRBUTTONUP:
        if (wParam == HTCAPTION || wParam == HTSYSMENU)
            ShowSystemMenu(hwnd, PointFromLParam(lParam));
        return 0;
    case WM_SYSCOMMAND: {
        uint32_t command = uint32_t(wParam) & 0xFFF0;
        switch (command) {
        case SC_MOVE:
        case SC_SIZE: {
            // The move starts where the mouse was when the message that led here was taken.
            Point start = GetMessagePos();
            RunMoveSizeLoop(hwnd, uint32_t(wParam), start);
            break;
        }
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE); break;
        case SC_KEYMENU:
            // Alt+Space, or F10 where a window has no menu bar: its own menu.
            if (LOWORD(lParam) == ' ' || LOWORD(lParam) == 0)
                ShowSystemMenu(hwnd, ClientToScreen(hwnd, {0, 0}));
            break;
        default: break;
        }
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Shift+F10 is tested before plain F10, which would open the system menu instead. Bit 29
        // of lParam says that Alt is down. Alt+F4 is posted, so closing starts after this key
        // message has been dealt with.
        if (wParam == VK_APPS || (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)))
            SendMessage(hwnd, WM_CONTEXTMENU, WPARAM(hwnd.Value), kContextMenuByKey);
        else if (msg == WM_SYSKEYDOWN && wParam == VK_F4 && (lParam & (LPARAM(1) << 29)))
            PostMessage(GetTopLevel(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        else if (msg == WM_SYSKEYDOWN && wParam == VK_F10 && !(GetKeyState(VK_CONTROL) & 0x8000))
            SendMessage(GetTopLevel(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    case WM_RBUTTONUP:
        SendMessage(hwnd, WM_CONTEXTMENU, WPARAM(hwnd.Value),
                    LParamFromPoint(ClientToScreen(hwnd, PointFromLParam(lParam))));
        return 0;
    case WM_CONTEXTMENU:
        // Unanswered, it goes to the parent, up to the window.
        if ((w->Style & WS_CHILD) && IsWindow(w->Parent))
            return SendMessage(w->Parent, msg, wParam, lParam);
        return 0;
    case WM_SYSCHAR:
        if (wParam == ' ' && (lParam & (LPARAM(1) << 29)))
            SendMessage(GetTopLevel(hwnd), WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return 0;
    case WM_MOUSEWHEEL:
        // The wheel climbs through child windows until one handles it or a window without WS_CHILD
        // is reached.
        if ((w->Style & WS_CHILD) && IsWindow(w->Parent))
            return SendMessage(w->Parent, msg, wParam, lParam);
        return 0;
    case WM_CANCELMODE:
        // Giving up the capture is what ends a move or size loop running for this window.
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    default: return 0;
    }
}

} // namespace vorlin::win
