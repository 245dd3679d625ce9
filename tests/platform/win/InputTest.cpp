/*
 * Feeds mouse, key and text events into a headless display and checks what the window layer makes
 * of them: messages, focus, capture, moves, sizes, menus, scroll requests and cursors. A test
 * creates windows, injects a gesture and calls ProcessPendingMessages, then reads the fixture's
 * Log or the state of the windows. An entry in Handlers steps in for one message: a returned value
 * answers it, while nullopt leaves it to the default handling. Tests with several phases clear the
 * log between them, since counts run over everything recorded so far.
 */
#include "WinFixture.h"

using namespace vorlin;
using namespace vorlin::win;
using namespace vorlin::win::testing;

using InputTest = WinTest;

TEST_F(InputTest, MouseMessagesGoToTheWindowUnderTheMouseInClientCoordinates)
{
    HWND top = TopLevel({100, 100, 400, 300}, WS_POPUP | WS_VISIBLE);
    HWND child = Child(top, {10, 20, 110, 70});
    // The popup has no frame, so its client area starts at (100, 100) and the child's at (110,
    // 120). The click at (115, 126) is therefore (5, 6) to the child.
    Click({100 + 10 + 5, 100 + 20 + 6});
    ProcessPendingMessages();
    auto downs = MessagesOf(child, {WM_LBUTTONDOWN, WM_LBUTTONUP});
    EXPECT_EQ(downs, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    for (const Recorded& r : Log)
        if (r.Window == child && r.Message == WM_LBUTTONDOWN) {
            EXPECT_EQ(PointFromLParam(r.LParam), (Point{5, 6}));
            EXPECT_EQ(r.WParam & MK_LBUTTON, MK_LBUTTON);
        }
    EXPECT_EQ(Count(top, WM_LBUTTONDOWN), 0u);
    // A second click soon after is a double click (the class asks for them).
    Click({115, 126});
    ProcessPendingMessages();
    EXPECT_EQ(Count(child, WM_LBUTTONDBLCLK), 1u);
    // The fixture's clock moves on by 2000 before the third click, which makes it a plain press
    // again. The total is two presses, not three, because the second click arrived as a double
    // click in place of WM_LBUTTONDOWN.
    fScreen->AdvanceClock(2000);
    Click({115, 126});
    ProcessPendingMessages();
    EXPECT_EQ(Count(child, WM_LBUTTONDOWN), 2u) << "too late for a double click";
}

TEST_F(InputTest, CaptureKeepsTheMouseAndLeaveIsReportedOnce)
{
    HWND top = TopLevel({0, 0, 400, 300}, WS_POPUP | WS_VISIBLE);
    HWND a = Child(top, {0, 0, 100, 100}, WS_VISIBLE, 1);
    HWND b = Child(top, {200, 0, 300, 100}, WS_VISIBLE, 2);
    // Every move asks for a leave message again, as a window that tracks the mouse would. Two
    // moves inside a must still end in a single WM_MOUSELEAVE.
    Handlers[WM_MOUSEMOVE] = [&](HWND h, WPARAM, LPARAM) -> std::optional<LRESULT> {
        TRACKMOUSEEVENT t;
        t.dwFlags = TME_LEAVE;
        t.hwndTrack = h;
        TrackMouseEvent(t);
        return 0;
    };
    Move({50, 50});
    Move({60, 50});
    // Crossing into b sends a its leave message and arms one for b, which is left pending for the
    // capture below.
    Move({250, 50});
    ProcessPendingMessages();
    EXPECT_EQ(Count(a, WM_MOUSELEAVE), 1u);
    EXPECT_EQ(Count(b, WM_MOUSELEAVE), 0u);

    Log.clear();
    // The capture sends the next move to a although the point is outside both children. As a sits
    // at the origin of top, its client coordinates equal the screen's, (350, 250).
    SetCapture(a);
    Move({350, 250});
    ProcessPendingMessages();
    ASSERT_EQ(Count(a, WM_MOUSEMOVE), 1u);
    for (const Recorded& r : Log) {
        if (r.Window == a && r.Message == WM_MOUSEMOVE) {
            EXPECT_EQ(PointFromLParam(r.LParam), (Point{350, 250})) << "outside the window, in its coordinates";
        }
    }
    EXPECT_EQ(Count(b, WM_MOUSELEAVE), 1u) << "b lost the mouse to the capture";
    HWND other = Child(top, {0, 200, 10, 210});
    // The window that loses the capture is told, whether another window takes it, as here, or it
    // is released, as below.
    SetCapture(other);
    EXPECT_EQ(Count(a, WM_CAPTURECHANGED), 1u);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), HWND{});
    EXPECT_EQ(Count(other, WM_CAPTURECHANGED), 1u);
}

