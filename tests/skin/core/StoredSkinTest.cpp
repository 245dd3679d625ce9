/*
 * Checks how skins stored in a form definition become the records the engine works with. The first
 * test reads a textual definition into a holder component, then passes the resulting skin through
 * the mask, pattern and section loaders, which all fill one TsSkinRecords. The second builds a
 * skin in code and runs the pattern loader alone. Bitmaps enter the definition as hex text of
 * their BMP encoding, so the image decoding is exercised along with the property reading.
 */
#include "skin/core/sStoredSkin.h"

#include "platform/gfx/ImageCodecs.h"
#include "platform/ui/FormReader.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

namespace vorlin::skin {
namespace {

using gfx::MakeColor;

// A component that holds stored skins, as the skin manager will.
class TSkinHolder : public ui::TComponent {
public:
    explicit TSkinHolder(ui::TComponent* owner) : TComponent(owner) {}
    static const ui::ClassInfo& StaticClass()
    {
        // Built once, on the first call. The two names have to match the text of the definition:
        // the class after "object Holder:" and the property InternalSkins. The property is given
        // by a getter alone, so the reader fills the collection the holder already owns.
        static const ui::ClassInfo info = ui::ClassBuilder<TSkinHolder>("TSkinHolder", &ui::TComponent::StaticClass())
                                              .Object("InternalSkins", &TSkinHolder::InternalSkins)
                                              .Build();
        return info;
    }
    const ui::ClassInfo& Class() const override { return StaticClass(); }
    // The holder keeps ownership; the pointer is good for as long as the holder lives.
    TsStoredSkins* InternalSkins() const { return fSkins.get(); }

private:
    std::unique_ptr<TsStoredSkins> fSkins = std::make_unique<TsStoredSkins>();
};

// Gives two upper-case digits per byte, so 10 becomes 0A and the digits stay paired. The width is
// set inside the loop because a stream forgets it after one output, and the cast to int keeps a
// uint8_t from being written as a character.
std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::ostringstream out;
    for (uint8_t b : bytes)
        out << std::hex << std::setw(2) << std::setfill('0') << std::uppercase << int(b);
    return out.str();
}

TEST(StoredSkin, ReadFromADefinitionAndLoaded)
{
    // The two bitmaps differ in size, so the widths checked below tell the shared master image (12
    // by 8) from the image an item brings itself (9 by 6).
    Bitmap master(12, 8);
    master.Fill(MakeColor(10, 20, 30));
    Bitmap own(9, 6);
    own.Fill(MakeColor(200, 100, 50));
    const std::string definition =
        "object Holder: TSkinHolder\n"
        "  InternalSkins = <\n"
        "    item\n"
        "      Name = 'Test (internal)'\n"
        "      GeneralData = <\n"
        "        item\n"
        "          SectionName = 'BUTTON'\n"
        "          ParentClass = 'PANEL'\n"
        "          Color = 15724527\n"
        "          Bevel = cbRaisedSoft\n"
        "          FontColor = '16777215 -1 8026746 -1 -1'\n"
        "          HotFontColor = '0 -1 -1'\n"
        "          GradientPercent = 100\n"
        "          GradientData = '16772573;9272687;50;0;0;9272687;0;4;0;0'\n"
        "          FadingEnabled = True\n"
        "          FadingIterations = 20\n"
        "          HotGradientData = ' '\n"
        "        end\n"
        "        item\n"
        "          GradientData = '1;x;3;4;5'\n"
        "          Color = 7\n"
        "        end\n"
        "        item\n"
        "        end>\n"
        "      Images = <\n"
        "        item\n"
        "          SectionName = 'Button'\n"
        "          PropertyName = 'bordersmask'\n"
        "          Left = 0\n          Top = 0\n          Right = 63\n          Bottom = 42\n"
        "          ImageCount = 0\n"
        "          StretchMode = 1\n"
        "        end\n"
        "        item\n"
        "          SectionName = 'BUTTON_HUGE'\n"
        "          Image.Data = {" + Hex(gfx::EncodeBmp(own)) + "}\n"
        "          Name = 'BUTTONHUGE24.BMP'\n"
        "          PropertyName = 'BORDERSMASK'\n"
        "          ImageCount = 3\n          MaskType = 1\n          BorderWidth = 2\n"
        "        end\n"
        "        item\n"
        "          SectionName = 'PANEL'\n"
        "          PropertyName = 'PATTERN'\n"
        "          Right = 5\n          Bottom = 5\n          ImageCount = 1\n          StretchMode = 3\n"
        "          ImgType = itisaGlyph\n"
        "        end>\n"
        "      MasterBitmap.Data = {" + Hex(gfx::EncodeBmp(master)) + "}\n"
        "      Shadow1Offset = 1\n      Shadow1Blur = 1\n      Shadow1Transparency = 50\n"
        "      Version = 5.000000000000000000\n"
        "      Author = 'Vorlin'\n"
        "    end>\n"
        "end\n";
    // The holder exists before reading and is filled in place. The references to its skins taken
    // below stay good until the end of the test.
    ui::RegisterClass(TSkinHolder::StaticClass());
    TSkinHolder holder(nullptr);
    ui::ReadComponent(holder, definition);
    const TsStoredSkins& skins = *holder.InternalSkins();
    // Stops the test here when nothing was read, since skins[0] is used next.
    ASSERT_EQ(skins.Count(), 1);
    EXPECT_EQ(skins.IndexOf("Test (internal)"), 0);
    EXPECT_EQ(skins.IndexOf("test (internal)"), -1); // exact names
    const TsStoredSkin& skin = *skins[0];
    EXPECT_EQ(skin.Version, 5.0);

    // One set of records goes through all three loaders, so the checks below see what they leave
    // together, in the order of the items in the definition.
    TsSkinRecords r;
    LoadStoredMasks(r, skin, nullptr);
    LoadStoredPatterns(r, skin);
    LoadStoredSections(r, skin);
    EXPECT_EQ(r.MasterBitmap.Width(), 12);
    EXPECT_EQ(r.MasterBitmap.TransparentColor(), kKeyColor);
    EXPECT_EQ(r.Data.Version, 5.0);
    EXPECT_EQ(r.Data.Shadow1Transparency, 50);
    EXPECT_EQ(r.Data.Author, "Vorlin");

    ASSERT_EQ(r.Masks.size(), 3u);
    const TsMaskData& border = r.Masks[0];
    EXPECT_EQ(border.SectionName, "BUTTON"); // upper-cased
    EXPECT_EQ(border.PropertyName, "BORDERSMASK");
    EXPECT_EQ(border.ImageCount, 3); // ImageCount 0: three states with a mask row
    EXPECT_EQ(border.MaskType, 1);
    // No BorderWidth is stored for this item. The expected 7 is a third of one 21 by 21 cell: 63 /
    // 3 states across and 42 / 2 rows down, the second row being the mask.
    EXPECT_EQ((std::array<int16_t, 4>{border.WL, border.WT, border.WR, border.WB}), (std::array<int16_t, 4>{7, 7, 7, 7}));
    const TsMaskData& huge = r.Masks[1];
    ASSERT_TRUE(huge.OwnImage);
    // The item names no rectangle, so the whole of its own 9 by 6 bitmap is taken. Its stored
    // BorderWidth of 2 then goes to all four sides.
    EXPECT_EQ(huge.R, (Rect{0, 0, 9, 6}));
    EXPECT_EQ((std::array<int16_t, 4>{huge.WL, huge.WT, huge.WR, huge.WB}), (std::array<int16_t, 4>{2, 2, 2, 2}));
    const TsMaskData& pattern = r.Masks[2];
    // The definition says itisaGlyph with StretchMode 3; both values are replaced on loading.
    EXPECT_EQ(pattern.ImgType, TcvImgType::itisaTexture);
    EXPECT_EQ(pattern.StretchMode, 0); // stored as a glyph: no stretch mode

    ASSERT_EQ(r.Sections.size(), 3u);
    const TsGeneralData& button = r.Sections[0];
    EXPECT_EQ(button.SectionName, "BUTTON");
    EXPECT_EQ(button.ParentClass, "PANEL");
    EXPECT_EQ(button.Color, 15724527u);
    EXPECT_EQ(button.Bevel, TsControlBevel::cbRaisedSoft);
    EXPECT_EQ(button.FontColor, (TsFontColorArray{16777215, -1, 8026746, -1, -1}));
    // Five words are needed, as in FontColor above. A shorter list is not filled up: the whole
    // array falls back to the defaults.
    EXPECT_EQ(button.HotFontColor, kDefaultFontColors); // three words
    // The ten numbers of GradientData make two entries of five. The single blank in
    // HotGradientData makes none.
    EXPECT_EQ(button.GradientArray.size(), 2u);
    EXPECT_TRUE(button.HotGradientArray.empty());
    EXPECT_TRUE(button.FadingEnabled);
    EXPECT_EQ(button.FadingIterations, 20);
    // Not in the definition, so this is the value a section has when nothing is stored.
    EXPECT_EQ(button.FadingIntervalIn, 5);
    // A section whose gradient cannot be read stays, filled as far as it got.
    EXPECT_EQ(r.Sections[1].Color, 7u);
    // The x spoils the entry 1;x;3;4;5, and no partly read entry is left behind. Color, which
    // follows it in the text, still arrives.
    EXPECT_TRUE(r.Sections[1].GradientArray.empty());
    // The last, unnamed section is loaded too.
    EXPECT_EQ(r.Sections[2].SectionName, "");
}

// The first pattern has a section and a property but no picture; the second shares its Name and
// has the picture. The loader has to find the image although it comes later in the collection.
TEST(StoredSkin, EmptyPatternBorrowsTheImageOfItsNamesake)
{
    TsStoredSkin skin;
    TsSkinPattern* a = skin.Patterns()->Add();
    a->Name = "back.jpg";
    a->SectionName = "form";
    a->PropertyName = "pattern";
    TsSkinPattern* b = skin.Patterns()->Add();
    b->Name = "back.jpg";
    Bitmap picture(400, 300);
    picture.Fill(MakeColor(1, 2, 3));
    b->Image()->SetPicture(picture);
    TsSkinRecords r;
    LoadStoredPatterns(r, skin);
    // Lending its image does not use the second pattern up: both are loaded, in their stored
    // order.
    ASSERT_EQ(r.Patterns.size(), 2u);
    // A width of 400 can only come from the namesake. The section and property names remain the
    // borrower's own, upper-cased.
    EXPECT_EQ(r.Patterns[0].Image->Width(), 400);
    EXPECT_EQ(r.Patterns[0].SectionName, "FORM");
    EXPECT_EQ(r.Patterns[0].PropertyName, "PATTERN");
}

} // namespace
} // namespace vorlin::skin
