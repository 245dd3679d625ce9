// A skin drawn at another scale from its 96-dpi pictures: at 2 every
// picture is its 1x picture with each pixel doubled (borders where they
// were, interiors untouched), margins follow, and at 1.5 the holes of the
// key colour leave no fringe. A skin with pictures drawn at twice the
// density shows those instead, from 150 % on.
#include "skin/core/sScaledSkin.h"

#include "platform/gfx/ImageCodecs.h"
#include "skin/core/sGraphUtils.h"
#include "skin/core/sSkinManager.h"
#include "tests/platform/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vorlin::skin {
namespace {

// A picture is either an image of its own or a part of the master, and m.R is a place in whichever
// it is. The result refers into r or m, so both must outlive it.
const Bitmap& ImageOf(const TsSkinRecords& r, const TsMaskData& m)
{
    return m.OwnImage ? *m.OwnImage : r.MasterBitmap;
}

// How magenta a colour is: the key is the most magenta of all.
int32_t Magenta(gfx::Color c)
{
    // Runs from 255 for the key, which is 255, 0, 255, through 0 for greys to -255 for pure green.
    return std::min(gfx::RedOf(c), gfx::BlueOf(c)) - gfx::GreenOf(c);
}

TEST(ScaledSkinTest, EveryPictureAtScaleWithItsMarginsAndNoFringe)
{
    ::setenv("VORLIN_SKIN_DIR", VORLIN_SKINS, 1);
    for (const char* name : {"Daylight", "Contrast"}) {
        TsSkinManager manager(nullptr);
        manager.SetSkinName(name);
        ASSERT_TRUE(manager.Active()) << name;
        const TsSkinRecords& plain = manager.Records();
        TsSkinRecords doubled = plain, half = plain;
        ScaleSkinRecords(doubled, 2.0);
        ScaleSkinRecords(half, 1.5);
        ASSERT_EQ(doubled.Masks.size(), plain.Masks.size());
        // Counted so that the test cannot pass on records without borders: more than ten have to
        // be met.
        int32_t borders = 0;
        for (size_t i = 0; i < plain.Masks.size(); ++i) {
            const TsMaskData &a = plain.Masks[i], &b = doubled.Masks[i];
            const std::string what = std::string(name) + " " + a.SectionName + " " + a.PropertyName;
            if (a.R.IsEmpty())
                continue;
            EXPECT_EQ(b.WL, 2 * a.WL) << what;
            EXPECT_EQ(b.WB, 2 * a.WB) << what;
            EXPECT_EQ(b.BorderWidth, 2 * a.BorderWidth) << what;
            borders += a.ImgType == TcvImgType::itisaBorder;
            // The picture holds count cells side by side and MaskType + 1 bands one above the
            // other. Only whole cells are scaled: a width of 64 in 3 cells leaves w = 63, which is
            // 126 at scale 2.
            const int32_t count = std::max<int32_t>(a.ImageCount, 1), bands = a.MaskType + 1;
            const int32_t w = a.R.Width() / count * count, h = a.R.Height() / bands * bands;
            ASSERT_EQ(b.R.Width(), 2 * w) << what;
            ASSERT_EQ(b.R.Height(), 2 * h) << what;
            const Bitmap &from = ImageOf(plain, a), &to = ImageOf(doubled, b);
            int32_t wrong = 0;
            // Scaled pixel x must equal source pixel x / 2, rounded down, so pixels 0 and 1 both
            // show source 0. Each record gives its own place, since the two pictures need not lie
            // at the same spot.
            for (int32_t y = 0; y < 2 * h; ++y)
                for (int32_t x = 0; x < 2 * w; ++x)
                    wrong += to.GetPixel(b.R.Left + x, b.R.Top + y) != from.GetPixel(a.R.Left + x / 2, a.R.Top + y / 2);
            EXPECT_EQ(wrong, 0) << what;
            // At 1.5 nothing is pinker than the picture's own colours.
            if (a.MaskType != 0)
                continue;
            // -255 is the lowest value there is, so the first pixel that is not key replaces it or
            // equals it. Half key and half white would be 255, 127, 255, magenta 128 against 0 for
            // white, which is the kind of fringe looked for.
            int32_t most = -255, fringe = 0;
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x)
                    if (const gfx::Color c = from.GetPixel(a.R.Left + x, a.R.Top + y); c != kKeyColor)
                        most = std::max(most, Magenta(c));
            const TsMaskData& c = half.Masks[i];
            const Bitmap& scaled = ImageOf(half, c);
            for (int32_t y = 0; y < c.R.Height(); ++y)
                for (int32_t x = 0; x < c.R.Width(); ++x)
                    if (const gfx::Color p = scaled.GetPixel(c.R.Left + x, c.R.Top + y); p != kKeyColor)
                        fringe += Magenta(p) > most + 2;
            EXPECT_EQ(fringe, 0) << what << " at 1.5";
        }
        EXPECT_GT(borders, 10) << name;
    }
    ::unsetenv("VORLIN_SKIN_DIR");
}