TEST_F(InputTest, KeysAndTypedTextGoToTheFocus)
{
    HWND top = TopLevel({0, 0, 200, 200});
    HWND edit = Child(top, {0, 0, 100, 20});
    HWND other = Child(top, {0, 30, 100, 50});
    SetFocus(edit);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(GetActiveWindow(), top);
    display::Event key;
    key.Kind = display::EventKind::KeyDown;
    key.Key = 'A';
    // The key press for A brings no character by itself: the characters come from the text event,
    // one WM_CHAR for each code point, while Return makes its own, 13. That leaves two WM_KEYDOWN
    // messages, for A and Return.
    fScreen->Inject(key);
    display::Event text;
    text.Kind = display::EventKind::Text;
    text.Text = "aЖ€";
    fScreen->Inject(text);
    key.Kind = display::EventKind::KeyDown;
    key.Key = VK_RETURN;
    fScreen->Inject(key);
    ProcessPendingMessages();
    std::vector<WPARAM> chars;
    for (const Recorded& r : Log)
        if (r.Window == edit && r.Message == WM_CHAR)
            chars.push_back(r.WParam);
    EXPECT_EQ(chars, (std::vector<WPARAM>{'a', 0x416, 0x20AC, 13}));
    EXPECT_EQ(Count(edit, WM_KEYDOWN), 2u);
    // The high bit means the key is down; no release of Return has been injected.
    EXPECT_TRUE(GetKeyState(VK_RETURN) & 0x8000);

    Log.clear();
    SetFocus(other);
    EXPECT_EQ(MessagesOf(edit, {WM_KILLFOCUS}).size(), 1u);
    EXPECT_EQ(MessagesOf(other, {WM_SETFOCUS}).size(), 1u);
    EnableWindow(other, false);
    EXPECT_EQ(GetFocus(), HWND{}) << "a disabled window loses the focus";
    // A disabled window can't take the focus back either, so SetFocus returns null and the focus
    // stays nowhere.
    EXPECT_EQ(SetFocus(other), HWND{});
    EXPECT_EQ(GetFocus(), HWND{});

    // Alt found held as a window takes the keyboard (pressed before, or
    // reported late) is held, but no key went down here: an open menu would
    // close on it.
    SetFocus(edit);
    Log.clear();
    display::Event found;
    found.Kind = display::EventKind::KeyDown;
    found.Key = VK_MENU;
    found.Modifiers = display::kModAlt;
    found.Found = true;
    fScreen->Inject(found);
    ProcessPendingMessages();
    EXPECT_TRUE(GetKeyState(VK_MENU) & 0x8000);
    EXPECT_EQ(MessagesOf(edit, {WM_SYSKEYDOWN, WM_KEYDOWN}).size(), 0u);
    // The release is marked as found too, and it clears the held state.
    found.Kind = display::EventKind::KeyUp;
    found.Modifiers = 0;
    fScreen->Inject(found);
    ProcessPendingMessages();
    EXPECT_FALSE(GetKeyState(VK_MENU) & 0x8000);

    // Alt+F4 closes the window through the default procedure.
    key.Key = VK_F4;
    key.Modifiers = display::kModAlt;
    fScreen->Inject(key);
    ProcessPendingMessages();
    EXPECT_FALSE(IsWindow(top));
}

