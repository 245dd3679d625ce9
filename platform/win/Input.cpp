// Input: display events turned into window messages, focus, activation,
// capture, mouse-leave tracking, cursor and key state.
#include "platform/win/WindowManager.h"

#include "platform/gfx/Utf8.h"

namespace vorlin::win {

using namespace detail;

namespace {

// Dereferences Current() unchecked, so it may run only while a manager exists. The public
// functions below test Current() first; W() turns a missing manager into null instead.
Manager& M() { return *Current(); }
Window* W(HWND hwnd) { return Current() ? Current()->Find(hwnd) : nullptr; }

constexpr uint64_t kDoubleClickMs = 500;

// Queues a message stamped with the display's clock and a screen point, whatever coordinates
// lParam holds. A window that no longer exists gets nothing, which matters because routing sends
// messages whose handlers may destroy it.
void Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, Point pt)
{
    Manager& m = M();
    if (!m.Find(hwnd))
        return;
    m.Queue.push_back(MSG{hwnd, msg, wParam, lParam, m.Screen().NowMs(), pt});
}

HWND TopLevelForNative(display::NativeId id)
{
    Manager& m = M();
    for (HWND top : m.Get(m.Desktop()).Children)
        if (Window* t = m.Find(top); t && t->Native == id)
            return top;
    return {};
}

// Reads the KeyDown table, so RouteMouse must record the button and modifiers before building
// wParam. A left press therefore carries MK_LBUTTON, and its release does not.
uint32_t MouseKeys()
{
    Manager& m = M();
    uint32_t keys = 0;
    if (m.KeyDown[VK_LBUTTON])
        keys |= MK_LBUTTON;
    if (m.KeyDown[VK_RBUTTON])
        keys |= MK_RBUTTON;
    if (m.KeyDown[VK_MBUTTON])
        keys |= MK_MBUTTON;
    if (m.KeyDown[VK_SHIFT])
        keys |= MK_SHIFT;
    if (m.KeyDown[VK_CONTROL])
        keys |= MK_CONTROL;
    return keys;
}

// Overwrites the three modifier entries from the event's own mask, so a Shift released without a
// key event reaching us is corrected by the next mouse or key event.
void SetModifierKeys(uint32_t modifiers)
{
    Manager& m = M();
    m.KeyDown[VK_SHIFT] = modifiers & display::kModShift;
    m.KeyDown[VK_CONTROL] = modifiers & display::kModControl;
    m.KeyDown[VK_MENU] = modifiers & display::kModAlt;
}

// Posts the leave message a tracked window asked for, once.
void LeaveTracked(Point pt)
{
    Manager& m = M();
    if (!m.TrackLeave)
        return;
    Post(m.TrackLeave, m.TrackNonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0, pt);
    m.TrackLeave = {};
}

// The order matters: key state first, then the target and its leave message, then the sent
// questions (cursor, activation), and the mouse message itself is posted last. Everything sent
// runs a window procedure at once and may destroy the target, hence the repeated IsWindow tests.
void RouteMouse(const display::Event& e)
{
    Manager& m = M();
    Point pt = e.Position;
    uint32_t buttonKey = e.Button == display::MouseButton::Left    ? VK_LBUTTON
                         : e.Button == display::MouseButton::Right ? VK_RBUTTON
                                                                   : VK_MBUTTON;
    if (e.Kind == display::EventKind::MouseDown)
        m.KeyDown[buttonKey] = 1;
    else if (e.Kind == display::EventKind::MouseUp)
        m.KeyDown[buttonKey] = 0;
    SetModifierKeys(e.Modifiers);

    // Capture overrides the window under the pointer. The hit test is then skipped and the
    // position counts as client area, so the capturing window can receive client coordinates
    // outside its own bounds.
    HWND target = m.Capture ? m.Capture : WindowFromPoint(pt);
    if (!target) {
        if (m.MouseWindow && m.TrackLeave == m.MouseWindow)
            LeaveTracked(pt);
        m.MouseWindow = {};
        return;
    }
    int32_t hit = m.Capture ? HTCLIENT : int32_t(SendMessage(target, WM_NCHITTEST, 0, LParamFromPoint(pt)));
    if (!IsWindow(target))
        return;
    bool client = m.Capture || hit == HTCLIENT;
    // Leaving means changing window or crossing between client and non-client area of the same
    // one. Going from HTCLIENT to HTCAPTION gives true != false and counts; going from HTCAPTION
    // to HTCLOSE gives false != false and does not.
    if (target != m.MouseWindow || (m.MouseHit == HTCLIENT) != client) {
        if (m.TrackLeave == m.MouseWindow)
            LeaveTracked(pt);
        m.MouseWindow = target;
    }
    // Kept for TrackMouseEvent, which compares it with the area the caller wants tracked.
    m.MouseHit = client ? HTCLIENT : hit;
    Window* w = m.Find(target);
    // A disabled window gets no mouse message, but key state and leave tracking are already up to
    // date by now. A capturing window is exempt.
    if (!m.Capture && !IsWindowEnabled(target)) {
        SetCursor(IDC_ARROW);
        return;
    }

    UINT message;
    switch (e.Kind) {
    case display::EventKind::MouseMove: message = WM_MOUSEMOVE; break;
    case display::EventKind::MouseWheel: message = WM_MOUSEWHEEL; break;
    case display::EventKind::MouseDown:
        message = buttonKey == VK_LBUTTON ? WM_LBUTTONDOWN : buttonKey == VK_RBUTTON ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
        break;
    default: message = buttonKey == VK_LBUTTON ? WM_LBUTTONUP : buttonKey == VK_RBUTTON ? WM_RBUTTONUP : WM_MBUTTONUP;
    }

    // Sent rather than posted, so the cursor is settled before the mouse message is handled. It is
    // skipped under capture, leaving the shape to the capturing window.
    if (!m.Capture && (message == WM_MOUSEMOVE || e.Kind == display::EventKind::MouseDown))
        SendMessage(target, WM_SETCURSOR, WPARAM(target.Value), MAKELPARAM(hit, int32_t(message)));
    if (!IsWindow(target))
        return;

    if (e.Kind == display::EventKind::MouseDown) {
        HWND top = GetTopLevel(target);
        // Only a press outside the active top-level window asks about activation. The two "eat"
        // answers drop the press, MA_ACTIVATEANDEAT after activating and MA_NOACTIVATEANDEAT
        // without.
        if (!m.Capture && top != m.Active) {
            auto answer = uint32_t(SendMessage(target, WM_MOUSEACTIVATE, WPARAM(top.Value), MAKELPARAM(hit, int32_t(message))));
            if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT)
                SetActiveWindow(top);
            if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT || !IsWindow(target))
                return;
        }
        // A second press soon and near the first, on the same window, is a double click.
        Manager::Click& last = m.LastClick;
        // The time limit is inclusive: presses at 1000 and 1500 ms pair up, at 1000 and 1501 they
        // do not. The distance limit is half the system metric to either side of the first press.
        bool dbl = last.Window == target && last.Message == message && m.Screen().NowMs() - last.Time <= kDoubleClickMs
                   && std::abs(pt.X - last.Where.X) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2
                   && std::abs(pt.Y - last.Where.Y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        // Looked up again because the messages sent above may have destroyed the window.
        w = m.Find(target);
        bool classWants = w && w->Class && (w->Class->Info.style & CS_DBLCLKS);
        // Client double clicks need CS_DBLCLKS on the class; non-client ones are reported
        // regardless.
        if (dbl && (classWants || !client)) {
            message += 2; // WM_xBUTTONDOWN -> WM_xBUTTONDBLCLK
            // Forgetting the pair makes a third quick press start afresh, so four fast presses
            // give down, double, down, double.
            last = {};
        } else {
            last = {target, message, m.Screen().NowMs(), pt};
        }
    }

