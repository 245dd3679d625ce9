/*
 * Checks how a control's skin data resolves its section, answers skin commands and window
 * messages, and passes news on to parent and children, and how a bound label is created and placed
 * beside an edit. The fixture builds a small skin in memory and selects it in a manager. Tests
 * then hand messages straight to HandleMessage, or let Container children receive them, and read
 * the resulting flags, colours and recorded commands. The form's window procedure is hooked so
 * that what a control reports upwards can be checked. The label tests reuse the same skin and form
 * and add an edit at known bounds.
 */
#include "skin/core/sBoundLabel.h"
#include "skin/core/sCommonData.h"

#include "platform/ui/Edit.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/skin/core/SkinTestControls.h"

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
        // Sections are found by index later, so the order of the calls below matters: EDIT is 0,
        // BUTTON 1, GROUPBOX 2, TPANELLIKE 3 and SHADED 4. A section added in between would shift
        // the numbers that Section() and the SectionIndex checks rely on.
        auto section = [&](const char* name, int32_t colour, int32_t transparency) {
            TsSkinGeneral* g = skin->GeneralData()->Add();
            g->SectionName = name;
            g->Color = colour;
            g->Transparency = transparency;
            // The first number is the one the tests read back as the font colour, 255.
            g->FontColor = "255 -1 -1 -1 -1";
        };
        section("EDIT", 0x00FF00, 0);
        section("BUTTON", 0x808080, 0);
        section("GROUPBOX", 0x123456, 100);
        section("TPANELLIKE", 0x111111, 40);
        section("SHADED", 0x222222, 0);
        // Selected only after the sections are filled in, so the manager takes up a complete skin.
        manager.SetSkinName("S");
        form = new ui::TForm(App.get());
        // A colour that no section uses, so a transparent control's answer shows plainly when it
        // comes from the form.
        form->SetColor(MakeColor(0, 0, 200));
        App->AddForm(form);
        // The form records the skin commands it receives.
        form->WindowProc = [this](ui::TMessage& m) {
            if (m.Msg == SM_CORVCMD)
                formCommands.push_back({CommandOf(m.WParam), m.LParam});
            // Through the base: the hook also runs while the form is being destroyed.
            static_cast<ui::TControl*>(form)->WndProc(m);
        };
    }
    // Gives write access to the manager's live records, so a test can change one value, such as a
    // gradient share, without storing and selecting a skin again. The index must be one of the
    // five set up above, as nothing checks it here.
    TsGeneralData& Section(int32_t index) { return const_cast<TsGeneralData&>(manager.Records().Sections[size_t(index)]); }
    // A command counts only if both its code and the address of the control it speaks of match.
    // Order and repeats are ignored.
    bool FormHeard(uint32_t code, const void* control) const
    {
        return std::find(formCommands.begin(), formCommands.end(),
                         std::pair{code, LPARAM(reinterpret_cast<intptr_t>(control))}) != formCommands.end();
    }
    std::vector<std::pair<uint32_t, LPARAM>> formCommands;
    TsSkinManager manager{nullptr};
    ui::TForm* form = nullptr;
};

TEST_F(CommonDataTest, SectionsResolveByKindOrClassName)
{
    // CHECKBOX and STATUSBAR are not in the skin, yet they are still expected as names: a kind
    // gives its section name whether or not the skin has it. Kind 500 is unknown, so the control's
    // class name in capitals is used.
    struct Case {
        ControlKind kind;
        const char* expected;
    } const cases[] = {{ControlKind::Edit, "EDIT"}, {ControlKind::ListView, "EDIT"}, {ControlKind::Button, "BUTTON"}, {ControlKind::GroupBox, "GROUPBOX"},
                       {ControlKind::CheckBox, "CHECKBOX"}, {ControlKind::StatusBar, "STATUSBAR"}, {ControlKind(500), "TWINCONTROL"}};
    for (const Case& c : cases) {
        auto* control = new ui::TWinControl(form);
        TsCommonData data(control, false);
        data.Kind = c.kind;
        data.ResolveSection();
        EXPECT_EQ(data.SkinSection(), c.expected) << int32_t(c.kind);
    }
    auto* control = new ui::TWinControl(form);
    TsCommonData data(control, false);
    // The name is matched without regard to case and kept in capitals; BUTTON was added second,
    // hence index 1.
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
    for (auto [kind, hot] : std::vector<std::pair<ControlKind, bool>>{
             {ControlKind::GroupBox, false}, {ControlKind::Button, true}, {ControlKind::Panel, false}, {ControlKind(110), false}}) {
        auto* control = new ui::TWinControl(form);
        control->SetParent(form);
        TsCommonData data(control, false);
        // The kind is set with no call to ResolveSection, so the expected result hangs on the kind
        // and not on a section chosen here.
        data.Kind = kind;
        ui::TMessage enter{ui::CM_MOUSEENTER, 0, 0, 0};
        data.HandleMessage(enter);
        EXPECT_EQ(data.IsHot(), hot) << int32_t(kind);
        // Leaving must end the hot state for containers too, where it was not set in the first
        // place.
        ui::TMessage leave{ui::CM_MOUSELEAVE, 0, 0, 0};
        data.HandleMessage(leave);
        EXPECT_FALSE(data.IsHot()) << int32_t(kind);
    }
}

