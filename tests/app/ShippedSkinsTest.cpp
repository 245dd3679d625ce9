// The three shipped skins judged from their data: readable text in every
// state, hot and pressed looks that differ from normal, every section the
// program paints present, and borders that tile without seams.
#include "tests/app/MainWindowFixture.h"

#include "skin/core/sControlSkin.h"
#include "skin/core/sSkinManager.h"
#include "platform/win/Window.h"
#include "skin/core/sSkinPaint.h"
#include "skin/shell/sFilterComboBox.h"

#include <cmath>

namespace vorlin::app::testing {
namespace {

using gfx::Bitmap;
using gfx::Color;

// Name goes to SetSkinName as it stands. MinContrast is read by the readability test alone; the
// focus and hot-state tests have fixed limits.
struct Skin {
    const char* Name;
    double MinContrast; // WCAG ratio of text to what lies behind it
};
// 4.5 and 7.0 are the WCAG AA and AAA minimums for normal-size text. Each test in this fixture
// loops over this table, so a row added here is put through all of them.
const Skin kSkins[] = {{"Umbra (internal)", 4.5}, {"Daylight", 4.5}, {"Contrast", 7.0}};

using skin::ContrastRatio;

// Opens the main window with the skin directory pointed at the shipped skins, then lets each test
// switch skins through manager.
class ShippedSkinsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because MakeBase and ShowMain build on it, and the variable
        // is set before ShowMain so that the directory is already in place when the window comes
        // up.
        MainWindowTest::SetUp();
        ::setenv("VORLIN_SKIN_DIR", VORLIN_SKINS, 1);
        MakeBase({{"A", "1"}});
        ShowMain();
        // The cast gives null both for a missing component and for one of another type. A fatal
        // failure in SetUp keeps the test body from running, so the tests can use manager
        // unchecked.
        manager = dynamic_cast<skin::TsSkinManager*>(form->FindComponent("sSkinManager1"));
        ASSERT_NE(manager, nullptr);
    }
    // The variable belongs to the whole process, so it is removed here; left set, it would reach
    // tests of other fixtures that run later.
    void TearDown() override
    {
        ::unsetenv("VORLIN_SKIN_DIR");
        MainWindowTest::TearDown();
    }

    // The section as a control of that size shows it in the state, over a
    // window painted with the skin's form section.
    Bitmap Paint(const std::string& section, gfx::Size size, int32_t state)
    {
        const gfx::Point at{20, 20};
        // Leaves 20 pixels on every side: a 97 x 25 control gets a 137 x 65 window. parent below
        // points at this bitmap, so it must not be replaced until the section is painted.
        window = Bitmap(size.Width + 40, size.Height + 40);
        const int32_t formIndex = manager->FindSection("FORM");
        // The form goes in first because a section may let its parent show through. Without it the
        // contrast would be measured against an empty bitmap rather than the surface the control
        // stands on.
        skin::PaintSectionBackground(formIndex, "FORM", {}, skin::kKeyColor, -1, -1, manager, window, {0, 0},
                                     window.Bounds(), false);
        const skin::TsParentCacheInfo parent{&window, 0, 0, true};
        Bitmap control(size.Width, size.Height);
        skin::PaintWholeSection(manager, manager->FindSection(section), section, parent, control, at, state);
        return control;
    }

    skin::TsSkinManager* manager = nullptr;
    Bitmap window;
};