TEST(ScaledSkinTest, DenserFileNames)
{
    // The mark goes before the dot of the last path part. In dir.x/plain the dot belongs to a
    // folder, so the mark goes at the end; a backslash parts folders as well.
    const std::pair<const char*, const char*> cases[] = {
        {"master.bmp", "master@2x.bmp"}, {"BUTTONHUGE24.BMP", "BUTTONHUGE24@2x.BMP"}, {"dir.x/plain", "dir.x/plain@2x"},
        {"a\\b.c\\pic.bmp", "a\\b.c\\pic@2x.bmp"}, {"noext", "noext@2x"}};
    for (const auto& [name, denser] : cases)
        EXPECT_EQ(DenserFileName(name), denser);
    EXPECT_FALSE(WantsDenserPictures(1.25));
    EXPECT_TRUE(WantsDenserPictures(1.5));
    EXPECT_TRUE(WantsDenserPictures(3));
}

// Loads skins through the manager at a chosen screen scale, from the shipped folder or from a copy
// that a test may damage. Load changes the screen and Copy the environment, so both are set afresh
// around each test.
class DenserSkinTest : public ui::testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        Environment.Set("VORLIN_SKIN_DIR", VORLIN_SKINS);
    }
    void TearDown() override
    {
        // Load leaves the screen at its last scale; it is put back before the base is torn down.
        Screen->SetScale(1);
        if (!fCopy.empty())
            fs::remove_all(fCopy);
        UiTest::TearDown();
    }
    // The records of a skin loaded at the screen's scale.
    TsSkinRecords Load(const std::string& name, double scale)
    {
        // The scale has to be set before the skin is named, as the pictures are chosen and scaled
        // in loading. The records are returned by value because the manager ends here.
        Screen->SetScale(scale);
        TsSkinManager manager(nullptr);
        manager.SetSkinName(name);
        EXPECT_TRUE(manager.Active()) << name;
        return manager.Records();
    }
    // A copy of a shipped skin folder, to spoil.
    std::string Copy(const std::string& name)
    {
        // The process id keeps test programs running side by side apart. An earlier copy is
        // removed first, so a test may call this again and get the shipped files anew.
        fCopy = fs::temp_directory_path() / ("vorlin-denser-" + std::to_string(::getpid()));
        fs::remove_all(fCopy);
        fs::create_directories(fCopy);
        fs::copy(fs::path(VORLIN_SKINS) / name, fCopy / name);
        Environment.Set("VORLIN_SKIN_DIR", fCopy.string());
        return (fCopy / name).string();
    }
    // Masks of the master whose picture at 2 differs from the expected source
    // (at 2 x the 96-dpi place, each pixel once or twice).
    std::vector<std::string> Mismatches(const TsSkinRecords& plain, const TsSkinRecords& at2, const Bitmap& source,
                                        int32_t density)
    {
        std::vector<std::string> out;
        for (size_t i = 0; i < plain.Masks.size(); ++i) {
            const TsMaskData &a = plain.Masks[i], &b = at2.Masks[i];
            if (a.OwnImage || a.R.IsEmpty())
                continue;
            int32_t wrong = 0;
            for (int32_t y = 0; y < b.R.Height(); ++y)
                for (int32_t x = 0; x < b.R.Width(); ++x) {
                    // At density 2 the source is already drawn large, so a picture's place doubles
                    // and pixels go one to one; at density 1 the place stays and each source pixel
                    // serves a block of two by two. For a.R.Left = 10 and x = 3 that is column 23
                    // or 11.
                    const int32_t sx = density == 2 ? 2 * a.R.Left + x : a.R.Left + x / 2;
                    const int32_t sy = density == 2 ? 2 * a.R.Top + y : a.R.Top + y / 2;
                    wrong += at2.MasterBitmap.GetPixel(b.R.Left + x, b.R.Top + y) != source.GetPixel(sx, sy);
                }
            if (wrong)
                out.push_back(a.SectionName + " " + a.PropertyName);
        }
        return out;
    }