TEST_F(CommonDataTest, BroadcastCommands)
{
    auto* edit = new ui::TEdit(form);
    edit->SetParent(form);
    TsCommonData data(edit, true);
    data.Kind = ControlKind::Edit;
    data.ResolveSection();
    // Returns the message after handling, because some commands answer in its Result or LParam.
    auto send = [&](uint32_t command, LPARAM l = 0, uint32_t argument = 0) {
        ui::TMessage m{SM_CORVCMD, win::WPARAM(CommandWParam(command, argument)), l, 0};
        data.HandleMessage(m);
        return m;
    };
    // Skin commands name their sender by the manager's address in LParam; this is how a control
    // tells its own manager from another.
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
    // Command 8 carries the wanted state in its argument: 1 sets Updating and 0 clears it.
    send(8, 0, 1);
    EXPECT_TRUE(data.Updating);
    send(8, 0, 0);
    EXPECT_FALSE(data.Updating);
    // Section EDIT has transparency 0, so it is DependsOnParent alone that makes the control count
    // as transparent here.
    send(9, 0, 1);
    EXPECT_TRUE(data.DependsOnParent);
    EXPECT_TRUE(data.IsTransparent());
    send(9, 0, 0);
    // Cleared first, so that the flag seen afterwards can only come from command 17.
    data.BackgroundChanged = false;
    send(17);
    EXPECT_TRUE(data.BackgroundChanged);
    EXPECT_EQ(send(19).LParam, 0); // a plain colour over nothing
    // The questions answer into the asker's variable, named by LParam; a
    // question without one changes nothing.
    Color colour = kKeyColor;
    // The variable starts as the key colour, so the section's colour in it proves that the handler
    // wrote through the pointer.
    send(AC_GETCONTROLCOLOR, LPARAM(intptr_t(&colour)));
    EXPECT_EQ(colour, 0x00FF00u);
    send(AC_GETCONTROLCOLOR);
    // The cache bitmap has to exist before it is asked for. The answer holds a plain pointer to
    // the bitmap that data owns, so it is good only as long as data keeps that bitmap.
    data.PrepareCache();
    TsParentCacheInfo cache;
    send(AC_GETCACHE, LPARAM(intptr_t(&cache)));
    EXPECT_EQ(cache.Bmp, data.CacheBitmap.get());
    EXPECT_TRUE(cache.Ready);
    send(AC_GETCACHE);
}

TEST_F(CommonDataTest, PartlyTransparentColourAnswerMixesWithTheParent)
{
    auto* control = new ui::TWinControl(form);
    control->SetParent(form);
    TsCommonData data(control, false);
    data.SetSkinSection("GROUPBOX");
    Color answer = kKeyColor;
    ui::TMessage m{SM_CORVCMD, win::WPARAM(CommandWParam(AC_GETCONTROLCOLOR)), win::LPARAM(intptr_t(&answer)), 0};
    data.HandleMessage(m);
    EXPECT_EQ(answer, MakeColor(0, 0, 200)); // transparency 100: the parent's colour
    EXPECT_TRUE(data.IsSectionTransparent());
    data.SetSkinSection("TPANELLIKE");
    data.HandleMessage(m);
    // Transparency 40 becomes the factor 0.4, with the parent's colour first and the section's own
    // second.
    EXPECT_EQ(answer, MixColors(MakeColor(0, 0, 200), 0x111111, 0.4));
}

