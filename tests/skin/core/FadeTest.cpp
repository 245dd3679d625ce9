#include "skin/core/sFade.h"

#include "tests/platform/ui/UiFixture.h"

namespace vorlin::skin {
namespace {

using gfx::MakeColor;

const Color kOld = MakeColor(0, 0, 0);
const Color kNew = MakeColor(255, 255, 255);

// A control that fades as the skinned buttons do: its look is a plain
// colour rendered into the cache on command 23; it records each step it
// is offered and frees its timer on command 16.
class FadeProbe : public ui::TWinControl {
public:
    explicit FadeProbe(ui::TComponent* owner) : TWinControl(owner) {}
    void WndProc(ui::TMessage& m) override
    {
        if (m.Msg == SM_CORVCMD) {
            switch (CommandOf(m.WParam)) {
            case AC_PREPARECACHE:
                data.PrepareCache();
                data.CacheBitmap->Fill(look);
                data.BackgroundChanged = false;
                return;
            case AC_STOPFADING:
                ++stops;
                StopFade(timer, data);
                return;
            case AC_PAINTFADESTEP:
                shown.push_back(reinterpret_cast<const Bitmap*>(m.LParam)->GetPixel(1, 1));
                m.Result = 0; // the timer puts it on the window
                return;
            case AC_SETUPDATING: updatingOff += win::LOWORD(m.WParam) == 0; break;
            default: break;
            }
        }
        if (!data.HandleMessage(m))
            TWinControl::WndProc(m);
    }
    TsCommonData data{this, true};
    TsFadeTimer* timer = nullptr;
    Color look = kOld;
    std::vector<Color> shown;
    int stops = 0;
    int updatingOff = 0;
};

class FadeTest : public ui::testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        TsStoredSkin* skin = manager.InternalSkins()->Add();
        skin->Name = "F";
        skin->Version = 5;
        auto section = [&](const char* name, bool fading, int32_t iterations) {
            TsSkinGeneral* g = skin->GeneralData()->Add();
            g->SectionName = name;
            g->FadingEnabled = fading;
            g->FadingIterations = iterations;
        };
        section("FADER", true, 5);
        section("LONGFADER", true, 20);
        section("STILL", false, 5);
        manager.SetSkinName("F");
        form = MakeForm("object F: TTestForm\n  Width = 100\n  Height = 100\nend\n");
        form->Show();
        probe = new FadeProbe(form);
        probe->SetParent(form);
        probe->SetBounds(10, 10, 4, 4);
        probe->data.SetSkinSection("FADER");
        probe->HandleNeeded();
        probe->Perform(SM_CORVCMD, win::WPARAM(CommandWParam(AC_PREPARECACHE)), 0); // the old look, painted
    }
    void Tick()
    {
        Screen->AdvanceClock(kFadeInterval);
        App->ProcessMessages();
    }
    // Changes the probe's look to the new one with a fade.
    void Change(bool fast = false, int32_t direction = 1)
    {
        probe->look = probe->look == kOld ? kNew : kOld;
        ChangePaint(probe->timer, probe->data, fast, direction, true);
    }
    TsSkinManager manager{nullptr};
    ui::TForm* form = nullptr;
    FadeProbe* probe = nullptr;
};

Color Grey(int v) { return MakeColor(uint8_t(v), uint8_t(v), uint8_t(v)); }

TEST(FadeWeights, FiveStepsFromOldToNew)
{
    std::vector<int32_t> weights;
    for (int32_t step = 1; step <= 5; ++step)
        weights.push_back(FadeWeight(step, 5));
    EXPECT_EQ(weights, (std::vector<int32_t>{204, 153, 102, 51, 0}));
    EXPECT_EQ(FadeWeight(0, 5), 255);
    EXPECT_EQ(FadeWeight(9, 5), 0);
}

TEST_F(FadeTest, AFadeShowsEachStepAndEndsOnTheNewLook)
{
    Change();
    ASSERT_NE(probe->timer, nullptr);
    EXPECT_EQ(probe->timer->Direction(), 1);
    EXPECT_EQ(probe->timer->StepCount, 5);
    for (int i = 0; i < 5; ++i)
        Tick();
    // (old * w + new * (255 - w) + 127) div 256; the last step is the new look itself.
    EXPECT_EQ(probe->shown, (std::vector<Color>{Grey(51), Grey(102), Grey(152), Grey(203), kNew}));
    EXPECT_EQ(win::CaptureWindow(probe->HandleValue()).GetPixel(1, 1), kNew);
    EXPECT_EQ(probe->stops, 0);
    Tick(); // N + 1 ticks: the end
    EXPECT_EQ(probe->stops, 1);
    EXPECT_EQ(probe->timer, nullptr);
    Tick();
    EXPECT_EQ(probe->shown.size(), 5u);
}

