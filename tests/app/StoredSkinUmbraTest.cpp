/*
 * Checks the skin stored in the program from its raw pictures to its painted pixels. Each test
 * opens the main window and works on the manager found there. The first follows the double-density
 * pictures into the records loaded at scale 2, the second pins the loaded numbers, and the third
 * paints one border cell and compares it with the master. The expected values mirror the skin's
 * data, so a change to its sections or pictures has to be matched here.
 */
#include "tests/app/MainWindowFixture.h"

#include "skin/core/sSkinManager.h"
#include "skin/core/sSkinPaint.h"
#include "skin/core/sStoredSkin.h"

#include <set>

namespace vorlin::app::testing {
namespace {

TEST_F(MainWindowTest, TheStoredSkinCarriesItsPicturesDrawnAtTwiceTheDensity)
{
    MakeBase({{"A", "1"}});
    ShowMain();
    auto* manager = dynamic_cast<skin::TsSkinManager*>(form->FindComponent("sSkinManager1"));
    ASSERT_NE(manager, nullptr);
    const skin::TsStoredSkin& stored = *(*manager->InternalSkins())[0];
    const gfx::Bitmap& master = stored.MasterBitmap()->Bitmap();
    const gfx::Bitmap denser = stored.MasterBitmap2x()->Decode();
    ASSERT_EQ(denser.Width(), 2 * master.Width());
    ASSERT_EQ(denser.Height(), 2 * master.Height());
    int owned = 0;
    for (int i = 0; i < stored.Images()->Count(); ++i)
        if (const skin::TsSkinImage& image = *(*stored.Images())[i]; !image.Name.empty()) {
            const gfx::Bitmap own2x = image.Image2x()->Decode();
            EXPECT_EQ(own2x.Width(), 2 * image.Image()->Bitmap().Width()) << image.SectionName;
            EXPECT_EQ(own2x.Height(), 2 * image.Image()->Bitmap().Height()) << image.SectionName;
            ++owned;
        }
    // Only images with a name are counted; the exact count also keeps the loop from passing
    // without having checked anything.
    EXPECT_EQ(owned, 1);

    // Taken at 200 %: each picture of the master as drawn there.
    const skin::TsSkinRecords plain = manager->Records();
    // plain above is a copy because the reload replaces the manager's records; at2 below may stay
    // a reference, since no skin is loaded after it.
    Screen->SetScale(2);
    manager->SetSkinName("Daylight"); // away and back: loaded again at the new scale
    manager->SetSkinName("Umbra (internal)");
    const skin::TsSkinRecords& at2 = manager->Records();
    // The scale goes back before the next assertion that could leave the test early, so it is not
    // left at 2.
    Screen->SetScale(1);
    ASSERT_EQ(at2.Masks.size(), plain.Masks.size());
    const gfx::Bitmap expected = skin::PrepareMaster(denser);
    int32_t compared = 0;
    for (size_t i = 0; i < plain.Masks.size(); ++i) {
        const skin::TsMaskData &a = plain.Masks[i], &b = at2.Masks[i];
        if (a.OwnImage || a.R.IsEmpty())
            continue;
        // A picture's origin in the dense master is twice its origin at scale 1, while the loaded
        // copy is read from its own rectangle: a picture at 207,42 is expected from 414,84,
        // wherever b.R puts it.
        int32_t wrong = 0;
        for (int32_t y = 0; y < b.R.Height(); ++y)
            for (int32_t x = 0; x < b.R.Width(); ++x)
                wrong += at2.MasterBitmap.GetPixel(b.R.Left + x, b.R.Top + y)
                         != expected.GetPixel(2 * a.R.Left + x, 2 * a.R.Top + y);
        EXPECT_EQ(wrong, 0) << a.SectionName << " " << a.PropertyName;
        ++compared;
    }
    // Guards against skipping too much: of the 81 masks of this skin at most ten may be passed
    // over.
    EXPECT_GT(compared, 70);
}

TEST_F(MainWindowTest, TheWindowStartsWithTheStoredSkinLoaded)
{
    MakeBase({{"A", "1"}});
    ShowMain();
    auto* manager = dynamic_cast<skin::TsSkinManager*>(form->FindComponent("sSkinManager1"));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->SkinName(), "Umbra (internal)");
    EXPECT_EQ(manager->SkinDirectory(), "c:\\Skins");
    EXPECT_EQ(manager->SkinInfo(), "5");
    EXPECT_EQ(skin::DefaultManager(), manager);
    const skin::TsSkinRecords& r = manager->Records();
    ASSERT_EQ(r.Sections.size(), 63u);
    EXPECT_EQ(r.Sections.front().SectionName, "GLOBALINFO");
    EXPECT_EQ(r.Sections[62].SectionName, "");
    EXPECT_EQ(r.Masks.size(), 81u);
    EXPECT_EQ(r.MasterBitmap.Width(), 270);
    EXPECT_EQ(r.MasterBitmap.Height(), 159);
    EXPECT_TRUE(r.Patterns.empty());
    EXPECT_EQ(r.Data.Shadow1Transparency, 50);

