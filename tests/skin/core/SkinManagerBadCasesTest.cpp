// The skin manager when things go wrong: skins that cannot be loaded,
// settings read in an awkward order, colours written elsewhere, managers
// deleted while controls still use them.
#include "skin/core/sControlPaint.h"
#include "skin/core/sSkinManager.h"

#include "platform/ui/StdCtrls.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/skin/core/SkinTestControls.h"

#include <filesystem>
#include <fstream>

namespace vorlin::skin {
namespace {

namespace fs = std::filesystem;
using gfx::MakeColor;

// Adds a stored skin whose two sections share one colour: GLOBALINFO supplies what GlobalColor
// reports, and BOX is the section the painted controls below use. The skin isn't in force until
// SetSkinName picks it.
void AddSkin(TsSkinManager& m, const std::string& name, int32_t colour)
{
    TsStoredSkin* skin = m.InternalSkins()->Add();
    skin->Name = name;
    skin->Version = 5.0;
    for (const char* section : {"GLOBALINFO", "BOX"}) {
        TsSkinGeneral* g = skin->GeneralData()->Add();
        g->SectionName = section;
        g->Color = colour;
        g->HotColor = colour;
    }
}

// Points the skin directory, through the environment, at a folder with a skin that can't be read,
// since VERSION=four is no number. Message boxes end up in Boxes, so a test can count the errors
// shown.
class SkinManagerBadCasesTest : public ui::testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Forms below name TsSkinManager in their text, so the class has to be known by name
        // before they are read.
        RegisterSkinManager();
        dir = fs::temp_directory_path() / ("vorlin-bad-skins-" + std::to_string(::getpid()));
        fs::create_directories(dir / "Broken");
        std::ofstream(dir / "Broken" / "Options.dat") << "[GLOBALINFO]\nVERSION=four\nCOLOR=255\n";
        ::setenv("VORLIN_SKIN_DIR", dir.c_str(), 1);
    }
    // The variable belongs to the whole process, so leaving it set would reach later tests.
    void TearDown() override
    {
        ::unsetenv("VORLIN_SKIN_DIR");
        fs::remove_all(dir);
        UiTest::TearDown();
    }
    fs::path dir;
};

TEST_F(SkinManagerBadCasesTest, ASkinThatCannotBeLoadedLeavesTheOneInForce)
{
    TsSkinManager m(nullptr);
    // The colour differs from the broken skin's COLOR=255, and the two sections from its one, so
    // the checks after the failure can tell whose data is in force.
    AddSkin(m, "S", 0x123456);
    m.SetSkinName("S");
    ASSERT_TRUE(m.SkinData().Loaded);

    // Chosen by the user (a handler): the error is shown once, and the program paints on.
    auto* form = MakeForm("object F: TTestForm\n  object B: TButton\n    Width = 40\n    Height = 20\n  end\nend\n");
    auto* button = dynamic_cast<ui::TButton*>(form->FindComponent("B"));
    // Going through a click makes the failure surface inside an event handler rather than in the
    // test body.
    button->OnClick = [&m](ui::TComponent*) { m.SetSkinName("Broken"); };
    form->Show();
    Click(button);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].Text.find("four"), std::string::npos) << Boxes[0].Text;
    EXPECT_FALSE(SkinChanging());
    EXPECT_EQ(m.SkinName(), "S");
    EXPECT_TRUE(m.SkinData().Loaded);
    EXPECT_TRUE(m.Active());
    EXPECT_EQ(m.GlobalColor(), 0x123456u);
    EXPECT_EQ(m.Records().Sections.size(), 2u);

    // A recolouring after it works on the skin in force.
    m.SetHueOffset(10);
    EXPECT_NE(m.GlobalColor(), 0x123456u);
    EXPECT_EQ(Boxes.size(), 1u);
}

