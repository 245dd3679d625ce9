/*
 * Checks painting from invalidation to presented pixel on a headless display: windows get fill
 * colours, messages are pumped, and single pixels are compared. Most reads go through At, which
 * captures the top-level window, while some tests look at the display's own record of the frame,
 * its shape or the pixels it lends. PaintSolid only stores a colour that the WM_PAINT handler
 * looks up later, so a pixel that keeps its old colour proves its area was not painted again.
 * Where messages are counted, Log is cleared first so that earlier paints do not add to the count.
 */
#include "WinFixture.h"

using namespace vorlin;
using namespace vorlin::win;
using namespace vorlin::win::testing;

namespace {

constexpr gfx::Color kRed = gfx::MakeColor(255, 0, 0);
constexpr gfx::Color kBlue = gfx::MakeColor(0, 0, 255);
constexpr gfx::Color kGreen = gfx::MakeColor(0, 255, 0);

// The colour at a client point of a window, read from what was presented.
gfx::Color At(display::HeadlessDisplay& screen, HWND hwnd, Point client)
{
    // The capture covers the whole top-level window, frame included, so the client point goes
    // through screen coordinates and then loses the window's origin. For a child at {10, 10} in a
    // frameless window at {0, 0}, client point {5, 5} is read at bitmap pixel (15, 15).
    HWND top = GetTopLevel(hwnd);
    Point s = ClientToScreen(hwnd, client);
    Rect tr = GetWindowRect(top);
    const auto* native = screen.Native(1);
    (void)native;
    gfx::Bitmap shot = CaptureWindow(top);
    return shot.GetPixel(s.X - tr.Left, s.Y - tr.Top);
}

} // namespace

// Adds the solid paint handler to the fixture. A window without a colour still falls through to
// DefWindowProc.
class PaintTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        EnableSolidPainting();
    }
};

