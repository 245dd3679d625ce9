/*
 * Draws text, focus frames, bevels and texture fills onto small in-memory bitmaps and reads the
 * pixels back. Geometry is compared exactly, while glyph pixels are sorted into broad tones,
 * because smoothed edges blend with the background. The tone helpers serve the tests of both forms
 * of the text call: colours passed directly and colours taken from a control's description. The
 * utility test draws nothing; it records message boxes through a hook and checks rectangle and
 * path helpers.
 */
#include "skin/core/sSkinDraw.h"
#include "skin/core/sUtils.h"

#include "platform/ui/Dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vorlin::skin {
namespace {

using gfx::MakeColor;

const Color kWhite = MakeColor(255, 255, 255);

// Text is anti-aliased: pixels are told by what they are close to.
enum Tone { kRed, kBlue, kBlack, kLight, kMid };
// The tones don't overlap, but a pixel may match none. Half-covered red on white, (255, 128, 128),
// leads by 127 and still counts as red; a faint edge of (255, 200, 200) leads by only 55 and is
// ignored.
bool Is(Color c, Tone t)
{
    const int r = gfx::RedOf(c), g = gfx::GreenOf(c), b = gfx::BlueOf(c);
    switch (t) {
    case kRed: return r - std::max(g, b) > 80;
    case kBlue: return b - std::max(r, g) > 80;
    case kBlack: return r < 40 && g < 40 && b < 40;
    case kLight: return r > 220 && g > 220 && b > 220;
    case kMid: return std::abs(r - 128) < 20 && std::abs(g - 128) < 20 && std::abs(b - 128) < 20;
    }
    return false;
}

// Leftmost column holding a pixel of that tone, or -1.
int32_t Leftmost(const Bitmap& b, Tone t)
{
    // Columns form the outer loop, so the first hit is the leftmost one whatever its row.
    for (int32_t x = 0; x < b.Width(); ++x)
        for (int32_t y = 0; y < b.Height(); ++y)
            if (Is(b.GetPixel(x, y), t))
                return x;
    return -1;
}

TEST(WriteTextEx, ContourPassesThenTheMainColour)
{
    const Color red = MakeColor(255, 0, 0), black = 0;
    struct Case {
        const char* what;
        std::optional<TsFontColors> colours;
        std::vector<Tone> present, absent;
    } const cases[] = {
        {"every contour colour -1: once", TsFontColors{int32_t(black), -1, -1, -1, -1}, {kBlack}, {kRed, kBlue}},
        {"left contour", TsFontColors{int32_t(black), int32_t(red), -1, -1, -1}, {kBlack, kRed}, {kBlue}},
        {"no colours: the context's colour", std::nullopt, {kBlue}, {kRed, kBlack}},
    };
    for (const Case& c : cases) {
        Bitmap b(120, 40);
        b.Fill(kWhite);
        gfx::DeviceContext dc(&b);
        gfx::FontDescription f;
        f.Height = -20;
        f.Weight = 700;
        dc.SetFont(f);
        // Blue appears in none of the colour sets, so finding it means the context's own colour
        // was used.
        dc.SetTextColor(MakeColor(0, 0, 255));
        Rect r{10, 10, 110, 30};
        WriteTextEx(dc, "HIH", true, r, 0, c.colours);
        for (Tone t : c.present)
            EXPECT_GE(Leftmost(b, t), 0) << c.what << ": tone " << int(t) << " missing";
        for (Tone t : c.absent)
            EXPECT_EQ(Leftmost(b, t), -1) << c.what << ": tone " << int(t) << " present";
        if (c.colours && c.colours->Left != -1) {
            EXPECT_LT(Leftmost(b, kRed), Leftmost(b, kBlack)) << c.what; // the contour lies to the left
        }
    }
}

TEST(WriteTextEx, FitsTheRectangleAroundSingleLineText)
{
    Bitmap b(200, 60);
    gfx::DeviceContext dc(&b);
    const gfx::Size extent = dc.GetTextExtent("Fit");
    Rect left{10, 10, 110, 50}, centre = left, right = left;
    WriteTextEx(dc, "Fit", true, left, 0, std::nullopt);
    WriteTextEx(dc, "Fit", true, centre, gfx::DT_CENTER, std::nullopt);
    WriteTextEx(dc, "Fit", true, right, gfx::DT_RIGHT, std::nullopt);
    // The text is centred vertically, then the rectangle grows by one pixel on each side. For a
    // text 20 high in the 40-high box, dy is -10, giving top 10 + 10 - 1 = 19 and bottom 50 - 10 +
    // 1 = 41.
    const int32_t dy = (extent.Height - 40) / 2;
    EXPECT_EQ(left, (Rect{9, 10 - dy - 1, 10 + extent.Width + 1, 50 + dy + 1}));
    EXPECT_EQ(right, (Rect{110 - extent.Width - 1, 10 - dy - 1, 111, 50 + dy + 1}));
    // Centring works the same way across: a text 30 wide gives dx = -35, so left is 44 and right
    // is 76, the 30 columns plus one at each side.
    const int32_t dx = (extent.Width - 100) / 2;
    EXPECT_EQ(centre, (Rect{10 - dx - 1, 10 - dy - 1, 110 + dx + 1, 50 + dy + 1}));
    // With word breaking the rectangle must come back as it went in.
    Rect wrapped{10, 10, 110, 50};
    WriteTextEx(dc, "Fit", true, wrapped, gfx::DT_WORDBREAK, std::nullopt);
    EXPECT_EQ(wrapped, (Rect{10, 10, 110, 50}));
}

TEST(WriteTextEx, DisabledTextIsEmbossed)
{
    Bitmap b(100, 40);
    // Nearly black, so neither tone looked for below can come from the background.
    b.Fill(MakeColor(1, 1, 1));
    gfx::DeviceContext dc(&b);
    Rect r{10, 10, 90, 30};
    gfx::FontDescription f;
    f.Height = -20;
    f.Weight = 700;
    dc.SetFont(f);
    WriteTextEx(dc, "HIH", false, r, 0, TsFontColors{});
    // The highlight one pixel right of and below the shadow.
    EXPECT_GE(Leftmost(b, kMid), 0);
    EXPECT_GE(Leftmost(b, kLight), 0);
    EXPECT_LT(Leftmost(b, kMid), Leftmost(b, kLight));
}

TEST(CutText, EllipsisWhenTooWide)
{
    Bitmap b(10, 10);
    gfx::DeviceContext dc(&b);
    const std::string text = "Галактика ЦТВ-200 Twin";
    EXPECT_EQ(CutText(dc, text, 0), "");
    EXPECT_EQ(CutText(dc, text, 1000), text);
    const std::string cut = CutText(dc, text, dc.GetTextExtent(text).Width / 2);
    // Something must remain before the dots; the check also keeps size() - 3 below from wrapping
    // round to a huge offset.
    ASSERT_GE(cut.size(), 4u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_LE(dc.GetTextExtent(cut).Width, dc.GetTextExtent(text).Width / 2);
    // A backward search from position 0 can match only at the start, so 0 means the kept part is a
    // prefix.
    EXPECT_EQ(text.rfind(cut.substr(0, cut.size() - 3), 0), 0u); // a prefix, cut at a whole character
    EXPECT_EQ(CutText(dc, text, 2), ""); // nothing fits, not even "..."
    EXPECT_EQ(GetTextSize(gfx::FontDescription{}, "Fit"), dc.GetTextExtent("Fit"));
}

TEST(FocusAndBevel, ExactPixels)
{
    Bitmap b(20, 20);
    b.Fill(MakeColor(9, 9, 9));
    gfx::DeviceContext dc(&b);
    // Right and bottom are drawn on here, not excluded: (10, 13) is black. The dots checked are
    // three pixels apart, at x = 4 and 7 with 5 left alone, and the white pixels lie one pixel
    // outside the rectangle.
    DrawSkinFocusRect(dc, {4, 4, 10, 13});
    EXPECT_EQ(b.GetPixel(4, 4), 0u);
    EXPECT_EQ(b.GetPixel(7, 4), 0u);
    EXPECT_EQ(b.GetPixel(10, 13), 0u);
    EXPECT_EQ(b.GetPixel(5, 4), MakeColor(9, 9, 9));
    EXPECT_EQ(b.GetPixel(6, 3), kWhite);
    EXPECT_EQ(b.GetPixel(3, 6), kWhite);
    EXPECT_EQ(b.GetPixel(10, 7), 0u);

    Bitmap v(10, 10);
    v.Fill(MakeColor(9, 9, 9));
    gfx::DeviceContext bevel(&v);
    const Color light = MakeColor(200, 200, 200), dark = MakeColor(50, 50, 50);
    // Here right and bottom are exclusive, so the outer frame runs from 1 to 8 and the second from
    // 2 to 7; (3, 3) is already inside both and (9, 9) outside.
    DrawBevelRect(bevel, {1, 1, 9, 9}, light, 2, dark);
    EXPECT_EQ(v.GetPixel(1, 1), light);
    EXPECT_EQ(v.GetPixel(7, 1), light);
    EXPECT_EQ(v.GetPixel(8, 1), dark); // the dark line starts at the top-right corner
    EXPECT_EQ(v.GetPixel(1, 8), dark); // ... and ends at the bottom-left one
    EXPECT_EQ(v.GetPixel(1, 7), light);
    EXPECT_EQ(v.GetPixel(2, 2), light); // the second frame, one pixel in
    EXPECT_EQ(v.GetPixel(7, 7), dark);
    EXPECT_EQ(v.GetPixel(3, 3), MakeColor(9, 9, 9));
    EXPECT_EQ(v.GetPixel(9, 9), MakeColor(9, 9, 9));
}

TEST(FillByTexture, ModesPaintTheirPartAndAnswerTheRest)
{
    // A 3x2 texture at (1, 1) of a source, in a colour of its own.
    Bitmap source(6, 4);
    // Black around the cell makes a read beyond its edges show up, since it matches neither the
    // texture nor the background.
    source.Fill(0);
    const Color t = MakeColor(0, 200, 0), back = MakeColor(9, 9, 9);
    for (int32_t y = 1; y < 3; ++y)
        for (int32_t x = 1; x < 4; ++x)
            source.SetPixel(x, y, t);
    const Rect cell{1, 1, 4, 3};
    // The rest is the part still left to fill. With a 3x2 cell on 10x7, modes 2 and 4 take the top
    // 2 rows, 3 and 5 the left 3 columns, 6 the bottom rows from 7 - 2 = 5, and 7 the right
    // columns from 10 - 3 = 7.
    struct Case {
        int32_t mode;
        Rect rest;
        std::vector<gfx::Point> painted, untouched;
    } const cases[] = {
        {0, kCoveredAll, {{0, 0}, {9, 6}}, {}},
        {1, kCoveredAll, {{0, 0}, {9, 6}}, {}},
        {2, {0, 2, 10, 7}, {{9, 1}}, {{0, 2}}},
        {3, {3, 0, 10, 7}, {{2, 6}}, {{3, 0}}},
        {4, {0, 2, 10, 7}, {{9, 0}}, {{5, 3}}},
        {5, {3, 0, 10, 7}, {{0, 6}}, {{4, 3}}},
        {6, {0, 0, 10, 5}, {{9, 5}, {0, 6}}, {{0, 4}}},
        {7, {0, 0, 7, 7}, {{7, 0}, {9, 6}}, {{6, 0}}},
        {10, kCoveredAll, {{9, 5}}, {{0, 6}}}, // rows of whole cells only: 7 rows hold three
        {8, kCoveredAll, {{9, 6}}, {}},
    };
    for (const Case& c : cases) {
        Bitmap b(10, 7);
        b.Fill(back);
        gfx::DeviceContext dc(&b);
        Rect r{0, 0, 10, 7};
        FillByTexture(dc, r, nullptr, c.mode, &source, cell);
        EXPECT_EQ(r, c.rest) << "mode " << c.mode;
        for (gfx::Point p : c.painted)
            EXPECT_EQ(b.GetPixel(p.X, p.Y), t) << "mode " << c.mode << " at " << p.X << "," << p.Y;
        for (gfx::Point p : c.untouched)
            EXPECT_EQ(b.GetPixel(p.X, p.Y), back) << "mode " << c.mode << " at " << p.X << "," << p.Y;
    }
    // A pattern covers everything; no texture paints nothing and keeps the rectangle.
    Bitmap b(10, 7), pattern(4, 4);
    pattern.Fill(MakeColor(1, 2, 3));
    gfx::DeviceContext dc(&b);
    Rect r{0, 0, 10, 7};
    // On its own, mode 2 would leave {0, 2, 10, 7}; the pattern takes precedence over both mode
    // and texture.
    FillByTexture(dc, r, &pattern, 2, &source, cell);
    EXPECT_EQ(r, kCoveredAll);
    EXPECT_EQ(b.GetPixel(9, 6), MakeColor(1, 2, 3));
    Rect none{1, 1, 5, 5};
    FillByTexture(dc, none, nullptr, 0, nullptr, cell);
    EXPECT_EQ(none, (Rect{1, 1, 5, 5}));
}

TEST(Utilities, MessagesRectanglesAndFolders)
{
    std::vector<ui::MessageBoxRequest> boxes;
    // The hook holds boxes by reference, so it is removed below before the vector goes out of
    // scope. Answering with the first button means IDYES for the question, which makes AskYesNo
    // return true.
    ui::SetMessageBoxHook([&](const ui::MessageBoxRequest& r) {
        boxes.push_back(r);
        return r.Buttons.front();
    });
    EXPECT_TRUE(AskYesNo("Apply the skin?"));
    ShowWarning("careful");
    ShowError("broken");
    ui::SetMessageBoxHook({});
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].Buttons, (std::vector<int>{ui::IDYES, ui::IDNO}));
    EXPECT_EQ(boxes[1].Icon, ui::MessageIcon::Warning);
    EXPECT_EQ(boxes[2].Icon, ui::MessageIcon::Error);
    EXPECT_EQ(boxes[0].Caption + "|" + boxes[1].Caption + "|" + boxes[2].Caption, "Confirm|Warning|Error")
        << "no caption of their own: named by their kind";