    if (message == WM_MOUSEWHEEL) {
        // The wheel message carries screen coordinates, even over the client area, and goes to the
        // window under the pointer or the capture, not to the focus.
        Post(target, message, MAKEWPARAM(int32_t(MouseKeys()), e.WheelDelta), LParamFromPoint(pt), pt);
        return;
    }
    if (client) {
        Point local = ScreenToClient(target, pt);
        Post(target, message, MouseKeys(), LParamFromPoint(local), pt);
    } else {
        // WM_MOUSEMOVE..WM_MBUTTONDBLCLK map onto WM_NCMOUSEMOVE..WM_NCMBUTTONDBLCLK.
        Post(target, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE, WPARAM(hit), LParamFromPoint(pt), pt);
    }
}

void RouteKey(const display::Event& e)
{
    Manager& m = M();
    bool down = e.Kind == display::EventKind::KeyDown;
    uint32_t vk = e.Key & 0xFF;
    SetModifierKeys(e.Modifiers);
    // Must run before KeyDown is updated: only a press from the up state flips the toggle, so
    // auto-repeat leaves it alone.
    if (down && !m.KeyDown[vk])
        m.KeyToggled[vk] ^= 1;
    bool wasDown = m.KeyDown[vk];
    m.KeyDown[vk] = down;
    HWND target = m.Focus ? m.Focus : m.Active;
    // Key state is already recorded at this point, so GetKeyState stays right even when no message
    // is posted.
    if (!target || e.Found)
        return;
    // Alt together with Control does not count as Alt. RouteText applies the same test, so key and
    // character messages agree.
    bool alt = (e.Modifiers & display::kModAlt) && !(e.Modifiers & display::kModControl);
    bool sys = alt || vk == VK_F10 || vk == VK_MENU;
    UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    // Bit 0 is a repeat count of one, bit 29 Alt, bit 30 the key was already down, bit 31 a
    // release. A first Alt+F4 press gives 0x20000001, a plain release 0xC0000001.
    LPARAM l = 1;
    if (alt)
        l |= LPARAM(1) << 29;
    if (wasDown || e.Repeat)
        l |= LPARAM(1) << 30;
    if (!down)
        l |= LPARAM(1) << 30 | LPARAM(uint32_t(1) << 31);
    Point pt = m.Screen().CursorPosition();
    Post(target, message, vk, l, pt);
    if (!down || alt)
        return;
    // Keys that type a control character.
    char32_t c = 0;
    if (vk == VK_RETURN || vk == VK_BACK || vk == VK_TAB || vk == VK_ESCAPE)
        c = vk;
    else if ((e.Modifiers & display::kModControl) && vk >= 'A' && vk <= 'Z')
        c = vk - 'A' + 1;
    if (c)
        Post(target, WM_CHAR, c, l, pt);
}