// Judges each section by its worst pixel, so one spot in a gradient or picture that comes too
// close to the text colour fails the state.
TEST_F(ShippedSkinsTest, TextIsReadableInEveryStateOfEverySectionWithText)
{
    const char* const withText[] = {"BUTTON", "BUTTON_BIG", "WEBBUTTON", "EDIT", "CORVEDIT", "COMBOBOX", "GROUPBOX",
                                    "CHECKBOX", "RADIOBUTTON", "FORM", "DIALOG", "FORMTITLE", "MENUITEM", "MAINMENU",
                                    "HINT", "PANEL", "PANEL_LOW", "TOOLBAR", "STATUSBAR", "TABTOP", "TABBOTTOM",
                                    "TABLEFT", "TABRIGHT", "TABSHEET", "PAGECONTROL", "SPEEDBUTTON", "SPEEDBUTTON_SMALL",
                                    "TOOLBUTTON", "BAR", "BARTITLE", "BARPANEL", "GAUGE"};
    for (const Skin& skin : kSkins) {
        manager->SetSkinName(skin.Name);
        ASSERT_EQ(manager->SkinName(), skin.Name);
        for (const char* name : withText) {
            const int32_t index = manager->FindSection(name);
            ASSERT_GE(index, 0) << skin.Name << " " << name;
            const skin::TsGeneralData& s = manager->Records().Sections[size_t(index)];
            for (int32_t state = 0; state < 3; ++state) {
                // State 0 takes the normal font colour, while states 1 and 2 share the hot one. An
                // entry can be -1 instead of a colour, which has to be caught before the cast
                // below turns it into one.
                const int32_t text = state ? s.HotFontColor[0] : s.FontColor[0];
                ASSERT_NE(text, -1) << skin.Name << " " << name;
                const Color ink = gfx::ColorToRGB(Color(text));
                // Where a caption goes: the middle rows, inside the frame.
                const Bitmap control = Paint(name, {97, 25}, state);
                double worst = 100;
                // Rows 7 to 17 and columns 8 to 88 are read. Paint draws no caption, so these
                // pixels are background alone. The starting value of 100 lies above 21, the
                // highest ratio WCAG contrast can reach, so the first pixel always replaces it.
                for (int32_t y = 7; y < 18; ++y)
                    for (int32_t x = 8; x < 89; ++x)
                        worst = std::min(worst, ContrastRatio(ink, control.GetPixel(x, y)));
                EXPECT_GE(worst, skin.MinContrast) << skin.Name << " " << name << " state " << state << ": " << worst;
            }
        }
        // Labels take the skin's global text colour over the window.
        const Bitmap surface = Paint("FORM", {97, 25}, 0);
        EXPECT_GE(ContrastRatio(manager->GlobalFontColor(), surface.GetPixel(48, 12)), skin.MinContrast) << skin.Name;
    }
}

// Where the focus is shows in every skin: each side of the focused search
// box and receiver list stands out at least 3:1 from the same side unfocused.
TEST_F(ShippedSkinsTest, TheFocusedEditAndListWearAMarkOfAtLeastThreeToOne)
{
    auto look = [&](ui::TWinControl* focus, ui::TWinControl* shown) {
        focus->SetFocus();
        for (int i = 0; i < 20; ++i) { // any fade runs to its end
            // The messages are handled after each of the 20 steps, so a fade that works in timer
            // steps can act on them one by one; a single jump of 1000 might deliver fewer.
            Screen->AdvanceClock(50);
            App->ProcessMessages();
        }
        return win::CaptureWindow(shown->HandleValue());
    };
    for (const Skin& skin : kSkins) {
        manager->SetSkinName(skin.Name);
        // Each control is the other's resting place for the focus, so the plain picture is taken
        // while the focus is really elsewhere.
        for (const auto& [control, other] : {std::pair<ui::TWinControl*, ui::TWinControl*>{form->edtName, form->lvRecievers},
                                             {form->lvRecievers, form->edtName}}) {
            const Bitmap plain = look(other, control);
            const Bitmap focused = look(control, control);
            const int32_t w = plain.Width(), h = plain.Height();
            // One pixel halfway along each side: a 200 x 24 control is probed at 100,0, 100,23,
            // 0,12 and 199,12. The points come from the plain picture, so the control has to keep
            // its size when focused.
            for (const gfx::Point p : {gfx::Point{w / 2, 0}, {w / 2, h - 1}, {0, h / 2}, {w - 1, h / 2}})
                EXPECT_GE(ContrastRatio(plain.GetPixel(p.X, p.Y), focused.GetPixel(p.X, p.Y)), 3.0)
                    << skin.Name << " " << control->Name() << " at " << p.X << "," << p.Y;
        }
    }
}

// Every control Tab stops at shows its focus in every skin: at least a
// few dozen of its pixels change by 3:1 or more when it takes the focus.
TEST_F(ShippedSkinsTest, EveryTabStopShowsItsFocusAtThreeToOne)
{
    auto settle = [&] {
        for (int i = 0; i < 20; ++i) {
            Screen->AdvanceClock(50);
            App->ProcessMessages();
        }
    };
    // The file browser's type and folder boxes are list-style combo boxes:
    // one stands in for both, on the main window so it wears its skin.
    auto* types = new skin::TsFilterComboBox(form);
    types->SetParent(form);
    types->SetBounds(8, 8, 200, 24);
    types->SetFilter("DB Update|*.dbu");
    for (const Skin& skin : kSkins) {
        manager->SetSkinName(skin.Name);
        for (ui::TWinControl* control : {static_cast<ui::TWinControl*>(form->edtName),
                                         static_cast<ui::TWinControl*>(form->lvRecievers),
                                         static_cast<ui::TWinControl*>(form->MUpdate),
                                         static_cast<ui::TWinControl*>(form->Update),
                                         static_cast<ui::TWinControl*>(types)}) {
            // The search box hands the focus to the receiver list, and every other control to the
            // search box, so no control is its own unfocused reference.
            ui::TWinControl* other = control == form->edtName ? static_cast<ui::TWinControl*>(form->lvRecievers)
                                                                : static_cast<ui::TWinControl*>(form->edtName);
            other->SetFocus();
            settle();
            const Bitmap plain = win::CaptureWindow(control->HandleValue());
            control->SetFocus();
            settle();
            const Bitmap focused = win::CaptureWindow(control->HandleValue());
            int marked = 0;
            for (int32_t y = 0; y < plain.Height(); ++y)
                for (int32_t x = 0; x < plain.Width(); ++x)
                    marked += ContrastRatio(plain.GetPixel(x, y), focused.GetPixel(x, y)) >= 3.0;
            EXPECT_GE(marked, 40) << skin.Name << " " << control->Name();
        }
    }
}

