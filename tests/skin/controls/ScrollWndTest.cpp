/*
 * Checks the scroll bar arithmetic with plain numbers, then the skinned bars of windows on the
 * headless display. Plain creates a window whose procedure logs what reaches it in gSent, Attach
 * puts a scroll object over it, and OnBar with MouseAt aims injected mouse events at a part of a
 * bar. The tests then read the logged scroll codes, the shared Tracking() state and captured
 * pixels. Tests that count messages clear gSent just before the action, so that earlier moves and
 * set-up do not count.
 */
#include "skin/controls/sScrollTracking.h"

#include "platform/ui/ListView.h"
#include "skin/core/sConst.h"
#include "tests/skin/controls/SkinnedControlFixture.h"

namespace vorlin::skin {
namespace {

using display::EventKind;
using display::MouseButton;
using namespace win;

// What the plain window under the object was sent.
struct Sent {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
};
// Global because the window procedure is a free function with no fixture to reach. Windows of the
// plain class share it, parent and child alike, and entries stand in order of arrival.
std::vector<Sent> gSent;
// Children asking this window for its background (command 5) get this.
Bitmap* gParentBackground = nullptr;

constexpr const char* kPlainClass = "VorlinScrollTestWindow";

LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l)
{
    gSent.push_back({msg, w, l});
    // Answered only when a test has set a bitmap. The reply goes through the structure that lParam
    // points to, and a null lParam is tolerated. Without a bitmap the command falls through to
    // DefWindowProc.
    if (msg == SM_CORVCMD && CommandOf(w) == AC_GETCACHE && gParentBackground) {
        if (l)
            *reinterpret_cast<TsParentCacheInfo*>(intptr_t(l)) = {gParentBackground, 0, 0, true};
        return 0;
    }
    return DefWindowProc(hwnd, msg, w, l);
}

class ScrollWndTest : public testing::SkinnedControlTest {
protected:
    void SetUp() override
    {
        SkinnedControlTest::SetUp();
        if (!IsClassRegistered(kPlainClass)) {
            WNDCLASS cls;
            cls.lpszClassName = kPlainClass;
            cls.lpfnWndProc = MakeWindowProc(&PlainProc);
            cls.hbrBackground = gfx::clWindow;
            RegisterClass(cls);
        }
        gSent.clear();
        gParentBackground = nullptr;
        form->Show();
        App->ProcessMessages();
    }
    void TearDown() override
    {
        // The objects go first, while their windows and the manager they were created with still
        // exist; the base TearDown deletes the form and the manager. Tracking() is shared between
        // objects, so it is reset to keep a press or hot state from reaching the next test.
        objects.clear();
        Tracking() = ScrollTracking{};
        SkinnedControlTest::TearDown();
    }

    // Creates a child of the form, or of parent when one is given, with a border and a range of 0
    // to 99 with page 10 on each bar asked for. The last reachable position is therefore 99 - 10 +
    // 1 = 90, which the drag test relies on.
    HWND Plain(Rect bounds, uint32_t bars = WS_VSCROLL, HWND parent = {}, uint32_t exStyle = 0)
    {
        HWND h = CreateWindowEx(exStyle, kPlainClass, "", WS_CHILD | WS_VISIBLE | WS_BORDER | bars, bounds.Left, bounds.Top,
                                bounds.Width(), bounds.Height(), parent ? parent : form->HandleValue());
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        si.nMax = 99;
        si.nPage = 10;
        for (int32_t bar : {SB_HORZ, SB_VERT})
            if (bars & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))
                SetScrollInfo(h, bar, si, false);
        return h;
    }
    // The object stays owned by objects. The returned reference holds until that vector is
    // cleared, since growing it moves only the pointers. Messages are pumped before the caller
    // measures anything.
    TcvScrollWnd& Attach(HWND h)
    {
        objects.push_back(TcvScrollWnd::Create<TcvEditWnd>(h, true, manager.get()));
        App->ProcessMessages();
        return *objects.back();
    }
    // A point on a bar, along it from its start, in screen coordinates.
    Point OnBar(TcvScrollWnd& o, int32_t kind, int32_t along)
    {
        // BarRect is relative to the window's outer corner, frame included, so the origin of the
        // window rectangle is added and not that of the client area. Across the bar the point sits
        // in the middle.
        const Rect r = o.BarRect(o.Bar(kind));
        const Point origin = GetWindowRect(o.Handle()).TopLeft();
        return kind ? Point{origin.X + r.Left + r.Width() / 2, origin.Y + r.Top + along}
                    : Point{origin.X + r.Left + along, origin.Y + r.Top + r.Height() / 2};
    }
    void MouseAt(EventKind kind, Point screen, MouseButton button = MouseButton::Left)
    {
        display::Event e;
        e.Kind = kind;
        e.Position = screen;
        e.Button = button;
        Screen->Inject(e);
        App->ProcessMessages();
    }
    // Moves the display's own clock, so timers can be tested to the millisecond without sleeping;
    // the pump then delivers what fell due.
    void Wait(uint64_t ms)
    {
        Screen->AdvanceClock(ms);
        App->ProcessMessages();
    }
    // For scroll messages the low word of wParam is the code and the high word the position. Other
    // messages still give one entry each, which is all Count needs.
    static std::vector<uint32_t> Codes(UINT msg)
    {
        std::vector<uint32_t> codes;
        for (const Sent& s : gSent)
            if (s.Msg == msg)
                codes.push_back(LOWORD(s.WParam));
        return codes;
    }
    static size_t Count(UINT msg) { return Codes(msg).size(); }
    // The window as presented, frame included.
    static Bitmap Look(HWND h)
    {
        PresentAll();
        return CaptureWindow(h);
    }

