// The skinned-menu painter with the stored skin "Umbra (internal)": hooking,
// measuring, the extra line and the popup background.
#include "skin/core/sSkinMenus.h"

#include "skin/core/sSkinDraw.h"
#include "skin/core/sSkinManager.h"
#include "skin/core/sSkinPaint.h"
#include "tests/skin/controls/SkinnedControlFixture.h"

#include <cmath>

namespace vorlin::skin {
namespace {

// Each test drives the painter through the fixture's manager. The menus and items get the form as
// owner and are never deleted here, apart from one probe popup that lives on the stack.
class SkinMenusTest : public testing::SkinnedControlTest {
protected:
    // The parent may be a popup's root or another item, which is how a test builds a submenu. The
    // name is set only when one is given.
    ui::TMenuItem* Item(ui::TMenuItem* parent, const std::string& caption, const std::string& name = "")
    {
        auto* item = new ui::TMenuItem(form);
        item->SetCaption(caption);
        if (!name.empty())
            item->SetName(name);
        parent->Add(item);
        return item;
    }
    // Looks the painter up through the manager on every call, so it must not be used once a test
    // has reset the manager.
    TsSkinableMenus& Menus() { return *manager->SkinableMenus(); }
};

// An item's kind follows from its caption and its menu: a lone dash divides, dashes at both ends
// make a heading, and an item directly on a main menu is a top line whatever its text.
TEST_F(SkinMenusTest, ItemsMeasureByTheirKind)
{
    auto* popup = new ui::TPopupMenu(form);
    ui::TMenuItem* divider = Item(popup->Items(), "-");
    ui::TMenuItem* normal = Item(popup->Items(), "&Move");
    ui::TMenuItem* heading = Item(popup->Items(), "-Skins-");
    EXPECT_EQ(TsSkinableMenus::ItemType(*divider), TsMenuItemType::smDivider);
    EXPECT_EQ(TsSkinableMenus::ItemType(*normal), TsMenuItemType::smNormal);
    EXPECT_EQ(TsSkinableMenus::ItemType(*heading), TsMenuItemType::smCaption);
    EXPECT_EQ(Menus().GlyphSize(*normal), (gfx::Size{16, 16})) << "no picture, no image list";

    int32_t width = 0, height = 0;
    Menus().MeasurePopupItem(*divider, width, height);
    EXPECT_EQ(height, 2);
    // With the glyph side of 16 and a margin of 3 this is 32 + 9 + 6 = 47.
    EXPECT_EQ(width, 2 * 16 + 3 * 3 + 6);
    // A normal item: max(1.25 x the height of "W", the glyph's 16) + 2 x the margin.
    const int32_t w = GetTextSize(win::GetNonClientMetrics().lfMenuFont, "W").Height;
    Menus().MeasurePopupItem(*normal, width, height);
    // The text height is scaled and rounded before the glyph's 16 sets the floor. A "W" of 14
    // gives 17.5, rounded to 18, so 24 in all; a "W" of 10 gives 13, so the floor holds and the
    // item is 22 high.
    EXPECT_EQ(height, std::max<int32_t>(int32_t(std::lround(1.25 * w)), 16) + 6);
    // The fixed number holds only for a menu font of this height: 13 x 1.25 is 16.25, rounded to
    // 16, plus 6. Other fonts are covered by the formula alone.
    if (w == 13) {
        EXPECT_EQ(height, 22);
    }
    const int32_t plain = width;
    normal->SetShortCut("Alt+F4");
    Menus().MeasurePopupItem(*normal, width, height);
    EXPECT_GT(width, plain) << "the shortcut widens the item";

    auto* bar = new ui::TMainMenu(form);
    ui::TMenuItem* top = Item(bar->Items(), "&File");
    EXPECT_EQ(TsSkinableMenus::ItemType(*top), TsMenuItemType::smTopLine);
    // For a bar item the width is also an input, the platform's proposal. Starting at 3 lets the
    // measured text win; the 500 further down is wide enough to be kept.
    width = 3;
    Menus().MeasureBarItem(*top, width, height);
    EXPECT_EQ(height, win::GetSystemMetrics(win::SM_CYMENU) - 1);
    EXPECT_GT(width, 3);
    width = 500;
    Menus().MeasureBarItem(*top, width, height);
    EXPECT_EQ(width, 500) << "never narrower than the platform proposes";
}

TEST_F(SkinMenusTest, TheExtraLineShowsOnlyWhereAskedAndNeverOnTheSkinList)
{
    int asked = 0;
    bool answerVisible = true;
    // The section and caption arrive filled with defaults, which the handler checks before it
    // overwrites the caption. It reads answerVisible by reference, so a case changes the answer
    // without installing a new handler.
    manager->OnGetMenuExtraLineData = [&](ui::TMenuItem*, std::string& section, std::string& caption, Bitmap& glyph,
                                          bool& visible) {
        ++asked;
        EXPECT_EQ(section, "EXTRALINE");
        EXPECT_EQ(caption, kDefaultExtraLineCaption);
        caption = "&Vorlin";
        glyph = Bitmap(8, 8);
        visible = answerVisible;
    };
    auto* popup = new ui::TPopupMenu(form);
    ui::TMenuItem* first = Item(popup->Items(), "Restore");
    auto* skins = new ui::TPopupMenu(form);
    ui::TMenuItem* list = Item(skins->Items(), "Available skins", "SkinSelectItem");

    // The last case has both the setting and the event in favour, so only the item's place on the
    // skin list can keep the line away.
    struct Case {
        const char* what;
        bool useExtraLine, visible;
        ui::TMenuItem* first;
        bool shown;
    } cases[] = {
        {"off in the settings", false, true, first, false},
        {"on, the event agrees", true, true, first, true},
        {"on, the event hides it", true, false, first, false},
        {"the skin list", true, true, list, false},
    };
    for (const Case& c : cases) {
        // The painter keeps the event's answer for a popup. Without this call a case would still
        // see the visibility given to the case before it.
        Menus().ForgetPopup();
        manager->MenuSupport()->UseExtraLine = c.useExtraLine;
        answerVisible = c.visible;
        EXPECT_EQ(Menus().ExtraLineShown(*c.first), c.shown) << c.what;
        int32_t width = 0, height = 0, without = 0;
        Menus().MeasurePopupItem(*c.first, width, height);
        // Measuring the same item again with the setting off cancels out the text and glyph, so
        // the difference is the extra line's width alone. It also leaves the setting off after the
        // loop.
        manager->MenuSupport()->UseExtraLine = false;
        Menus().MeasurePopupItem(*c.first, without, height);
        EXPECT_EQ(width - without, c.shown ? manager->MenuSupport()->ExtraLineWidth : 0) << c.what;
    }
    // Asked once per popup, never for the skin list; "&" goes, a hidden line drops its glyph.
    Menus().ForgetPopup();
    asked = 0;
    answerVisible = true;
    // The setting is off by now, yet the event is still asked: ExtraLineOf fetches the data, while
    // ExtraLineShown also weighs the setting. The second call is answered from the kept line.
    Menus().ExtraLineOf(*first);
    Menus().ExtraLineOf(*first);
    Menus().ExtraLineOf(*list);
    EXPECT_EQ(asked, 1);
    Menus().ForgetPopup();
    const TsExtraLine& line = Menus().ExtraLineOf(*first);
    EXPECT_EQ(line.Caption, "Vorlin");
    EXPECT_FALSE(line.Glyph.IsEmpty());
    Menus().ForgetPopup();
    answerVisible = false;
    // The handler still hands over its 8 x 8 bitmap here, so an empty glyph means the painter
    // dropped it.
    EXPECT_TRUE(Menus().ExtraLineOf(*first).Glyph.IsEmpty());
}

TEST_F(SkinMenusTest, EachOpeningOfAPopupAsksForItsExtraLineOnceAndShapesItsWindow)
{
    int asked = 0;
    manager->OnGetMenuExtraLineData = [&](ui::TMenuItem*, std::string&, std::string&, Bitmap&, bool&) { ++asked; };
    manager->MenuSupport()->UseExtraLine = true;
    auto* popup = new ui::TPopupMenu(form);
    for (const char* caption : {"Restore", "Move", "-", "Close"})
        Item(popup->Items(), caption);
    Menus().HookMenu(*popup, true);
    // The window's shape: the corners of "MAINMENU"'s border where they are the key colour.
    const int32_t mask = manager->FindMask(manager->FindSection("MAINMENU"), "MAINMENU", "BORDERSMASK");
    bool shaped = false;
    for (int opening = 0; opening < 2; ++opening) {
        // The check is handed over before Popup is called because it needs the window while the
        // menu is open. It has run by the time Popup returns and shaped is read.
        OnceMenuOpen([&] {
            const std::vector<win::HWND> open = ui::TPopupMenu::OpenMenuWindows();
            if (open.size() == 1) {
                const Rect r = win::GetWindowRect(open[0]);
                std::vector<Rect> cut;
                // Without a valid mask the list stays empty, and the window is then expected to
                // have no region at all.
                if (manager->IsMaskIndexValid(mask)) {
                    const TsMaskData& image = manager->Records().Masks[size_t(mask)];
                    CollectCornerKeyRects(cut, r.Width(), image, false, 0);
                    // The lower corners start WB rows above the bottom edge: a window 100 high
                    // with a WB of 4 has them from row 96.
                    CollectCornerKeyRects(cut, r.Width(), image, true, r.Height() - image.WB);
                }
                const std::optional<gfx::Region> region = win::GetWindowRgn(open[0]);
                // A region must exist exactly when there is something to cut. That first half also
                // guards the second, which reads the region only when the list has entries.
                shaped = region.has_value() == !cut.empty() && (cut.empty() || !region->Contains(cut[0].TopLeft()));
            }
        });
        popup->Popup(200, 200);
        EXPECT_TRUE(shaped) << "opening " << opening;
    }
    // One question per opening, although the popup has four items and nothing here calls
    // ForgetPopup: the painter starts afresh by itself.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(Menus().PopupBackground().IsEmpty()) << "the cache goes with the window";
    manager->MenuSupport()->UseExtraLine = false;
}

// Handlers are given slot by slot: an empty slot is filled, a taken one is left alone, and items
// in submenus are reached too.
TEST_F(SkinMenusTest, HookingKeepsAnItemsOwnHandlersAndUnhookingLeavesThem)
{
    auto* popup = new ui::TPopupMenu(form);
    ui::TMenuItem* own = Item(popup->Items(), "Own");
    ui::TMenuItem* plain = Item(popup->Items(), "Plain");
    ui::TMenuItem* below = Item(plain, "Below");
    int ownDraws = 0;
    own->OnDrawItem = [&](ui::TComponent*, ui::TCanvas&, const Rect&, bool) { ++ownDraws; };

    ASSERT_TRUE(Menus().Active()) << "the manager's skin is in force";
    Menus().HookMenu(*popup, true);
    EXPECT_TRUE(popup->OwnerDraw());
    EXPECT_TRUE(popup->OnPaintPopup);
    for (ui::TMenuItem* item : {plain, below})
        EXPECT_TRUE(TsSkinableMenus::DrawsItem(*item)) << item->Caption();
    EXPECT_FALSE(TsSkinableMenus::DrawsItem(*own)) << "its own draw handler stays";
    EXPECT_TRUE(own->OnMeasureItem) << "but it gets the measure handler it lacked";
    Bitmap b(100, 20);
    gfx::DeviceContext dc(&b);
    ui::TCanvas canvas(&dc);
    // Called through the item's own slot, so the count shows that the test's handler is still the
    // one installed there.
    own->OnDrawItem(own, canvas, {0, 0, 100, 20}, false);
    EXPECT_EQ(ownDraws, 1);

    Menus().HookMenu(*popup, false);
    EXPECT_FALSE(popup->OwnerDraw());
    EXPECT_FALSE(popup->OnPaintPopup);
    EXPECT_TRUE(own->OnDrawItem) << "unhooking leaves an item's own handler";
    EXPECT_FALSE(plain->OnDrawItem);
    EXPECT_FALSE(below->OnMeasureItem);

    // Popups follow the manager's setting.
    manager->SetSkinnedPopups(false);
    // The popup was unhooked just above, so an owner-draw flag that is still off shows that this
    // request was ignored.
    Menus().HookMenu(*popup, true);
    EXPECT_FALSE(popup->OwnerDraw());
    manager->SetSkinnedPopups(true);
}

TEST_F(SkinMenusTest, TheSkinBorderWidthAndBackgroundComeFromMainMenu)
{
    const int32_t section = manager->FindSection("MAINMENU");
    ASSERT_GE(section, 0);
    const int32_t mask = manager->FindMask(section, "MAINMENU", "BORDERSMASK");
    // Worked out from the loaded skin by the rule itself: 0 without a mask, the mask's own width
    // if positive, otherwise 3.
    const int32_t expected = !manager->IsMaskIndexValid(mask)                       ? 0
                             : manager->Records().Masks[size_t(mask)].BorderWidth > 0 ? manager->Records().Masks[size_t(mask)].BorderWidth
                                                                                      : 3;
    EXPECT_EQ(Menus().SkinBorderWidth(), expected);

    // A popup's background is the section over the window, built once.
    auto* popup = new ui::TPopupMenu(form);
    Item(popup->Items(), "Move");
    Item(popup->Items(), "Close");
    // (Any window serves: the form's client area stands for the popup's.)
    const win::HWND window = form->HandleValue();
    const Rect client = win::GetClientRect(window);
    Bitmap b = CreateBmp24(client.Width(), client.Height());
    gfx::DeviceContext dc(&b);
    Menus().PaintPopup(popup->Items(), window, dc);
    ASSERT_EQ(Menus().PopupBackground().Width(), client.Width());
    const Bitmap* built = &Menus().PopupBackground();
    // The same pixel in the target and in the cache must agree, so the background is drawn without
    // an offset.
    EXPECT_EQ(b.GetPixel(60, 30), built->GetPixel(60, 30));

    // Without a skin there is no "MAINMENU": no border, no background.
    TsSkinManager bare(nullptr);
    bare.SetActive(false);
    EXPECT_EQ(bare.SkinableMenus()->SkinBorderWidth(), 0);
    Bitmap menuColoured = CreateBmp24(client.Width(), client.Height());
    gfx::DeviceContext menuDc(&menuColoured);
    bare.SkinableMenus()->PaintPopup(popup->Items(), window, menuDc);
    EXPECT_TRUE(bare.SkinableMenus()->PopupBackground().IsEmpty());
}

// A stored skin of one "MAINMENU" section, with or without a border mask.
void AddMenuSkin(TsSkinManager& m, bool mask, int32_t borderWidth)
{
    TsStoredSkin* skin = m.InternalSkins()->Add();
    skin->Name = "Menus";
    skin->Version = 5.0;
    Bitmap master(12, 4);
    master.Fill(gfx::MakeColor(40, 40, 60));
    skin->MasterBitmap()->SetBitmap(master);
    for (const char* name : {"GLOBALINFO", "MAINMENU"}) {
        TsSkinGeneral* g = skin->GeneralData()->Add();
        g->SectionName = name;
        g->Color = 0x403028;
        g->FontColor = "16777215 -1 -1 -1 -1";
    }
    if (mask) {
        TsSkinImage* i = skin->Images()->Add();
        i->SectionName = "MAINMENU";
        i->PropertyName = "BORDERSMASK";
        // The mask's right and bottom edges match the 12 x 4 master bitmap.
        i->Right = 12;
        i->Bottom = 4;
        i->ImageCount = 1;
        i->BorderWidth = borderWidth;
    }
}

TEST_F(SkinMenusTest, TheBorderWidthComesFromTheMainMenuMask)
{
    struct Case {
        const char* what;
        bool mask;
        int32_t borderWidth, expected;
    } cases[] = {{"no mask", false, 0, 0}, {"a mask without a border width", true, 0, 3}, {"a mask's own width", true, 2, 2}};
    for (const Case& c : cases) {
        // A manager for each case, so that the skins, all stored under the same name, never meet
        // in one list.
        TsSkinManager m(nullptr);
        AddMenuSkin(m, c.mask, c.borderWidth);
        m.SetSkinName("Menus");
        // A manager without a skin also answers 0, so the "no mask" case would pass for the wrong
        // reason if loading had failed.
        ASSERT_TRUE(m.SkinData().Loaded) << c.what;
        EXPECT_EQ(m.SkinableMenus()->SkinBorderWidth(), c.expected) << c.what;
    }
}

TEST_F(SkinMenusTest, ThePreviewShowsALitItemAndTheExtraLineWidensIt)
{
    const Bitmap plain = Menus().RenderPreview(false);
    const Bitmap extra = Menus().RenderPreview(true);
    ASSERT_FALSE(plain.IsEmpty());
    EXPECT_EQ(extra.Width() - plain.Width(), manager->MenuSupport()->ExtraLineWidth);
    EXPECT_FALSE(manager->MenuSupport()->UseExtraLine) << "the setting is given back";
    // The second item is lit: its row differs from the first's at the same column.
    int32_t height = 0, width = 0;
    // Only the height of this item is used: it gives the distance from one preview row to the
    // next.
    ui::TPopupMenu probe(nullptr);
    auto* item = new ui::TMenuItem(&probe);
    item->SetCaption("Search as you type");
    probe.Items()->Add(item);
    Menus().MeasurePopupItem(*item, width, height);
    const int32_t x = plain.Width() - 10, first = ui::kOwnerInset + 2;
    // With rows 22 high the samples lie 24 apart: two pixels into the first row and four into the
    // second.
    EXPECT_NE(plain.GetPixel(x, first), plain.GetPixel(x, first + height + 2));
}

TEST_F(SkinMenusTest, TheDefaultManagerTakesTheMainWindowsThemeAndMenuMessages)
{
    // The hooks below belong to the main window, so the fixture's form has to be that window.
    ASSERT_EQ(App->MainForm(), form);
    struct Case {
        win::UINT msg;
        bool taken;
    } cases[] = {{win::WM_THEMECHANGED, true}, {kMenuItemMessage, true}, {kMenuWindowMessage, true}, {win::WM_PAINT, false}};
    for (const Case& c : cases) {
        ui::TMessage m{c.msg, 0, 0, 0};
        EXPECT_EQ(App->RunMainWindowHooks(m), c.taken) << std::hex << c.msg;
    }
    // A second manager is not the default one; the first one gone, nothing is taken.
    { TsSkinManager second(nullptr); }
    // The application outlives its default manager here. The manager's hook must go with it, or
    // the theme message would still be reported as taken.
    manager.reset();
    ui::TMessage theme{win::WM_THEMECHANGED, 0, 0, 0};
    EXPECT_FALSE(App->RunMainWindowHooks(theme));
}

} // namespace
} // namespace vorlin::skin