TEST_F(CommonDataTest, MoreCommandsAndWindowMessages)
{
    using testing::Container;
    auto* box = new Container(form);
    box->SetParent(form);
    box->data.SetSkinSection("EDIT");
    auto send = [&](uint32_t command, LPARAM l = 0, uint32_t argument = 0) {
        ui::TMessage m{SM_CORVCMD, win::WPARAM(CommandWParam(command, argument)), l, 0};
        box->data.HandleMessage(m);
        return m;
    };
    // A new skin from another manager leaves the control alone.
    TsSkinManager other(nullptr);
    // Lowered by hand, so a handler that took the foreign command for its own and raised the flag
    // would be noticed.
    box->data.Updating = false;
    send(AC_SETNEWSKIN, LPARAM(reinterpret_cast<intptr_t>(&other)));
    EXPECT_FALSE(box->data.Updating);
    // Command 13 repaints only the controls of the section named.
    for (auto [name, repaint] : {std::pair{"EDIT", true}, {"BUTTON", false}}) {
        // The section's name travels in this shared variable and not in the message, so it must be
        // set before the command is sent.
        SectionToRefresh() = name;
        box->data.BackgroundChanged = false;
        send(AC_REPAINTSECTION);
        EXPECT_EQ(box->data.BackgroundChanged, repaint) << name;
    }
    // The variable lives outside the fixture, so a name left in it would reach later tests.
    SectionToRefresh().clear();
    // Command 19: a gradient share is more than a plain colour.
    Section(0).GradientPercent = 20;
    EXPECT_EQ(send(AC_HASRICHBACKGROUND).LParam, 1);
    Section(0).GradientPercent = 0;
    EXPECT_EQ(send(AC_HASRICHBACKGROUND).LParam, 0);
    // Keyboard cues: swallowed while skinned only.
    ui::TMessage cues{win::WM_UPDATEUISTATE, 0, 0, 0};
    // True means the message is dealt with and the caller need not pass it on. Once the section is
    // one the skin lacks, the same message gives false and is left to the normal handling.
    EXPECT_TRUE(box->data.HandleMessage(cues));
    EXPECT_EQ(cues.Result, 1);
    box->data.SetSkinSection("NOSUCH");
    EXPECT_FALSE(box->data.HandleMessage(cues));
    box->data.SetSkinSection("EDIT");
    // A child window created: the parent form hears of the control.
    ui::TMessage created{win::WM_PARENTNOTIFY, win::WM_CREATE, 0, 0};
    box->data.HandleMessage(created);
    EXPECT_TRUE(FormHeard(AC_CONTROLCHANGED, box));
}

// The tree is form, then outer, then inner and solid side by side, so one move of outer shows how
// a transparent and an opaque child differ.
TEST_F(CommonDataTest, TransparentControlsFollowTheirParentsMoves)
{
    using testing::Container;
    auto* outer = new Container(form);
    outer->SetParent(form);
    outer->data.SetSkinSection("TPANELLIKE"); // 40 % transparent
    auto* inner = new Container(form);
    inner->SetParent(outer);
    inner->data.SetSkinSection("GROUPBOX"); // fully transparent
    auto* solid = new Container(form);
    solid->SetParent(outer);
    solid->data.SetSkinSection("EDIT");
    outer->data.BackgroundChanged = inner->data.BackgroundChanged = solid->data.BackgroundChanged = false;
    // Moving a transparent control redraws it and passes the news to its children.
    ui::TMessage move{win::WM_MOVE, 0, 0, 0};
    outer->data.HandleMessage(move);
    // The moved control gets the command with 1, its child with 0; a resize, further down, sends
    // the children 1.
    EXPECT_TRUE(outer->Received(AC_PARENTMOVED, 1));
    EXPECT_TRUE(outer->data.BackgroundChanged);
    EXPECT_TRUE(inner->Received(AC_PARENTMOVED, 0));
    EXPECT_TRUE(inner->data.BackgroundChanged);
    EXPECT_FALSE(solid->data.BackgroundChanged); // opaque: its background does not depend on the parent
    // An opaque control's move is its own business.
    solid->commands.clear();
    solid->data.HandleMessage(move);
    EXPECT_FALSE(solid->Received(AC_PARENTMOVED, 1));

    // Resizing a parent with a gradient tells the children not anchored to its far edges.
    Section(3).GradientPercent = 50;
    // The right edge is a far edge: solid is anchored to it and is passed over, while inner keeps
    // the anchors it was created with and is told.
    solid->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
    inner->commands.clear();
    solid->commands.clear();
    ui::TMessage size{win::WM_SIZE, 0, 0, 0};
    outer->data.HandleMessage(size);
    EXPECT_TRUE(inner->Received(AC_PARENTMOVED, 1));
    EXPECT_FALSE(solid->Received(AC_PARENTMOVED, 1));
    Section(3).GradientPercent = 0;
}

