/*
 * Checks buttons, images and image lists, from the arithmetic of glyph placement and strip scaling
 * up to controls drawn in real windows. The drawing tests build a strip in memory, put it as hex
 * text into a form description, show the form and compare captured pixels with the cell colours.
 * Messages have to be processed between a change and the capture, or the shot could still hold the
 * old look. Clicks are checked through form->Calls, which collects the names of the handlers that
 * ran.
 */
#include "UiFixture.h"

#include "platform/gfx/ImageCodecs.h"
#include "platform/ui/Buttons.h"

using namespace vorlin;
using namespace vorlin::ui;
using namespace vorlin::ui::testing;

namespace {

// A glyph strip stored as hex BMP data: cells of 4x4, the bottom-left pixel
// magenta (transparent), the rest a colour per cell.
std::string GlyphData(int cells, const std::vector<gfx::Color>& colours)
{
    gfx::Bitmap strip(4 * cells, 4);
    for (int c = 0; c < cells; ++c)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                strip.SetPixel(c * 4 + x, y, colours[size_t(c)]);
    // Has to follow the fill, which would overwrite it. In a strip four rows high, (0, 3) is the
    // bottom-left pixel; only the first cell gets a transparent corner.
    strip.SetPixel(0, 3, gfx::kKeyColor);
    std::string hex;
    const char* digits = "0123456789ABCDEF";
    // High half first: a BMP begins with the bytes 0x42 0x4D, which become "424D".
    for (uint8_t b : gfx::EncodeBmp(strip)) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

class ButtonsTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Done before a test makes its form, because the form texts refer to the control classes
        // by name.
        RegisterPictureControls();
    }
};

} // namespace

TEST(GlyphLayoutTest, GlyphAndCaptionPlacement)
{
    gfx::Rect face{0, 0, 100, 30};
    struct Case {
        const char* Name;
        TButtonLayout Layout;
        // With -1, glyph and caption are centred as one block: 16 + 4 + 26 = 46 wide, so it starts
        // at (100 - 46) / 2 = 27 and the caption at 27 + 16 + 4 = 47. Any other value here is the
        // distance from the glyph's own edge: on the right, 5 puts the glyph at 79 to 95, and the
        // caption ends at 75.
        int32_t Margin;
        gfx::Rect Glyph;
        gfx::Rect Text;
    } cases[] = {
        {"left, centred", TButtonLayout::blGlyphLeft, -1, {27, 7, 43, 23}, {47, 10, 73, 20}},
        {"left, margin 5", TButtonLayout::blGlyphLeft, 5, {5, 7, 21, 23}, {25, 10, 51, 20}},
        {"right, centred", TButtonLayout::blGlyphRight, -1, {57, 7, 73, 23}, {27, 10, 53, 20}},
        {"right, margin 5", TButtonLayout::blGlyphRight, 5, {79, 7, 95, 23}, {49, 10, 75, 20}},
        {"top, centred", TButtonLayout::blGlyphTop, -1, {42, 0, 58, 16}, {37, 20, 63, 30}},
    };
    for (const Case& c : cases) {
        GlyphLayout l = LayoutGlyphAndText(face, {16, 16}, {26, 10}, c.Layout, c.Margin, 4);
        EXPECT_EQ(l.Glyph, c.Glyph) << c.Name;
        EXPECT_EQ(l.Text, c.Text) << c.Name;
    }
}

// A strip of glyph cells at 2: each cell doubled on its own (no colour of
// one cell bleeds into the next), the key colour still the bottom-left pixel.
TEST(GlyphStripTest, CellsScaleApartAndKeepTheirKey)
{
    // The key is deliberately not magenta here: the colour of the bottom-left pixel decides,
    // whichever it is.
    const gfx::Color key = gfx::MakeColor(0, 128, 128), red = gfx::MakeColor(200, 0, 0), blue = gfx::MakeColor(0, 0, 200);
    gfx::Bitmap strip(8, 4);
    strip.Fill(key);
    // Leaves column 0 of each cell and the bottom row in the key colour, so red never touches blue
    // in the strip.
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 1; x < 4; ++x) {
            strip.SetPixel(x, y, red);
            strip.SetPixel(x + 4, y, blue);
        }
    const gfx::Bitmap big = ScaleGlyphStrip(strip, 2, 2.0);
    ASSERT_EQ(big.Width(), 16);
    ASSERT_EQ(big.Height(), 8);
    EXPECT_EQ(big.GetPixel(0, 7), key);
    // Integer division leads each 2x2 block back to its source pixel. At the seam, x = 7 comes
    // from column 3 (red) and x = 8 from column 4 (key), so a blend of the two would show up.
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 16; ++x)
            EXPECT_EQ(big.GetPixel(x, y), strip.GetPixel(x / 2, y / 2)) << x << "," << y;
}

