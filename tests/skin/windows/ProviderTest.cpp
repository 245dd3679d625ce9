// The form skinning provider on forms of the headless display, with the
// stored skin "Umbra (internal)" of the main window's definition.
#include "skin/windows/sSkinProvider.h"

#include "platform/ui/Menus.h"
#include "skin/core/sSkinPaint.h"
#include "skin/windows/sSystemMenu.h"
#include "tests/skin/windows/SkinnedFormFixture.h"

namespace vorlin::skin {
namespace {

using display::EventKind;

TEST(ProviderGeometry, TheTitleIconFollowsTheCaptionHeight)
{
    // Pairs stand on either side of each step: 8 and 9, 16 and 17, 27 and 28. A caption of 27
    // still takes the icon of 16, one of 28 the icon of 32.
    struct Case {
        int32_t caption, icon;
    } cases[] = {{0, 0}, {8, 0}, {9, 8}, {16, 8}, {17, 16}, {18, 16}, {27, 16}, {28, 32}, {40, 32}};
    for (const Case& c : cases)
        EXPECT_EQ(IconSizeForCaption(c.caption), c.icon) << "caption " << c.caption;
}

TEST(ProviderGeometry, AWindowSnapsToTheWorkAreaEdgesWithinTheBuffer)
{
    const Rect work{0, 0, 1024, 740};
    // The window is 200 by 100 and the buffer 10. At left 816 its right edge is 1016, 8 short of
    // 1024, so it moves to 824; at top 646 its bottom is 746, 6 past 740, so it moves up to 640.
    // Distance counts on both sides of an edge, and the corner case shows both axes snapping at
    // once.
    struct Case {
        const char* what;
        Point at, snapped;
    } cases[] = {
        {"left", {7, 300}, {0, 300}},
        {"left, outside", {-9, 300}, {0, 300}},
        {"right", {1024 - 200 - 8, 300}, {1024 - 200, 300}},
        {"top", {300, 9}, {300, 0}},
        {"bottom", {300, 740 - 100 + 6}, {300, 740 - 100}},
        {"top left corner", {4, -3}, {0, 0}},
        {"just beyond the buffer", {11, 300}, {11, 300}},
        {"middle", {400, 300}, {400, 300}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapToWorkArea(Rect::FromSize(c.at.X, c.at.Y, 200, 100), work, 10), c.snapped) << c.what;
}

using ProviderTest = testing::SkinnedFormTest;

TEST_F(ProviderTest, ABorderedFormHasATitleBandWithIconAndABorderlessOneHasNone)
{
    ui::TCustomForm* bordered = MakeSkinnedForm();
    TsFrameGeometry g = provider->Geometry();
    EXPECT_EQ(g.Caption, win::GetSystemMetrics(win::SM_CYCAPTION));
    // There is no menu here, so the band is the top border and the caption; a menu bar adds its
    // lines to the same Title.
    EXPECT_EQ(g.Title, g.TopBorder + g.Caption);
    EXPECT_EQ(g.Icon, (gfx::Size{16, 16}));
    EXPECT_EQ(g.IconRect.Left, g.SideBorder);
    EXPECT_TRUE(provider->BuildRegion().has_value());
    delete bordered;

    ui::TCustomForm* borderless = MakeSkinnedForm("bsNone");
    g = provider->Geometry();
    EXPECT_EQ(g.Caption, 0);
    EXPECT_EQ(g.Title, 0);
    EXPECT_EQ(g.Icon, (gfx::Size{0, 0}));
    EXPECT_TRUE(g.IconRect.IsEmpty());
    // Without a title band no shape is cut, so the window stays a plain rectangle, and the client
    // area fills it.
    EXPECT_FALSE(provider->BuildRegion().has_value());
    const Rect window = win::GetWindowRect(borderless->HandleValue()), client = win::GetClientRect(borderless->HandleValue());
    EXPECT_EQ(window.Width(), client.Width());
    EXPECT_EQ(window.Height(), client.Height());
}

TEST_F(ProviderTest, AMenuBarThatDoesNotFitWrapsAndTheTitleGrowsByOneMenuLine)
{
    std::string menu = "  Menu = mm\n  object mm: TMainMenu\n";
    // caption + 1 skips the accelerator mark, so "&File" gives the component name miFile while the
    // caption keeps its mark.
    for (const char* caption : {"&File", "&Edit", "&View", "&Receivers", "&Updates", "&Tools", "&Window", "&Help"})
        menu += std::string("    object mi") + (caption + 1) + ": TMenuItem\n      Caption = '" + caption + "'\n    end\n";
    menu += "  end\n";
    ui::TCustomForm* f = MakeSkinnedForm("bsSingle", menu);
    // The eight items fit on one line at 800 and need two at 400. The first width gives the
    // baseline for the growth; ProcessMessages lets the resize be worked through before the
    // geometry is read.
    f->SetClientWidth(800);
    App->ProcessMessages();
    ASSERT_EQ(provider->MenuLineCount(), 1);
    const int32_t oneLine = provider->Geometry().Title;
    EXPECT_EQ(oneLine, provider->Geometry().TopBorder + provider->Geometry().Caption + win::GetSystemMetrics(win::SM_CYMENU));

    // The second menu line must come out of the client area, not be added to the window, so the
    // height at one line is kept for comparison.
    const int32_t clientHeight = f->ClientHeight();
    f->SetClientWidth(400);
    App->ProcessMessages();
    EXPECT_EQ(provider->MenuLineCount(), 2);
    EXPECT_EQ(provider->Geometry().Title, oneLine + win::GetSystemMetrics(win::SM_CYMENU));
    EXPECT_EQ(f->ClientHeight(), clientHeight - win::GetSystemMetrics(win::SM_CYMENU)) << "the window keeps its height";
    // The frame cache covers the window's new height.
    win::PresentAll();
    EXPECT_EQ(provider->FrameCache()->Height(), win::GetWindowRect(f->HandleValue()).Height());
}

TEST_F(ProviderTest, TheMenuBarIsSkinnedAndItsOpenItemLit)
{
    ui::TCustomForm* f = MakeSkinnedForm("bsSingle", "  Menu = mm\n  object mm: TMainMenu\n"
                                                     "    object miFile: TMenuItem\n      Caption = '&File'\n"
                                                     "      object miOpen: TMenuItem\n        Caption = '&Open'\n      end\n"
                                                     "    end\n  end\n");
    const win::HWND h = f->HandleValue();
    const Rect window = win::GetWindowRect(h);
    const Point client = win::ClientToScreen(h, {0, 0});
    const int32_t menuHeight = win::GetSystemMetrics(win::SM_CYMENU);
    // Layout gives the item's place within the bar, and the bar lies directly above the client
    // area. With the client origin at (4, 50) in the window and a menu line of 20, an item at (0,
    // 0) comes out at (4, 30) in window coordinates, which the frame cache uses too.
    const Rect item = f->Menu()->Layout(f->ClientWidth())[0].second.Offset(client.X - window.Left,
                                                                             client.Y - window.Top - menuHeight);
    const Point spot{item.Left + 2, (item.Top + item.Bottom) / 2};
    win::PresentAll();
    const Color atRest = provider->FrameCache()->GetPixel(spot.X, spot.Y);
    // Starts as the resting colour, so a menu that does not open fails the comparison below
    // instead of passing it.
    Color open = atRest;
    bool ownerDrawn = false;
    // Arranged before the click, since handling the click waits in the menu until it closes.
    OnceMenuOpen([&] {
        open = provider->FrameCache()->GetPixel(spot.X, spot.Y);
        ownerDrawn = f->Menu()->OwnerDraw() && !ui::TPopupMenu::OpenMenuWindows().empty();
    });
    const Point at{window.Left + spot.X + 4, window.Top + spot.Y};
    Mouse(EventKind::MouseMove, at);
    Mouse(EventKind::MouseDown, at);
    Mouse(EventKind::MouseUp, at);
    EXPECT_TRUE(ownerDrawn) << "the drop-down is the skin's";
    EXPECT_NE(open, atRest) << "the open item is lit";
    win::PresentAll();
    EXPECT_EQ(provider->FrameCache()->GetPixel(spot.X, spot.Y), atRest) << "and at rest again once closed";
}

TEST_F(ProviderTest, CaptionButtonHitsFollowTheRulesAtEveryEdge)
{
    ui::TCustomForm* f = MakeSkinnedForm();
    const int32_t width = win::GetWindowRect(f->HandleValue()).Width();
    const TsFrameGeometry g = provider->Geometry();
    provider->HitTest(WindowPoint(f, {0, 0})); // lays the buttons out
    const Rect close = provider->CloseButton().R, minimise = provider->MinButton().R;
    ASSERT_FALSE(close.IsEmpty());
    // The row is laid out from the right: close ends at the side border, and minimise ends where
    // close begins.
    EXPECT_EQ(close.Right, width - g.SideBorder);
    EXPECT_EQ(minimise.Right, close.Left);
    EXPECT_TRUE(provider->MaxButton().R.IsEmpty()) << "no maximise button without biMaximize";
    const int32_t y = (close.Top + close.Bottom) / 2;

    auto* user = provider->TitleButtons()->Add();
    user->SetName("Pin");
    // The new button gets its rectangle when the next hit test lays the row out again.
    provider->HitTest(WindowPoint(f, {0, 0}));
    const Rect pin = user->Button.R;
    ASSERT_FALSE(pin.IsEmpty());
    EXPECT_EQ(pin.Right, minimise.Left);

    // One button's Right is the same number as its neighbour's Left, so the shared column could be
    // claimed by both. The expected answers give it to the button on the right.
    struct Case {
        const char* what;
        Point at;
        int32_t hit;
    } cases[] = {
        {"inside close", {close.Left + 5, y}, win::HTCLOSE},
        {"the column close and minimise share", {close.Left, y}, win::HTCLOSE},
        {"inside minimise", {minimise.Left + 3, y}, win::HTMINBUTTON},
        {"the column minimise and the user button share", {minimise.Left, y}, win::HTMINBUTTON},
        {"inside the user button", {pin.Left + 2, y}, HTUSERBUTTON},
        {"the icon", {g.IconRect.Left + 2, g.IconRect.Top + 2}, win::HTSYSMENU},
        {"the caption's middle", {width / 2, y}, win::HTCAPTION},
        {"the client area", {width / 2, g.Title + 20}, win::HTCLIENT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(provider->HitTest(WindowPoint(f, c.at)), c.hit) << c.what;
    // Assistive technology is told the skin's buttons, where they are hit.
    win::TITLEBARINFOEX bar;
    ASSERT_EQ(win::SendMessage(f->HandleValue(), win::WM_GETTITLEBARINFOEX, 0, win::LPARAM(&bar)), 1);
    // The indices are those of TITLEBARINFOEX: 2 is minimise, 3 maximise, 5 close. Its rectangles
    // are in screen coordinates, which HitTest takes as well, so their centres can be passed
    // straight on.
    for (const auto& [index, expected] : {std::pair{2, win::HTMINBUTTON}, {5, win::HTCLOSE}}) {
        const Rect& r = bar.rgrect[index];
        EXPECT_EQ(provider->HitTest({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}), expected) << index;
    }
    EXPECT_TRUE(bar.rgstate[3] & win::STATE_SYSTEM_INVISIBLE) << "no maximise button without biMaximize";

    // The same point answered HTUSERBUTTON above; once the button is disabled it must count as
    // plain caption.
    user->SetEnabled(false);
    EXPECT_EQ(provider->HitTest(WindowPoint(f, {pin.Left + 2, y})), win::HTCAPTION) << "a disabled user button";
}

TEST_F(ProviderTest, MinimiseActsOnlyWhenReleasedOverIt)
{
    ui::TCustomForm* f = MakeSkinnedForm();
    const win::HWND h = f->HandleValue();
    provider->HitTest(WindowPoint(f, {0, 0}));
    const Rect minimise = provider->MinButton().R;
    const Point on = WindowPoint(f, {(minimise.Left + minimise.Right) / 2, (minimise.Top + minimise.Bottom) / 2});
    // On the buttons' row but 60 pixels from the left, clear of them. on.Y is a screen position
    // while WindowPoint takes one within the window, so the window's top is subtracted first.
    const Point caption = WindowPoint(f, {60, on.Y - win::GetWindowRect(h).Top});

    Mouse(EventKind::MouseMove, on);
    Mouse(EventKind::MouseDown, on);
    // State is 0 at rest, 1 under the pointer and 2 while pressed.
    EXPECT_EQ(provider->MinButton().State, 2);
    Mouse(EventKind::MouseMove, caption);
    Mouse(EventKind::MouseUp, caption);
    EXPECT_FALSE(win::IsIconic(h)) << "released over the caption";
    EXPECT_EQ(provider->MinButton().State, 0);
    EXPECT_FALSE(CaptionButtonPressed());

    // Pressed again at once: the second click of a pair presses it too.
    Mouse(EventKind::MouseMove, on);
    EXPECT_EQ(provider->MinButton().State, 1);
    Mouse(EventKind::MouseDown, on);
    EXPECT_EQ(provider->MinButton().State, 2);
    EXPECT_TRUE(CaptionButtonPressed());
    Mouse(EventKind::MouseUp, on);
    EXPECT_TRUE(win::IsIconic(h));
}

TEST_F(ProviderTest, TheSystemMenuOpensUnderTheIconFromTheIconAndFromAltSpace)
{
    ui::TCustomForm* f = MakeSkinnedForm();
    const TsFrameGeometry g = provider->Geometry();
    const Rect window = win::GetWindowRect(f->HandleValue());
    // What is open while the menu waits, then Escape.
    std::vector<Rect> seen;
    // To be called before each opening: one call serves one menu, and the input that opens the
    // menu is not done until the menu has closed.
    auto whileOpen = [&] {
        OnceMenuOpen([&] {
            for (win::HWND w : ui::TPopupMenu::OpenMenuWindows())
                seen.push_back(win::GetWindowRect(w));
        });
    };
    // The lower left corner of the title band, inside the side border, where both ways of opening
    // must put the menu.
    const Point underIcon{window.Left + g.SideBorder, window.Top + g.TopBorder + g.Caption};

    whileOpen();
    const Point icon = WindowPoint(f, {g.IconRect.Left + 3, g.IconRect.Top + 3});
    Mouse(EventKind::MouseMove, icon);
    Mouse(EventKind::MouseDown, icon);
    Mouse(EventKind::MouseUp, icon);
    ASSERT_EQ(seen.size(), 1u) << "a click on the icon";
    EXPECT_EQ(seen[0].TopLeft(), underIcon);

    // Alt+Space as the keyboard brings it: Alt down, then the typed space with Alt held.
    seen.clear();
    whileOpen();
    display::Event alt;
    alt.Kind = EventKind::KeyDown;
    alt.Key = win::VK_MENU;
    alt.Modifiers = display::kModAlt;
    Screen->Inject(alt);
    display::Event space;
    space.Kind = EventKind::Text;
    space.Text = " ";
    space.Modifiers = display::kModAlt;
    Screen->Inject(space);
    App->ProcessMessages();
    ASSERT_EQ(seen.size(), 1u) << "Alt+Space";
    EXPECT_EQ(seen[0].TopLeft(), underIcon);
    EXPECT_TRUE(ui::TPopupMenu::OpenMenuWindows().empty());
}

TEST_F(ProviderTest, TheRegionLeavesOutExactlyTheKeyColourPixelsOfTheCorners)
{
    ui::TCustomForm* f = MakeSkinnedForm();
    const Rect window = win::GetWindowRect(f->HandleValue());
    const int32_t width = window.Width(), height = window.Height();
    // Pixels of the corner cells that are the key colour, placed in the window.
    std::vector<std::vector<bool>> cut(static_cast<size_t>(height), std::vector<bool>(static_cast<size_t>(width)));
    // Marks the key colour pixels of a section's corners in cut, at the place they take in the
    // window. Both sections write into the same table, so a pixel is cut if either one asks for
    // it.
    auto corners = [&](const std::string& section, bool bottomToo) {
        const int32_t index = manager->FindSection(section);
        const int32_t mask = manager->FindMask(index, section, "BORDERSMASK");
        ASSERT_TRUE(manager->IsMaskIndexValid(mask)) << section;
        const TsMaskData& image = manager->Records().Masks[size_t(mask)];
        // A mask may bring its own bitmap; otherwise its cell lies in the shared master bitmap.
        const Bitmap& source = image.OwnImage ? *image.OwnImage : manager->Records().MasterBitmap;
        const Rect cell = StateCellOf(image, 0);
        // Part 0 is the top corners and part 1 the bottom ones, which are measured up from the
        // lower edge: with a WB of 4 and a window 300 high, r = 0 reads row cell.Bottom - 4 and
        // marks row 296.
        for (int32_t part = 0; part < (bottomToo ? 2 : 1); ++part) {
            const int32_t rows = part ? image.WB : image.WT;
            for (int32_t r = 0; r < rows; ++r) {
                const int32_t sourceY = part ? cell.Bottom - image.WB + r : cell.Top + r;
                const int32_t y = part ? height - image.WB + r : r;
                for (int32_t c = 0; c < image.WL; ++c)
                    if (source.GetPixel(cell.Left + c, sourceY) == kKeyColor)
                        cut[size_t(y)][size_t(c)] = true;
                for (int32_t c = 0; c < image.WR; ++c)
                    if (source.GetPixel(cell.Right - image.WR + c, sourceY) == kKeyColor)
                        cut[size_t(y)][size_t(width - image.WR + c)] = true;
            }
        }
    };
    // The frame's section shapes all four corners, the title's section just the top two.
    corners("FORM", true);
    corners("FORMTITLE", false);
    const std::optional<gfx::Region> region = provider->BuildRegion();
    ASSERT_TRUE(region.has_value());
    int32_t left = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            left += cut[size_t(y)][size_t(x)];
            // Checked in both directions: a cut pixel must lie outside the region, and a pixel not
            // cut must lie inside it.
            ASSERT_EQ(region->Contains({x, y}), !cut[size_t(y)][size_t(x)]) << x << "," << y;
        }
    // With no cut pixel at all, the loop above would pass on a plain rectangle.
    EXPECT_GT(left, 0) << "the skin's corners are rounded";
    // The real window has that shape.
    const std::optional<gfx::Region> shown = win::GetWindowRgn(f->HandleValue());
    ASSERT_TRUE(shown.has_value());
    EXPECT_FALSE(shown->Contains({0, 0}) && cut[0][0]);
}

TEST_F(ProviderTest, TheSkinListBreaksIntoColumnsOfTwentyAndSwitchesTheSkin)
{
    ui::TCustomForm* f = MakeSkinnedForm();
    TsSystemMenu menu(provider);
    std::vector<std::string> names;
    for (int i = 1; i <= 45; ++i)
        names.push_back("Skin " + std::to_string(i));
    menu.MakeSkinItems(names, "Skin 7");
    ASSERT_NE(menu.SkinSelectItem, nullptr);
    EXPECT_EQ(menu.Items()->Item(0), menu.SkinSelectItem) << "the skin list comes first";
    EXPECT_EQ(menu.SkinSelectItem->Caption(), "Available skins");
    ASSERT_EQ(menu.SkinSelectItem->Count(), 45);
    for (int i = 0; i < 45; ++i) {
        ui::TMenuItem* item = menu.SkinSelectItem->Item(i);
        // Skins 21 and 41 start a new column, which gives columns of 20, 20 and 5. The names count
        // from 1 and the items from 0, so the current "Skin 7" is item 6.
        EXPECT_EQ(item->Break() == ui::TMenuBreak::mbBreak, i == 20 || i == 40) << item->Caption();
        EXPECT_TRUE(item->RadioItem());
        EXPECT_EQ(item->Checked(), i == 6) << item->Caption();
    }
    // A second list replaces the first.
    const int32_t before = menu.Items()->Count();
    menu.MakeSkinItems({"Umbra (internal)", "&Contrast"}, "Umbra (internal)");
    // The count stays the same because the old list entry and its separator are removed before the
    // new ones go in.
    EXPECT_EQ(menu.Items()->Count(), before);
    ASSERT_EQ(menu.SkinSelectItem->Count(), 2);
    EXPECT_EQ(menu.SkinSelectItem->Item(1)->Break(), ui::TMenuBreak::mbNone);

    // Choosing a skin switches the program's skin, the accelerator mark left out.
    Environment.Set("VORLIN_SKIN_DIR", VORLIN_SKINS);
    win::PresentAll();
    // Window coordinates of a point halfway along the caption, away from the icon and the buttons,
    // where the two skins are compared.
    const Point inCaption{win::GetWindowRect(f->HandleValue()).Width() / 2, 8};
    const Color umbra = win::CaptureWindow(f->HandleValue()).GetPixel(inCaption.X, inCaption.Y);
    menu.SkinSelectItem->Item(1)->Click();
    EXPECT_EQ(manager->SkinName(), "Contrast");
    EXPECT_TRUE(manager->SkinData().Loaded);
    EXPECT_TRUE(provider->Skinned());
    // The frame on screen is the new skin's at once.
    const Color after = win::CaptureWindow(f->HandleValue()).GetPixel(inCaption.X, inCaption.Y);
    EXPECT_NE(after, umbra);
    // No PresentAll stands between the click and this capture, so switching the skin has to bring
    // the screen up to date by itself.
    EXPECT_EQ(after, provider->FrameCache()->GetPixel(inCaption.X, inCaption.Y));
    // With the new skin's caption-button faces.
    provider->HitTest(win::GetWindowRect(f->HandleValue()).TopLeft());
    // The hit test just above has laid the buttons out under the new skin; an ImageIndex of 0 or
    // more means that a face was found there.
    for (TsSysButton* button : {&provider->CloseButton(), &provider->MinButton()}) {
        EXPECT_GE(button->ImageIndex, 0);
        EXPECT_FALSE(button->R.IsEmpty());
    }
    // No skin known: no list and no separator.
    menu.MakeSkinItems({}, "");
    EXPECT_EQ(menu.SkinSelectItem, nullptr);
    // Two fewer: the list's own entry and the separator that came with it.
    EXPECT_EQ(menu.Items()->Count(), before - 2);
}

} // namespace
} // namespace vorlin::skin
