/*
 * Tests text at two levels. Layout is checked with an invented measure, so line breaks and widths
 * are exact numbers that need no font. Fonts and drawing use whatever the system has installed, so
 * those checks compare against the context's own metrics or allow a margin. The drawing tests
 * paint on a white bitmap through a DeviceContext, and InkBox then finds the area that changed.
 */
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Utf8.h"

#include <gtest/gtest.h>

using namespace vorlin::gfx;

namespace {

// Letters 10 pixels wide, spaces 5: layout is checked without fonts.
TextMeasure FixedMeasure()
{
    TextMeasure m;
    // Control characters advance by nothing, so the room a tab takes comes from TabWidth alone.
    m.Advance = [](char32_t c) { return c == U' ' ? 5 : (c < 0x20 ? 0 : 10); };
    m.TabWidth = 40;
    return m;
}

std::vector<std::string> Lines(std::string_view text, int32_t width, uint32_t format)
{
    std::vector<std::string> out;
    // Looping over a data member of the temporary result keeps the whole result alive until the
    // loop ends. An accessor returning a reference would not do so in the same way.
    for (const TextLine& line : LayoutText(DecodeUtf8(text), width, format, FixedMeasure()).Lines)
        out.push_back(EncodeUtf8(line.Text));
    return out;
}

// Bounding box of the pixels that differ from the background.
Rect InkBox(const Bitmap& bmp, Color background)
{
    // The box starts empty and grows by one pixel at a time, so United has to ignore an empty
    // operand, or the origin would be drawn into the result. A bitmap with no ink gives an empty
    // box.
    Rect box;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            if (bmp.GetPixel(x, y) != background)
                box = box.United({x, y, x + 1, y + 1});
    return box;
}

constexpr Color kWhite = MakeColor(255, 255, 255);

} // namespace