    std::vector<std::unique_ptr<TcvScrollWnd>> objects;
};

TEST(ScrollBarGeometry, ThumbLengthAndPlace)
{
    // The thumb travels over the track minus its own length. With range 0 to 99 and page 10 it is
    // 200 * 10 / 100 = 20 long and has 180 pixels for positions 0 to 90, so position 45 starts at
    // 17 + 180 * 45 / 90 = 107.
    struct Case {
        int32_t min, max;
        uint32_t page;
        int32_t pos, track, arrow, minThumb;
        int32_t start, length; // start includes the arrow
    } cases[] = {
        {0, 99, 10, 0, 200, 17, 6, 17, 20},     // a tenth of the range: a tenth of the track
        {0, 99, 10, 90, 200, 17, 6, 197, 20},   // the last position: the thumb ends at the track's end
        {0, 99, 10, 45, 200, 17, 6, 107, 20},   // halfway
        {0, 9999, 10, 0, 200, 17, 6, 17, 6},    // a tiny page: the smallest grabbable thumb
        {0, 99, 0, 0, 200, 17, 6, 17, 17},      // no page: an arrow-long thumb
        {10, 109, 10, 10, 200, 17, 6, 17, 20},  // ranges need not start at 0
        {0, 99, 10, 500, 200, 17, 6, 197, 20},  // a position past the end stays on the track
    };
    for (const Case& c : cases) {
        SCROLLINFO i;
        i.nMin = c.min, i.nMax = c.max, i.nPage = c.page, i.nPos = c.pos;
        const ThumbPlace t = ComputeThumb(i, c.track + 2 * c.arrow, c.arrow, c.minThumb);
        EXPECT_TRUE(t.Valid);
        EXPECT_EQ(t.Length, c.length) << c.max << " page " << c.page;
        EXPECT_EQ(t.Start, c.start) << c.max << " pos " << c.pos;
    }
    SCROLLINFO empty;
    // An nMax below nMin is a range without positions, so there is no thumb to place.
    empty.nMin = 5, empty.nMax = 4;
    EXPECT_FALSE(ComputeThumb(empty, 234, 17, 6).Valid);
}

TEST(ScrollBarGeometry, DraggedThumbPositions)
{
    // The inverse of ComputeThumb, except that the offset passed in leaves out the arrow. The
    // travel of 200 - 20 = 180 pixels covers 90 positions, so offset 90 gives 45; with nMin 10 the
    // end gives 10 + 90 = 100.
    SCROLLINFO i;
    i.nMin = 0, i.nMax = 99, i.nPage = 10;
    EXPECT_EQ(PositionOfThumb(i, 0, 200, 20), 0);
    EXPECT_EQ(PositionOfThumb(i, 180, 200, 20), 90); // the end: nMax - nPage + 1
    EXPECT_EQ(PositionOfThumb(i, 90, 200, 20), 45);
    i.nMin = 10, i.nMax = 109;
    EXPECT_EQ(PositionOfThumb(i, 180, 200, 20), 100);
    i.nMin = 0, i.nMax = 99, i.nPage = 0; // without a page the end is nMax
    EXPECT_EQ(PositionOfThumb(i, 183, 200, 17), 99);
}