    const skin::TsGeneralData& global = r.Sections[size_t(manager->FindSection("GLOBALINFO"))];
    EXPECT_EQ(global.Color, 8874591u);
    EXPECT_EQ(global.HotColor, 15454149u);
    EXPECT_EQ(global.FontColor, (skin::TsFontColorArray{15455950, 15455950, -1, -1, -1}));
    const skin::TsGeneralData& button = r.Sections[size_t(manager->FindSection("BUTTON"))];
    EXPECT_EQ(button.Color, 15724527u);
    EXPECT_EQ(button.GradientPercent, 100);
    // One soft vertical band: the glossy top over a black half is gone.
    const skin::TsGradArray bands = skin::ParseGradientData(button.GradientData);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].Percent, 100);
    EXPECT_EQ(bands[0].Mode, 0);
    // The three channels have to add up to more than 120, so black fails, and so does a grey of
    // 40,40,40.
    EXPECT_GT(gfx::RedOf(bands[0].Color2) + gfx::GreenOf(bands[0].Color2) + gfx::BlueOf(bands[0].Color2), 120);
    EXPECT_TRUE(button.FadingEnabled);
    EXPECT_EQ(button.FadingIterations, 20);
    EXPECT_EQ(button.FontColor, (skin::TsFontColorArray{16777215, -1, 8026746, -1, -1}));
    EXPECT_EQ(r.Sections[size_t(manager->FindSection("EDIT"))].Color, 15454149u);
    EXPECT_EQ(r.Sections[size_t(manager->FindSection("GROUPBOX"))].Transparency, 100);
    EXPECT_EQ(r.Sections[size_t(manager->FindSection("TABBOTTOM"))].ParentClass, "TABTOP");
    EXPECT_EQ(manager->FindSection("COMBOBTN"), -1);

    // rect spans all of a picture's cells, side by side, and with maskType 1 the lower half holds
    // the mask. BUTTON is 63 x 42 with 3 states, so one cell is 63 / 3 by 42 / 2, or 21 x 21.
    struct Row {
        const char* section;
        const char* property;
        gfx::Rect rect;
        int count, maskType, border, stretch;
        skin::TcvImgType type;
        std::array<int, 4> margins; // WL, WR, WT, WB
    } const rows[] = {
        // stored with margins 0, loaded with the computed ones
        {"GLOBALINFO", "BOXCHECKED", {48, 78, 96, 91}, 3, 0, 0, 0, skin::TcvImgType::itisaGlyph, {5, 5, 4, 4}},
        {"BUTTON", "BORDERSMASK", {186, 0, 249, 42}, 3, 1, 0, 1, skin::TcvImgType::itisaBorder, {7, 7, 7, 7}},
        {"EDIT", "BORDERSMASK", {207, 42, 228, 57}, 1, 0, 1, 1, skin::TcvImgType::itisaBorder, {1, 1, 1, 1}},
        {"FORM", "BORDERSMASK", {81, 115, 123, 128}, 2, 0, 2, 1, skin::TcvImgType::itisaBorder, {2, 2, 2, 2}},
        {"FORMTITLE", "BORDERSMASK", {0, 0, 60, 54}, 2, 1, 0, 1, skin::TcvImgType::itisaBorder, {10, 10, 9, 9}},
        {"BUTTON_HUGE", "BORDERSMASK", {0, 0, 288, 192}, 3, 1, 0, 0, skin::TcvImgType::itisaBorder, {32, 32, 32, 32}},
        {"TRACKBAR", "SLIDERCHANNEL", {24, 72, 30, 78}, 2, 1, 0, 1, skin::TcvImgType::itisaBorder, {1, 1, 1, 1}},
    };
    // In the rows with border 0 the margins are a third of a cell, rounded down: a BOXCHECKED cell
    // is 16 x 13 and gives 5 and 4. EDIT and FORM have borders of 1 and 2 and margins to match.
    for (const Row& row : rows) {
        const int32_t i = manager->FindMaskDirect(row.section, row.property);
        ASSERT_GE(i, 0) << row.section;
        const skin::TsMaskData& m = r.Masks[size_t(i)];
        EXPECT_EQ(m.R, row.rect) << row.section;
        EXPECT_EQ(m.ImageCount, row.count) << row.section;
        EXPECT_EQ(m.MaskType, row.maskType) << row.section;
        EXPECT_EQ(m.BorderWidth, row.border) << row.section;
        EXPECT_EQ(m.StretchMode, row.stretch) << row.section;
        EXPECT_EQ(m.ImgType, row.type) << row.section;
        EXPECT_EQ((std::array<int, 4>{m.WL, m.WR, m.WT, m.WB}), row.margins) << row.section;
    }
    // The caption faces: close 43 x 20 in three states, minimise 27 x 20.
    EXPECT_EQ(manager->StateImageSize(manager->FindMaskDirect("GLOBALINFO", "BICONCLOSE")), (gfx::Size{43, 20}));
    EXPECT_EQ(manager->StateImageSize(manager->FindMaskDirect("GLOBALINFO", "BICONMIN")), (gfx::Size{27, 20}));
    // At 288 x 192 this picture is larger than the 270 x 159 master, so it needs a bitmap of its
    // own. The index is tested first so that Masks is not read at -1.
    EXPECT_TRUE(manager->FindMaskDirect("BUTTON_HUGE", "BORDERSMASK") >= 0
                && r.Masks[size_t(manager->FindMaskDirect("BUTTON_HUGE", "BORDERSMASK"))].OwnImage);
    // Every property name the skin uses is one of its 28.
    const std::set<std::string> names = {"BOXCHECKED", "BOXUNCHECKED", "BOXGRAYED", "RADIOCHECKED", "RADIOUNCHECKED",
                                         "SMALLCHECKED", "SMALLUNCHECKED", "SMALLGRAYED", "CHECK", "GRIPIMAGE",
                                         "BICONCLOSE", "BICONHELP", "BICONMAX", "BICONMIN", "BICONNORM", "TITLEBUTTON",
                                         "SICONCLOSE", "SICONMAX", "SICONNORM", "SICONMIN", "SICONHELP", "BORDERSMASK",
                                         "GLYPHMASK", "SLIDERCHANNEL", "SLIDERMASK", "SLIDERVMASK", "TICKHORZ", "TICKVERT"};
    std::set<std::string> used;
    for (const skin::TsMaskData& m : r.Masks)
        used.insert(m.PropertyName);
    // Equality works both ways: a mask with an unlisted name fails, and so does a listed name no
    // mask uses.
    EXPECT_EQ(used, names);
}