// Posts one message per decoded character, passing the whole char32_t in wParam rather than
// splitting it.
void RouteText(const display::Event& e)
{
    Manager& m = M();
    HWND target = m.Focus ? m.Focus : m.Active;
    if (!target)
        return;
    bool alt = (e.Modifiers & display::kModAlt) && !(e.Modifiers & display::kModControl);
    // Alt typed with the key, as the key messages say it.
    const LPARAM l = alt ? 1 | LPARAM(1) << 29 : 1;
    for (char32_t c : gfx::DecodeUtf8(e.Text))
        Post(target, alt ? WM_SYSCHAR : WM_CHAR, c, l, m.Screen().CursorPosition());
}

} // namespace

namespace detail {

// Input and close requests end up as queued messages, while activation, moves and size-state
// changes are applied at once through the window functions.
void RouteDisplayEvent(const display::Event& e)
{
    Manager& m = M();
    switch (e.Kind) {
    case display::EventKind::MouseMove:
    case display::EventKind::MouseDown:
    case display::EventKind::MouseUp:
    case display::EventKind::MouseWheel: RouteMouse(e); break;
    case display::EventKind::KeyDown:
    case display::EventKind::KeyUp: RouteKey(e); break;
    case display::EventKind::Text: RouteText(e); break;
    case display::EventKind::CloseRequest:
        // Posted as a system command, so the window's procedure decides whether to close.
        if (HWND top = TopLevelForNative(e.Window))
            Post(top, WM_SYSCOMMAND, SC_CLOSE, 0, m.Screen().CursorPosition());
        break;
    case display::EventKind::FocusGained: {
        // Menus and drop-down lists never become the active window, even
        // where the desktop hands them the keyboard (focus following the pointer).
        HWND top = TopLevelForNative(e.Window);
        auto style = uint32_t(GetWindowLong(top, GWL_STYLE));
        // WS_CAPTION is two style bits, so it is compared for equality: a popup with just a border
        // still counts as a popup.
        bool popup = (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION;
        if (top && top != m.Active && IsWindowEnabled(top) && !popup)
            SetActiveWindow(top);
        break;
    }
    case display::EventKind::FocusLost:
        // While a menu or list holds the mouse, its owner stays active.
        if (HWND top = TopLevelForNative(e.Window); top && top == m.Active && !m.Capture)
            SetActiveWindow({});
        break;
    case display::EventKind::Exposed:
        if (HWND top = TopLevelForNative(e.Window))
            if (Window* t = m.Find(top))
                MarkDirty(*t, t->Frame->Bounds());
        break;
    case display::EventKind::Moved:
        if (HWND top = TopLevelForNative(e.Window))
            SetWindowPos(top, kInsertTop, e.Position.X, e.Position.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    case display::EventKind::Minimized:
        // Skipping a window that is already iconic keeps an event that merely echoes our own state
        // change from minimizing again. Restored does the reverse.
        if (HWND top = TopLevelForNative(e.Window); top && !IsIconic(top))
            ShowWindow(top, SW_MINIMIZE);
        break;
    case display::EventKind::Restored:
        if (HWND top = TopLevelForNative(e.Window); top && IsIconic(top))
            ShowWindow(top, SW_RESTORE);
        break;
    case display::EventKind::MouseLeft:
        // While the mouse is captured, leaving the native window does not end the hover.
        if (!m.Capture) {
            if (m.TrackLeave == m.MouseWindow)
                LeaveTracked(e.Position);
            m.MouseWindow = {};
        }
        break;
    }
}

} // namespace detail

// Returns the previous focus, or null when hwnd is missing or disabled. Focusing a child of an
// inactive top-level window activates that window first.
HWND SetFocus(HWND hwnd)
{
    Manager* m = Current();
    if (!m)
        return {};
    HWND old = m->Focus;
    if (hwnd == old)
        return old;
    if (hwnd) {
        Window* w = m->Find(hwnd);
        if (!w || !IsWindowEnabled(hwnd))
            return {};
        HWND top = GetTopLevel(hwnd);
        if (top != m->Active) {
            SetActiveWindow(top);
            // A handler run during activation may already have put the focus here, and then
            // nothing is left to do. Otherwise the old focus is read again, since activation may
            // have cleared or moved it.
            if (m->Focus == hwnd)
                return old;
            old = m->Focus;
        }
    }
    // Stored before any message goes out, so a WM_KILLFOCUS handler sees the new focus. If that
    // handler moves the focus again, WM_SETFOCUS is not sent for this one.
    m->Focus = hwnd;
    if (IsWindow(old))
        SendMessage(old, WM_KILLFOCUS, WPARAM(hwnd.Value), 0);
    if (hwnd && m->Focus == hwnd)
        SendMessage(hwnd, WM_SETFOCUS, WPARAM(old.Value), 0);
    return old;
}

HWND GetFocus()
{
    return Current() ? Current()->Focus : HWND{};
}

// Accepts an enabled top-level window, or null to deactivate. The old window is told first, then a
// focus outside the new window is dropped, then the new window is raised and told. No focus is
// assigned here.
HWND SetActiveWindow(HWND hwnd)
{
    Manager* m = Current();
    if (!m)
        return {};
    HWND old = m->Active;
    if (hwnd == old)
        return old;
    if (hwnd) {
        Window* w = m->Find(hwnd);
        if (!w || !m->IsTopLevel(*w) || !IsWindowEnabled(hwnd))
            return {};
    }
    m->Active = hwnd;
    if (IsWindow(old)) {
        SendMessage(old, WM_NCACTIVATE, 0, 0);
        SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old)), LPARAM(hwnd.Value));
    }
    if (m->Focus && (!hwnd || GetTopLevel(m->Focus) != hwnd)) {
        HWND focus = m->Focus;
        m->Focus = {};
        SendMessage(focus, WM_KILLFOCUS, 0, 0);
    }
    // The handlers above may have activated another window, in which case this one must not be
    // told it is active.
    if (hwnd && m->Active == hwnd) {
        // SWP_NOACTIVATE keeps raising the window from asking for activation again.
        SetWindowPos(hwnd, kInsertTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SendMessage(hwnd, WM_NCACTIVATE, 1, 0);
        // RouteMouse records the button before asking about activation, so activation by a press
        // is seen here as a click.
        bool click = m->KeyDown[VK_LBUTTON] || m->KeyDown[VK_RBUTTON] || m->KeyDown[VK_MBUTTON];
        SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(click ? WA_CLICKACTIVE : WA_ACTIVE, IsIconic(hwnd)),
                    LPARAM(old.Value));
    }
    return old;
}