TEST_F(ScrollWndTest, AttachesReframesAndDrawsTheBarFromTheSkin)
{
    HWND h = Plain({10, 10, 160, 260});
    const Rect clientBefore = GetClientRect(h);
    const Bitmap plain = Look(h);
    TcvScrollWnd& o = Attach(h);
    EXPECT_EQ(TcvScrollWnd::FromWindow(h), &o);
    EXPECT_TRUE(o.Bar(1).Shown);
    EXPECT_FALSE(o.Bar(0).Shown);
    EXPECT_EQ(o.InsetLeft, 1);
    // The window is 150 wide; the border takes one pixel on each side and the bar its thickness.
    // The height must not change, since only a vertical bar is shown.
    EXPECT_EQ(GetClientRect(h).Width(), 150 - 2 - o.Bar(1).Thickness());
    EXPECT_EQ(GetClientRect(h).Height(), clientBefore.Height());
    // The bar's pixels now come from the skin.
    const Bitmap skinned = Look(h);
    const Rect bar = o.BarRect(o.Bar(1));
    int32_t differing = 0;
    for (int32_t y = bar.Top; y < bar.Bottom; y += 3)
        for (int32_t x = bar.Left; x < bar.Right; x += 3)
            differing += plain.GetPixel(x, y) != skinned.GetPixel(x, y);
    EXPECT_GT(differing, 100);
    // The window's thumb is where the geometry says.
    const ThumbPlace t = o.Thumb(o.Bar(1));
    EXPECT_EQ(t.Length, ComputeThumb(o.Bar(1).Info, bar.Height(), o.Bar(1).ArrowLength(), 6).Length);
}

TEST_F(ScrollWndTest, EachPartOfABarSendsItsCode)
{
    HWND h = Plain({10, 10, 160, 260});
    TcvScrollWnd& o = Attach(h);
    // Position 45 puts the thumb in mid-track, with a page area on both sides. PlainProc sets no
    // new position in answer to the codes, so the offsets worked out here hold for all four parts.
    SetScrollPos(h, SB_VERT, 45, true);
    const ThumbPlace t = o.Thumb(o.Bar(1));
    const int32_t length = o.BarRect(o.Bar(1)).Height();
    const struct {
        int32_t along;
        uint32_t code;
    } parts[] = {{3, SB_LINEUP}, {length - 3, SB_LINEDOWN}, {t.Start - 5, SB_PAGEUP}, {t.Start + t.Length + 5, SB_PAGEDOWN}};
    for (const auto& part : parts) {
        gSent.clear();
        MouseAt(EventKind::MouseMove, OnBar(o, 1, part.along));
        MouseAt(EventKind::MouseDown, OnBar(o, 1, part.along));
        MouseAt(EventKind::MouseUp, OnBar(o, 1, part.along));
        EXPECT_EQ(Codes(WM_VSCROLL), (std::vector<uint32_t>{part.code, SB_ENDSCROLL})) << part.along;
    }
}

TEST_F(ScrollWndTest, ALeftScrollBarSitsLeftOfTheClient)
{
    HWND h = Plain(Rect::FromSize(10, 10, 150, 150), WS_VSCROLL | WS_HSCROLL, {}, WS_EX_LEFTSCROLLBAR);
    TcvScrollWnd& o = Attach(h);
    const int32_t thickness = o.Bar(1).Thickness();
    EXPECT_EQ(o.BarRect(o.Bar(1)), (Rect{1, 1, 1 + thickness, 149 - o.Bar(0).Thickness()}));
    EXPECT_EQ(o.BarRect(o.Bar(0)).Left, 1 + thickness);
    const Point client = ClientToScreen(h, {0, 0});
    EXPECT_EQ(client.X - GetWindowRect(h).Left, 1 + thickness);
}