TEST_F(ShippedSkinsTest, HotAndPressedLooksDifferVisiblyFromNormal)
{
    const char* const interactive[] = {"BUTTON", "BUTTON_BIG", "SPEEDBUTTON", "SPEEDBUTTON_SMALL", "TOOLBUTTON",
                                       "SCROLLBTNTOP", "SCROLLBTNBOTTOM", "SCROLLBTNLEFT", "SCROLLBTNRIGHT",
                                       "SCROLLSLIDERV", "SCROLLSLIDERH", "MENUITEM", "TABTOP", "TABLEFT"};
    for (const Skin& skin : kSkins) {
        manager->SetSkinName(skin.Name);
        for (const char* name : interactive) {
            const Bitmap normal = Paint(name, {97, 25}, 0);
            // Hot and pressed are each compared with normal, not with each other, so the two may
            // look alike.
            for (int32_t state : {1, 2}) {
                const Bitmap other = Paint(name, {97, 25}, state);
                double sum = 0;
                for (int32_t y = 0; y < 25; ++y)
                    for (int32_t x = 0; x < 97; ++x) {
                        const Color a = normal.GetPixel(x, y), b = other.GetPixel(x, y);
                        // Averages the difference over the three channels, and below over all 2425
                        // pixels. Lightening every pixel by 8 in each channel scores 8, and so
                        // does a change of 24 in one channel only.
                        sum += (std::abs(gfx::RedOf(a) - gfx::RedOf(b)) + std::abs(gfx::GreenOf(a) - gfx::GreenOf(b))
                                + std::abs(gfx::BlueOf(a) - gfx::BlueOf(b)))
                               / 3.0;
                    }
                EXPECT_GE(sum / (97 * 25), 8.0) << skin.Name << " " << name << " state " << state << ": " << sum / (97 * 25);
            }
        }
    }
}

TEST_F(ShippedSkinsTest, EverySectionAndPictureTheProgramPaintsIsThere)
{
    const char* const sections[] = {
        "GLOBALINFO", "FORM", "FORMTITLE", "DIALOG", "BUTTON", "EDIT", "COMBOBOX", "GROUPBOX", "CHECKBOX", "RADIOBUTTON",
        "PANEL", "SPEEDBUTTON", "TOOLBUTTON", "MAINMENU", "MENUITEM", "MENULINE", "DIVIDER", "EXTRALINE", "ICOLINE",
        "HINT", "GAUGE", "PROGRESSH", "STATUSBAR", "SCROLLBAR1H", "SCROLLBAR1V", "SCROLLBAR2H", "SCROLLBAR2V",
        "SCROLLBTNTOP", "SCROLLBTNBOTTOM", "SCROLLBTNLEFT", "SCROLLBTNRIGHT", "SCROLLSLIDERH", "SCROLLSLIDERV", "TABTOP"};
    const std::pair<const char*, const char*> pictures[] = {
        {"BUTTON", "BORDERSMASK"},        {"EDIT", "BORDERSMASK"},           {"FORM", "BORDERSMASK"},
        {"FORMTITLE", "BORDERSMASK"},     {"GROUPBOX", "BORDERSMASK"},       {"MENUITEM", "BORDERSMASK"},
        {"COMBOBOX", "GLYPHMASK"},        {"SCROLLBTNTOP", "GLYPHMASK"},     {"SCROLLSLIDERV", "BORDERSMASK"},
        {"GLOBALINFO", "BOXCHECKED"},     {"GLOBALINFO", "BOXUNCHECKED"},    {"GLOBALINFO", "BOXGRAYED"},
        {"GLOBALINFO", "RADIOCHECKED"},   {"GLOBALINFO", "RADIOUNCHECKED"},  {"GLOBALINFO", "SMALLCHECKED"},
        {"GLOBALINFO", "CHECK"},          {"GLOBALINFO", "BICONCLOSE"},      {"GLOBALINFO", "BICONMIN"},
        {"GLOBALINFO", "BICONMAX"},       {"GLOBALINFO", "BICONNORM"},       {"GLOBALINFO", "BICONHELP"},
        {"GLOBALINFO", "GRIPIMAGE"}};
    // And whatever section the main window's definition names itself.
    std::vector<std::string> named(std::begin(sections), std::end(sections));
    std::ifstream definition(VORLIN_FORMS "/frmMain.vfm");
    for (std::string line; std::getline(definition, line);)
        if (const size_t at = line.find("SkinSection = '"); at != std::string::npos)
            named.push_back(line.substr(at + 15, line.find('\'', at + 15) - at - 15));
    for (const Skin& skin : kSkins) {
        manager->SetSkinName(skin.Name);
        for (const std::string& name : named)
            EXPECT_GE(manager->FindSection(name), 0) << skin.Name << " " << name;
        for (const auto& [section, property] : pictures)
            EXPECT_GE(manager->FindMask(manager->FindSection(section), section, property), 0)
                << skin.Name << " " << section << "." << property;
    }
}