TEST_F(SkinManagerBadCasesTest, ASkinThatCannotBeLoadedAtStartIsReportedAndTheWindowComes)
{
    auto* form = MakeForm("object F: TTestForm\n"
                          "  object M: TsSkinManager\n"
                          "    SkinName = 'Broken'\n"
                          "  end\n"
                          "end\n");
    auto* m = dynamic_cast<TsSkinManager*>(form->FindComponent("M"));
    // The load fails while the form is being read, yet the manager must still exist, only without
    // a skin.
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_FALSE(SkinChanging());
    EXPECT_FALSE(m->SkinData().Loaded);
}

TEST_F(SkinManagerBadCasesTest, ADefinitionLoadsTheSkinOnceWithEverySettingRead)
{
    // SkinName stands before OnAfterChange, yet the handler must be called, so the load has to
    // wait until the whole definition is read. Loading at SkinName would leave Calls empty, and
    // loading again per setting would give more than one entry.
    auto* form = MakeForm("object F: TTestForm\n"
                          "  object M: TsSkinManager\n"
                          "    CommonSections.Strings = ('[MYPANEL]' 'COLOR=255')\n"
                          "    HueOffset = 0\n"
                          "    InternalSkins = <\n"
                          "      item\n"
                          "        Name = 'S'\n"
                          "        GeneralData = <\n"
                          "          item\n"
                          "            SectionName = 'GLOBALINFO'\n"
                          "            Color = 8874591\n"
                          "          end>\n"
                          "        Version = 5.000000000000000000\n"
                          "      end>\n"
                          "    SkinName = 'S'\n"
                          "    OnAfterChange = AfterChange\n"
                          "  end\n"
                          "end\n",
                          {"AfterChange"});
    auto* m = dynamic_cast<TsSkinManager*>(form->FindComponent("M"));
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->Active());
    EXPECT_TRUE(m->SkinData().Loaded);
    EXPECT_EQ(m->GlobalColor(), 8874591u);
    // This section comes from CommonSections, not from the skin, so the load must have merged
    // those lines in.
    EXPECT_GE(m->FindSection("MYPANEL"), 0);
    EXPECT_EQ(form->Calls, std::vector<std::string>{"AfterChange"});
}

TEST_F(SkinManagerBadCasesTest, SystemColoursInBothStoredForms)
{
    const Color face = gfx::ColorToRGB(gfx::clBtnFace);
    const Color text = gfx::GetSysColor(gfx::COLOR_WINDOWTEXT);
    // If the button face were 0x0F, a colour that merely lost its top byte would look correct and
    // the test would prove nothing.
    ASSERT_NE(face, 0x0Fu);
    // 0xFF00000F and 0x8000000F are both the button face; 0xFF000008 the window text.
    fs::create_directories(dir / "Sys");
    // As signed numbers, -16777201 is 0xFF000000 + 15, -2147483633 is 0x80000000 + 15 and
    // -16777208 is 0xFF000000 + 8.
    std::ofstream(dir / "Sys" / "Options.dat") << "[GLOBALINFO]\nVERSION=5\nCOLOR=-16777201\nHOTCOLOR=-2147483633\n"
                                                  "FONTCOLOR=-16777208\nTCLEFT=-1\n";
    TsSkinManager m(nullptr);
    TsStoredSkin* skin = m.InternalSkins()->Add();
    skin->Name = "Stored";
    skin->Version = 5.0;
    TsSkinGeneral* g = skin->GeneralData()->Add();
    g->SectionName = "GLOBALINFO";
    g->Color = int32_t(0xFF00000Fu);
    g->HotColor = int32_t(0x8000000Fu);
    g->FontColor = "-16777208 -1 -1 -1 -1";
    // The same colours come once from the options file and once from a stored skin, which keeps
    // font colours as a string; both routes must agree.
    for (const char* name : {"Sys", "Stored"}) {
        m.SetSkinName(name);
        ASSERT_EQ(m.SkinName(), name);
        // A negative index turned into size_t is huge, so at() throws rather than reading out of
        // range.
        const TsGeneralData& s = m.Records().Sections.at(size_t(m.FindSection("GLOBALINFO")));
        EXPECT_EQ(gfx::ColorToRGB(s.Color), face) << name;
        EXPECT_EQ(gfx::ColorToRGB(s.HotColor), face) << name;
        EXPECT_EQ(gfx::ColorToRGB(Color(s.FontColor[0])), text) << name;
        EXPECT_EQ(s.FontColor[1], -1) << name;
    }
}

