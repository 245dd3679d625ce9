// A skin drawn at another scale from its 96-dpi pictures: at 2 every
// picture is its 1x picture with each pixel doubled (borders where they
// were, interiors untouched), margins follow, and at 1.5 the holes of the
// key colour leave no fringe.
#include "skin/core/sScaledSkin.h"

#include "skin/core/sGraphUtils.h"
#include "skin/core/sSkinManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vorlin::skin {
namespace {

const Bitmap& ImageOf(const TsSkinRecords& r, const TsMaskData& m)
{
    return m.OwnImage ? *m.OwnImage : r.MasterBitmap;
}

// How magenta a colour is: the key is the most magenta of all.
int32_t Magenta(gfx::Color c)
{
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
            const int32_t count = std::max<int32_t>(a.ImageCount, 1), bands = a.MaskType + 1;
            const int32_t w = a.R.Width() / count * count, h = a.R.Height() / bands * bands;
            ASSERT_EQ(b.R.Width(), 2 * w) << what;
            ASSERT_EQ(b.R.Height(), 2 * h) << what;
            const Bitmap &from = ImageOf(plain, a), &to = ImageOf(doubled, b);
            int32_t wrong = 0;
            for (int32_t y = 0; y < 2 * h; ++y)
                for (int32_t x = 0; x < 2 * w; ++x)
                    wrong += to.GetPixel(b.R.Left + x, b.R.Top + y) != from.GetPixel(a.R.Left + x / 2, a.R.Top + y / 2);
            EXPECT_EQ(wrong, 0) << what;
            // At 1.5 nothing is pinker than the picture's own colours.
            if (a.MaskType != 0)
                continue;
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

} // namespace
} // namespace vorlin::skin