TEST_F(ButtonsTest, BitmapButtonsDrawTheirGlyphCellByState)
{
    std::string data = GlyphData(2, {gfx::MakeColor(200, 0, 0), gfx::MakeColor(0, 0, 200)});
    TTestForm* form = MakeForm(R"(object f: TTestForm
  object go: TBitBtn
    Width = 40
    Height = 30
    NumGlyphs = 2
    Glyph.Data = {)" + data + R"(}
    OnClick = Go
  end
end)",
                               {"Go"});
    form->Show();
    App->ProcessMessages();
    auto* go = dynamic_cast<TBitBtn*>(form->FindComponent("go"));
    // The glyph keeps the whole strip, two cells of 4, and the cell is picked when drawing.
    ASSERT_EQ(go->Glyph()->Bitmap().Width(), 8);
    // The glyph starts at ((40 - 4) / 2, (30 - 4) / 2) = (18, 13) and covers 18 to 21 by 13 to 16.
    // So (19, 14) lies inside the cell, and (18, 16) is its bottom-left pixel.
    gfx::Bitmap shot = win::CaptureWindow(go->HandleValue());
    // Centred 4x4 glyph in a 40x30 face: its cell 0 is red; the transparent corner shows the face.
    EXPECT_EQ(shot.GetPixel(19, 14), gfx::MakeColor(200, 0, 0));
    EXPECT_EQ(shot.GetPixel(18, 16), gfx::ColorToRGB(gfx::clBtnFace));
    go->SetEnabled(false);
    App->ProcessMessages();
    shot = win::CaptureWindow(go->HandleValue());
    EXPECT_EQ(shot.GetPixel(19, 14), gfx::MakeColor(0, 0, 200)) << "the second cell is the disabled look";
    go->SetEnabled(true);
    Click(go, {10, 10});
    EXPECT_EQ(form->Calls, (std::vector<std::string>{"Go"}));
}

TEST_F(ButtonsTest, SpeedButtonsOfOneGroupLatchOneAtATime)
{
    TTestForm* form = MakeForm(R"(object f: TTestForm
  object a: TSpeedButton
    GroupIndex = 1
    Down = True
  end
  object b: TSpeedButton
    Left = 30
    GroupIndex = 1
  end
  object c: TSpeedButton
    Left = 60
    GroupIndex = 2
    AllowAllUp = True
  end
  object plain: TSpeedButton
    Left = 90
    Flat = True
    OnClick = Plain
  end
end)",
                               {"Plain"});
    form->Show();
    auto* a = dynamic_cast<TSpeedButton*>(form->FindComponent("a"));
    auto* b = dynamic_cast<TSpeedButton*>(form->FindComponent("b"));
    auto* c = dynamic_cast<TSpeedButton*>(form->FindComponent("c"));
    auto* plain = dynamic_cast<TSpeedButton*>(form->FindComponent("plain"));
    EXPECT_TRUE(a->Down());
    // Pressing b releases a, as both are in group 1.
    Click(b);
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(b->Down());
    Click(b);
    EXPECT_TRUE(b->Down()) << "without AllowAllUp one button stays down";
    // The first click latches c and the second releases it.
    Click(c);
    Click(c);
    EXPECT_FALSE(c->Down()) << "with AllowAllUp it comes up again";
    EXPECT_TRUE(b->Down()) << "other groups are left alone";
    Click(plain);
    EXPECT_FALSE(plain->Down()) << "a button without a group never latches";
    // Only plain has an OnClick, so the clicks on b and c leave no entry.
    EXPECT_EQ(form->Calls, (std::vector<std::string>{"Plain"}));
}

TEST_F(ButtonsTest, ImagesAndImageLists)
{
    // One strip of 12x4 serves both controls: the image shows it whole, and the list cuts it by
    // its Width and Height into 12 / 4 = 3 pictures.
    std::string data = GlyphData(3, {gfx::MakeColor(10, 0, 0), gfx::MakeColor(20, 0, 0), gfx::MakeColor(30, 0, 0)});
    TTestForm* form = MakeForm(R"(object f: TTestForm
  object pic: TImage
    Left = 10
    Top = 10
    AutoSize = True
    Picture.Data = {)" + data + R"(}
  end
  object icons: TImageList
    Width = 4
    Height = 4
    Bitmap = {)" + data + R"(}
  end
end)");
    auto* pic = dynamic_cast<TImage*>(form->FindComponent("pic"));
    auto* icons = dynamic_cast<TImageList*>(form->FindComponent("icons"));
    EXPECT_EQ(pic->Width(), 12) << "auto-sized to the picture";
    EXPECT_EQ(pic->Height(), 4);
    ASSERT_EQ(icons->Count(), 3);
    gfx::Bitmap target(10, 10);
    gfx::DeviceContext dc(&target);
    // Draws picture 2, the third, with its corner at (2, 2), so target pixel (3, 3) is pixel (1,
    // 1) of that cell.
    icons->Draw(dc, 2, 2, 2);
    EXPECT_EQ(target.GetPixel(3, 3), gfx::MakeColor(30, 0, 0));
    icons->Draw(dc, 2, 2, 7); // out of range: nothing
    form->Show();
    App->ProcessMessages();
    gfx::Bitmap shot = win::CaptureWindow(form->HandleValue());
    // The image sits at (10, 10), and 5 pixels into it lies the second cell, columns 4 to 7. The
    // point is mapped to the screen and then taken relative to the window's corner, because the
    // shot begins there and not at the client area.
    gfx::Point at = win::MapWindowPoint(form->HandleValue(), {}, {10 + 5, 10 + 1});
    gfx::Rect w = win::GetWindowRect(form->HandleValue());
    EXPECT_EQ(shot.GetPixel(at.X - w.Left, at.Y - w.Top), gfx::MakeColor(20, 0, 0));
}