HWND GetActiveWindow()
{
    return Current() ? Current()->Active : HWND{};
}

bool SetForegroundWindow(HWND hwnd)
{
    if (!IsWindow(hwnd))
        return false;
    HWND top = GetTopLevel(hwnd);
    SetActiveWindow(top);
    // Looked up after activation, whose handlers may have destroyed the window.
    if (Window* t = W(top))
        M().Screen().RaiseNativeWindow(t->Native);
    return true;
}

HWND SetCapture(HWND hwnd)
{
    Manager* m = Current();
    if (!m || !m->Find(hwnd))
        return {};
    HWND old = m->Capture;
    m->Capture = hwnd;
    m->Screen().CaptureMouse(true);
    // Capturing again for the same window sends no WM_CAPTURECHANGED.
    if (old && old != hwnd)
        SendMessage(old, WM_CAPTURECHANGED, 0, LPARAM(hwnd.Value));
    return old;
}

bool ReleaseCapture()
{
    Manager* m = Current();
    if (!m)
        return false;
    HWND old = m->Capture;
    if (!old)
        return true;
    // Cleared before the message, so a handler that calls ReleaseCapture again finds nothing to
    // release and does not recurse.
    m->Capture = {};
    m->Screen().CaptureMouse(false);
    SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return true;
}