TEST_F(CommonDataTest, OverAParentWindowTransparencyDependsOnWhatTheParentShows)
{
    using testing::Container;
    auto* outer = new Container(form);
    outer->SetParent(form);
    outer->data.SetSkinSection("SHADED");
    auto* inner = new Container(form);
    inner->SetParent(outer);
    inner->data.SetSkinSection("GROUPBOX");
    EXPECT_TRUE(inner->data.IsTransparent()); // no parent window yet
    // The form's window comes first, since outer's window is created inside it. From here on the
    // answer also depends on what outer shows, not just on the section's transparency of 100.
    form->HandleNeeded();
    outer->HandleNeeded();
    EXPECT_FALSE(inner->data.IsTransparent()); // a plain colour shows through as a plain colour
    // Index 4 is SHADED, the section of outer. A gradient differs from place to place, so the
    // child must again be drawn from its parent.
    Section(4).GradientPercent = 100;
    EXPECT_TRUE(inner->data.IsTransparent());
    Section(4).GradientPercent = 0;
}

TEST_F(CommonDataTest, AfterLoadGivesAnEditTheSkinColoursAndTellsTheForm)
{
    auto* edit = new ui::TEdit(form);
    edit->SetParent(form);
    TsCommonData data(edit, false);
    data.Kind = ControlKind::Edit;
    // No section is resolved beforehand: AfterLoad finds it from the kind, then colours the edit
    // and reports to the form.
    data.AfterLoad();
    EXPECT_EQ(data.SkinSection(), "EDIT");
    EXPECT_EQ(edit->GetColor(), 0x00FF00u);
    EXPECT_EQ(edit->Font()->FontColor(), 255u);
    EXPECT_TRUE(FormHeard(AC_CONTROLCHANGED, edit));

    auto* custom = new ui::TEdit(form);
    custom->SetParent(form);
    custom->SetColor(MakeColor(1, 2, 3));
    TsCommonData keeps(custom, false);
    keeps.Kind = ControlKind::Edit;
    // Must be set before AfterLoad, which otherwise replaces the edit's colour with the section's,
    // as in the first half.
    keeps.SetCustomColor(true);
    keeps.AfterLoad();
    EXPECT_EQ(custom->GetColor(), MakeColor(1, 2, 3));
}

class BoundLabelTest : public CommonDataTest {
protected:
    void SetUp() override
    {
        CommonDataTest::SetUp();
        edit = new ui::TEdit(form);
        edit->SetName("edtSearch");
        edit->SetParent(form);
        // The edit spans 100 to 180 across and 40 to 61 down; the placement sums below start from
        // these edges.
        edit->SetBounds(100, 40, 80, 21);
        data = std::make_unique<TsCommonData>(edit, false);
        bound = std::make_unique<TsBoundLabel>(edit, data.get());
    }
    void TearDown() override
    {
        // The label object holds pointers to the skin data and the edit, so it goes first, then
        // the data, and both before the base class tears down the form that owns the edit.
        bound.reset();
        data.reset();
        CommonDataTest::TearDown();
    }
    ui::TEdit* edit = nullptr;
    std::unique_ptr<TsCommonData> data;
    std::unique_ptr<TsBoundLabel> bound;
};