TEST_F(ScrollWndTest, AHorizontalBarNeedsItsThicknessOfClient)
{
    const int32_t thickness = GetSystemMetrics(SM_CYHSCROLL);
    // The heights straddle the limit: a client exactly as high as the bar still shows it and is
    // left with height 0, while one pixel less hides the bar and keeps the whole height. The 2
    // added below is the border.
    for (auto [clientHeight, shown] : {std::pair{thickness + 10, true}, {thickness, true}, {thickness - 1, false}}) {
        HWND h = Plain(Rect::FromSize(10, 10, 200, clientHeight + 2), WS_HSCROLL);
        TcvScrollWnd& o = Attach(h);
        EXPECT_EQ(o.Bar(0).Shown, shown) << clientHeight;
        EXPECT_EQ(GetClientRect(h).Height(), shown ? clientHeight - thickness : clientHeight);
        DestroyWindow(h);
    }
}

TEST_F(ScrollWndTest, HoldingAnArrowRepeatsAfterTheFirstDelay)
{
    HWND h = Plain({10, 10, 160, 260});
    TcvScrollWnd& o = Attach(h);
    const Rect bar = o.BarRect(o.Bar(1));
    const Point down = OnBar(o, 1, bar.Height() - 3);
    MouseAt(EventKind::MouseMove, down);
    gSent.clear();
    MouseAt(EventKind::MouseDown, down);
    EXPECT_EQ(Codes(WM_VSCROLL), std::vector<uint32_t>{SB_LINEDOWN}); // at once
    EXPECT_EQ(Tracking().PressedPart, spSecondArrow);
    Wait(299);
    EXPECT_EQ(Count(WM_VSCROLL), 1u);
    Wait(1);
    EXPECT_EQ(Count(WM_VSCROLL), 2u); // after 300 ms
    Wait(55);
    EXPECT_EQ(Count(WM_VSCROLL), 3u);
    Wait(55);
    EXPECT_EQ(Count(WM_VSCROLL), 4u); // every 55 ms
    // Off the arrow nothing is sent and the arrow shows up again.
    MouseAt(EventKind::MouseMove, OnBar(o, 1, bar.Height() / 2));
    // Leaving the arrow suspends the press without ending it. Coming back resumes the repeats
    // within one 55 ms interval, with no new button press and no second first delay.
    EXPECT_EQ(Tracking().PressedUnderCursor, spNone);
    Wait(55);
    Wait(55);
    EXPECT_EQ(Count(WM_VSCROLL), 4u);
    MouseAt(EventKind::MouseMove, down);
    Wait(55);
    EXPECT_EQ(Count(WM_VSCROLL), 5u);
    MouseAt(EventKind::MouseUp, down);
    EXPECT_EQ(Codes(WM_VSCROLL).back(), SB_ENDSCROLL);
    EXPECT_EQ(Tracking().PressedWindow, nullptr);
    EXPECT_FALSE(GetCapture());
    Wait(500);
    // Five SB_LINEDOWN and one SB_ENDSCROLL make six; the 500 ms wait shows that no repeat
    // outlives the release.
    EXPECT_EQ(Count(WM_VSCROLL), 6u);
    // Every scroll message came between commands 51 and 52.
    std::vector<uint32_t> order;
    for (const Sent& s : gSent)
        if (s.Msg == WM_VSCROLL)
            order.push_back(0);
        else if (s.Msg == SM_CORVCMD && (CommandOf(s.WParam) == AC_BEFORESCROLLING || CommandOf(s.WParam) == AC_AFTERSCROLLING))
            order.push_back(CommandOf(s.WParam));
    // A 0 in order stands for a scroll message and other values are command numbers, so the six
    // messages give 18 entries, read in threes. A missing or nested command would shift the
    // triples and fail.
    for (size_t i = 0; i < order.size(); i += 3)
        EXPECT_EQ((std::vector<uint32_t>{order[i], order[i + 1], order[i + 2]}),
                  (std::vector<uint32_t>{AC_BEFORESCROLLING, 0, AC_AFTERSCROLLING}));
}

