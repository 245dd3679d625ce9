// The main window's controls as the skin draws them.
#include "skin/controls/sEdit.h"
#include "skin/controls/sGroupBox.h"
#include "skin/controls/sLabel.h"
#include "skin/controls/sMemo.h"
#include "skin/core/sSkinManager.h"
#include "skin/windows/sSkinProvider.h"
#include "tests/app/MainWindowFixture.h"

namespace vorlin::app::testing {
namespace {

TEST_F(MainWindowTest, EditsLabelsMemoAndGroupBoxesAreSkinned)
{
    MakeBase({{"Galaxy HD", "Upgrade password: 4293\nService: 0000"}});
    ShowMain({"/admin"});
    for (TEdit* edit : {form->edtName, form->edtAdminID, form->edtAdminName}) {
        auto* skinned = dynamic_cast<skin::TsEdit*>(edit);
        ASSERT_NE(skinned, nullptr) << edit->Name();
        ASSERT_TRUE(skinned->SkinData()->ResolveSkinned()) << edit->Name();
        // The frame on screen is the skin's.
        win::PresentAll();
        const gfx::Bitmap look = win::CaptureWindow(edit->HandleValue());
        const gfx::Bitmap& cache = *skinned->SkinData()->CacheBitmap;
        ASSERT_EQ(cache.Width(), edit->Width()) << edit->Name();
        for (auto [x, y] : {std::pair{0, edit->Height() / 2}, {edit->Width() / 2, 0}, {edit->Width() - 1, edit->Height() / 2}})
            EXPECT_EQ(look.GetPixel(x, y), cache.GetPixel(x, y)) << edit->Name() << " " << x << "," << y;
    }
    auto* memo = dynamic_cast<skin::TsMemo*>(form->memAdminCode);
    ASSERT_NE(memo, nullptr);
    EXPECT_NE(memo->ScrollWnd(), nullptr);
    auto* label = dynamic_cast<skin::TsLabel*>(form->lblCodes);
    ASSERT_NE(label, nullptr);
    for (TGroupBox* box : {form->sGroupBox1, form->sGroupBox2, form->sGroupBox3, form->sGroupBox4, form->sGroupBox5, form->sGroupBox6}) {
        auto* skinned = dynamic_cast<skin::TsGroupBox*>(box);
        ASSERT_NE(skinned, nullptr) << box->Name();
        EXPECT_TRUE(skinned->SkinData()->ResolveSkinned()) << box->Name();
    }
}

// The window never shows a plain frame or control, not even in its first
// frame: the first frame that reaches the screen is the settled one.
TEST_F(MainWindowTest, TheFirstPresentedFrameIsAlreadySkinned)
{
    MakeBase({{"Galaxy HD", "Service: 0000"}, {"Orbita", "Menu: 1234"}});
    gfx::Bitmap first;
    display::NativeId firstId = 0;
    Screen->OnPresent = [&](display::NativeId id, const display::HeadlessDisplay::NativeWindow& w) {
        if (!firstId && w.Kind == display::WindowKind::Normal) {
            firstId = id;
            first = w.Presented;
        }
    };
    ShowMain();
    Screen->OnPresent = nullptr;
    ASSERT_NE(firstId, 0u) << "nothing was presented";
    for (int i = 0; i < 20; ++i) {
        Screen->AdvanceClock(50); // any fade runs to its end
        App->ProcessMessages();
    }
    win::PresentAll();
    const display::HeadlessDisplay::NativeWindow* settled = Screen->Native(firstId);
    ASSERT_NE(settled, nullptr);
    ASSERT_EQ(first.Dimensions(), settled->Presented.Dimensions());
    int differing = 0;
    for (int32_t y = 0; y < first.Height(); ++y)
        for (int32_t x = 0; x < first.Width(); ++x)
            differing += first.GetPixel(x, y) != settled->Presented.GetPixel(x, y);
    // The search box's caret may blink in between; nothing else may change.
    EXPECT_LT(differing, 60) << "of " << first.Width() * first.Height() << " pixels";
}

// A skin chosen while the window shows: the old look fades into the new one
// over the whole window (frame and controls), and then the window is in the
// new skin, its selection colours too.
TEST_F(MainWindowTest, ALiveSkinSwitchFadesTheWholeWindowIntoTheNewLook)
{
    Environment.Set("VORLIN_SKIN_DIR", VORLIN_SKINS);
    MakeBase({{"Galaxy HD", "Service: 0000"}});
    ShowMain();
    auto* manager = dynamic_cast<skin::TsSkinManager*>(form->FindComponent("sSkinManager1"));
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->AnimEffects()->SkinChanging()->Active);
    win::PresentAll();
    const gfx::Rect window = win::GetWindowRect(form->HandleValue());
    // A point of the caption band and one of the search box's surface.
    const std::vector<gfx::Point> points = {{window.Width() / 2 + 120, 4}, {60, 22 + 8 + 30}};
    auto colours = [&](const gfx::Bitmap& b) {
        std::vector<gfx::Color> out;
        for (gfx::Point p : points)
            out.push_back(b.GetPixel(p.X, p.Y));
        return out;
    };
    const display::NativeId mainId = [&] {
        for (display::NativeId id = 1; id < 64; ++id)
            if (const auto* w = Screen->Native(id); w && w->Title == "VESK Vorlin")
                return id;
        return display::NativeId(0);
    }();
    ASSERT_NE(mainId, 0u);
    const std::vector<gfx::Color> older = colours(Screen->Native(mainId)->Presented);
    std::vector<std::vector<gfx::Color>> fade;
    Screen->OnPresent = [&](display::NativeId id, const display::HeadlessDisplay::NativeWindow& w) {
        if (id != mainId && w.Title == "cvOutputWindow" && w.Presented.Width() == window.Width())
            fade.push_back(colours(w.Presented));
    };
    manager->SetSkinName("Contrast");
    App->ProcessMessages();
    win::PresentAll();
    Screen->OnPresent = nullptr;
    const std::vector<gfx::Color> newer = colours(Screen->Native(mainId)->Presented);
    ASSERT_EQ(manager->SkinName(), "Contrast");
    for (size_t k = 0; k < points.size(); ++k)
        ASSERT_NE(older[k], newer[k]) << "point " << k << " looks the same in both skins";
    ASSERT_GE(fade.size(), 3u) << "the fade showed " << fade.size() << " frames";
    EXPECT_EQ(fade.back(), newer) << "the fade ends on the new look";
    // Some frame in between is a blend at both points: each channel between
    // the old and the new value, and neither of them.
    auto between = [](gfx::Color c, gfx::Color a, gfx::Color b) {
        auto in = [](int v, int x, int y) { return v >= std::min(x, y) && v <= std::max(x, y); };
        return c != a && c != b && in(gfx::RedOf(c), gfx::RedOf(a), gfx::RedOf(b))
               && in(gfx::GreenOf(c), gfx::GreenOf(a), gfx::GreenOf(b)) && in(gfx::BlueOf(c), gfx::BlueOf(a), gfx::BlueOf(b));
    };
    bool blended = false;
    for (const auto& frame : fade)
        blended = blended || (between(frame[0], older[0], newer[0]) && between(frame[1], older[1], newer[1]));
    EXPECT_TRUE(blended) << "no frame of the fade mixes the two looks";
    for (display::NativeId id = 1; id < 64; ++id) {
        if (const auto* w = Screen->Native(id)) {
            EXPECT_NE(w->Title, "cvOutputWindow") << "the fade's window is gone";
        }
    }
    // Lists select in the new skin's colours.
    EXPECT_EQ(gfx::ColorToRGB(gfx::clHighlight), gfx::MakeColor(255, 255, 0));
}

// Stopping in the order the parts were started the other way round: the
// provider gives the form its own procedure, frame and shape back; the
// manager's going takes the skin from every control and the selection
// colours back to the plain ones.
TEST_F(MainWindowTest, StoppingGivesEverythingBack)
{
    MakeBase({{"Galaxy HD", "Service: 0000"}});
    ShowMain();
    const win::HWND h = form->HandleValue();
    const gfx::Color plainSelection = gfx::MakeColor(10, 36, 106);
    skin::TsSkinProvider* provider = skin::TsSkinProvider::OfWindow(h);
    ASSERT_NE(provider, nullptr);
    ASSERT_TRUE(win::GetWindowRgn(h).has_value());
    ASSERT_NE(gfx::ColorToRGB(gfx::clHighlight), plainSelection);
    delete provider;
    EXPECT_EQ(skin::TsSkinProvider::OfWindow(h), nullptr) << "the form answers with its own procedure";
    EXPECT_FALSE(win::GetWindowRgn(h).has_value()) << "the skin's shape is gone";
    App->ProcessMessages();

    auto* edit = dynamic_cast<skin::TsEdit*>(form->edtName);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->SkinData()->ResolveSkinned());
    delete form->FindComponent("sSkinManager1");
    EXPECT_EQ(skin::DefaultManager(), nullptr);
    EXPECT_FALSE(edit->SkinData()->ResolveSkinned()) << "the controls are plain again";
    EXPECT_EQ(gfx::ColorToRGB(gfx::clHighlight), plainSelection) << "the plain selection colour is back";
    App->ProcessMessages();
    win::PresentAll();
}

