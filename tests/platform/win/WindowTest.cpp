/*
 * Tests the window system apart from drawing: message order, handles, classes, subclassing,
 * queues, timers and geometry. Windows use the fixture's class, whose procedure logs each message
 * it receives, and the tests compare that log, often filtered, with an exact sequence. Sent
 * messages run inside the call, while posted ones and timers wait until ProcessPendingMessages is
 * called. Time moves only through AdvanceClock, so the timer results do not depend on the speed of
 * the machine.
 */
#include "WinFixture.h"

using namespace vorlin;
using namespace vorlin::win;
using namespace vorlin::win::testing;

using WindowTest = WinTest;

TEST_F(WindowTest, MessagesArriveInOrderOnCreateShowMoveSizeAndDestroy)
{
    // Only a filter for MessagesOf; the order of this list has no effect on the order of the
    // results.
    const std::vector<UINT> lifecycle = {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,  WM_SHOWWINDOW, WM_WINDOWPOSCHANGING,
                                         WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE, WM_DESTROY, WM_NCDESTROY,
                                         WM_PARENTNOTIFY};
    HWND top = TopLevel({100, 100, 500, 400}, WS_OVERLAPPEDWINDOW);
    HWND child = Child(top, {10, 10, 110, 60}, 0);
    // Both windows are created without WS_VISIBLE, so no WM_SHOWWINDOW appears. The parent's last
    // message comes from the creation of the child.
    EXPECT_EQ(MessagesOf(top, lifecycle),
              (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY}));
    EXPECT_EQ(MessagesOf(child, lifecycle), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));

    Log.clear();
    ShowWindow(child, SW_SHOW);
    // Showing changes neither position nor size, so the position pair arrives without WM_MOVE or
    // WM_SIZE.
    EXPECT_EQ(MessagesOf(child, lifecycle),
              (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
    Log.clear();
    MoveWindow(child, 20, 30, 100, 50);
    // The child is 100 by 50 already, so this is a pure move and its client area is not calculated
    // again. The next call keeps {20, 30} and changes only the size, which swaps WM_MOVE for
    // WM_NCCALCSIZE and WM_SIZE.
    EXPECT_EQ(MessagesOf(child, lifecycle), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}));
    Log.clear();
    MoveWindow(child, 20, 30, 120, 70);
    EXPECT_EQ(MessagesOf(child, lifecycle),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}));

    Log.clear();
    DestroyWindow(top);
    // WM_DESTROY goes parent first, WM_NCDESTROY child first.
    std::vector<std::pair<HWND, UINT>> order;
    // Goes through the log directly because the order between the two windows matters, and
    // MessagesOf looks at one window only.
    for (const Recorded& r : Log)
        if (r.Message == WM_DESTROY || r.Message == WM_NCDESTROY)
            order.emplace_back(r.Window, r.Message);
    EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{
                         {top, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}}));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowTest, ParentHearsOfChildrenComingAndGoing)
{
    HWND top = TopLevel({0, 0, 200, 200});
    HWND child = Child(top, {0, 0, 10, 10}, WS_VISIBLE, 42);
    DestroyWindow(child);
    std::vector<std::pair<uint16_t, uint16_t>> notes;
    for (const Recorded& r : Log)
        if (r.Window == top && r.Message == WM_PARENTNOTIFY)
            notes.emplace_back(LOWORD(r.WParam), HIWORD(r.WParam));
    // The low word of wParam names the event and the high word holds the child's id.
    EXPECT_EQ(notes, (std::vector<std::pair<uint16_t, uint16_t>>{{WM_CREATE, 42}, {WM_DESTROY, 42}}));
}

TEST_F(WindowTest, StaleHandlesFailQuietly)
{
    HWND top = TopLevel({0, 0, 100, 100});
    DestroyWindow(top);
    HWND again = TopLevel({0, 0, 100, 100});
    EXPECT_NE(again, top) << "a reused slot gets a new handle";
    EXPECT_FALSE(IsWindow(top));
    // Each call with the destroyed handle must return its own failure value and must not act on
    // the new window, even if that one took over the slot.
    EXPECT_EQ(SendMessage(top, WM_USER), 0);
    EXPECT_FALSE(PostMessage(top, WM_USER));
    EXPECT_FALSE(SetWindowText(top, "x"));
    EXPECT_EQ(GetWindowText(top), "");
    EXPECT_FALSE(DestroyWindow(top));
    EXPECT_EQ(GetWindowRect(top), Rect{});
    EXPECT_FALSE(SetProp(top, "a", 1));
    EXPECT_EQ(SetTimer(top, 1, 10), 0u);
    EXPECT_EQ(GetDC(top), nullptr);
    EXPECT_FALSE(IsWindow(HWND{}));
}