TEST_F(ScrollWndTest, DraggingTheThumbToTheEndTracksToTheLastPage)
{
    HWND h = Plain({10, 10, 160, 260});
    TcvScrollWnd& o = Attach(h);
    const ThumbPlace t = o.Thumb(o.Bar(1));
    const Rect bar = o.BarRect(o.Bar(1));
    const Point grab = OnBar(o, 1, t.Start + t.Length / 2);
    MouseAt(EventKind::MouseMove, grab);
    gSent.clear();
    MouseAt(EventKind::MouseDown, grab);
    EXPECT_TRUE(Tracking().Dragging);
    EXPECT_EQ(Count(WM_VSCROLL), 0u);
    MouseAt(EventKind::MouseMove, {grab.X, grab.Y + 40});
    // Being 30 pixels off to the side must not cancel the drag, and going past the end must not
    // push the position beyond the last page, so the tracked value stops at 90.
    MouseAt(EventKind::MouseMove, {grab.X + 30, grab.Y + bar.Height() + 50}); // past the end, off the bar
    std::vector<int32_t> tracked;
    for (const Sent& s : gSent)
        if (s.Msg == WM_VSCROLL && LOWORD(s.WParam) == SB_THUMBTRACK)
            tracked.push_back(HIWORD(s.WParam));
    ASSERT_EQ(tracked.size(), 2u);
    EXPECT_GT(tracked[0], 0);
    EXPECT_EQ(tracked.back(), 99 - 10 + 1);
    // The window holds the track position for readers of the bar.
    SCROLLINFO si;
    si.fMask = SIF_TRACKPOS;
    GetScrollInfo(h, SB_VERT, si);
    EXPECT_EQ(si.nTrackPos, 90);
    MouseAt(EventKind::MouseUp, {grab.X, grab.Y + bar.Height()});
    const std::vector<uint32_t> codes = Codes(WM_VSCROLL);
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
    EXPECT_EQ(HIWORD(std::find_if(gSent.rbegin(), gSent.rend(), [](const Sent& s) {
                         return s.Msg == WM_VSCROLL && LOWORD(s.WParam) == SB_THUMBPOSITION;
                     })->WParam),
              90);
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
}

TEST_F(ScrollWndTest, AHotPartChangeRepaintsTheBar)
{
    HWND h = Plain({10, 10, 160, 260});
    TcvScrollWnd& o = Attach(h);
    const Rect bar = o.BarRect(o.Bar(1));
    const ThumbPlace t = o.Thumb(o.Bar(1));
    const Bitmap before = Look(h);
    MouseAt(EventKind::MouseMove, OnBar(o, 1, t.Start + t.Length / 2));
    Wait(20);
    EXPECT_EQ(Tracking().HotWindow, &o);
    EXPECT_EQ(Tracking().HotPart, spThumb);
    const Bitmap hotThumb = Look(h);
    // Counts over a stretch measured from the bar's top. Look captures the frame too, so the
    // window coordinates of BarRect index the bitmap directly.
    auto differs = [&](const Bitmap& a, const Bitmap& b, int32_t from, int32_t to) {
        int32_t n = 0;
        for (int32_t y = bar.Top + from; y < bar.Top + to; ++y)
            for (int32_t x = bar.Left; x < bar.Right; ++x)
                n += a.GetPixel(x, y) != b.GetPixel(x, y);
        return n;
    };
    EXPECT_GT(differs(before, hotThumb, t.Start, t.Start + t.Length), 0);
    MouseAt(EventKind::MouseMove, OnBar(o, 1, 3)); // onto the up arrow
    Wait(20);
    EXPECT_EQ(Tracking().HotPart, spFirstArrow);
    const Bitmap hotArrow = Look(h);
    // Compared with the first picture and not the previous one: the thumb must be back to its
    // normal look while the arrow now differs.
    EXPECT_EQ(differs(before, hotArrow, t.Start, t.Start + t.Length), 0);
    EXPECT_GT(differs(before, hotArrow, 0, o.Bar(1).ArrowLength()), 0);
    MouseAt(EventKind::MouseMove, {5, 5}); // away: the hot state ends
    Wait(20);
    EXPECT_EQ(Tracking().HotWindow, nullptr);
    EXPECT_EQ(differs(before, Look(h), 0, bar.Height()), 0);
}

TEST_F(ScrollWndTest, RightAndMiddleClicksOnABarAreSwallowed)
{
    HWND h = Plain({10, 10, 160, 260});
    TcvScrollWnd& o = Attach(h);
    const Point p = OnBar(o, 1, 60);
    for (MouseButton b : {MouseButton::Right, MouseButton::Middle}) {
        gSent.clear();
        MouseAt(EventKind::MouseMove, p, b);
        MouseAt(EventKind::MouseDown, p, b);
        MouseAt(EventKind::MouseUp, p, b);
        for (UINT m : {WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_NCMBUTTONDOWN, WM_NCMBUTTONUP, WM_CONTEXTMENU, WM_VSCROLL})
            EXPECT_EQ(Count(m), 0u) << std::hex << m;
    }
}