// A right click, Shift+F10 and the Menu key ask the focus for its context
// menu, which climbs to the parent unanswered; F10 opens the window's menu.
TEST_F(InputTest, ContextMenusAndTheWindowMenuAreAskedFor)
{
    HWND top = TopLevel({100, 100, 400, 300}, WS_POPUP | WS_VISIBLE);
    HWND child = Child(top, {10, 20, 110, 70});
    SetFocus(child);
    std::vector<std::pair<HWND, LPARAM>> asked;
    // Returning nullopt lets the default handling pass the request on to the parent, so each
    // request is recorded twice, for child and then top, with the same LPARAM.
    Handlers[WM_CONTEXTMENU] = [&](HWND h, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        asked.push_back({h, l});
        return std::nullopt;
    };
    // -2 stands for "not asked" here and in the table, so that an LPARAM of 0, which F10 sends,
    // can be told apart from no message at all.
    LPARAM keyMenu = -2;
    Handlers[WM_SYSCOMMAND] = [&](HWND h, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        // The low four bits of the WPARAM of WM_SYSCOMMAND are for the system's own use and must
        // be masked off before comparing.
        if (h == top && (w & 0xFFF0) == SC_KEYMENU)
            keyMenu = l;
        return 0; // the menu itself stays shut
    };
    const LPARAM clicked = LParamFromPoint({100 + 10 + 5, 100 + 20 + 6});
    struct Case {
        const char* Name;
        std::function<void()> Ask;
        LPARAM Point;
        LPARAM KeyMenu;
    } cases[] = {
        {"right click", [&] { Down({115, 126}, display::MouseButton::Right); Up({115, 126}, display::MouseButton::Right); },
         clicked, -2},
        {"Shift+F10", [&] { fScreen->PressKey(VK_F10, display::kModShift); }, kContextMenuByKey, -2},
        {"Menu key", [&] { fScreen->PressKey(VK_APPS); }, kContextMenuByKey, -2},
        {"F10", [&] { fScreen->PressKey(VK_F10); }, -2, 0},
        {"Ctrl+F10", [&] { fScreen->PressKey(VK_F10, display::kModControl); }, -2, -2},
    };
    // Both records are reset for each case, so a request left from the one before can't satisfy
    // the next. Ctrl+F10 is the control case: it must ask for neither menu.
    for (const Case& c : cases) {
        asked.clear();
        keyMenu = -2;
        c.Ask();
        ProcessPendingMessages();
        using Asked = std::vector<std::pair<HWND, LPARAM>>;
        EXPECT_EQ(asked, c.Point == -2 ? Asked{} : (Asked{{child, c.Point}, {top, c.Point}})) << c.Name;
        EXPECT_EQ(keyMenu, c.KeyMenu) << c.Name;
    }
}