TEST_F(PaintTest, ChildrenAreClippedOutOfAClipChildrenParent)
{
    HWND top = TopLevel({0, 0, 300, 200}, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND child = Child(top, {50, 50, 150, 100});
    PaintSolid(top, kRed);
    PaintSolid(child, kBlue);
    ProcessPendingMessages();
    EXPECT_EQ(At(*fScreen, top, {10, 10}), kRed);
    EXPECT_EQ(At(*fScreen, top, {60, 60}), kBlue);
    // Right and bottom edges are exclusive: the child covers x 50 to 149 and y 50 to 99, so {149,
    // 99} is its last pixel and {150, 100} already belongs to the parent.
    EXPECT_EQ(At(*fScreen, top, {149, 99}), kBlue);
    EXPECT_EQ(At(*fScreen, top, {150, 100}), kRed);
    // The parent repainting everything does not touch the child.
    PaintSolid(top, kGreen);
    InvalidateRect(top, nullptr, true);
    Log.clear();
    ProcessPendingMessages();
    EXPECT_EQ(At(*fScreen, top, {10, 10}), kGreen);
    EXPECT_EQ(At(*fScreen, top, {60, 60}), kBlue);
    EXPECT_EQ(Count(child, WM_PAINT), 0u) << "a clip-children parent's invalidation stays its own";
    // The presented frame matches.
    EXPECT_GT(fScreen->Native(1)->PresentCount, 0);
    // The popup has no frame, so client and frame coordinates agree and no conversion is needed.
    EXPECT_EQ(fScreen->Native(1)->Presented.GetPixel(10, 10), kGreen);
}

TEST_F(PaintTest, OnlyTheInvalidPartIsPaintedAndSiblingsClip)
{
    HWND top = TopLevel({0, 0, 300, 200}, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND lower = Child(top, {10, 10, 110, 110}, WS_VISIBLE | WS_CLIPSIBLINGS, 1);
    HWND upper = Child(top, {60, 60, 160, 160}, WS_VISIBLE | WS_CLIPSIBLINGS, 2);
    // The stacking order decides who owns the overlap, which runs from {60, 60} to {110, 110}.
    BringWindowToTop(upper);
    PaintSolid(top, kRed);
    PaintSolid(lower, kBlue);
    PaintSolid(upper, kGreen);
    ProcessPendingMessages();
    EXPECT_EQ(At(*fScreen, top, {70, 70}), kGreen) << "the upper sibling wins where they overlap";
    EXPECT_EQ(At(*fScreen, top, {20, 20}), kBlue);

    Rect painted;
    // Handlers holds one entry per message, so this replaces the solid handler for all three
    // windows, not just for lower.
    Handlers[WM_PAINT] = [&](HWND h, WPARAM, LPARAM) -> std::optional<LRESULT> {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, ps);
        if (h == lower)
            painted = ps.rcPaint;
        dc->FillRect(GetClientRect(h), kRed); // tries to paint everything
        EndPaint(h, ps);
        return 0;
    };
    Rect part{0, 0, 20, 20};
    // The rectangle is in the client coordinates of lower, and rcPaint must come back as exactly
    // this rectangle.
    InvalidateRect(lower, &part, false);
    ProcessPendingMessages();
    EXPECT_EQ(painted, part);
    // The handler filled the whole client area, so only the clipping of the BeginPaint context can
    // keep {30, 30} blue; {5, 5} lies inside the 20 by 20 part.
    EXPECT_EQ(At(*fScreen, lower, {5, 5}), kRed);
    EXPECT_EQ(At(*fScreen, lower, {30, 30}), kBlue) << "outside the update region nothing changes";
}

TEST_F(PaintTest, WindowRegionsClipPaintingAndHitTesting)
{
    HWND top = TopLevel({0, 0, 300, 200}, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND child = Child(top, {0, 0, 100, 100});
    PaintSolid(top, kRed);
    PaintSolid(child, kBlue);
    // An L shape: the top-right quarter is cut away.
    gfx::Region shape = gfx::Region::FromRects({{0, 0, 50, 100}, {50, 50, 100, 100}});
    SetWindowRgn(child, shape);
    ProcessPendingMessages();
    EXPECT_EQ(At(*fScreen, top, {10, 10}), kBlue);
    // {75, 25} is in neither rectangle: the first ends at x 50 and the second starts at y 50. Hit
    // testing below must agree with painting on the same point.
    EXPECT_EQ(At(*fScreen, top, {75, 25}), kRed) << "the parent shows where the region is cut away";
    EXPECT_EQ(At(*fScreen, top, {75, 75}), kBlue);
    EXPECT_EQ(WindowFromPoint(ClientToScreen(top, {75, 25})), top);
    EXPECT_EQ(WindowFromPoint(ClientToScreen(top, {75, 75})), child);
    EXPECT_EQ(GetWindowRgn(child), shape);

    // A top-level region shapes the real window.
    gfx::Region round = gfx::Region::FromRects({{10, 0, 290, 1}, {0, 1, 300, 200}});
    SetWindowRgn(top, round);
    // An assertion that stops the test, because the next line dereferences the shape.
    ASSERT_TRUE(fScreen->Native(1)->Shape);
    EXPECT_EQ(*fScreen->Native(1)->Shape, round);
    // The first row of the region starts at x 10, so {1, 0} is inside the window's rectangle but
    // outside its shape, and no other window lies behind it.
    EXPECT_EQ(WindowFromPoint({1, 0}), HWND{});
}

TEST_F(PaintTest, AShapeSetWithoutRedrawRepaintsOnlyWhatItUncoversOrAdds)
{
    HWND top = TopLevel({0, 0, 300, 200}, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND child = Child(top, {10, 10, 110, 110});
    PaintSolid(top, kRed);
    PaintSolid(child, kBlue);
    ProcessPendingMessages();
    // Corners cut away (as a skinned button does at its first paint): the
    // parent paints those corners again, nothing else, and the window not at all.
    PaintSolid(top, kGreen);
    Log.clear();
    // The two rectangles form a cross that leaves out a 5 by 5 square at each corner. The child
    // sits at {10, 10}, so parent point {11, 11} is child point {1, 1}, in the cut top-left
    // corner.
    SetWindowRgn(child, gfx::Region::FromRects({{5, 0, 95, 100}, {0, 5, 100, 95}}), false);
    ProcessPendingMessages();
    EXPECT_EQ(Count(child, WM_PAINT), 0u);
    EXPECT_EQ(At(*fScreen, top, {11, 11}), kGreen) << "a cut corner shows the parent";
    // The parent's colour is green by now, so red here means these pixels date from the first
    // paint.
    EXPECT_EQ(At(*fScreen, top, {200, 150}), kRed) << "the rest of the parent was not painted again";
    EXPECT_EQ(At(*fScreen, top, {60, 60}), kBlue);
    // The shape taken away: the window paints the corners it shows again.
    Log.clear();
    // An empty optional removes the region. The corners go back to the child, which therefore gets
    // the one WM_PAINT.
    SetWindowRgn(child, std::nullopt, false);
    ProcessPendingMessages();
    EXPECT_EQ(Count(child, WM_PAINT), 1u);
    EXPECT_EQ(At(*fScreen, top, {11, 11}), kBlue);
    EXPECT_EQ(At(*fScreen, top, {200, 150}), kRed);
}

TEST_F(PaintTest, RedrawWindowFlagsAndSuspendedRedraw)
{
    HWND top = TopLevel({0, 0, 200, 200}, WS_POPUP | WS_VISIBLE);
    HWND child = Child(top, {0, 0, 50, 50});
    ProcessPendingMessages();
    Log.clear();
    // RDW_UPDATENOW paints before the call returns, so the counts are checked without pumping
    // messages.
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(Count(top, WM_PAINT), 1u);
    EXPECT_EQ(Count(child, WM_PAINT), 1u);
    EXPECT_EQ(Count(top, WM_NCPAINT), 1u);
    EXPECT_EQ(Count(top, WM_ERASEBKGND), 0u) << "no erase without RDW_ERASE";

    Log.clear();
    // Asks for a WM_PAINT although nothing is invalid; without RDW_UPDATENOW it arrives only when
    // messages are pumped.
    RedrawWindow(top, nullptr, nullptr, RDW_INTERNALPAINT);
    ProcessPendingMessages();
    EXPECT_EQ(Count(top, WM_PAINT), 1u);

    Log.clear();
    // While redraw is off, even an explicit invalidation must not lead to a WM_PAINT.
    SendMessage(top, WM_SETREDRAW, 0);
    InvalidateRect(top, nullptr, true);
    ProcessPendingMessages();
    EXPECT_EQ(Count(top, WM_PAINT), 0u);
    SendMessage(top, WM_SETREDRAW, 1);
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(Count(top, WM_PAINT), 1u);
    EXPECT_EQ(Count(top, WM_ERASEBKGND), 1u);
}

TEST_F(PaintTest, PrintDrawsTheWholeTreeIntoAnyContext)
{
    HWND top = TopLevel({0, 0, 120, 100}, WS_POPUP | WS_VISIBLE | WS_BORDER);
    HWND child = Child(top, {10, 10, 40, 40});
    Handlers[WM_PRINTCLIENT] = [&](HWND h, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        // WM_PRINTCLIENT carries the target context in wParam, so the window draws there and not
        // through BeginPaint.
        reinterpret_cast<HDC>(w)->FillRect(GetClientRect(h), h == child ? kBlue : kRed);
        return 0;
    };
    gfx::Bitmap target(120, 100);
    gfx::DeviceContext dc(&target);
    SendMessage(top, WM_PRINT, reinterpret_cast<WPARAM>(&dc), PRF_NONCLIENT | PRF_CLIENT | PRF_CHILDREN);
    EXPECT_EQ(target.GetPixel(0, 0), gfx::ColorToRGB(gfx::clWindowFrame)) << "the border";
    EXPECT_EQ(target.GetPixel(5, 5), kRed);
    // The sum is the border of 1, the child's offset of 10 and 5 pixels into the child, which
    // gives pixel (16, 16).
    EXPECT_EQ(target.GetPixel(1 + 10 + 5, 1 + 10 + 5), kBlue);
    ShowWindow(top, SW_HIDE);
    gfx::Bitmap hidden(120, 100);
    gfx::DeviceContext hdc(&hidden);
    SendMessage(top, WM_PRINT, reinterpret_cast<WPARAM>(&hdc), PRF_CHECKVISIBLE | PRF_CLIENT);
    // A pixel of the fresh bitmap that nothing has drawn on reads as 0.
    EXPECT_EQ(hidden.GetPixel(5, 5), 0u) << "a hidden window prints nothing when asked to check";
}

TEST_F(PaintTest, ContextsClipToTheVisiblePart)
{
    HWND top = TopLevel({0, 0, 200, 200}, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND child = Child(top, {100, 100, 300, 300});
    ProcessPendingMessages();
    HDC dc = GetDC(child);
    // The child is 200 by 200 at {100, 100} in a parent of 200 by 200, so only its first 100 by
    // 100 pixels, in its own coordinates, can show.
    EXPECT_EQ(dc->ClipBox(), (Rect{0, 0, 100, 100})) << "the parent's edge cuts the child";
    dc->FillRect({0, 0, 500, 500}, kGreen);
    ReleaseDC(child, dc);
    HDC parentDc = GetDC(top);
    parentDc->FillRect({0, 0, 200, 200}, kRed);
    ReleaseDC(top, parentDc);
    // The parent's later fill covered this point too, but WS_CLIPCHILDREN keeps the child's area
    // out of the parent's context.
    EXPECT_EQ(At(*fScreen, top, {150, 150}), kGreen);
    EXPECT_EQ(At(*fScreen, top, {50, 50}), kRed);
    // An empty handle asks for a context of the whole screen. R2_NOT inverts the pixels under the
    // outline, and the clear brush leaves the inside alone.
    HDC screen = GetDC({});
    screen->SetMix(gfx::R2_NOT);
    screen->SetBrush({gfx::BrushStyle::Clear, 0});
    screen->Rectangle({10, 10, 100, 100}); // a drag outline on the screen
    ReleaseDC({}, screen);
}

TEST_F(PaintTest, AFrameInLentPixelsIsDrawnThereFollowsResizesAndIsTakenBackWhenTheyGoStale)
{
    // Turned on before the window exists, so its first frame is already drawn in lent memory.
    fScreen->SetLendsPixels(true);
    HWND top = TopLevel({0, 0, 300, 200}, WS_POPUP | WS_VISIBLE);
    PaintSolid(top, kRed);
    ProcessPendingMessages();
    // Drawn in place: the lent surface (rows padded past the width) holds the frame.
    const uint8_t* lent = fScreen->LentPixels(1);
    ASSERT_NE(lent, nullptr);
    // Each row takes 300 * 4 + 16 = 1216 bytes, so pixel (250, 150) starts at 1216 * 150 + 4 * 250
    // = 183400. The bytes lie in the order blue, green, red, which is why they are passed on in
    // reverse.
    const uint8_t* pixel = lent + (300 * 4 + 16) * 150 + 4 * 250;
    EXPECT_EQ(gfx::MakeColor(pixel[2], pixel[1], pixel[0]), kRed);
    EXPECT_EQ(fScreen->Native(1)->Presented.GetPixel(250, 150), kRed);

    // A new size: lent anew at that size and painted there.
    PaintSolid(top, kBlue);
    SetWindowPos(top, {}, 0, 0, 400, 250, SWP_NOZORDER | SWP_NOMOVE);
    ProcessPendingMessages();
    ASSERT_NE(fScreen->LentPixels(1), nullptr);
    // From here on the old pointer is only compared as an address; its memory is not read again.
    EXPECT_NE(fScreen->LentPixels(1), lent);
    EXPECT_EQ(fScreen->Native(1)->Presented.Width(), 400);
    // {390, 240} lies outside the former 300 by 200, so only a frame of the new size can hold it.
    EXPECT_EQ(fScreen->Native(1)->Presented.GetPixel(390, 240), kBlue);

    // The display takes its pixels back (as a resize from outside does): the
    // frame becomes a copy of the window's own and what is painted next still
    // reaches the screen. The stale surface is freed when presenting, so a
    // read of it afterwards would stop the sanitized build.
    fScreen->MakeLentPixelsStale(1);
    PaintSolid(top, kGreen);
    InvalidateRect(top, nullptr, true);
    ProcessPendingMessages();
    EXPECT_EQ(fScreen->LentPixels(1), nullptr);
    EXPECT_EQ(fScreen->Native(1)->Presented.GetPixel(390, 240), kGreen);
    EXPECT_EQ(At(*fScreen, top, {10, 10}), kGreen);

    // A later size lends again; the window's end ends the lending.
    SetWindowPos(top, {}, 0, 0, 320, 200, SWP_NOZORDER | SWP_NOMOVE);
    ProcessPendingMessages();
    EXPECT_NE(fScreen->LentPixels(1), nullptr);
    EXPECT_EQ(fScreen->Native(1)->Presented.GetPixel(310, 190), kGreen);
    DestroyWindow(top);
    EXPECT_EQ(fScreen->LentPixels(1), nullptr);
}
