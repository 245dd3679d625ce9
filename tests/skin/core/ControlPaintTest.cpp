#include "skin/core/sControlPaint.h"
#include "skin/core/sControlSkin.h"

#include "tests/platform/ui/UiFixture.h"
#include "tests/skin/core/SkinTestControls.h"

#include <optional>

namespace vorlin::skin {
namespace {

using gfx::MakeColor;

const Color kBorder = MakeColor(60, 60, 60);
const Color kGreen = MakeColor(0, 220, 0);
const Color kBlack = MakeColor(0, 0, 0);

using testing::Container;

// Paints a red square at (1, 1, 3, 3) and leaves the rest to what is under it.
class Dot : public ui::TGraphicControl {
public:
    explicit Dot(ui::TComponent* owner) : TGraphicControl(owner) {}
    std::optional<Color> corner; // painted at (0, 0) when set
protected:
    void Paint() override
    {
        Canvas().Handle()->FillRect({1, 1, 3, 3}, MakeColor(255, 0, 0));
        if (corner)
            Canvas().Handle()->SetPixel({0, 0}, *corner);
    }
};

// A synthetic skin: section BOX with a 9 x 9 unmasked border (corners
// 3 x 3, their outermost pixel the key colour) and a green 2 x 2 corner
// image at the bottom right.
class ControlPaintTest : public ui::testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        TsStoredSkin* skin = manager.InternalSkins()->Add();
        skin->Name = "C";
        skin->Version = 5;
        Bitmap master(40, 20);
        master.Fill(kBorder);
        for (auto [x, y] : {std::pair{0, 0}, {8, 0}, {0, 8}, {8, 8}})
            master.SetPixel(x, y, kKeyColor);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 2; ++x)
                master.SetPixel(20 + x, y, kGreen);
        skin->MasterBitmap()->SetBitmap(master);
        TsSkinGeneral* box = skin->GeneralData()->Add();
        box->SectionName = "BOX";
        box->Color = 0xFF0000; // blue as BGR
        box->HotColor = 0xFF0000;
        auto image = [&](const char* property, Rect r, TcvImgType type, int32_t margin) {
            TsSkinImage* i = skin->Images()->Add();
            i->SectionName = "BOX";
            i->PropertyName = property;
            i->Left = r.Left, i->Top = r.Top, i->Right = r.Right, i->Bottom = r.Bottom;
            i->ImageCount = 1;
            i->ImgType = type;
            i->WL = i->WR = i->WT = i->WB = margin;
        };
        image("BORDERSMASK", {0, 0, 9, 9}, TcvImgType::itisaBorder, 3);
        image("IMGBTMRIGHT", {20, 0, 22, 2}, TcvImgType::itisaGlyph, 0);
        manager.SetSkinName("C");

        form = MakeForm("object F: TTestForm\n  Left = 0\n  Top = 0\n  Width = 200\n  Height = 200\nend\n");
        parent = new Container(form);
        parent->SetParent(form);
        parent->SetBounds(0, 0, 60, 50);
        parent->data.PrepareCache();
        for (int32_t y = 0; y < 50; ++y)
            for (int32_t x = 0; x < 60; ++x)
                parent->data.CacheBitmap->SetPixel(x, y, MakeColor(uint8_t(x * 4), uint8_t(y * 5), 90));
        control = new ui::TWinControl(form);
        control->SetParent(parent);
        control->SetBounds(10, 5, 20, 16);
        data = std::make_unique<TsCommonData>(control, true);
        data->SetSkinSection("BOX");
        data->PrepareCache();
    }
    void TearDown() override
    {
        data.reset();
        UiTest::TearDown();
    }
    Color ParentPixel(int32_t x, int32_t y) const { return parent->data.CacheBitmap->GetPixel(10 + x, 5 + y); }
    TsGeneralData& Box() { return const_cast<TsGeneralData&>(manager.Records().Sections[0]); }

    TsSkinManager manager{nullptr};
    ui::TForm* form = nullptr;
    Container* parent = nullptr;
    ui::TWinControl* control = nullptr;
    std::unique_ptr<TsCommonData> data;
};