TEST_F(FadeTest, StepCountsForFastAndReversedFades)
{
    probe->data.SetSkinSection("LONGFADER");
    probe->data.BackgroundChanged = false;
    Change(true);
    EXPECT_EQ(probe->timer->StepCount, 10); // fast: half of 20
    StopFade(probe->timer, probe->data);

    probe->data.BackgroundChanged = false;
    Change(false, 1);
    for (int i = 0; i < 6; ++i)
        Tick();
    EXPECT_EQ(probe->timer->Step, 7);
    // Turning back at step 7 of 20 runs a fade of 7 steps from its start.
    probe->data.BackgroundChanged = false;
    Change(false, 2);
    EXPECT_EQ(probe->timer->StepCount, 7);
    EXPECT_EQ(probe->timer->Step, 1);
    EXPECT_EQ(probe->timer->Direction(), 2);
    for (int i = 0; i < 3; ++i)
        Tick();
    // Turning back again in direction 2 at step 4: the rest of the 20.
    probe->data.BackgroundChanged = false;
    Change(false, 1);
    EXPECT_EQ(probe->timer->StepCount, 16);
}

TEST_F(FadeTest, NoFadeWithoutFadingDuringASkinChangeOrWithoutAPaintedLook)
{
    struct Case {
        const char* what;
        const char* section;
        bool skinChanging, backgroundChanged;
    } const cases[] = {
        {"section without fading", "STILL", false, false},
        {"during a skin change", "FADER", true, false},
        {"the cache is not painted yet", "FADER", false, true},
    };
    for (const Case& c : cases) {
        probe->data.SetSkinSection("FADER");
        probe->data.BackgroundChanged = false;
        Change(); // a fade is running
        ASSERT_NE(probe->timer, nullptr) << c.what;
        probe->data.SetSkinSection(c.section);
        probe->data.BackgroundChanged = c.backgroundChanged;
        SkinChanging() = c.skinChanging;
        Change();
        SkinChanging() = false;
        EXPECT_EQ(probe->timer, nullptr) << c.what; // the running timer is gone, the look changed at once
        EXPECT_TRUE(probe->data.BackgroundChanged) << c.what;
    }
}

TEST_F(FadeTest, ADisabledControlEndsItsFade)
{
    probe->data.BackgroundChanged = false;
    Change();
    Tick();
    probe->SetEnabled(false);
    probe->data.BackgroundChanged = false;
    Tick();
    ASSERT_NE(probe->timer, nullptr);
    EXPECT_FALSE(probe->timer->Enabled());
    EXPECT_EQ(probe->timer->StepCount, 0);
    EXPECT_TRUE(probe->data.BackgroundChanged);
    EXPECT_EQ(probe->shown.size(), 1u);
}

TEST_F(FadeTest, AnimTimerLetsTheControlPaintEachStep)
{
    probe->look = kNew;
    std::unique_ptr<TsAnimTimer> anim;
    StartAnimTimer(anim, probe->data, false);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->Step, 2); // the first step was painted at once
    EXPECT_EQ(anim->WorkImage.GetPixel(1, 1), Grey(51));
    EXPECT_EQ(probe->updatingOff, 1);
    // Restarting turns back from where the old one was: 5 - 2 = 3.
    probe->look = kOld;
    StartAnimTimer(anim, probe->data, false);
    EXPECT_EQ(anim->Step, 4);
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_EQ(probe->stops, 1); // past the last step the control is told to stop
    // Without fading nothing starts, and the old timer is gone all the same.
    probe->data.SetSkinSection("STILL");
    StartAnimTimer(anim, probe->data, false);
    EXPECT_EQ(anim, nullptr);
}

TEST(FadeEvents, ControlSetOrTheManagersButtonEvents)
{
    struct Case {
        uint32_t control, manager;
        MouseEvent event;
        bool animates;
    } const cases[] = {
        {aeGlobalDef, beMouseEnter | beMouseLeave, MouseEvent::Enter, true},
        {aeGlobalDef, beMouseEnter | beMouseLeave, MouseEvent::Down, false},
        {aeMouseDown, 0, MouseEvent::Down, true},
        {aeMouseDown, beMouseUp, MouseEvent::Up, false}, // the manager's set counts only with aeGlobalDef
        {aeGlobalDef | aeMouseUp, 0, MouseEvent::Up, true},
        {aeGlobalDef, beMouseEnter, MouseEvent::Leave, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EventAnimates(c.control, c.event, c.manager), c.animates) << c.control << " " << int32_t(c.event);
}

} // namespace
} // namespace vorlin::skin