TEST_F(MainWindowTest, TheFrameIsTheSkinsWithCloseAndMinimiseAtTheTopRight)
{
    MakeBase({{"Galaxy HD", "Service: 0000"}});
    ShowMain();
    const win::HWND h = form->HandleValue();
    skin::TsSkinProvider* provider = skin::TsSkinProvider::OfWindow(h);
    ASSERT_NE(provider, nullptr);
    ASSERT_TRUE(provider->Skinned());
    EXPECT_EQ(provider->SkinData()->SkinSection(), "FORM");
    EXPECT_EQ(provider->TitleButtons()->Count(), 0);
    const gfx::Rect window = win::GetWindowRect(h);
    provider->HitTest(window.TopLeft());
    const skin::TsFrameGeometry g = provider->Geometry();
    // The faces of "Umbra (internal)": close 43 x 20, minimise 27 x 20, centred in the band.
    const int32_t top = (g.TopBorder + g.Caption - 20) / 2;
    EXPECT_EQ(provider->CloseButton().R, (gfx::Rect{window.Width() - g.SideBorder - 43, top, window.Width() - g.SideBorder, top + 20}));
    EXPECT_EQ(provider->MinButton().R, (gfx::Rect{window.Width() - g.SideBorder - 70, top, window.Width() - g.SideBorder - 43, top + 20}));
    EXPECT_TRUE(provider->MaxButton().R.IsEmpty());
    // The desktop knows the window by the program's title; the frame paints the form's caption.
    EXPECT_EQ(win::GetDesktopTitle(h), "VESK Vorlin");
    EXPECT_EQ(form->Caption(), "Vorlin 0.9");
    // The rounded corners are cut out of the window.
    const std::optional<gfx::Region> shape = win::GetWindowRgn(h);
    ASSERT_TRUE(shape.has_value());
    EXPECT_FALSE(shape->Contains({0, 0}));
    EXPECT_TRUE(shape->Contains({window.Width() / 2, 0}));
}

} // namespace
} // namespace vorlin::app::testing