TEST_F(InputTest, NonClientHitTestingFollowsTheStyle)
{
    HWND top = TopLevel({100, 100, 500, 400}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Rect w = GetWindowRect(top);
    // The points on the buttons are counted in from the frame, so they hold for whatever frame
    // width the metrics give.
    int32_t frame = GetSystemMetrics(SM_CXFRAME);
    auto hit = [&](Point p) { return SendMessage(top, WM_NCHITTEST, 0, LParamFromPoint(p)); };
    struct Case {
        const char* Name;
        Point At;
        int32_t Expected;
    } cases[] = {
        {"client", ClientToScreen(top, {10, 10}), HTCLIENT},
        {"caption", {w.Left + 100, w.Top + frame + 5}, HTCAPTION},
        {"close button", {w.Right - frame - 10, w.Top + frame + 8}, HTCLOSE},
        {"maximise button", {w.Right - frame - 28, w.Top + frame + 8}, HTMAXBUTTON},
        {"minimise button", {w.Right - frame - 44, w.Top + frame + 8}, HTMINBUTTON},
        {"system menu icon", {w.Left + frame + 8, w.Top + frame + 8}, HTSYSMENU},
        {"left border", {w.Left + 1, w.Top + 200}, HTLEFT},
        {"bottom border", {w.Left + 200, w.Bottom - 1}, HTBOTTOM},
        {"top-left corner", {w.Left + 1, w.Top + 1}, HTTOPLEFT},
        {"bottom-right corner", {w.Right - 1, w.Bottom - 1}, HTBOTTOMRIGHT},
        {"outside", {w.Left - 5, w.Top}, HTNOWHERE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hit(c.At), c.Expected) << c.Name;
    // The title bar's buttons, as assistive technology asks for them, are
    // where the hit test finds them.
    TITLEBARINFOEX bar;
    ASSERT_EQ(SendMessage(top, WM_GETTITLEBARINFOEX, 0, LPARAM(&bar)), 1);
    // The indexes are fixed by TITLEBARINFOEX: 2 is minimise, 3 maximise, 4 help and 5 close. The
    // centre of each rectangle is sent back through the hit test, which ties the two answers
    // together without fixing any pixel positions.
    for (const auto& [index, expected] : {std::pair{2, HTMINBUTTON}, {3, HTMAXBUTTON}, {5, HTCLOSE}}) {
        ASSERT_FALSE(bar.rgrect[index].IsEmpty()) << index;
        const Rect& r = bar.rgrect[index];
        EXPECT_EQ(hit({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}), expected) << index;
    }
    EXPECT_TRUE(bar.rgstate[4] & STATE_SYSTEM_INVISIBLE) << "no help button";

    // A client edge and both scroll bars: 5 pixels in from the right or the bottom lies on a bar,
    // while 1 pixel in from the top-left corner is still the edge.
    HWND list = CreateWindowEx(WS_EX_CLIENTEDGE, "TestWindow", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 10,
                               10, 200, 150, top);
    Rect lr = GetWindowRect(list);
    EXPECT_EQ(SendMessage(list, WM_NCHITTEST, 0, LParamFromPoint({lr.Right - 5, lr.Top + 20})), HTVSCROLL);
    EXPECT_EQ(SendMessage(list, WM_NCHITTEST, 0, LParamFromPoint({lr.Left + 20, lr.Bottom - 5})), HTHSCROLL);
    EXPECT_EQ(SendMessage(list, WM_NCHITTEST, 0, LParamFromPoint({lr.Left + 1, lr.Top + 1})), HTBORDER);
}

TEST_F(InputTest, DraggingTheCaptionMovesTheWindow)
{
    HWND top = TopLevel({100, 100, 500, 400});
    Rect before = GetWindowRect(top);
    Point grab{before.Left + 100, before.Top + 10};
    // The press lands on the caption, and only the last move counts towards the result: (50, 25)
    // from the grab point, not the sum of both moves.
    Down(grab);
    Move({grab.X + 30, grab.Y + 20});
    Move({grab.X + 50, grab.Y + 25});
    Up({grab.X + 50, grab.Y + 25});
    ProcessPendingMessages();
    EXPECT_EQ(GetWindowRect(top), before.Offset(50, 25));
    // The display's own window has to follow as well, not just the rectangle the window layer
    // keeps.
    EXPECT_EQ(fScreen->Native(1)->ScreenRect, before.Offset(50, 25));
    EXPECT_EQ(MessagesOf(top, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}), (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
    EXPECT_EQ(GetCapture(), HWND{});
}

TEST_F(InputTest, AnyButtonOnTheClientSurfaceCanStartAMove)
{
    // The main window's trick: release the capture, then move by caption.
    HWND top = TopLevel({100, 100, 500, 400});
    // The move starts from inside the handler for the press, so it is the right button's release
    // that has to end it. The window shifts by (-40, 10), and the later move to (200, 200) from
    // the grab point must change nothing.
    Handlers[WM_RBUTTONDOWN] = [&](HWND h, WPARAM, LPARAM) -> std::optional<LRESULT> {
        ReleaseCapture();
        SendMessage(h, WM_SYSCOMMAND, SC_DRAGMOVE, 0);
        return 0;
    };
    Rect before = GetWindowRect(top);
    Point grab = ClientToScreen(top, {50, 50});
    Down(grab, display::MouseButton::Right);
    Move({grab.X - 40, grab.Y + 10});
    Up({grab.X - 40, grab.Y + 10}, display::MouseButton::Right);
    Move({grab.X + 200, grab.Y + 200}); // after the release: no more moving
    ProcessPendingMessages();
    EXPECT_EQ(GetWindowRect(top), before.Offset(-40, 10));
}

TEST_F(InputTest, SizingByTheBorderRespectsMinimumSize)
{
    HWND top = TopLevel({100, 100, 500, 400});
    Rect before = GetWindowRect(top);
    // One pixel inside the right side is on the sizing border. Dragging it by 60 moves the right
    // edge from 500 to 560 and leaves the other three alone.
    Point edge{before.Right - 1, before.Top + 150};
    Down(edge);
    Move({edge.X + 60, edge.Y});
    Up({edge.X + 60, edge.Y});
    ProcessPendingMessages();
    EXPECT_EQ(GetWindowRect(top), (Rect{100, 100, 560, 400}));
    Point left{100, 250};
    Down(left);
    // The window now spans 100 to 560, so a left edge at 550 would leave a width of 10. The width
    // stops at the minimum instead, and the right edge stays at 560 rather than being pushed
    // along.
    Move({550, 250}); // far past the right edge
    Up({550, 250});
    ProcessPendingMessages();
    EXPECT_EQ(GetWindowRect(top).Width(), GetSystemMetrics(SM_CXMINTRACK));
    EXPECT_EQ(GetWindowRect(top).Right, 560);
}

TEST_F(InputTest, CaptionButtonsActOnlyWhenReleasedOverThem)
{
    HWND top = TopLevel({100, 100, 500, 400});
    Rect w = GetWindowRect(top);
    int32_t frame = GetSystemMetrics(SM_CXFRAME);
    // The same offsets from the right edge as in the hit test cases: 10 for close and 44 for
    // minimise, past the frame.
    Point close{w.Right - frame - 10, w.Top + frame + 8};
    Down(close);
    Move({close.X - 200, close.Y + 100});
    Up({close.X - 200, close.Y + 100});
    ProcessPendingMessages();
    EXPECT_TRUE(IsWindow(top)) << "released elsewhere: nothing happens";
    Point minimise{w.Right - frame - 44, w.Top + frame + 8};
    Click(minimise);
    ProcessPendingMessages();
    EXPECT_TRUE(IsIconic(top));
    // Restoring brings the window back to its old place, so the point worked out for the close
    // button before still fits.
    ShowWindow(top, SW_RESTORE);
    Click(close);
    ProcessPendingMessages();
    EXPECT_FALSE(IsWindow(top));
}

TEST_F(InputTest, SystemMenuChoosesACommand)
{
    HWND top = TopLevel({100, 100, 500, 400});
    Rect w = GetWindowRect(top);
    int32_t frame = GetSystemMetrics(SM_CXFRAME);
    Point icon{w.Left + frame + 8, w.Top + frame + 8};
    // The menu opens under the icon; the last item is Close.
    fScreen->SetIdleHandler([&, step = 0]() mutable {
        if (step++ > 0)
            return false;
        display::Event key;
        key.Kind = display::EventKind::KeyDown;
        key.Key = VK_UP; // from nothing selected, up wraps to the last item
        fScreen->Inject(key);
        key.Key = VK_RETURN;
        fScreen->Inject(key);
        return true;
    });
    Down(icon);
    Up(icon);
    ProcessPendingMessages();
    EXPECT_FALSE(IsWindow(top));
}

TEST_F(InputTest, ScrollBarStateAndTracking)
{
    HWND top = TopLevel({0, 0, 400, 400}, WS_POPUP | WS_VISIBLE);
    HWND list = Child(top, {0, 0, 200, 200});
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 20;
    // The last position is nMax - nPage + 1 = 99 - 20 + 1 = 80, where the final page just fills
    // the view, so 500 is cut down to 80.
    si.nPos = 500;
    EXPECT_EQ(SetScrollInfo(list, SB_VERT, si, true), 80) << "the position is kept inside the range";
    EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) << "a range larger than the page shows the bar";
    EXPECT_EQ(GetClientRect(list).Width(), 200 - GetSystemMetrics(SM_CXVSCROLL));
    SCROLLBARINFO sbi;
    ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, sbi));
    // The bar is 17 pixels wide and takes the right side, 200 - 17 = 183 onwards. With the
    // position at its maximum, the thumb rests against the lower arrow, so its bottom is also at
    // 183.
    EXPECT_EQ(sbi.rcScrollBar, (Rect{183, 0, 200, 200}));
    EXPECT_EQ(sbi.rgstate[0], 0u);
    EXPECT_EQ(sbi.xyThumbBottom, 200 - 17);

    // Clicks on the arrows and the page areas become scroll requests.
    std::vector<uint32_t> requests;
    // The handler records the request and never changes the position, so the thumb stays at the
    // bottom for both clicks.
    Handlers[WM_VSCROLL] = [&](HWND, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        requests.push_back(LOWORD(w));
        return 0;
    };
    // y 5 is in the upper arrow. y 60, in the next click, is on the track above the thumb and so
    // asks for a page up. Releasing the button adds SB_ENDSCROLL each time.
    Click({190, 5});
    ProcessPendingMessages();
    EXPECT_EQ(requests, (std::vector<uint32_t>{SB_LINEUP, SB_ENDSCROLL}));
    requests.clear();
    Click({190, 60});
    ProcessPendingMessages();
    EXPECT_EQ(requests, (std::vector<uint32_t>{SB_PAGEUP, SB_ENDSCROLL}));

    EnableScrollBar(list, SB_VERT, ESB_DISABLE_BOTH);
    GetScrollBarInfo(list, OBJID_VSCROLL, sbi);
    // Entry 0 is the state of the whole bar and entry 1 that of its upper arrow.
    EXPECT_EQ(sbi.rgstate[0], STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(sbi.rgstate[1], STATE_SYSTEM_UNAVAILABLE);

    si.fMask = SIF_RANGE | SIF_PAGE;
    // 0 to 10 makes 11 units, fewer than the page of 20 still set in si, so there is nothing to
    // scroll.
    si.nMax = 10;
    SetScrollInfo(list, SB_VERT, si, true);
    EXPECT_FALSE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) << "a range that fits hides the bar";
    // With SIF_DISABLENOSCROLL the same short range must leave the bar in view but unavailable,
    // instead of hiding it.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
    ShowScrollBar(list, SB_VERT, true);
    SetScrollInfo(list, SB_VERT, si, true);
    GetScrollBarInfo(list, OBJID_VSCROLL, sbi);
    EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(sbi.rgstate[0], STATE_SYSTEM_UNAVAILABLE);
}