TEST_F(BoundLabelTest, ActivationMakesANamedLabelBesideTheControl)
{
    bound->SetActive(true);
    ui::TLabel* label = bound->Label();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Name(), "edtSearchLabel");
    EXPECT_EQ(label->Caption(), "edtSearch"); // no caption: the control's name
    EXPECT_EQ(label->Parent(), form);
    EXPECT_EQ(label->FocusControl(), edit);
    EXPECT_TRUE(label->Visible());
    bound->SetCaption("Name:");
    EXPECT_EQ(label->Caption(), "Name:");
    edit->Hide();
    edit->SetEnabled(false);
    // Hiding or disabling the edit is carried over to the label by this call, which copies both
    // states.
    bound->FollowControl();
    EXPECT_FALSE(label->Visible());
    EXPECT_FALSE(label->Enabled());
    bound->SetActive(false);
    EXPECT_EQ(bound->Label(), nullptr);
    // A label freed by someone else is forgotten.
    bound->SetActive(true);
    // The form and others may destroy the label directly, so the binding must drop its pointer; a
    // stale one would be used at the next placement.
    delete bound->Label();
    EXPECT_FALSE(bound->Active());
}

TEST_F(BoundLabelTest, PlacementByLayout)
{
    bound->SetCaption("Receiver");
    bound->SetActive(true);
    bound->SetIndent(3);
    ui::TLabel* label = bound->Label();
    // Measured from the label and not written as numbers, since the size of the text depends on
    // the font.
    const int32_t w = label->Width(), h = label->Height();
    ASSERT_GT(w, 0);
    // With w = 50 and h = 13, the left layout gives 100 - 50 - 3 - 4 = 43 across and 40 + 4 - 1 =
    // 43 down: the indent of 3 plus a fixed gap of 4. The top layouts give 40 - 13 - 3 = 24 down,
    // and 100, 115 or 130 across for left, centre and right.
    struct Case {
        TsCaptionLayout layout;
        int32_t left, top;
        ui::TAlignment alignment;
    } const cases[] = {
        {TsCaptionLayout::sclLeft, 100 - w - 3 - 4, 40 + (21 - h) / 2 - 1, ui::TAlignment::taRightJustify},
        {TsCaptionLayout::sclTopLeft, 100, 40 - h - 3, ui::TAlignment::taLeftJustify},
        {TsCaptionLayout::sclTopCenter, 100 + (80 - w) / 2, 40 - h - 3, ui::TAlignment::taCenter},
        {TsCaptionLayout::sclTopRight, 100 + 80 - w, 40 - h - 3, ui::TAlignment::taRightJustify},
    };
    for (const Case& c : cases) {
        bound->SetLayout(c.layout);
        EXPECT_EQ(label->Left(), c.left) << int(c.layout);
        EXPECT_EQ(label->Top(), c.top) << int(c.layout);
        EXPECT_EQ(label->Alignment(), c.alignment) << int(c.layout);
    }
    // Moving the control and placing again keeps the label beside it.
    edit->SetBounds(200, 100, 80, 21);
    bound->AlignLabel();
    // The loop ended on the top right layout, so the label's right edge must meet the edit's new
    // one at 280.
    EXPECT_EQ(label->Left(), 200 + 80 - w);
}

TEST_F(BoundLabelTest, MaxWidthWrapsTheCaption)
{
    bound->SetCaption("The name of the receiver as the maker gives it");
    bound->SetActive(true);
    bound->SetLayout(TsCaptionLayout::sclTopLeft);
    // Taken before the width limit is set, while the caption still stands on a single line;
    // afterwards this height could not be measured.
    const int32_t oneLine = bound->Label()->Height();
    bound->SetMaxWidth(80);
    ui::TLabel* label = bound->Label();
    // With a limit the label is exactly that wide and no longer sizes itself, so its height has to
    // be worked out from the wrapped text.
    EXPECT_EQ(label->Width(), 80);
    EXPECT_TRUE(label->WordWrap());
    EXPECT_FALSE(label->AutoSize());
    EXPECT_GE(label->Height(), edit->Height());
    EXPECT_GE(label->Height(), 2 * oneLine); // every wrapped line fits
}

} // namespace
} // namespace vorlin::skin