    EXPECT_TRUE(RectInside({0, 0, 10, 10}, {0, 0, 10, 10}));
    EXPECT_TRUE(RectInside({0, 0, 10, 10}, {2, 2, 11, 11}) == false);
    EXPECT_TRUE(RectInside({0, 0, 10, 10}, {5, 5, 6, 6}));
    EXPECT_FALSE(RectInside({0, 0, 10, 10}, {-1, 0, 5, 5}));
    EXPECT_EQ(FolderOf("c:\\Program Files\\Vorlin\\vorlin.exe"), "c:\\Program Files\\Vorlin\\");
    EXPECT_EQ(FolderOf("/usr/bin/vorlin"), "/usr/bin/");
    EXPECT_EQ(AppFolder().back(), '/');
}

} // namespace
} // namespace vorlin::skin

namespace vorlin::skin {
namespace {

TEST(WriteTextExControl, FontColoursAndClipping)
{
    const Color red = gfx::MakeColor(255, 0, 0), green = gfx::MakeColor(0, 160, 0);
    TsControlText control;
    control.Font.Height = -20;
    control.Font.Weight = 700;
    control.FontColor = green;
    control.SectionName = "BUTTON";
    control.Normal = TsFontColors{0, int32_t(red), -1, -1, -1};
    control.Hot = TsFontColors{int32_t(red), -1, -1, -1, -1};
    // Captures control by reference, so each call sees the fields as changed since the last one.
    auto draw = [&](bool hot, Rect r) {
        Bitmap b(140, 40);
        b.Fill(kWhite);
        gfx::DeviceContext dc(&b);
        WriteTextEx(dc, "HIH", true, r, 0, control, hot);
        return b;
    };
    Bitmap normal = draw(false, {10, 10, 130, 30});
    EXPECT_GE(Leftmost(normal, kRed), 0);                      // the left contour
    EXPECT_LT(Leftmost(normal, kRed), Leftmost(normal, kBlack)); // before the black text
    Bitmap hot = draw(true, {10, 10, 130, 30});
    EXPECT_GE(Leftmost(hot, kRed), 0);
    EXPECT_EQ(Leftmost(hot, kBlack), -1); // the hot colours: red text, no contour
    control.CustomFont = true;
    Bitmap custom = draw(false, {10, 10, 130, 30});
    EXPECT_EQ(Leftmost(custom, kRed), -1); // its own colour, no contour
    // Everything stays inside the rectangle given.
    control.CustomFont = false;
    // Only 10 pixels wide, too narrow for three bold letters, so the text would run past x = 20 if
    // it weren't clipped.
    Bitmap clipped = draw(false, {10, 10, 20, 30});
    for (int32_t y = 0; y < clipped.Height(); ++y)
        for (int32_t x = 20; x < clipped.Width(); ++x)
            ASSERT_EQ(clipped.GetPixel(x, y), kWhite) << x << "," << y;
}

} // namespace
} // namespace vorlin::skin