TEST_F(ScrollWndTest, ADestroyedWindowsObjectDetachesAndANewOneAttaches)
{
    HWND h = Plain({10, 10, 160, 260});
    TcvScrollWnd& first = Attach(h);
    MouseAt(EventKind::MouseMove, OnBar(first, 1, 60));
    Wait(20);
    ASSERT_EQ(Tracking().HotWindow, &first);
    DestroyWindow(h);
    // Destroying the window detaches the object but does not free it. The hot state has to be
    // dropped as well, or Tracking() would keep pointing at an object its owner is about to free.
    EXPECT_TRUE(first.Detached());
    EXPECT_EQ(Tracking().HotWindow, nullptr);
    objects.clear(); // the owner frees it
    HWND again = Plain({10, 10, 160, 260});
    TcvScrollWnd& second = Attach(again);
    EXPECT_FALSE(second.Detached());
    EXPECT_EQ(TcvScrollWnd::FromWindow(again), &second);
    MouseAt(EventKind::MouseMove, OnBar(second, 1, 3));
    gSent.clear();
    MouseAt(EventKind::MouseDown, OnBar(second, 1, 3));
    MouseAt(EventKind::MouseUp, OnBar(second, 1, 3));
    EXPECT_EQ(Codes(WM_VSCROLL), (std::vector<uint32_t>{SB_LINEUP, SB_ENDSCROLL}));
    // Freed while attached, it gives the window its own procedure back.
    const Point arrow = OnBar(second, 1, 3);
    objects.clear();
    EXPECT_EQ(TcvScrollWnd::FromWindow(again), nullptr);
    gSent.clear();
    // Sent to a point on the arrow, the hit test must reach PlainProc exactly once, as it does for
    // a window with no object over it.
    SendMessage(again, WM_NCHITTEST, 0, LParamFromPoint(arrow));
    EXPECT_EQ(Count(WM_NCHITTEST), 1u);
}

TEST_F(ScrollWndTest, ADisabledBarIsFadedOverTheParentsBackground)
{
    // A parent that offers a plain background of its own.
    Bitmap background(400, 300);
    const Color parentColour = gfx::MakeColor(200, 40, 40);
    gfx::DeviceContext(&background).FillRect({0, 0, 400, 300}, parentColour);
    // The parent is of the plain class too, so its PlainProc answers the request for a background
    // with this bitmap.
    HWND parent = Plain({0, 0, 390, 290}, 0);
    gParentBackground = &background;
    HWND h = Plain({10, 10, 160, 260}, WS_VSCROLL, parent);
    TcvScrollWnd& o = Attach(h);
    const Rect bar = o.BarRect(o.Bar(1));
    const Bitmap enabled = Look(h);
    EnableScrollBar(h, SB_VERT, ESB_DISABLE_BOTH);
    // A wParam of 1 asks for the whole frame to be redrawn, so the disabled look is painted before
    // the capture.
    SendMessage(h, WM_NCPAINT, 1, 0);
    EXPECT_FALSE(o.Bar(1).Enabled());
    const Bitmap disabled = Look(h);
    int32_t checked = 0;
    for (int32_t y = bar.Top + 2; y < bar.Top + o.Bar(1).ArrowLength() - 2; y += 2)
        for (int32_t x = bar.Left + 2; x < bar.Right - 2; x += 2) {
            const Color on = enabled.GetPixel(x, y), off = disabled.GetPixel(x, y);
            for (int shift : {0, 8, 16}) {
                // Each channel is four tenths of the enabled bar and six tenths of the parent,
                // with 5 added for rounding: 200 over a parent value of 40 gives (800 + 240 + 5) /
                // 10 = 104. A difference of 2 is allowed for rounding in the blend.
                const int expected = (((on >> shift) & 0xFF) * 4 + ((parentColour >> shift) & 0xFF) * 6 + 5) / 10;
                EXPECT_NEAR(int((off >> shift) & 0xFF), expected, 2) << x << "," << y;
            }
            ++checked;
        }
    // Keeps the test from passing on an arrow too small to give samples.
    EXPECT_GT(checked, 10);
    // A disabled bar takes no press.
    gSent.clear();
    MouseAt(EventKind::MouseMove, OnBar(o, 1, 3));
    MouseAt(EventKind::MouseDown, OnBar(o, 1, 3));
    MouseAt(EventKind::MouseUp, OnBar(o, 1, 3));
    EXPECT_EQ(Count(WM_VSCROLL), 0u);
}

