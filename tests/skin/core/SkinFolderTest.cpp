/*
 * Writes small skin folders to the temporary directory and loads them, checking the masks,
 * patterns and sections that come out. An options text is read into sections once, and three
 * loaders then add to one record set: images described by mask values, large pictures kept as
 * patterns, and settings inherited from parent sections. Malformed numbers must stop a load with
 * ConvertError, while unusable image files are just left out. A loop of randomly damaged option
 * texts goes through the same path, and the last test checks how file names are resolved.
 */
#include "skin/core/sSkinFolder.h"

#include "platform/gfx/ImageCodecs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace vorlin::skin {
namespace {

namespace fs = std::filesystem;
using gfx::MakeColor;

// Gives each test a folder of its own holding a 270x159 master bitmap, a 63x42 button bitmap and
// two JPEGs one pixel apart in width, on either side of the limit between texture and pattern. The
// tests add the options text.
class SkinFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep tests that run at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("vorlin-skin-" + std::to_string(::getpid()) + "-"
                                              + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left the folder behind.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Bitmap master(270, 159);
        master.Fill(MakeColor(40, 50, 70));
        gfx::WriteBmpFile((folder / "Master.bmp").string(), master);
        Bitmap own(63, 42);
        own.Fill(MakeColor(1, 2, 3));
        gfx::WriteBmpFile((folder / "ButtonHuge24.bmp").string(), own);
        fs::copy_file(VORLIN_FIXTURES "/pattern300x300.jpg", folder / "back.jpg");
        fs::copy_file(VORLIN_FIXTURES "/texture299x300.jpg", folder / "small.jpg");
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Folder() const { return folder.string() + "/"; }

    TsSkinRecords Load(const std::string& options)
    {
        // The unnamed stream is closed at the end of this statement, so the text is written out
        // before ReadOptions opens it.
        std::ofstream(folder / "Options.dat") << options;
        const IniSections ini = ReadOptions(folder / "Options.dat");
        TsSkinRecords r;
        LoadFolderMasks(r, ini, Folder(), nullptr);
        LoadFolderPatterns(r, ini, Folder());
        LoadFolderSections(r, ini);
        return r;
    }

    // Returns the first exact match, or null. The pointer leads into r, so the caller must keep
    // the records in a variable while using it.
    static const TsMaskData* Mask(const TsSkinRecords& r, const std::string& section, const std::string& property)
    {
        for (const TsMaskData& m : r.Masks)
            if (m.SectionName == section && m.PropertyName == property)
                return &m;
        return nullptr;
    }
    static const TsGeneralData* Section(const TsSkinRecords& r, const std::string& name)
    {
        for (const TsGeneralData& g : r.Sections)
            if (g.SectionName == name)
                return &g;
        return nullptr;
    }

    fs::path folder;
};

TEST_F(SkinFolderTest, EveryMaskValueForm)
{
    // The first character picks the form: @ a glyph, ^ a border, ~ a texture, ! a file of its own,
    // and # a rectangle with a second group of numbers. The order of fields differs too:
    // #(0,0,60,54) (2,1,3) is count 2, mask type 1 and border 3, with stretch left at 0, while ~
    // ends with stretch 3 and mask type 1. A bare .bmp name is taken as three images with mask
    // type 1.
    const TsSkinRecords r = Load("[GLOBALINFO]\n"
                                "MASTERBITMAP=master.BMP\n"
                                "BOXCHECKED=@  48,  78,  96,  91,3,0\n"
                                "[BUTTON]\n"
                                "BORDERSMASK=^ 186,   0, 249,  42,   0,   0,   0,   0,3,1,1,0\n"
                                "GLYPHMASK=!buttonhuge24.bmp!3!1!0\n"
                                "SHAPE=!ButtonHuge24.bmp!2!0!0!5!6!7!8\n"
                                "PATTERN=~  10,  10,  20,  20, 3,1\n"
                                "HOTPATTERN=#(0,0,60,54) (2,1,3)\n"
                                "[EDIT]\n"
                                "BORDERSMASK=#(207 42 228 57) (1 0 1 1)\n"
                                "HUGE=ButtonHuge24.bmp\n"
                                "NONE=#\n"
                                "MISSING=!nothere.bmp!3!1!0\n"
                                "NOTBMP=!picture.png!3!1!0\n"
                                "BACK=back.jpg\n"
                                "SMALL=Small.JPG\n");
    EXPECT_EQ(r.MasterBitmap.Width(), 270);
    EXPECT_TRUE(r.MasterBitmap.Transparent());
    // Margins not given are worked out: 7 from 63 / 3 / 3 for BUTTON's BORDERSMASK, but 3 for
    // HOTPATTERN, straight from its border width.
    struct Case {
        const char* section;
        const char* property;
        Rect rect;
        int count, maskType, stretch, border;
        TcvImgType type;
        std::array<int, 4> margins; // WL, WT, WR, WB
        bool own;
    } const cases[] = {
        {"GLOBALINFO", "BOXCHECKED", {48, 78, 96, 91}, 3, 0, 0, 0, TcvImgType::itisaGlyph, {0, 0, 0, 0}, false},
        {"BUTTON", "BORDERSMASK", {186, 0, 249, 42}, 3, 1, 1, 0, TcvImgType::itisaBorder, {7, 7, 7, 7}, false},
        {"BUTTON", "GLYPHMASK", {0, 0, 63, 42}, 3, 1, 0, 0, TcvImgType::itisaBorder, {7, 7, 7, 7}, true},
        {"BUTTON", "SHAPE", {0, 0, 63, 42}, 2, 0, 0, 0, TcvImgType::itisaBorder, {5, 6, 7, 8}, true},
        {"BUTTON", "PATTERN", {10, 10, 20, 20}, 1, 1, 3, 0, TcvImgType::itisaTexture, {0, 0, 0, 0}, false},
        {"BUTTON", "HOTPATTERN", {0, 0, 60, 54}, 2, 1, 0, 3, TcvImgType::itisaTexture, {3, 3, 3, 3}, false},
        {"EDIT", "BORDERSMASK", {207, 42, 228, 57}, 1, 0, 1, 1, TcvImgType::itisaBorder, {1, 1, 1, 1}, false},
        {"EDIT", "HUGE", {0, 0, 63, 42}, 3, 1, 0, 0, TcvImgType::itisaBorder, {7, 7, 7, 7}, true},
        {"EDIT", "SMALL", {0, 0, 299, 300}, 1, 0, 0, 0, TcvImgType::itisaTexture, {0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        const TsMaskData* m = Mask(r, c.section, c.property);
        ASSERT_NE(m, nullptr) << c.section << "." << c.property;
        EXPECT_EQ(m->R, c.rect) << c.property;
        EXPECT_EQ(m->ImageCount, c.count) << c.property;
        EXPECT_EQ(m->MaskType, c.maskType) << c.property;
        EXPECT_EQ(m->StretchMode, c.stretch) << c.property;
        EXPECT_EQ(m->BorderWidth, c.border) << c.property;
        EXPECT_EQ(m->ImgType, c.type) << c.property;
        EXPECT_EQ((std::array<int, 4>{m->WL, m->WT, m->WR, m->WB}), c.margins) << c.property;
        EXPECT_EQ(bool(m->OwnImage), c.own) << c.property;
    }
    // A lone #, a file that isn't there, a .png and a full-size pattern all yield no mask, and no
    // error either.
    for (const char* absent : {"NONE", "MISSING", "NOTBMP", "BACK"})
        EXPECT_EQ(Mask(r, "EDIT", absent), nullptr) << absent;
    // 300 x 300 stays a pattern; 299 x 300 became the texture mask above.
    ASSERT_EQ(r.Patterns.size(), 1u);
    EXPECT_EQ(r.Patterns[0].PropertyName, "BACK");
    EXPECT_EQ(r.Patterns[0].Image->Width(), 300);
}

TEST_F(SkinFolderTest, SectionsInheritThroughTheirParents)
{
    // TOOLBAR leaves COLOR out and sets TCLEFT to -1, so both come from PANEL. SELF names itself,
    // and LOOPA and LOOPB name each other, which would recurse without end if parents were
    // followed blindly.
    const TsSkinRecords r = Load("[GLOBALINFO]\nVERSION=5.5\nAUTHOR=Vorlin\nSHADOW1BLUR=2\n"
                                "[PANEL]\nCOLOR=255\nTCLEFT=7\nGRADIENTDATA=1;2;50;0;0\nFADINGENABLED=true\n"
                                "[TOOLBAR]\nPARENTCLASS=PANEL\nTCLEFT=-1\nSHADOWCOLOR=-1\n"
                                "[SELF]\nPARENTCLASS=SELF\n"
                                "[LOOPA]\nPARENTCLASS=LOOPB\n[LOOPB]\nPARENTCLASS=LOOPA\n"
                                "[FONTS]\nFONTCOLOR=16777215\nHOTTCBOTTOM=12\nCOLOR=-2147483633\n");
    EXPECT_EQ(r.Data.Version, 5.5);
    EXPECT_EQ(r.Data.Author, "Vorlin");
    EXPECT_EQ(r.Data.Shadow1Blur, 2);
    ASSERT_EQ(r.Sections.size(), 7u); // GLOBALINFO is a section too
    const TsGeneralData* toolbar = Section(r, "TOOLBAR");
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->ParentClass, "PANEL");
    EXPECT_EQ(toolbar->Color, 255u);             // inherited
    EXPECT_EQ(toolbar->FontColor[1], 7);         // -1 counts as missing
    EXPECT_EQ(toolbar->GradientArray.size(), 1u);
    EXPECT_TRUE(toolbar->FadingEnabled);
    EXPECT_EQ(toolbar->ShadowColor, 0xFFFFFFu);  // not inherited: -1 read as the number it is
    const TsGeneralData* self = Section(r, "SELF");
    EXPECT_EQ(self->Color, 0xFFFFFFu);           // no recursion, the default
    EXPECT_EQ(self->ShadowBlur, 6);
    EXPECT_EQ(self->FadingIterations, 5);
    EXPECT_EQ(Section(r, "LOOPA")->Color, 0xFFFFFFu); // a loop of parents ends too
    const TsGeneralData* fonts = Section(r, "FONTS");
    EXPECT_EQ(fonts->FontColor, (TsFontColorArray{16777215, -1, -1, -1, -1}));
    EXPECT_EQ(fonts->HotFontColor[4], 12);
    // COLOR=-2147483633 is 0x8000000F read as a signed number, that is, index 15 under the top
    // bit.
    EXPECT_EQ(fonts->Color, gfx::ColorToRGB(gfx::clBtnFace)); // a system colour as skins write it
}

TEST_F(SkinFolderTest, MalformedNumbersRaiseTheConversionError)
{
    // The values fail in different ways: a letter after a digit, too few fields, a word for a
    // number, a letter inside a group, a short group, and a letter for the stretch mode.
    for (const char* bad : {"@  4x,  78,  96,  91,3,0", "^ 186,   0, 249", "!ButtonHuge24.bmp!three!1!0",
                            "#(1 2 x 4) (1 0 0 1)", "#(1 2 3) (1)", "~  10,  10,  20,  20,z"}) {
        std::ofstream(folder / "Options.dat") << "[BUTTON]\nBORDERSMASK=" << bad << "\n";
        const IniSections ini = ReadOptions(folder / "Options.dat");
        TsSkinRecords r;
        EXPECT_THROW(LoadFolderMasks(r, ini, Folder(), nullptr), ConvertError) << bad;
    }
    // Gradient text is read by the section loader, so the same error must come from there.
    std::ofstream(folder / "Options.dat") << "[BUTTON]\nGRADIENTDATA=1;2;x;0;0\n";
    TsSkinRecords r;
    EXPECT_THROW(LoadFolderSections(r, ReadOptions(folder / "Options.dat")), ConvertError);
}

TEST_F(SkinFolderTest, RandomAndTruncatedOptionsNeverCrash)
{
    // BUTTON and PANEL name each other as parents, so looping parents are tried on damaged text
    // too.
    const std::string good = "[GLOBALINFO]\nMASTERBITMAP=Master.bmp\nVERSION=5\nBOXCHECKED=@  48,  78,  96,  91,3,0\n"
                             "[BUTTON]\nPARENTCLASS=PANEL\nBORDERSMASK=^ 186,   0, 249,  42,   7,   7,   7,   7,3,1,1,0\n"
                             "GLYPH=!ButtonHuge24.bmp!3!1!0!1!2!3!4\nHOT=#(0,0,60,54) (2,1,3,1)\nBACK=back.jpg\n"
                             "GRADIENTDATA=1;2;50;0;0\nFONTCOLOR=255\n[PANEL]\nPARENTCLASS=BUTTON\nCOLOR=12\n";
    // A fixed seed gives the same 300 texts on each run, so a failure can be repeated.
    std::mt19937 random(7);
    const std::string alphabet = "[]=!@^~#(),; 0123456789-xX.BMPjpgABC\n";
    for (int round = 0; round < 300; ++round) {
        // The + 1 lets the whole text through uncut as well as the empty one.
        std::string text = good.substr(0, random() % (good.size() + 1));
        for (int k = random() % 6; k > 0; --k) {
            // An empty text would otherwise mean a modulo by zero.
            const size_t at = text.empty() ? 0 : random() % text.size();
            text.insert(at, 1, alphabet[random() % alphabet.size()]);
        }
        std::ofstream(folder / "Options.dat", std::ios::trunc) << text;
        // New records each round, so what a stopped load left behind doesn't reach the next.
        TsSkinRecords r;
        try {
            const IniSections ini = ReadOptions(folder / "Options.dat");
            LoadFolderMasks(r, ini, Folder(), nullptr);
            LoadFolderPatterns(r, ini, Folder());
            LoadFolderSections(r, ini);
        } catch (const ConvertError&) {
            // the load stops with the conversion error: allowed
        }
    }
    // A truncated bitmap file is skipped like a missing one.
    std::ofstream(folder / "Broken.bmp", std::ios::binary) << std::string("BM\x10\x00", 4);
    const TsSkinRecords r = Load("[BUTTON]\nBROKEN=Broken.bmp\nOWN=!Broken.bmp!3!1!0\n");
    EXPECT_TRUE(r.Masks.empty());
}

TEST(SkinFiles, ResolvedRelativeToTheFolderInAnyLetterCase)
{
    const fs::path dir = fs::temp_directory_path() / ("vorlin-resolve-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Images");
    // One byte that is no image is enough here: only the name has to be found.
    std::ofstream(dir / "Images" / "Button.bmp") << "x";
    const std::string folder = dir.string() + "/";
    EXPECT_EQ(ResolveSkinFile(folder, "Images\\Button.bmp"), dir / "Images" / "Button.bmp");
    // On a file system that tells letter case apart, opening this spelling directly would fail;
    // the result must carry the spelling on disk.
    EXPECT_EQ(ResolveSkinFile(folder, "Images/BUTTON.BMP"), dir / "Images" / "Button.bmp");
    EXPECT_TRUE(ResolveSkinFile(folder, "none.bmp").empty());
    EXPECT_TRUE(ResolveSkinFile(folder, "c:\\Skins\\x.bmp").empty());
    // An empty name must not resolve to the folder itself.
    EXPECT_TRUE(ResolveSkinFile(folder, "").empty());
    fs::remove_all(dir);
}

} // namespace
} // namespace vorlin::skin