TEST(TextLayoutTest, LinesForFormats)
{
    using V = std::vector<std::string>;
    struct Case {
        const char* Text;
        // "aaa bbb" measures 30 + 5 + 30 = 65, so it fits at 65 and breaks at 64. A single word
        // wider than the limit stays whole, as the ten letters at width 30 show. With an ellipsis
        // at width 60, three letters and three dots of 10 each fill the line exactly.
        int32_t Width;
        // DT_SINGLELINE wins over DT_WORDBREAK and also keeps line break characters in the text.
        // Without it, a carriage return, a line feed or the two together end one line.
        uint32_t Format;
        // Prefix marks are already taken out: a doubled one leaves a single character and one at
        // the very end vanishes. Spaces at a break are dropped, and empty text still gives one
        // empty line.
        V Expected;
    } cases[] = {
        {"&File", 100, 0, {"File"}},
        {"Save && exit", 200, 0, {"Save & exit"}},
        {"&File", 100, DT_NOPREFIX, {"&File"}},
        {"end&", 100, 0, {"end"}},
        {"one\r\ntwo\nthree\rfour", 500, 0, {"one", "two", "three", "four"}},
        {"one\r\ntwo", 500, DT_SINGLELINE, {"one\r\ntwo"}},
        {"aaa bbb ccc", 65, DT_WORDBREAK, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", 64, DT_WORDBREAK, {"aaa", "bbb", "ccc"}},
        {"aaaaaaaaaa b", 30, DT_WORDBREAK, {"aaaaaaaaaa", "b"}},
        {"aaa   bbb", 40, DT_WORDBREAK, {"aaa", "bbb"}},
        {"aaa bbb", 40, DT_WORDBREAK | DT_SINGLELINE, {"aaa bbb"}},
        {"para one\n\npara two", 45, DT_WORDBREAK, {"para", "one", "", "para", "two"}},
        {"abcdefghij", 60, DT_END_ELLIPSIS, {"abc..."}},
        {"abc", 60, DT_END_ELLIPSIS, {"abc"}},
        {"", 60, 0, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.Text, c.Width, c.Format), c.Expected) << c.Text << " / " << c.Format;
}

TEST(TextLayoutTest, AcceleratorsTabsAndWidths)
{
    TextLayoutResult r = LayoutText(U"&Open && &Close", 1000, 0, FixedMeasure());
    ASSERT_EQ(r.Lines.size(), 1u);
    EXPECT_EQ(r.Lines[0].Text, U"Open & Close");
    // Positions count in the text after the marks are removed: in "Open & Close" the O is at 0 and
    // the C at 7. The doubled mark underlines nothing.
    EXPECT_EQ(r.Lines[0].Underlined, (std::vector<int32_t>{0, 7}));
    EXPECT_TRUE(LayoutText(U"&Open", 100, DT_HIDEPREFIX, FixedMeasure()).Lines[0].Underlined.empty());

    // The a ends at 10, the tab moves on to the stop at 40, and b brings the run to 50.
    EXPECT_EQ(MeasureRun(U"a\tb", FixedMeasure(), true), 50);  // tab to 40, then b
    EXPECT_EQ(MeasureRun(U"a\tb", FixedMeasure(), false), 20); // tab takes no room
    // The result's width is that of the widest line, here four letters.
    EXPECT_EQ(LayoutText(U"ab\ncdef", 100, 0, FixedMeasure()).Width, 40);
}

TEST(TextLayoutTest, RightToLeftReadingMovesEndPunctuation)
{
    auto visual = [](std::u32string_view s) {
        std::u32string out;
        // VisualOrder gives indices into the text from left to right, so the characters themselves
        // are not swapped for mirrored ones. The second argument asks for right-to-left reading.
        for (int32_t i : VisualOrder(s, true))
            out += s[i];
        return out;
    };
    EXPECT_EQ(visual(U"Hello!"), U"!Hello");
    // Only punctuation at the outer ends changes sides. The closing bracket and the space stand
    // between letters of one direction and stay with them.
    EXPECT_EQ(visual(U"(x) y."), U".x) y(");
    EXPECT_EQ(visual(U"Привет, мир"), U"Привет, мир");
    EXPECT_EQ(visual(U"?!"), U"!?");
}

TEST(FontTest, StoredFamiliesMatchAnInstalledFontCoveringCyrillic)
{
    // The last name is meant to match nothing, so a usable font must be found even for an unknown
    // family.
    for (const char* family : {"MS Sans Serif", "Segoe UI", "Tahoma", "No Such Font Family"}) {
        FontDescription desc;
        desc.Family = family;
        auto font = GetFontInstance(desc);
        EXPECT_FALSE(font->FilePath().empty()) << family;
        for (char32_t c : std::u32string(U"Галактика")) {
            EXPECT_TRUE(font->HasGlyph(c)) << family;
        }
        const TextMetrics& m = font->Metrics();
        EXPECT_EQ(m.Height, m.Ascent + m.Descent);
        EXPECT_GT(m.AveCharWidth, 0);
    }
}

TEST(FontTest, NegativeHeightIsCharacterHeightPositiveIsCell)
{
    FontDescription cell;
    cell.Height = 20;
    // A positive height asks for the full cell; one pixel is allowed for rounding.
    EXPECT_NEAR(GetFontInstance(cell)->Metrics().Height, 20, 1);
    FontDescription character;
    character.Height = -20;
    const TextMetrics& m = GetFontInstance(character)->Metrics();
    EXPECT_GT(m.Height, 20); // the cell adds the internal leading
    // With height -20 the characters take 20 pixels, and whatever the cell has beyond that is the
    // internal leading.
    EXPECT_EQ(m.InternalLeading, m.Height - 20);
    FontDescription bold = character;
    bold.Weight = FW_BOLD;
    EXPECT_NE(GetFontInstance(bold), GetFontInstance(character));
    FontDescription underlined = character;
    underlined.Underline = true;
    // Equality here means the same instance, so underlining must not be part of what tells
    // instances apart.
    EXPECT_EQ(GetFontInstance(underlined), GetFontInstance(character)); // drawing effect only
}

TEST(TextDrawTest, GlyphsLandInsideTheCalculatedRectangle)
{
    Bitmap bmp(200, 60);
    bmp.Fill(kWhite);
    DeviceContext dc(&bmp);
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    // The rectangle starts with no size at (10, 10), and DT_CALCRECT fills in its extent from
    // there.
    Rect calc{10, 10, 10, 10};
    const char* text = "Receiver Ж";
    int32_t h = dc.DrawText(text, calc, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(h, dc.GetTextMetrics().Height);
    EXPECT_EQ(calc.Width(), dc.GetTextExtent(text).Width);
    EXPECT_TRUE(InkBox(bmp, kWhite).IsEmpty()); // measuring draws nothing
    // DrawText can write to the rectangle it is given, so a copy is drawn with and the measured
    // one stays for the comparison.
    Rect r = calc;
    dc.DrawText(text, r, DT_SINGLELINE);
    Rect ink = InkBox(bmp, kWhite);
    EXPECT_FALSE(ink.IsEmpty());
    // Ink may pass the measured box by one pixel at the left and right, but not above or below.
    EXPECT_TRUE(calc.Inflated(1, 0).Contains(ink)) << ink.Left << "," << ink.Top << "," << ink.Right << ","
                                                   << ink.Bottom;
}

TEST(TextDrawTest, CyrillicDrawsRealGlyphsNotBoxes)
{
    FontDescription desc;
    desc.Height = -16;
    auto font = GetFontInstance(desc);
    // This reference is still read after more glyphs have been fetched, so the font must keep
    // earlier glyphs in place as it loads others.
    const Glyph& missing = font->GlyphFor(0xE000); // private use: not in any font here
    std::vector<std::vector<uint8_t>> seen;
    for (char32_t c : std::u32string(U"ГалктиЖЩ")) {
        const Glyph& g = font->GlyphFor(c);
        EXPECT_FALSE(g.Coverage.empty());
        EXPECT_NE(g.Coverage, missing.Coverage);
        seen.push_back(g.Coverage);
    }
    // Sorting puts equal bitmaps side by side, which std::unique needs to find every repeat.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "every letter has its own shape";

    Bitmap bmp(200, 40);
    bmp.Fill(kWhite);
    DeviceContext dc(&bmp);
    dc.SetFont(desc);
    dc.TextOut({2, 2}, "Галактика");
    EXPECT_EQ(InkBox(bmp, kWhite).Width() > 60, true);
}

TEST(TextDrawTest, WordBreakWrapsAtTheWidthAndClips)
{
    Bitmap bmp(120, 200);
    bmp.Fill(kWhite);
    DeviceContext dc(&bmp);
    int32_t line = dc.GetTextMetrics().Height;
    const char* text = "Satellite receivers and their service codes";
    Rect calc{0, 0, 100, 0};
    int32_t h = dc.DrawText(text, calc, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GE(h, 3 * line);
    EXPECT_EQ(calc.Bottom, h);
    EXPECT_LE(calc.Width(), 100);
    Rect r{0, 0, 100, 200};
    dc.DrawText(text, r, DT_WORDBREAK);
    Rect ink = InkBox(bmp, kWhite);
    EXPECT_LE(ink.Right, 101);
    EXPECT_LE(ink.Bottom, h);
    // The lowest ink must fall within the last line's height, which shows that the drawing wrapped
    // into as many lines as the measuring did.
    EXPECT_GE(ink.Bottom, h - line);

    // Clipped to the box unless told otherwise.
    Bitmap small(100, 30);
    small.Fill(kWhite);
    DeviceContext sdc(&small);
    Rect box{0, 0, 20, 30};
    sdc.DrawText("Wide text here", box, DT_SINGLELINE);
    EXPECT_LE(InkBox(small, kWhite).Right, 20);
    // The box is set again because the call before may have changed it.
    box = {0, 0, 20, 30};
    sdc.DrawText("Wide text here", box, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(InkBox(small, kWhite).Right, 40);
}

TEST(TextDrawTest, CentredSingleLineSitsInTheMiddle)
{
    Bitmap bmp(200, 100);
    bmp.Fill(kWhite);
    DeviceContext dc(&bmp);
    // An opaque background fills the whole text cell, so InkBox measures the cell and not the
    // outlines of the letters. That makes the comparison with the text extent exact.
    dc.SetBackgroundMode(BackgroundMode::Opaque);
    dc.SetBackgroundColor(MakeColor(0, 0, 255));
    Rect r{0, 0, 200, 100};
    dc.DrawText("Centre", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Rect cell = InkBox(bmp, kWhite); // the opaque cell
    Size extent = dc.GetTextExtent("Centre");
    EXPECT_EQ(cell.Width(), extent.Width);
    EXPECT_EQ(cell.Height(), extent.Height);
    // An extent 40 wide would start at (200 - 40) / 2 = 80; one pixel is allowed for rounding.
    EXPECT_NEAR(cell.Left, (200 - extent.Width) / 2, 1);
    EXPECT_NEAR(cell.Top, (100 - extent.Height) / 2, 1);
}

TEST(TextDrawTest, AcceleratorIsUnderlinedUnderItsLetterOnly)
{
    Bitmap plain(100, 30), marked(100, 30);
    plain.Fill(kWhite);
    marked.Fill(kWhite);
    DeviceContext pdc(&plain), mdc(&marked);
    Rect r{0, 0, 100, 30};
    pdc.DrawText("File", r, DT_SINGLELINE);
    mdc.DrawText("&File", r, DT_SINGLELINE);
    int32_t fWidth = pdc.GetTextExtent("F").Width;
    // Both bitmaps show the same word at the same place, so the pixels that differ are the
    // underline alone.
    Rect diff;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x)
            if (plain.GetPixel(x, y) != marked.GetPixel(x, y))
                diff = diff.United({x, y, x + 1, y + 1});
    ASSERT_FALSE(diff.IsEmpty());
    EXPECT_GE(diff.Left, 0);
    EXPECT_LE(diff.Right, fWidth);
    // The text starts at the top of the bitmap, so the ascent is the baseline's row, and the line
    // must lie on it or lower.
    EXPECT_GT(diff.Top, pdc.GetTextMetrics().Ascent - 1);
}

TEST(TextDrawTest, TurnedTextRunsUpAndDown)
{
    // Escapement counts tenths of a degree, counterclockwise: 900 is a quarter turn, 2700 three
    // quarters.
    for (int32_t escapement : {900, 2700}) {
        Bitmap bmp(60, 200);
        bmp.Fill(kWhite);
        DeviceContext dc(&bmp);
        FontDescription desc;
        desc.Height = -14;
        desc.Escapement = escapement;
        dc.SetFont(desc);
        dc.SetBackgroundMode(BackgroundMode::Transparent);
        Point at{30, 100};
        dc.TextOut(at, "Vertical");
        Rect ink = InkBox(bmp, kWhite);
        Size extent = dc.GetTextExtent("Vertical");
        EXPECT_GT(ink.Height(), ink.Width()) << escapement;
        // After a quarter turn the text's length runs along the bitmap's height. The extent is
        // still measured along the text, and three pixels allow for the blank room at both ends.
        EXPECT_NEAR(ink.Height(), extent.Width, 3) << escapement;
        if (escapement == 900) {
            // The text turns about the given point (30, 100): at 900 the ink lies above it and to
            // its right, at 2700 below it and to its left.
            EXPECT_LE(ink.Bottom, at.Y); // runs upwards from the point
            EXPECT_GE(ink.Left, at.X);
        } else {
            EXPECT_GE(ink.Top, at.Y); // runs downwards
            EXPECT_LE(ink.Right, at.X);
        }
    }
}