// Every border painted at its smallest size, as a button and as a list
// shows the same edge all along: a tiled or stretched edge leaves no seam.
TEST_F(ShippedSkinsTest, BordersTileWithoutSeamsAtAnySize)
{
    for (const Skin& skin : kSkins) {
        manager->SetSkinName(skin.Name);
        for (const skin::TsGeneralData& section : manager->Records().Sections) {
            const int32_t index = manager->FindSection(section.SectionName);
            const int32_t border = manager->FindMask(index, section.SectionName, "BORDERSMASK");
            if (section.SectionName.empty() || border < 0)
                continue;
            const skin::TsMaskData& mask = manager->Records().Masks[size_t(border)];
            const int32_t l = mask.WL, r = mask.WR, t = mask.WT, b = mask.WB;
            for (gfx::Size size : {gfx::Size{l + r + 1, t + b + 1}, gfx::Size{97, 25}, gfx::Size{545, 177}}) {
                // Sizes too small for the corners are left out. Margins of 32 skip 97 x 25, since
                // 25 is less than 64, but 65 x 65, which leaves one centre pixel, and 545 x 177
                // are painted.
                if (size.Width < l + r || size.Height < t + b)
                    continue;
                for (int32_t state = 0; state < std::max<int32_t>(mask.ImageCount, 1); ++state) {
                    Bitmap parent(size.Width, size.Height);
                    // The parent is flat because keyed or half-transparent border pixels let it
                    // show through; a pattern there would be counted as seams.
                    parent.Fill(gfx::MakeColor(100, 120, 140));
                    Bitmap bitmap = parent;
                    skin::PaintBorderMask(bitmap, bitmap.Bounds(), true, true, state, mask, {&parent, 0, 0, true});
                    const std::string what = std::string(skin.Name) + " " + section.SectionName + " state "
                                             + std::to_string(state) + " at " + std::to_string(size.Width) + "x"
                                             + std::to_string(size.Height);
                    // With margins of 7 at 97 x 25, columns 7 to 89 are held against column 7 in
                    // all rows, and rows 7 to 17 against row 7 in all columns. The four corners
                    // are not compared, as they may hold any shape.
                    int seams = 0;
                    std::string first;
                    // Counts each mismatch with the reference pixel but keeps only the first
                    // place, so a failure gives one message per picture.
                    auto differ = [&](int32_t x, int32_t y, int32_t x0, int32_t y0) {
                        if (bitmap.GetPixel(x, y) == bitmap.GetPixel(x0, y0))
                            return;
                        if (!seams++)
                            first = " first at " + std::to_string(x) + "," + std::to_string(y);
                    };
                    // Between the left and right margins every row is the same all along
                    // (the top and bottom edges, and the centre) ...
                    for (int32_t y = 0; y < size.Height; ++y)
                        for (int32_t x = l; x < size.Width - r; ++x)
                            differ(x, y, l, y);
                    // ... and between the top and bottom margins every column all down.
                    for (int32_t x = 0; x < size.Width; ++x)
                        for (int32_t y = t; y < size.Height - b; ++y)
                            differ(x, y, x, t);
                    EXPECT_EQ(seams, 0) << what << first;
                }
            }
        }
    }
}

} // namespace
} // namespace vorlin::app::testing