TEST_F(ControlPaintTest, ControlItemLaysBackgroundBorderAndCornerImage)
{
    Bitmap& cache = *data->CacheBitmap;
    cache.Fill(kBlack);
    PaintControlItem(*data, data->GetParentCache(), true, true, cache, {10, 5}, {0, 0, 20, 16}, 0);
    EXPECT_EQ(cache.GetPixel(0, 0), ParentPixel(0, 0)); // the key pixel shows the parent under it
    EXPECT_EQ(cache.GetPixel(19, 0), ParentPixel(19, 0));
    EXPECT_EQ(cache.GetPixel(1, 1), kBorder);
    EXPECT_EQ(cache.GetPixel(10, 8), kBorder); // unmasked centre, filled from the picture
    EXPECT_EQ(cache.GetPixel(18, 14), kGreen); // the bottom-right corner image over the key pixel
    EXPECT_EQ(cache.GetPixel(19, 15), kGreen);
    EXPECT_EQ(cache.GetPixel(17, 15), kBorder);
}

TEST_F(ControlPaintTest, FullyTransparentSectionShowsExactlyTheParentInsideTheBorder)
{
    Box().Transparency = 100;
    Bitmap& cache = *data->CacheBitmap;
    cache.Fill(kBlack);
    PaintControlItem(*data, data->GetParentCache(), false, true, cache, {10, 5}, {0, 0, 20, 16}, 0);
    for (int32_t y = 3; y < 13; ++y)
        for (int32_t x = 3; x < 17; ++x)
            ASSERT_EQ(cache.GetPixel(x, y), ParentPixel(x, y)) << x << "," << y;
    EXPECT_EQ(cache.GetPixel(1, 1), kBorder);
}

TEST_F(ControlPaintTest, RepairCornersTouchesOnlyTheCornersAsked)
{
    struct Case {
        const char* what;
        uint32_t corners;
        bool topLeft, bottomLeft, topRight, bottomRight;
    } const cases[] = {
        {"top left", cornerTopLeft, true, false, false, false},
        {"the bottom two (group box)", cornerBottomLeft | cornerBottomRight, false, true, false, true},
        {"all four", kAllCorners, true, true, true, true},
    };
    const Point corners[4] = {{0, 0}, {0, 15}, {19, 0}, {19, 15}};
    for (const Case& c : cases) {
        Bitmap& cache = *data->CacheBitmap;
        cache.Fill(kBlack);
        PaintControlItem(*data, {}, true, false, cache, {10, 5}, {0, 0, 20, 16}, 0);
        // The bottom-right corner image covers its key pixel; paint it black again to see the repair.
        cache.SetPixel(19, 15, kBlack);
        const Bitmap before = cache;
        RepairCorners(*data, 0, c.corners);
        const bool expected[4] = {c.topLeft, c.bottomLeft, c.topRight, c.bottomRight};
        for (int i = 0; i < 4; ++i) {
            const Point p = corners[i];
            const Color untouched = before.GetPixel(p.X, p.Y);
            ASSERT_NE(untouched, ParentPixel(p.X, p.Y));
            EXPECT_EQ(cache.GetPixel(p.X, p.Y), expected[i] ? ParentPixel(p.X, p.Y) : untouched) << c.what << " " << i;
        }
        EXPECT_EQ(cache.GetPixel(1, 0), kBorder) << c.what; // not a key pixel in the picture
    }
    // Over a parent without a painted background the corners take its colour.
    parent->data.CacheBitmap.reset();
    parent->SetColor(MakeColor(7, 8, 9));
    data->CacheBitmap->Fill(kBlack);
    RepairCorners(*data, 0, kAllCorners);
    EXPECT_EQ(data->CacheBitmap->GetPixel(19, 15), MakeColor(7, 8, 9));
}

TEST_F(ControlPaintTest, CacheGoesToTheContextAroundChildrenThatPaintThemselves)
{
    auto* windowless = new Dot(form);
    windowless->SetParent(parent);
    windowless->SetBounds(2, 2, 5, 5);
    auto* opaque = new ui::TWinControl(form);
    opaque->SetParent(parent);
    opaque->SetBounds(30, 2, 5, 5);
    opaque->SetControlStyle(opaque->ControlStyle() | ui::csOpaque);
    auto* seeThrough = new ui::TWinControl(form);
    seeThrough->SetParent(parent);
    seeThrough->SetBounds(40, 2, 5, 5);
    Bitmap screen(60, 50);
    screen.Fill(MakeColor(255, 255, 255));
    gfx::DeviceContext dc(&screen);
    CopyCacheToDC(*parent, parent->data, {0, 0}, 0, 0, false, dc, {0, 0, 60, 40});
    const Color white = MakeColor(255, 255, 255);
    EXPECT_EQ(screen.GetPixel(3, 3), white);  // the windowless child paints there later
    EXPECT_EQ(screen.GetPixel(31, 3), white); // the opaque child paints itself
    EXPECT_EQ(screen.GetPixel(41, 3), parent->data.CacheBitmap->GetPixel(41, 3));
    EXPECT_EQ(screen.GetPixel(20, 20), parent->data.CacheBitmap->GetPixel(20, 20));
    EXPECT_EQ(screen.GetPixel(20, 45), white); // outside the target
}

