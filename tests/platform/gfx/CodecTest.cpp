/*
 * Checks the BMP and JPEG readers, and the BMP writer, against fixture files, files built in
 * memory and damaged data. BuildBmp turns a BmpLayout into file bytes without checking that they
 * make sense, so the same helper serves both good and broken pictures. Every refusal must arrive
 * as a GfxError, and where a table gives the expected words, they must appear in its message. The
 * random tests use fixed seeds, so a failure can be repeated.
 */
#include "platform/gfx/GfxError.h"
#include "platform/gfx/ImageCodecs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>

using namespace vorlin::gfx;

namespace {

// VORLIN_FIXTURES must be defined by the build as a string literal naming the folder.
std::string Fixture(const char* name) { return std::string(VORLIN_FIXTURES) + "/" + name; }

// Builds a BMP file: a 40-byte (or 12-byte core) header, optional masks,
// palette, then the given rows (already padded) in stored order.
struct BmpLayout {
    // The tables below fill this struct by position, so a new field belongs at the end, or every
    // case shifts.
    int32_t Width = 2;
    // Negative for a picture stored top row first; a positive height means the bottom row comes
    // first.
    int32_t Height = 2;
    uint16_t Bits = 24;
    // As in the BMP header: 0 is plain, 1 is RLE8, 2 is RLE4 and 3 means colour masks follow the
    // header.
    uint32_t Compression = 0;
    // In the order red, green, blue.
    std::vector<uint32_t> Masks;
    std::vector<Color> Palette;
    std::vector<uint8_t> Pixels;
    bool Core = false;
};

// Fields are written as given, even if they contradict each other; the tests for broken files
// depend on that.
std::vector<uint8_t> BuildBmp(const BmpLayout& s)
{
    std::vector<uint8_t> out;
    // BMP numbers are stored low byte first: 0x1234 goes out as 0x34, 0x12.
    auto u16 = [&](uint32_t v) { out.push_back(uint8_t(v)), out.push_back(uint8_t(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    // Readers tell the two kinds of header apart by this size, which is also the header's first
    // field.
    uint32_t header = s.Core ? 12 : 40;
    uint32_t entry = s.Core ? 3 : 4;
    // Where the pixels begin. A plain 24-bit file has 14 + 40 = 54; three masks make it 66, four
    // palette colours 70.
    uint32_t offset = 14 + header + uint32_t(s.Masks.size()) * 4 + uint32_t(s.Palette.size()) * entry;
    out.push_back('B'), out.push_back('M');
    u32(offset + uint32_t(s.Pixels.size()));
    u32(0);
    u32(offset);
    u32(header);
    if (s.Core) {
        // The core header has 16-bit sides and ends after the bit count, so Compression is not
        // written.
        u16(uint32_t(s.Width)), u16(uint32_t(s.Height)), u16(1), u16(s.Bits);
    } else {
        u32(uint32_t(s.Width)), u32(uint32_t(s.Height)), u16(1), u16(s.Bits), u32(s.Compression);
        // Picture size in bytes, two unset resolutions, the number of palette colours, and zero
        // for how many of them matter.
        u32(uint32_t(s.Pixels.size())), u32(0), u32(0), u32(uint32_t(s.Palette.size())), u32(0);
    }
    for (uint32_t m : s.Masks)
        u32(m);
    for (Color c : s.Palette) {
        // Palette entries are blue, green, red; only the longer header adds a fourth, unused byte.
        out.push_back(BlueOf(c)), out.push_back(GreenOf(c)), out.push_back(RedOf(c));
        if (!s.Core)
            out.push_back(0);
    }
    out.insert(out.end(), s.Pixels.begin(), s.Pixels.end());
    return out;
}

constexpr Color kRed = MakeColor(255, 0, 0);
constexpr Color kGreen = MakeColor(0, 255, 0);
constexpr Color kBlue = MakeColor(0, 0, 255);
constexpr Color kWhite = MakeColor(255, 255, 255);

} // namespace

TEST(BmpTest, PalettedFixturesPlainAndRunLengthEncoded)
{
    // Both files hold the same picture, so the run-length decoder must agree with the plain one.
    // Colours depend on the column alone and stay within a byte: column 19 is 228, 65, 133.
    for (const char* name : {"palette8.bmp", "palette8-rle.bmp"}) {
        Bitmap bmp = ReadBmpFile(Fixture(name));
        ASSERT_EQ(bmp.Width(), 20) << name;
        ASSERT_EQ(bmp.Height(), 3) << name;
        EXPECT_EQ(bmp.Format(), PixelFormat::Bpp24);
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 3; ++y)
                ASSERT_EQ(bmp.GetPixel(x, y), MakeColor(uint8_t(x * 12), uint8_t(255 - x * 10), uint8_t(x * 7)))
                    << name << " " << x << "," << y;
    }
}

TEST(BmpTest, EveryDepthAndLayoutDecodes)
{
    // Each case is a 2x2 picture: top row red, green; bottom row blue, white.
    struct Case {
        // How some rows read: in "4-bit", 0x23 is index 2 then 3, blue and white, and belongs to
        // the bottom row because that is stored first. In "RLE8", the pairs 1,2 and 1,3 each paint
        // one pixel, 0,0 ends the row and 0,1 ends the picture. In "16-bit 555", the bytes 0x00,
        // 0x7C make 0x7C00, five red bits, and the decoder must widen their 31 to a full 255.
        const char* Name;
        BmpLayout Layout;
    } cases[] = {
        {"24-bit bottom-up", {2, 2, 24, 0, {}, {}, {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}}},
        {"24-bit top-down", {2, -2, 24, 0, {}, {}, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}}},
        {"32-bit", {2, 2, 32, 0, {}, {}, {255, 0, 0, 9, 255, 255, 255, 9, 0, 0, 255, 9, 0, 255, 0, 9}}},
        {"16-bit 555", {2, 2, 16, 0, {}, {}, {0x1F, 0, 0xFF, 0x7F, 0x00, 0x7C, 0xE0, 0x03}}},
        {"16-bit 565 masks", {2, 2, 16, 3, {0xF800, 0x07E0, 0x001F}, {}, {0x1F, 0, 0xFF, 0xFF, 0x00, 0xF8, 0xE0, 0x07}}},
        {"8-bit", {2, 2, 8, 0, {}, {kRed, kGreen, kBlue, kWhite}, {2, 3, 0, 0, 0, 1, 0, 0}}},
        {"4-bit", {2, 2, 4, 0, {}, {kRed, kGreen, kBlue, kWhite}, {0x23, 0, 0, 0, 0x01, 0, 0, 0}}},
        {"1-bit", {2, 2, 1, 0, {}, {kRed, kWhite}, {0x00, 0, 0, 0, 0x40, 0, 0, 0}}},
        {"RLE8", {2, 2, 8, 1, {}, {kRed, kGreen, kBlue, kWhite}, {1, 2, 1, 3, 0, 0, 1, 0, 1, 1, 0, 1}}},
        {"RLE4", {2, 2, 4, 2, {}, {kRed, kGreen, kBlue, kWhite}, {2, 0x23, 0, 0, 2, 0x01, 0, 1}}},
        {"core header", {2, 2, 24, 0, {}, {}, {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}, true}},
    };
    for (const Case& c : cases) {
        Bitmap bmp;
        ASSERT_NO_THROW(bmp = DecodeBmp(BuildBmp(c.Layout))) << c.Name;
        ASSERT_EQ(bmp.Width(), 2) << c.Name;
        ASSERT_EQ(bmp.Height(), 2) << c.Name;
        // The top byte 0x40 starts with bits 0 and 1, red then white; the bottom byte is zero, so
        // both pixels are red.
        bool oneBit = c.Layout.Bits == 1; // two colours only: red and white
        EXPECT_EQ(bmp.GetPixel(0, 0), kRed) << c.Name;
        EXPECT_EQ(bmp.GetPixel(1, 0), oneBit ? kWhite : kGreen) << c.Name;
        EXPECT_EQ(bmp.GetPixel(0, 1), oneBit ? kRed : kBlue) << c.Name;
        EXPECT_EQ(bmp.GetPixel(1, 1), oneBit ? kRed : kWhite) << c.Name;
    }
}

TEST(BmpTest, RoundTripsKeepEveryPixel)
{
    std::mt19937 rng(7);
    for (auto [w, h, format, order] : {std::tuple{7, 5, PixelFormat::Bpp24, RowOrder::BottomUp},
                                       {1, 1, PixelFormat::Bpp24, RowOrder::TopDown},
                                       {13, 4, PixelFormat::Bpp32, RowOrder::TopDown}}) {
        // The sizes cover padded rows (21 bytes to 24, 3 to 4) and a row that needs no padding (52
        // bytes). Row order may differ after reading; only the pixels seen through GetPixel must
        // agree.
        Bitmap bmp(w, h, format, order);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bmp.SetPixel(x, y, rng() & 0xFFFFFF);
        std::string path = testing::TempDir() + "/roundtrip.bmp";
        WriteBmpFile(path, bmp);
        Bitmap back = ReadBmpFile(path);
        ASSERT_EQ(back.Width(), w);
        ASSERT_EQ(back.Height(), h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(back.GetPixel(x, y), bmp.GetPixel(x, y));
        std::filesystem::remove(path);
    }
}

TEST(BmpTest, BrokenFilesGiveClearErrors)
{
    // Two rows of 6 bytes, each padded to 8, give the 16 bytes of pixels.
    BmpLayout good{2, 2, 24, 0, {}, {}, std::vector<uint8_t>(16, 0)};
    std::vector<uint8_t> valid = BuildBmp(good);
    // Each change is made to a fresh copy of the good layout, so a case is broken in just the way
    // its function says.
    auto with = [&](auto change) {
        BmpLayout s = good;
        change(s);
        return BuildBmp(s);
    };
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        // A part of the message that must appear. "huge claim" has only 16 bytes of pixels, so the
        // size must be judged before the data is measured, or it would report truncation instead.
        const char* Says;
    } cases[] = {
        {"empty", {}, "no bitmap header"},
        {"not a bitmap", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "no bitmap header"},
        {"truncated header", std::vector<uint8_t>(valid.begin(), valid.begin() + 30), "header is truncated"},
        {"truncated pixels", std::vector<uint8_t>(valid.begin(), valid.end() - 3), "truncated"},
        {"zero width", with([](BmpLayout& s) { s.Width = 0; }), "bad size"},
        {"huge claim", with([](BmpLayout& s) { s.Width = 30000, s.Height = 30000; }), "too large"},
        {"odd bit count", with([](BmpLayout& s) { s.Bits = 7; }), "bit count"},
        {"unknown compression", with([](BmpLayout& s) { s.Compression = 4; }), "compression"},
        {"RLE with wrong depth", with([](BmpLayout& s) { s.Compression = 1; }), "compressed"},
        {"absolute run past end", with([](BmpLayout& s) {
             // The bytes 0, 40 announce forty pixels listed one by one, but only two bytes follow.
             s.Bits = 8, s.Compression = 1, s.Palette = {kRed}, s.Pixels = {0, 40, 1, 2};
         }), "truncated"},
        {"scattered masks", with([](BmpLayout& s) {
             // 0x5 is binary 101: the bits of one colour must lie side by side, and here there is
             // a gap.
             s.Bits = 16, s.Compression = 3, s.Masks = {0x5, 0x2, 0x8}, s.Pixels.assign(8, 0);
         }), "masks"},
    };
    for (const Case& c : cases) {
        // Only GfxError is caught. Any other exception leaves the loop and fails the test.
        try {
            DecodeBmp(c.Bytes);
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const GfxError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << c.Name << ": " << e.what();
        }
    }
    // Random damage never crashes, hangs or escapes as anything but GfxError.
    std::mt19937 rng(99);
    // A run-length file is used so that damage also reaches run counts and jumps, not just
    // colours.
    std::vector<uint8_t> base = ReadWholeFile(Fixture("palette8-rle.bmp"));
    for (int round = 0; round < 500; ++round) {
        std::vector<uint8_t> bytes = base;
        for (int k = 0; k < 6; ++k)
            bytes[rng() % bytes.size()] = uint8_t(rng());
        // Cuts the file at a random length, from nothing up to the whole of it.
        bytes.resize(rng() % (bytes.size() + 1));
        // Decoding without an error is fine too, as damage may only change a colour.
        try {
            DecodeBmp(bytes);
        } catch (const GfxError&) {
        }
    }
    EXPECT_THROW(ReadBmpFile("/no/such/file.bmp"), GfxError);
}

// Hostile files: runs and deltas stay inside the picture, formats that
// make no sense are refused, claims are checked before anything is allocated.
TEST(BmpTest, CraftedFilesAreClippedOrRefused)
{
    constexpr Color K = MakeColor(0, 0, 0), R = kRed, G = kGreen, B = kBlue;
    using Rows = std::vector<std::vector<Color>>; // top row first
    // Millions of runs on a one-pixel row: the column counter must not run on.
    std::vector<uint8_t> endless = BuildBmp({1, 1, 8, 1, {}, {kRed, kGreen}, {}});
    // 8388708 pairs, each asking for 255 pixels of index 1 on a row that holds one. The first
    // paints it green and the rest must be dropped. They are added after BuildBmp has run, so the
    // sizes in the header do not count them, and no end code follows.
    for (int i = 0; i < (1 << 23) + 100; ++i)
        endless.insert(endless.end(), {255, 1});
    struct Case {
        const char* Name;
        // Left empty when the case is a fixture; Name is then the file to load from the bmp
        // folder.
        std::vector<uint8_t> Bytes;
        Rows Expected;    // when it decodes
        const char* Says; // when it is refused
    } cases[] = {
        {"rle8-run-past-row.bmp", {}, {{G, G, K, K}, {R, R, R, R}}, nullptr},
        {"rle8-delta-past-end.bmp", {}, {{K, K, K, K}, {K, K, K, K}, {B, B, B, B}}, nullptr},
        {"rle8-delta-past-row.bmp", {}, {{B, B, B, B}, {R, K, K, K}}, nullptr},
        {"rle4-absolute-past-row.bmp", {}, {{G, G, G}, {R, G, B}}, nullptr},
        {"8.5 million runs on one row", endless, {{G}}, nullptr},
        {"bitfields-8bit.bmp", {}, {}, "colour masks at 8 bits"},
        {"huge-claim.bmp", {}, {}, "truncated"},
        {"wide-masks.bmp", {}, {{MakeColor(128, 128, 0), MakeColor(255, 255, 0)}}, nullptr},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.Bytes.empty() ? ReadWholeFile(Fixture((std::string("bmp/") + c.Name).c_str()))
                                                     : c.Bytes;
        // A case is either refused or decoded: a null Says means that Expected holds the picture.
        if (c.Says) {
            try {
                DecodeBmp(bytes);
                ADD_FAILURE() << c.Name << ": no error";
            } catch (const GfxError& e) {
                EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << c.Name << ": " << e.what();
            }
            continue;
        }
        Bitmap bmp;
        ASSERT_NO_THROW(bmp = DecodeBmp(bytes)) << c.Name;
        ASSERT_EQ(bmp.Height(), int32_t(c.Expected.size())) << c.Name;
        // The width is taken from the first row, so each decoding case needs at least one row, and
        // rows of equal length.
        ASSERT_EQ(bmp.Width(), int32_t(c.Expected[0].size())) << c.Name;
        for (int32_t y = 0; y < bmp.Height(); ++y)
            for (int32_t x = 0; x < bmp.Width(); ++x)
                EXPECT_EQ(bmp.GetPixel(x, y), c.Expected[size_t(y)][size_t(x)]) << c.Name << " at " << x << "," << y;
    }
}

TEST(JpegTest, DecodesAFixtureIntoTwentyFourBits)
{
    Bitmap bmp = ReadJpegFile(Fixture("quad.jpg"));
    ASSERT_EQ(bmp.Width(), 16);
    ASSERT_EQ(bmp.Height(), 16);
    EXPECT_EQ(bmp.Format(), PixelFormat::Bpp24);
    // JPEG does not keep exact colours, so each channel may be off by up to 11.
    auto near = [](Color a, Color b) {
        return std::abs(RedOf(a) - RedOf(b)) < 12 && std::abs(GreenOf(a) - GreenOf(b)) < 12
               && std::abs(BlueOf(a) - BlueOf(b)) < 12;
    };
    EXPECT_TRUE(near(bmp.GetPixel(2, 2), MakeColor(0xC8, 0x32, 0x14)));
    EXPECT_TRUE(near(bmp.GetPixel(13, 2), MakeColor(0x14, 0x78, 0xDC)));
    EXPECT_TRUE(near(bmp.GetPixel(8, 13), MakeColor(0xF0, 0xF0, 0xF0)));
}

TEST(JpegTest, BrokenAndHostileFilesGiveErrors)
{
    std::vector<uint8_t> real = ReadWholeFile(Fixture("quad.jpg"));
    EXPECT_THROW(DecodeJpeg(std::vector<uint8_t>{}), GfxError);
    EXPECT_THROW(DecodeJpeg(std::vector<uint8_t>{'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'}), GfxError);
    // Twenty bytes start like a real JPEG but stop long before any picture data.
    EXPECT_THROW(DecodeJpeg(std::vector<uint8_t>(real.begin(), real.begin() + 20)), GfxError);

    // A valid file whose frame header claims 60000x60000 pixels.
    std::vector<uint8_t> huge = real;
    // Looks for a frame header, marker 0xFFC0 (baseline) or 0xFFC2 (progressive). After the marker
    // come two bytes of length and one of precision, so the height starts at byte 5 and the width
    // at byte 7, high byte first: 0xEA60 is 60000. The loop bound keeps i + 8 inside the file, and
    // the break leaves later bytes alone. If no marker were found, the unchanged file would decode
    // and be reported as a failure.
    for (size_t i = 0; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && (huge[i + 1] == 0xC0 || huge[i + 1] == 0xC2)) {
            huge[i + 5] = 0xEA, huge[i + 6] = 0x60; // height
            huge[i + 7] = 0xEA, huge[i + 8] = 0x60; // width
            break;
        }
    try {
        DecodeJpeg(huge);
        ADD_FAILURE() << "a huge picture was accepted";
    } catch (const GfxError& e) {
        EXPECT_NE(std::string(e.what()).find("not supported"), std::string::npos) << e.what();
    }
    // Unlike the BMP rounds, the length is kept, so the damage falls on headers and compressed
    // data in a file that is otherwise complete.
    std::mt19937 rng(5);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> bytes = real;
        for (int k = 0; k < 4; ++k)
            bytes[rng() % bytes.size()] = uint8_t(rng());
        try {
            DecodeJpeg(bytes);
        } catch (const GfxError&) {
        }
    }
}