TEST_F(ScrollWndTest, TheCornerBetweenTwoBarsSizesThePanelOnlyInItsParentsCorner)
{
    const Rect client = GetClientRect(form->HandleValue());
    // Its right and bottom edges coincide with those of the form's client area, which is what
    // turns the square between its bars into a size grip. The other panel ends well short of them.
    HWND inCorner = Plain({client.Right - 150, client.Bottom - 120, client.Right, client.Bottom}, WS_VSCROLL | WS_HSCROLL);
    HWND elsewhere = Plain({10, 10, 160, 130}, WS_VSCROLL | WS_HSCROLL);
    for (auto [h, expected] : {std::pair{inCorner, HTBOTTOMRIGHT}, {elsewhere, HTNOWHERE}}) {
        TcvScrollWnd& o = Attach(h);
        const Rect v = o.BarRect(o.Bar(1)), hb = o.BarRect(o.Bar(0));
        const Point origin = GetWindowRect(h).TopLeft();
        // The square lies where the column of the vertical bar meets the row of the horizontal
        // one, so x comes from one rectangle and y from the other.
        const Point corner{origin.X + v.Left + 3, origin.Y + hb.Top + 3};
        const LRESULT hit = SendMessage(h, WM_NCHITTEST, 0, LParamFromPoint(corner));
        if (expected == HTBOTTOMRIGHT)
            EXPECT_EQ(hit, HTBOTTOMRIGHT);
        else
            EXPECT_NE(hit, HTBOTTOMRIGHT);
        EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, LParamFromPoint({origin.X + v.Left + 3, origin.Y + v.Top + 30})),
                  HTVSCROLL);
    }
}

TEST_F(ScrollWndTest, AListViewScrollsByRowsWhileItsThumbIsDragged)
{
    auto* list = Add<ui::TListView>({10, 10, 250, 210});
    list->SetViewStyle(ui::TViewStyle::vsReport);
    list->Columns()->Add()->SetCaption("Receiver");
    (*list->Columns())[0]->SetWidth(200);
    for (int i = 0; i < 200; ++i)
        list->Items().Add()->Caption = "Receiver " + std::to_string(i);
    App->ProcessMessages();
    // Built directly over a platform list view and held by this test, not by objects, so it is
    // reset at the end while the list's window still exists.
    auto object = TcvScrollWnd::Create<TcvListViewWnd>(list->HandleValue(), true, manager.get());
    App->ProcessMessages();
    ASSERT_TRUE(object->Header());
    TcvScrollBar& bar = object->Bar(1);
    ASSERT_TRUE(bar.Shown);
    const ThumbPlace t = object->Thumb(bar);
    const Point origin = GetWindowRect(list->HandleValue()).TopLeft();
    const Rect r = object->BarRect(bar);
    const Point grab{origin.X + r.Left + r.Width() / 2, origin.Y + r.Top + t.Start + t.Length / 2};
    MouseAt(EventKind::MouseMove, grab);
    MouseAt(EventKind::MouseDown, grab);
    MouseAt(EventKind::MouseMove, {grab.X, grab.Y + 30});
    const int32_t tracked = Tracking().LastPosition;
    EXPECT_GT(tracked, 0);
    EXPECT_EQ(GetScrollPos(list->HandleValue(), SB_VERT), tracked); // the list followed the thumb
    MouseAt(EventKind::MouseUp, {grab.X, grab.Y + 30});
    EXPECT_EQ(GetScrollPos(list->HandleValue(), SB_VERT), tracked);
    // The header is painted from the skin, not in the platform's button face.
    const Bitmap look = Look(object->Header());
    EXPECT_NE(look.GetPixel(look.Width() - 3, look.Height() / 2), gfx::ColorToRGB(gfx::clBtnFace));
    object.reset();
}

} // namespace
} // namespace vorlin::skin
