// The control adapter of a skinned form: which plain controls it takes
// over and the window objects they get.
#include "skin/windows/sCtrlAdapter.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListView.h"
#include "skin/controls/sEdit.h"
#include "tests/skin/windows/SkinnedFormFixture.h"

namespace vorlin::skin {
namespace {

// Stand-ins for controls of other makers, known to the adapter by class name.
template <const char* ClassNameText>
class TForeign : public ui::TCustomControl {
public:
    using TCustomControl::TCustomControl;
    static const ui::ClassInfo& StaticClass()
    {
        // A static of a class template exists once per instantiation, so each class name gets
        // class information of its own.
        static const ui::ClassInfo info = ui::ClassBuilder<TForeign>(ClassNameText, &ui::TCustomControl::StaticClass()).Build();
        return info;
    }
    const ui::ClassInfo& Class() const override { return StaticClass(); }
};
// Named arrays, because a string literal cannot be a template argument. The last name begins with
// the first one, so matching by prefix would wrongly take it over.
constexpr char kSynEdit[] = "TSynEdit";
constexpr char kVirtualTree[] = "TVirtualStringTree";
constexpr char kRichView[] = "TRichView";
constexpr char kUnknown[] = "TSynEditor";

class AdapterTest : public testing::SkinnedFormTest {
protected:
    // The form owns the new control. Handling messages afterwards gives the adapter its chance to
    // adopt it, as it would in a running program.
    template <typename T>
    T* Place(ui::TCustomForm* f, Rect r)
    {
        auto* c = new T(f);
        c->SetParent(f);
        c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        App->ProcessMessages();
        return c;
    }
    // Gives null both for a control without an item and when there is no adapter at all, as after
    // the skin is switched off.
    TcvAdapterItem* ItemOf(const ui::TComponent* control) const
    {
        TcvCtrlAdapter* a = provider->Adapter();
        for (int i = 0; a && i < a->Count(); ++i)
            if (a->ItemAt(i)->Control() == control)
                return a->ItemAt(i);
        return nullptr;
    }
};

TEST_F(AdapterTest, PlainControlsPlacedAtRunTimeAreAdoptedSkinnedOnesAreNot)
{
    ui::TCustomForm* f = MakeSkinnedForm();
    ASSERT_NE(provider->Adapter(), nullptr);
    auto* skinned = Place<TsEdit>(f, {10, 10, 200, 34});
    auto* edit = Place<ui::TEdit>(f, {10, 40, 200, 64});
    auto* list = Place<ui::TListView>(f, {10, 70, 200, 170});
    auto* combo = Place<ui::TComboBox>(f, {10, 180, 200, 204});
    // Acceptance goes by class alone, so TsEdit passes as an edit. What keeps it from getting an
    // item is that it answers the skin command itself.
    EXPECT_TRUE(provider->Adapter()->AcceptsControl(skinned)) << "by class";
    EXPECT_EQ(ItemOf(skinned), nullptr) << "it answers command 7";
    // kind tests the dynamic type of the window object; the lambdas capture nothing, so they
    // convert to plain function pointers.
    struct Case {
        ui::TWinControl* control;
        bool (*kind)(TcvScrollWnd*);
    } cases[] = {
        {edit, [](TcvScrollWnd* w) { return dynamic_cast<TcvEditWnd*>(w) != nullptr; }},
        {list, [](TcvScrollWnd* w) { return dynamic_cast<TcvListViewWnd*>(w) != nullptr; }},
        {combo, [](TcvScrollWnd* w) { return dynamic_cast<TcvComboBoxWnd*>(w) != nullptr; }},
    };
    for (const Case& c : cases) {
        TcvAdapterItem* item = ItemOf(c.control);
        ASSERT_NE(item, nullptr) << c.control->ClassName();
        EXPECT_TRUE(c.kind(item->ScrollWnd())) << c.control->ClassName();
        // The object found through the window handle is the very one the item holds, not a second
        // one on the same window.
        EXPECT_EQ(TcvScrollWnd::FromWindow(c.control->HandleValue()), item->ScrollWnd());
        EXPECT_EQ(item->SkinData().Kind, ControlKind::Adapted);
    }
    EXPECT_EQ(provider->Adapter()->Count(), 3);

    // A control without its window yet leaves no item.
    auto* loose = new ui::TEdit(f);
    provider->Adapter()->AdoptNewControl(loose);
    EXPECT_EQ(ItemOf(loose), nullptr);
    EXPECT_EQ(provider->Adapter()->Count(), 3);
}

TEST_F(AdapterTest, OnSkinItemRefusesOrNamesTheSection)
{
    ui::TCustomForm* f = MakeSkinnedForm();
    auto* refused = Place<ui::TEdit>(f, {10, 10, 200, 34});
    auto* combo = Place<ui::TEdit>(f, {10, 40, 200, 64});
    // Both edits were adopted while being placed, before the handler was set. Dropping the items
    // makes AdoptOwnedControls ask about them anew.
    provider->Adapter()->DropAllItems();
    // The section comes in with the adapter's own proposal, EDIT for both as both are plain edits,
    // and can be changed in place.
    provider->OnSkinItem = [&](ui::TComponent* item, bool& canBeAdded, std::string& section) {
        EXPECT_EQ(section, "EDIT");
        if (item == refused)
            canBeAdded = false;
        else
            section = "COMBOBOX";
    };
    provider->Adapter()->AdoptOwnedControls();
    EXPECT_EQ(ItemOf(refused), nullptr);
    ASSERT_NE(ItemOf(combo), nullptr);
    EXPECT_EQ(ItemOf(combo)->SkinData().SkinSection(), "COMBOBOX");
}

TEST_F(AdapterTest, ARecreatedWindowIsTakenAgain)
{
    ui::TCustomForm* f = MakeSkinnedForm();
    auto* edit = Place<ui::TEdit>(f, {10, 10, 200, 34});
    TcvAdapterItem* item = ItemOf(edit);
    ASSERT_NE(item, nullptr);
    // The same item takes the window again once its object was let go.
    item->ScrollWnd()->Detach();
    // The item outlives its detached window object, so adopting the control again attaches that
    // item instead of adding another.
    provider->Adapter()->AdoptControl(edit, "EDIT");
    EXPECT_EQ(ItemOf(edit), item);
    EXPECT_FALSE(item->ScrollWnd()->Detached());
    // The platform re-creating the window: the adapter follows.
    edit->RecreateWnd();
    App->ProcessMessages();
    // Looked up again instead of using the earlier pointer, because a new window may bring a new
    // item. The count of one shows that the old item does not stay beside it.
    ASSERT_NE(ItemOf(edit), nullptr);
    EXPECT_EQ(TcvScrollWnd::FromWindow(edit->HandleValue()), ItemOf(edit)->ScrollWnd());
    EXPECT_EQ(provider->Adapter()->Count(), 1);
}

TEST_F(AdapterTest, SwitchingTheSkinOffGivesTheControlsTheirColoursBack)
{
    ui::TCustomForm* f = MakeSkinnedForm();
    // An edit without a parent has no window and is not skinned, so it shows the colour a plain
    // edit starts with.
    auto* plain = new ui::TEdit(f);
    const Color own = plain->GetColor();
    delete plain;
    auto* edit = Place<ui::TEdit>(f, {10, 10, 200, 34});
    ASSERT_NE(ItemOf(edit), nullptr);
    EXPECT_NE(edit->GetColor(), own) << "the skin's colour while skinned";
    manager->SetActive(false);
    App->ProcessMessages();
    EXPECT_EQ(edit->GetColor(), own);
    // The adapter goes with the skin, and the window of the edit no longer has a window object.
    EXPECT_EQ(provider->Adapter(), nullptr);
    EXPECT_EQ(TcvScrollWnd::FromWindow(edit->HandleValue()), nullptr);
}

TEST_F(AdapterTest, ForeignControlsAreKnownByTheirExactClassNames)
{
    ui::TCustomForm* f = MakeSkinnedForm();
    struct Case {
        ui::TWinControl* control;
        TcvAdaptedKind kind;
    } cases[] = {
        {Place<TForeign<kSynEdit>>(f, {10, 10, 100, 60}), TcvAdaptedKind::Edit},
        {Place<TForeign<kVirtualTree>>(f, {110, 10, 200, 60}), TcvAdaptedKind::VirtualTree},
        {Place<TForeign<kRichView>>(f, {210, 10, 300, 60}), TcvAdaptedKind::Grid},
        {Place<TForeign<kUnknown>>(f, {10, 70, 100, 120}), TcvAdaptedKind::None},
    };
    // The kind decides everything that follows: None means that the control is not accepted, and
    // even a direct call to adopt it leaves no item.
    for (const Case& c : cases) {
        EXPECT_EQ(AdaptedKindOf(*c.control), c.kind) << c.control->ClassName();
        EXPECT_EQ(provider->Adapter()->AcceptsControl(c.control), c.kind != TcvAdaptedKind::None) << c.control->ClassName();
        provider->Adapter()->AdoptNewControl(c.control);
        TcvAdapterItem* item = ItemOf(c.control);
        EXPECT_EQ(item != nullptr, c.kind != TcvAdaptedKind::None) << c.control->ClassName();
    }
    // The kind also selects the class of window object: the tree gets one of its own, while the
    // rich view is handled as a grid.
    EXPECT_NE(dynamic_cast<TcvVirtualTreeViewWnd*>(ItemOf(cases[1].control)->ScrollWnd()), nullptr);
    EXPECT_NE(dynamic_cast<TcvGridWnd*>(ItemOf(cases[2].control)->ScrollWnd()), nullptr);
}

} // namespace
} // namespace vorlin::skin