TEST_F(WindowTest, ClassesTextPropertiesAndStyles)
{
    WNDCLASS header;
    header.lpszClassName = "SysHeader32";
    EXPECT_TRUE(RegisterClass(header));
    EXPECT_FALSE(RegisterClass(header)) << "a class name is registered once";
    HWND top = TopLevel({0, 0, 300, 200}, WS_OVERLAPPEDWINDOW, "Vorlin 0.9");
    // Class names are found regardless of case, but GetClassName gives back the spelling used at
    // registration.
    HWND h = CreateWindowEx(0, "sysheader32", "", WS_CHILD, 0, 0, 100, 20, top);
    EXPECT_EQ(GetClassName(h), "SysHeader32");
    EXPECT_FALSE(CreateWindowEx(0, "NoSuchClass", "", 0, 0, 0, 1, 1, {}));
    EXPECT_FALSE(CreateWindowEx(0, "TestWindow", "", WS_CHILD, 0, 0, 1, 1, {})) << "a child needs a parent";

    EXPECT_EQ(GetWindowText(top), "Vorlin 0.9");
    EXPECT_TRUE(SetWindowText(top, "Спутник"));
    EXPECT_EQ(GetWindowText(top), "Спутник");
    EXPECT_EQ(fScreen->Native(1)->Title, "Спутник");

    EXPECT_TRUE(SetProp(top, "Skin", 7));
    // Property names ignore case as well: one value is set, read and removed under three
    // spellings. Removing returns the value, and a missing property reads as 0.
    EXPECT_EQ(GetProp(top, "SKIN"), 7);
    EXPECT_EQ(RemoveProp(top, "skin"), 7);
    EXPECT_EQ(GetProp(top, "Skin"), 0);

    Log.clear();
    SetWindowLong(top, GWL_STYLE, GetWindowLong(top, GWL_STYLE) | WS_VSCROLL);
    EXPECT_EQ(MessagesOf(top, {WM_STYLECHANGING, WM_STYLECHANGED}),
              (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
    Rect before = GetClientRect(top);
    // Changing the style does not yet move the client area; SWP_FRAMECHANGED makes the window
    // calculate it again, now with room for the scroll bar. The zeros are ignored because of
    // SWP_NOMOVE and SWP_NOSIZE.
    SetWindowPos(top, kInsertTop, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(GetClientRect(top).Width(), before.Width() - GetSystemMetrics(SM_CXVSCROLL));
    SetWindowLong(top, GWL_USERDATA, 1234);
    EXPECT_EQ(GetWindowLong(top, GWL_USERDATA), 1234);
    EXPECT_EQ(RegisterWindowMessage("SkinBroadcast"), RegisterWindowMessage("SkinBroadcast"));
    EXPECT_GE(RegisterWindowMessage("Other"), kFirstRegisteredMessage);
}

TEST_F(WindowTest, AChainOfThreeSubclassesPassesOnWhatItDoesNotConsume)
{
    HWND top = TopLevel({0, 0, 100, 100});
    std::vector<std::string> trail;
    // Each layer answers one private message and passes the rest on.
    auto layer = [&](const std::string& name, UINT own) {
        // The procedure to call next is known only after SetWindowProc returns, when the lambda
        // already exists. The shared holder lets the lambda see the value filled in afterwards; a
        // plain copy would have captured an empty one.
        auto previous = std::make_shared<WNDPROC>();
        *previous = SetWindowProc(top, MakeWindowProc([&trail, name, own, previous](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            // Keeps system messages that pass through the chain out of the trail.
            if (m >= WM_USER)
                trail.push_back(name);
            if (m == own)
                return LRESULT(own - WM_USER) * 10;
            return CallWindowProc(*previous, h, m, w, l);
        }));
    };
    layer("first", WM_USER + 1);
    layer("second", WM_USER + 2);
    layer("third", WM_USER + 3);
    // The layer installed last is called first. The message passes third and second and is
    // answered by first with 1 * 10; message 3 below stops at the outermost layer and gives 30.
    EXPECT_EQ(SendMessage(top, WM_USER + 1), 10);
    EXPECT_EQ(trail, (std::vector<std::string>{"third", "second", "first"}));
    trail.clear();
    EXPECT_EQ(SendMessage(top, WM_USER + 3), 30);
    EXPECT_EQ(trail, (std::vector<std::string>{"third"}));
    trail.clear();
    SendMessage(top, WM_USER + 9);
    EXPECT_EQ(trail, (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_EQ(Count(top, WM_USER + 9), 1u) << "the class procedure gets what nobody consumed";

    // A layer that takes itself out while running stays alive until it returns.
    auto inner = GetWindowProc(top);
    auto previous = std::make_shared<WNDPROC>();
    *previous = SetWindowProc(top, MakeWindowProc([previous, top, marker = std::string(1000, 'x')](HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_USER + 50) {
            // A local copy, so the procedure being restored does not depend on a capture of the
            // lambda that is being replaced.
            WNDPROC keep = *previous;
            SetWindowProc(top, keep); // unhook: this lambda's last owner is now the running call
            // marker is part of the lambda, so this reads the lambda's own storage after it was
            // unhooked.
            return LRESULT(marker.size());
        }
        return CallWindowProc(*previous, h, m, w, l);
    }));
    EXPECT_EQ(SendMessage(top, WM_USER + 50), 1000);
    EXPECT_EQ(GetWindowProc(top), inner);
}

TEST_F(WindowTest, SentMessagesNestAndPostedOnesQueue)
{
    HWND a = TopLevel({0, 0, 50, 50}), b = TopLevel({0, 0, 50, 50}), c = TopLevel({0, 0, 50, 50});
    std::vector<int> depth;
    Handlers[WM_USER] = [&](HWND h, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        depth.push_back(int(w));
        if (h == a)
            return SendMessage(b, WM_USER, w + 1) + 1;
        if (h == b)
            return SendMessage(c, WM_USER, w + 1) + 1;
        return 100;
    };
    // The calls nest: c answers 100, b adds 1 and a adds 1, which gives 102. The depth grows by
    // one with each send, hence 0, 1, 2.
    EXPECT_EQ(SendMessage(a, WM_USER, 0), 102);
    EXPECT_EQ(depth, (std::vector<int>{0, 1, 2}));

    Log.clear();
    PostMessage(b, WM_USER + 5, 1);
    PostMessage(a, WM_USER + 5, 2);
    EXPECT_EQ(Count(a, WM_USER + 5), 0u) << "posting does not call the procedure";
    ProcessPendingMessages();
    std::vector<WPARAM> seen;
    for (const Recorded& r : Log)
        if (r.Message == WM_USER + 5)
            seen.push_back(r.WParam);
    // The order is that of posting, across windows: b was first, although a is the older window.
    EXPECT_EQ(seen, (std::vector<WPARAM>{1, 2}));

    PostQuitMessage(3);
    MSG msg;
    // GetMessage returns false for WM_QUIT but still fills in the message, with the exit code in
    // wParam.
    EXPECT_FALSE(GetMessage(msg));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(WindowTest, TimersFollowTheControlledClock)
{
    HWND top = TopLevel({0, 0, 50, 50});
    SetTimer(top, 7, 100);
    ProcessPendingMessages();
    EXPECT_EQ(Count(top, WM_TIMER), 0u);
    fScreen->AdvanceClock(99);
    ProcessPendingMessages();
    EXPECT_EQ(Count(top, WM_TIMER), 0u);
    // 99 + 1 reaches the period of 100 exactly, and that is enough to fire.
    fScreen->AdvanceClock(1);
    ProcessPendingMessages();
    EXPECT_EQ(Count(top, WM_TIMER), 1u);
    fScreen->AdvanceClock(1000); // late: fires once, not ten times
    ProcessPendingMessages();
    EXPECT_EQ(Count(top, WM_TIMER), 2u);
    SetTimer(top, 8, 10);
    fScreen->AdvanceClock(100);
    ProcessPendingMessages();
    std::vector<WPARAM> ids;
    for (const Recorded& r : Log)
        if (r.Message == WM_TIMER)
            ids.push_back(r.WParam);
    // The first two entries are from the steps before. In the last step each timer fires once,
    // although ten periods of timer 8 went by, and 7 comes first even though 8 was due sooner.
    EXPECT_EQ(ids, (std::vector<WPARAM>{7, 7, 7, 8}));
    EXPECT_TRUE(KillTimer(top, 7));
    EXPECT_FALSE(KillTimer(top, 7));
    fScreen->AdvanceClock(500);
    ProcessPendingMessages();
    // Four so far and one more from timer 8; the killed timer 7 adds nothing.
    EXPECT_EQ(Count(top, WM_TIMER), 5u);
    DestroyWindow(top);
    fScreen->AdvanceClock(500);
    ProcessPendingMessages(); // the destroyed window's timer is gone with it
}

TEST_F(WindowTest, GeometryAndCoordinateMapping)
{
    HWND top = TopLevel({100, 50, 400, 300}, WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    int32_t frame = GetSystemMetrics(SM_CXDLGFRAME);
    int32_t caption = GetSystemMetrics(SM_CYCAPTION);
    EXPECT_EQ(GetWindowRect(top), (Rect{100, 50, 400, 300}));
    // The window is 300 by 250. The frame takes its width on both sides, but the caption takes
    // height only at the top, so it also moves the client origin down in the next check.
    EXPECT_EQ(GetClientRect(top), (Rect{0, 0, 300 - 2 * frame, 250 - 2 * frame - caption}));
    EXPECT_EQ(ClientToScreen(top, {0, 0}), (Point{100 + frame, 50 + frame + caption}));
    HWND child = CreateWindowEx(WS_EX_CLIENTEDGE, "TestWindow", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 20, 100, 80, top);
    // The client edge takes 2 pixels on each side, 4 per direction, and the vertical scroll bar
    // takes 17 from the width only, which leaves 79 by 76.
    EXPECT_EQ(GetClientRect(child), (Rect{0, 0, 100 - 4 - 17, 80 - 4}));
    Point screen = ClientToScreen(child, {5, 5});
    EXPECT_EQ(screen, (Point{100 + frame + 10 + 2 + 5, 50 + frame + caption + 20 + 2 + 5}));
    EXPECT_EQ(ScreenToClient(child, screen), (Point{5, 5}));
    // The child's position {10, 20} plus its edge of 2. The scroll bar does not shift the origin.
    EXPECT_EQ(MapWindowPoint(child, top, {0, 0}), (Point{12, 22}));
    EXPECT_EQ(WindowFromPoint(screen), child);
    EXPECT_EQ(WindowFromPoint(ClientToScreen(top, {200, 200})), top);
    EXPECT_EQ(WindowFromPoint({5, 5}), HWND{});
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetTopLevel(child), top);
    EXPECT_TRUE(IsChild(top, child));
    EnableWindow(child, false);
    EXPECT_EQ(WindowFromPoint(screen), top) << "a disabled child lets its parent take the point";
}

TEST_F(WindowTest, MinimiseMaximiseAndRestore)
{
    HWND top = TopLevel({100, 100, 500, 400});
    ShowWindow(top, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(top));
    Rect work = GetWorkArea();
    int32_t frame = GetSystemMetrics(SM_CXFRAME);
    // A maximised window reaches past the work area by the frame width on each side, so its sizing
    // frame lies outside.
    EXPECT_EQ(GetWindowRect(top), work.Inflated(frame, frame));
    ShowWindow(top, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(top));
    // The rectangle from before maximising must have been kept, since the restore call names none.
    EXPECT_EQ(GetWindowRect(top), (Rect{100, 100, 500, 400}));
    Log.clear();
    SendMessage(top, WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_TRUE(IsIconic(top));
    EXPECT_TRUE(fScreen->Native(1)->Minimized);
    ASSERT_EQ(Count(top, WM_SIZE), 1u);
    SendMessage(top, WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_FALSE(IsIconic(top));
    // The default handling of the close command ends in the window being destroyed, without a call
    // to DestroyWindow here.
    SendMessage(top, WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_FALSE(IsWindow(top));
}