// A control that paints its section from its skin data, as skinned controls do.
class Painted : public testing::Container {
public:
    explicit Painted(ui::TComponent* owner) : Container(owner) { data.SetSkinSection("BOX"); }

protected:
    // Without a skin it fills itself plainly and returns before any cache is touched. PrepareCache
    // has to come first, because the calls after it draw into CacheBitmap and copy from the cache.
    void PaintWindow(gfx::DeviceContext* dc) override
    {
        if (!data.IsSkinned()) {
            dc->FillRect({0, 0, Width(), Height()}, MakeColor(1, 2, 3));
            return;
        }
        data.PrepareCache();
        PaintControlItem(data, data.GetParentCache(), true, false, *data.CacheBitmap, {0, 0}, {0, 0, Width(), Height()},
                         0);
        CopyCacheToDC(*this, data, {0, 0}, 0, 0, false, *dc, {0, 0, Width(), Height()});
    }
};

// Deletes the two managers in both orders while two controls, one tied to the second manager and
// one following the default, are still on a shown form. The repaints run PaintWindow, which would
// go through a stale pointer if one were left.
TEST_F(SkinManagerBadCasesTest, DeletedManagersLeaveNoPointerBehind)
{
    for (bool firstGoesFirst : {true, false}) {
        auto first = std::make_unique<TsSkinManager>(nullptr);
        auto second = std::make_unique<TsSkinManager>(nullptr);
        AddSkin(*first, "One", 0x0000FF);
        AddSkin(*second, "Two", 0x00FF00);
        first->SetSkinName("One");
        second->SetSkinName("Two");
        ui::TForm* form = new ui::TForm(App.get());
        form->SetBounds(0, 0, 200, 100);
        auto* bound = new Painted(form);    // the second manager's, by name
        auto* byDefault = new Painted(form); // whichever is the default
        for (Painted* p : {bound, byDefault}) {
            p->SetParent(form);
            p->SetBounds(p == bound ? 0 : 100, 0, 50, 50);
        }
        bound->data.SetSkinManager(second.get());
        form->Show();
        // The last call wins, so first ends up as the default.
        second->SetIsDefault(true);
        first->SetIsDefault(true);
        App->ProcessMessages();
        EXPECT_EQ(DefaultManager(), first.get());
        EXPECT_TRUE(bound->data.IsSkinned()) << firstGoesFirst;

        if (firstGoesFirst)
            first.reset();
        else
            second.reset();
        // The second manager doesn't step in when the default goes; in the other order the default
        // stays as it was.
        EXPECT_EQ(DefaultManager(), firstGoesFirst ? nullptr : first.get());
        for (Painted* p : {bound, byDefault}) {
            p->Invalidate();
            p->Repaint();
        }
        App->ProcessMessages();
        first.reset();
        second.reset();
        EXPECT_EQ(DefaultManager(), nullptr);
        EXPECT_EQ(bound->data.SkinManager(), nullptr);
        EXPECT_FALSE(bound->data.IsSkinned());
        for (Painted* p : {bound, byDefault}) {
            p->Invalidate();
            p->Repaint();
        }
        App->ProcessMessages();
        // Goes last, so both controls outlive both managers; App owns the form and would otherwise
        // keep it into the next round.
        delete form;
    }
}

} // namespace
} // namespace vorlin::skin