TEST_F(MainWindowTest, TheStoredButtonPaintsItsHotCellFromX207)
{
    MakeBase({{"A", "1"}});
    ShowMain();
    auto* manager = dynamic_cast<skin::TsSkinManager*>(form->FindComponent("sSkinManager1"));
    ASSERT_NE(manager, nullptr);
    const int32_t border = manager->FindMaskDirect("BUTTON", "BORDERSMASK");
    EXPECT_EQ(manager->StateImageSize(border), (gfx::Size{21, 21}));
    const skin::TsMaskData& mask = manager->Records().Masks[size_t(border)];
    const gfx::Bitmap& master = manager->Records().MasterBitmap;
    gfx::Bitmap parent(200, 100);
    // Red holds x and green holds y, so each parent pixel is unique and a wrong offset shows. The
    // size of 200 x 100 keeps both within a byte.
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 200; ++x)
            parent.SetPixel(x, y, gfx::MakeColor(uint8_t(x), uint8_t(y), 77));
    const skin::TsParentCacheInfo info{&parent, 0, 0, true};
    gfx::Bitmap button(97, 25);
    // The parent has no black pixel, so after this fill a key pixel matches it only if the painter
    // put the parent's colour there.
    button.Fill(0);
    skin::PaintBorderMask(button, button.Bounds(), false, true, 1, mask, info);
    // In the top-left corner: a fully shown pixel is the hot cell's, a key pixel the parent's.
    int shown = 0, keyed = 0;
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 7; ++x) {
            // The hot cell is state 1, at 186 + 21 = 207, and its mask lies 21 rows lower. A mask
            // value of 0 means fully shown; pixels with other values are not checked.
            const gfx::Color image = master.GetPixel(207 + x, y);
            if (image == skin::kKeyColor) {
                EXPECT_EQ(button.GetPixel(x, y), parent.GetPixel(x, y)) << x << "," << y;
                ++keyed;
            } else if (master.GetPixel(207 + x, 21 + y) == 0) {
                EXPECT_EQ(button.GetPixel(x, y), image) << x << "," << y;
                ++shown;
            }
        }
    // Both kinds must occur, or the loop would have proved nothing about one of them.
    EXPECT_GT(shown, 0);
    EXPECT_GT(keyed, 0);
}

} // namespace
} // namespace vorlin::app::testing