HWND GetCapture()
{
    return Current() ? Current()->Capture : HWND{};
}

// Holds a single request, so a new one replaces the last. LeaveTracked clears it when it fires,
// and the window must ask again for the next leave.
bool TrackMouseEvent(TRACKMOUSEEVENT& track)
{
    Manager* m = Current();
    if (!m)
        return false;
    if (track.dwFlags & TME_QUERY) {
        track.hwndTrack = m->TrackLeave;
        track.dwFlags = m->TrackLeave ? (TME_LEAVE | (m->TrackNonClient ? TME_NONCLIENT : 0)) : 0;
        return true;
    }
    if (!m->Find(track.hwndTrack))
        return false;
    bool nonClient = track.dwFlags & TME_NONCLIENT;
    if (track.dwFlags & TME_CANCEL) {
        // A cancel must match both window and area; otherwise the standing request remains.
        if (m->TrackLeave == track.hwndTrack && m->TrackNonClient == nonClient)
            m->TrackLeave = {};
        return true;
    }
    if (!(track.dwFlags & TME_LEAVE))
        return true;
    // With MouseHit at HTCLIENT, a client request gives true != false and counts as over; a
    // non-client request gives true != true and does not.
    bool over = m->MouseWindow == track.hwndTrack && ((m->MouseHit == HTCLIENT) != nonClient);
    if (!over) {
        // Not over it now: the leave is due at once.
        Post(track.hwndTrack, nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0, m->Screen().CursorPosition());
        return true;
    }
    m->TrackLeave = track.hwndTrack;
    m->TrackNonClient = nonClient;
    return true;
}

uint32_t SetCursor(uint32_t cursor)
{
    Manager* m = Current();
    if (!m)
        return 0;
    uint32_t old = m->Cursor;
    if (cursor == 0)
        cursor = IDC_ARROW;
    m->Cursor = cursor;
    using display::CursorShape;
    // Cursors not listed show an arrow, yet the value given is still what GetCursor returns.
    CursorShape shape = CursorShape::Arrow;
    switch (cursor) {
    case IDC_IBEAM: shape = CursorShape::IBeam; break;
    case IDC_WAIT: shape = CursorShape::Wait; break;
    case IDC_CROSS: shape = CursorShape::Cross; break;
    case IDC_SIZENWSE: shape = CursorShape::SizeNWSE; break;
    case IDC_SIZENESW: shape = CursorShape::SizeNESW; break;
    case IDC_SIZEWE: shape = CursorShape::SizeWE; break;
    case IDC_SIZENS: shape = CursorShape::SizeNS; break;
    case IDC_SIZEALL: shape = CursorShape::SizeAll; break;
    case IDC_NO: shape = CursorShape::No; break;
    case IDC_HAND: shape = CursorShape::Hand; break;
    case IDC_APPSTARTING: shape = CursorShape::AppStarting; break;
    default: break;
    }
    m->Screen().SetCursorShape(shape);
    return old;
}

uint32_t GetCursor()
{
    return Current() ? Current()->Cursor : 0;
}

Point GetCursorPos()
{
    return Current() ? Current()->Screen().CursorPosition() : Point{};
}

int16_t GetKeyState(uint32_t virtualKey)
{
    Manager* m = Current();
    if (!m || virtualKey > 255)
        return 0;
    // Bit 15 is down and bit 0 the toggle, so a held, toggled key gives 0x8001, negative as
    // int16_t. It reflects the events routed so far, not the keyboard at this instant.
    return int16_t((m->KeyDown[virtualKey] ? 0x8000 : 0) | (m->KeyToggled[virtualKey] & 1));
}

} // namespace vorlin::win