TEST_F(InputTest, ThumbDraggingReportsTrackPositions)
{
    HWND top = TopLevel({0, 0, 400, 400}, WS_POPUP | WS_VISIBLE);
    HWND list = Child(top, {0, 0, 200, 217});
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMax = 99;
    si.nPage = 50;
    SetScrollInfo(list, SB_VERT, si, true);
    // Track 217 - 34 = 183 pixels, thumb 91: 92 pixels of travel for 50 positions.
    std::vector<std::pair<uint32_t, int32_t>> requests;
    Handlers[WM_VSCROLL] = [&](HWND, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        // The position travels in the high word as 16 bits, hence the cast that keeps its sign.
        requests.emplace_back(LOWORD(w), int16_t(HIWORD(w)));
        return 0;
    };
    // y 30 is on the thumb, which runs from 17 to 108 at position 0. Moving 46 of the 92 pixels
    // gives 50 * 46 / 92 = 25; y 400 is far below the track and is held at the last position, 50.
    // The release reports that position once more as final, then ends the scroll.
    Down({190, 30});
    Move({190, 30 + 46});
    Move({190, 400});
    Up({190, 400});
    ProcessPendingMessages();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0], (std::pair<uint32_t, int32_t>{SB_THUMBTRACK, 25}));
    EXPECT_EQ(requests[1], (std::pair<uint32_t, int32_t>{SB_THUMBTRACK, 50}));
    EXPECT_EQ(requests[2], (std::pair<uint32_t, int32_t>{SB_THUMBPOSITION, 50}));
    EXPECT_EQ(requests[3].first, SB_ENDSCROLL);
}

