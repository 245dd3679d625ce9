#include "skin/core/sCommonData.h"

#include "platform/ui/Edit.h"
#include "tests/platform/ui/UiFixture.h"

namespace vorlin::skin {
namespace {

using gfx::MakeColor;
using win::LPARAM;

class CommonDataTest : public ui::testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ui::RegisterEditControls();
        TsStoredSkin* skin = manager.InternalSkins()->Add();
        skin->Name = "S";
        skin->Version = 5;
        auto section = [&](const char* name, int32_t colour, int32_t transparency) {
            TsSkinGeneral* g = skin->GeneralData()->Add();
            g->SectionName = name;
            g->Color = colour;
            g->Transparency = transparency;
            g->FontColor = "255 -1 -1 -1 -1";
        };
        section("EDIT", 0x00FF00, 0);
        section("BUTTON", 0x808080, 0);
        section("GROUPBOX", 0x123456, 100);
        section("TPANELLIKE", 0x111111, 40);
        manager.SetSkinName("S");
        form = new ui::TForm(App.get());
        form->SetColor(MakeColor(0, 0, 200));
        App->AddForm(form);
    }
    TsSkinManager manager{nullptr};
    ui::TForm* form = nullptr;
};

TEST_F(CommonDataTest, SectionsResolveByKindOrClassName)
{
    struct Case {
        int32_t kind;
        const char* expected;
    } const cases[] = {{kindEdit, "EDIT"}, {kindListView, "EDIT"}, {kindButton, "BUTTON"}, {kindGroupBox, "GROUPBOX"},
                       {kindCheckBox, "CHECKBOX"}, {151, "STATUSBAR"}, {500, "TWINCONTROL"}};
    for (const Case& c : cases) {
        auto* control = new ui::TWinControl(form);
        TsCommonData data(control, false);
        data.ControlKind = c.kind;
        data.ResolveSection();
        EXPECT_EQ(data.SkinSection(), c.expected) << c.kind;
    }
    auto* control = new ui::TWinControl(form);
    TsCommonData data(control, false);
    data.SetSkinSection("button");
    EXPECT_EQ(data.SkinSection(), "BUTTON");
    EXPECT_EQ(data.SectionIndex, 1);
    EXPECT_TRUE(data.IsSkinned());
    data.SetSkinSection("");
    EXPECT_EQ(data.SkinSection(), "UNKNOWN");
    EXPECT_EQ(data.SectionIndex, -1);
    EXPECT_FALSE(data.IsSkinned());
}

TEST_F(CommonDataTest, HotFromTheMouseExceptForContainers)
{
    for (auto [kind, hot] : std::vector<std::pair<int32_t, bool>>{{kindGroupBox, false}, {kindButton, true}, {110, false}}) {
        auto* control = new ui::TWinControl(form);
        control->SetParent(form);
        TsCommonData data(control, false);
        data.ControlKind = kind;
        ui::TMessage enter{ui::CM_MOUSEENTER, 0, 0, 0};
        data.HandleMessage(enter);
        EXPECT_EQ(data.IsHot(), hot) << kind;
        ui::TMessage leave{ui::CM_MOUSELEAVE, 0, 0, 0};
        data.HandleMessage(leave);
        EXPECT_FALSE(data.IsHot()) << kind;
    }
}

TEST_F(CommonDataTest, BroadcastCommands)
{
    auto* edit = new ui::TEdit(form);
    edit->SetParent(form);
    TsCommonData data(edit, true);
    data.ControlKind = kindEdit;
    data.ResolveSection();
    auto send = [&](uint32_t command, LPARAM l = 0, uint32_t argument = 0) {
        ui::TMessage m{SM_CORVCMD, win::WPARAM(CommandWParam(command, argument)), l, 0};
        data.HandleMessage(m);
        return m;
    };
    const auto ours = LPARAM(reinterpret_cast<intptr_t>(&manager));
    // A command from another manager is ignored.
    TsSkinManager other(nullptr);
    send(AC_REMOVESKIN, LPARAM(reinterpret_cast<intptr_t>(&other)));
    EXPECT_EQ(data.SectionIndex, 0);
    // Refresh: an edit takes the section's colours.
    send(AC_REFRESH, ours);
    EXPECT_EQ(edit->GetColor(), 0x00FF00u);
    EXPECT_EQ(edit->Font()->FontColor(), 255u);
    EXPECT_FALSE(data.Updating);
    // Removal: indexes gone, the platform colours back.
    send(AC_REMOVESKIN, ours);
    EXPECT_EQ(data.SectionIndex, -1);
    EXPECT_TRUE(data.Updating);
    EXPECT_EQ(edit->GetColor(), gfx::clWindow);
    EXPECT_EQ(edit->Font()->FontColor(), gfx::clWindowText);
    // New skin: resolved again.
    send(AC_SETNEWSKIN, ours);
    EXPECT_EQ(data.SectionIndex, 0);
    EXPECT_EQ(send(AC_CTRLHANDLED).Result, 1);
    send(8, 0, 1);
    EXPECT_TRUE(data.Updating);
    send(8, 0, 0);
    EXPECT_FALSE(data.Updating);
    send(9, 0, 1);
    EXPECT_TRUE(data.DependsOnParent);
    EXPECT_TRUE(data.IsTransparent());
    send(9, 0, 0);
    data.BackgroundChanged = false;
    send(17);
    EXPECT_TRUE(data.BackgroundChanged);
    EXPECT_EQ(send(19).LParam, 0); // a plain colour over nothing
    // Command 21: the effective background colour.
    send(AC_GETCONTROLCOLOR);
    EXPECT_EQ(SharedColorAnswer(), 0x00FF00u);
    SharedColorAnswer() = kKeyColor;
    // Command 5 publishes the cache.
    data.PrepareCache();
    send(AC_GETCACHE);
    EXPECT_EQ(SharedCacheAnswer().Bmp, data.CacheBitmap.get());
    EXPECT_TRUE(SharedCacheAnswer().Ready);
    SharedCacheAnswer() = {};
}

TEST_F(CommonDataTest, PartlyTransparentColourAnswerMixesWithTheParent)
{
    auto* control = new ui::TWinControl(form);
    control->SetParent(form);
    TsCommonData data(control, false);
    data.SetSkinSection("GROUPBOX");
    ui::TMessage m{SM_CORVCMD, win::WPARAM(CommandWParam(AC_GETCONTROLCOLOR)), 0, 0};
    data.HandleMessage(m);
    EXPECT_EQ(SharedColorAnswer(), MakeColor(0, 0, 200)); // transparency 100: the parent's colour
    EXPECT_TRUE(data.IsSectionTransparent());
    data.SetSkinSection("TPANELLIKE");
    data.HandleMessage(m);
    EXPECT_EQ(SharedColorAnswer(), MixColors(MakeColor(0, 0, 200), 0x111111, 0.4));
    SharedColorAnswer() = kKeyColor;
}

} // namespace
} // namespace vorlin::skin