private:
    fs::path fCopy;
};

TEST_F(DenserSkinTest, AtTwiceTheScaleThePicturesDrawnForItAreShownAsDrawn)
{
    for (const char* name : {"Daylight", "Contrast"}) {
        const TsSkinRecords plain = Load(name, 1), at2 = Load(name, 2);
        ASSERT_EQ(at2.Masks.size(), plain.Masks.size());
        const Bitmap denser = PrepareMaster(gfx::ReadBmpFile(std::string(VORLIN_SKINS) + "/" + name + "/master@2x.bmp"));
        ASSERT_EQ(denser.Width(), 2 * plain.MasterBitmap.Width()) << name;
        EXPECT_EQ(Mismatches(plain, at2, denser, 2), std::vector<std::string>()) << name;
        // Own images too: the huge button as drawn at 2, not doubled.
        for (size_t i = 0; i < plain.Masks.size(); ++i)
            if (plain.Masks[i].SectionName == "BUTTON_HUGE") {
                const Bitmap huge = gfx::ReadBmpFile(std::string(VORLIN_SKINS) + "/" + name + "/buttonhuge@2x.bmp");
                ASSERT_TRUE(at2.Masks[i].OwnImage);
                EXPECT_EQ(at2.Masks[i].OwnImage->GetPixel(100, 40), huge.GetPixel(100, 40)) << name;
                EXPECT_EQ(at2.Masks[i].WL, 2 * plain.Masks[i].WL) << name;
            }
        // The denser pictures are let go once taken.
        EXPECT_TRUE(at2.MasterBitmap2x.IsEmpty());
        // At 1.5 they are the source too, and leave no fringe of the key colour.
        const TsSkinRecords at15 = Load(name, 1.5);
        for (size_t i = 0; i < plain.Masks.size(); ++i) {
            const TsMaskData &a = plain.Masks[i], &c = at15.Masks[i];
            if (a.MaskType != 0 || a.R.IsEmpty() || a.OwnImage)
                continue;
            // The limit below is a fixed one: half key and half white gives 128 and counts, while
            // a quarter of key in white gives 255, 191, 255, which is 64 and does not.
            int32_t fringe = 0;
            for (int32_t y = 0; y < c.R.Height(); ++y)
                for (int32_t x = 0; x < c.R.Width(); ++x)
                    if (const gfx::Color p = at15.MasterBitmap.GetPixel(c.R.Left + x, c.R.Top + y); p != kKeyColor)
                        fringe += Magenta(p) > 64;
            EXPECT_EQ(fringe, 0) << name << " " << a.SectionName << " " << a.PropertyName << " at 1.5";
        }
    }
}

TEST_F(DenserSkinTest, DenserPicturesOfTheWrongSizeOrMissingAreLeftForThe96DpiOnes)
{
    // Taken from the shipped folder before any copy is made, this is the measure for all three
    // ways of spoiling.
    const TsSkinRecords plain = Load("Daylight", 1);
    for (const char* spoil : {"wrong size", "missing", "not a picture"}) {
        const std::string folder = Copy("Daylight");
        const std::string denser = folder + "/master@2x.bmp";
        // One column too many: a readable picture, but not exactly twice the master.
        if (std::string(spoil) == "wrong size")
            gfx::WriteBmpFile(denser, Bitmap(plain.MasterBitmap.Width() * 2 + 1, plain.MasterBitmap.Height() * 2));
        else if (std::string(spoil) == "missing")
            fs::remove(denser);
        else
            std::ofstream(denser, std::ios::binary | std::ios::trunc) << "BM and nothing more";
        const TsSkinRecords at2 = Load("Daylight", 2);
        // In each case the skin must still load and show the 96-dpi pictures doubled, hence the
        // plain master as source and a density of 1.
        EXPECT_EQ(Mismatches(plain, at2, plain.MasterBitmap, 1), std::vector<std::string>()) << spoil;
    }
}

} // namespace
} // namespace vorlin::skin