TEST_F(InputTest, CursorFollowsTheHitTestAndTheClipboardKeepsText)
{
    // A class with its own cursor, to show that over a child the child's class decides, while the
    // frame shows sizing arrows and the rest of the client area the plain arrow.
    WNDCLASS edit;
    edit.lpszClassName = "TestEdit";
    edit.hCursor = IDC_IBEAM;
    RegisterClass(edit);
    HWND top = TopLevel({100, 100, 500, 400});
    HWND field = CreateWindowEx(0, "TestEdit", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, top);
    Rect w = GetWindowRect(top);
    struct Case {
        Point At;
        display::CursorShape Expected;
    } cases[] = {
        {{w.Left + 1, w.Top + 200}, display::CursorShape::SizeWE},
        {{w.Left + 200, w.Bottom - 1}, display::CursorShape::SizeNS},
        {{w.Right - 1, w.Bottom - 1}, display::CursorShape::SizeNWSE},
        {ClientToScreen(field, {5, 5}), display::CursorShape::IBeam},
        {ClientToScreen(top, {300, 200}), display::CursorShape::Arrow},
    };
    for (const Case& c : cases) {
        Move(c.At);
        ProcessPendingMessages();
        EXPECT_EQ(fScreen->Cursor(), c.Expected) << c.At.X << "," << c.At.Y;
    }
    // Letters outside ASCII show that the text comes back with its encoding unharmed.
    EXPECT_TRUE(SetClipboardText("Галактика 2000"));
    EXPECT_EQ(GetClipboardText(), "Галактика 2000");
}