TEST_F(ControlPaintTest, WindowlessChildrenArePaintedOverTheCache)
{
    auto* dot = new Dot(form);
    dot->SetParent(parent);
    dot->SetBounds(4, 4, 6, 6);
    auto* opaque = new Dot(form);
    opaque->SetParent(parent);
    opaque->SetBounds(20, 4, 6, 6);
    opaque->SetControlStyle(opaque->ControlStyle() | ui::csOpaque);
    opaque->SetColor(MakeColor(0, 0, 128));
    auto* keyed = new Dot(form);
    keyed->SetParent(parent);
    keyed->SetBounds(40, 4, 6, 6);
    keyed->corner = kKeyColor;
    Bitmap screen(70, 60);
    const Color white = MakeColor(255, 255, 255);
    screen.Fill(white);
    gfx::DeviceContext dc(&screen);
    const Point offset{2, 3};
    PaintGraphicChildren(dc, *parent, offset);
    const Bitmap& cache = *parent->data.CacheBitmap;
    EXPECT_EQ(screen.GetPixel(4 + 1 + 2, 4 + 1 + 3), MakeColor(255, 0, 0));      // the child's own painting
    EXPECT_EQ(screen.GetPixel(4 + 4 + 2, 4 + 4 + 3), cache.GetPixel(8, 8));       // the cache under it
    EXPECT_EQ(screen.GetPixel(20 + 4 + 2, 4 + 4 + 3), MakeColor(0, 0, 128));      // opaque: its own colour
    EXPECT_EQ(screen.GetPixel(40 + 4 + 2, 4 + 4 + 3), white);                     // key colour at its corner: left out
    EXPECT_EQ(screen.GetPixel(30, 30), white);                                    // no child there

    // Nothing visible: the container only learns that it is partly hidden.
    parent->data.PartlyHidden = false;
    dc.IntersectClipRect({0, 0, 0, 0});
    PaintGraphicChildren(dc, *parent, offset);
    EXPECT_TRUE(parent->data.PartlyHidden);
}

// The focus mark takes the selection colour where it stands out 3:1 from
// what it covers and what lies inside, else black or white, else the one
// that stands out most from what it covers.
TEST(FocusMarkTest, TheColourStandsOutFromItsSurround)
{
    const gfx::Color selection = gfx::GetSysColor(gfx::COLOR_HIGHLIGHT);
    const gfx::Color navy = gfx::MakeColor(0, 0, 128), black = gfx::MakeColor(0, 0, 0),
                     white = gfx::MakeColor(255, 255, 255);
    gfx::SetSysColor(gfx::COLOR_HIGHLIGHT, navy);
    struct Case {
        const char* What;
        gfx::Color Covered, Inside;
        std::optional<gfx::Color> Expected; // none: the most against what it covers
    };
    const Case cases[] = {
        {"light surround: the selection colour", gfx::MakeColor(220, 220, 220), white, navy},
        {"dark surround: white", gfx::MakeColor(30, 30, 40), gfx::MakeColor(20, 20, 20), white},
        {"dark border round a light inside: the most against the border", gfx::MakeColor(20, 20, 20), white,
         std::nullopt},
    };
    auto worst = [](gfx::Color mark, const Case& c) {
        return std::min(ContrastRatio(mark, c.Covered), ContrastRatio(mark, c.Inside));
    };
    for (const Case& c : cases) {
        const gfx::Color got = FocusMarkColour(c.Covered, c.Inside);
        if (c.Expected) {
            EXPECT_EQ(got, *c.Expected) << c.What;
            EXPECT_GE(worst(got, c), 3.0) << c.What;
            continue;
        }
        for (const gfx::Color candidate : {navy, black, white})
            EXPECT_GE(ContrastRatio(got, c.Covered), ContrastRatio(candidate, c.Covered)) << c.What;
    }
    EXPECT_NEAR(ContrastRatio(black, white), 21.0, 1e-9);
    gfx::SetSysColor(gfx::COLOR_HIGHLIGHT, selection);
}

} // namespace
} // namespace vorlin::skin