TEST_F(InputTest, TheDoubleClickDistanceGrowsWithTheScale)
{
    // The cases sit on both sides of the limit, 2 pixels for each unit of scale: at scale 2,
    // clicks 4 apart still pair up and clicks 5 apart don't.
    const struct {
        double Scale;
        int32_t Apart; // pixels between the two clicks
        bool Double;
    } cases[] = {{1, 2, true}, {1, 3, false}, {2, 4, true}, {2, 5, false}, {3, 6, true}, {3, 7, false}};
    HWND top = TopLevel({0, 0, 400, 300}, WS_POPUP | WS_VISIBLE);
    HWND child = Child(top, {0, 0, 200, 200});
    for (const auto& c : cases) {
        fScreen->SetScale(c.Scale);
        // Lets the double-click time run out, so the first click of this case can't pair with the
        // last one of the case before.
        fScreen->AdvanceClock(2000);
        Log.clear();
        Click({50, 50});
        // The second click is shifted by the same amount on both axes, right and up, and stays
        // well inside the child even at 7 pixels.
        Click({50 + c.Apart, 50 - c.Apart});
        ProcessPendingMessages();
        EXPECT_EQ(Count(child, WM_LBUTTONDBLCLK), c.Double ? 1u : 0u) << c.Scale << " x, " << c.Apart << " apart";
        EXPECT_EQ(GetSystemMetrics(SM_CXDRAG), int32_t(4 * c.Scale)) << "the drag threshold at " << c.Scale;
    }
    fScreen->SetScale(1);
}
