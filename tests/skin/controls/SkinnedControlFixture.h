// Skinned controls on a form of the headless display, painted with the
// stored skin "Umbra (internal)" read from the main window's definition.
#pragma once

#include "platform/ui/FormReader.h"
#include "skin/core/sCommonData.h"
#include "skin/core/sSkinManager.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/support/MainWindowSkin.h"

void RegisterEmbeddedDefinitions();

namespace vorlin::skin::testing {

class SkinnedControlTest : public ui::testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        RegisterEmbeddedDefinitions();
        RegisterSkinManager();
        manager = std::make_unique<TsSkinManager>(nullptr);
        // The manager's part of the window's definition is all these tests need.
        support::ReadMainWindowSkinManager(*manager);
        ASSERT_TRUE(manager->SkinData().Loaded);
        form = new ui::TForm(App.get());
        form->SetBounds(100, 100, 400, 300);
        App->AddForm(form);
    }
    void TearDown() override
    {
        delete form;
        manager.reset();
        UiTest::TearDown();
    }

    template <typename T>
    T* Add(gfx::Rect bounds)
    {
        auto* c = new T(form);
        c->SetParent(form);
        c->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        return c;
    }

    void Mouse(display::EventKind kind, ui::TControl* control, gfx::Point at)
    {
        Mouse(kind, control->ClientToScreen(at));
    }
    // At a screen point.
    void Mouse(display::EventKind kind, gfx::Point screen)
    {
        display::Event e;
        e.Kind = kind;
        e.Position = screen;
        Screen->Inject(e);
        App->ProcessMessages();
    }
    void KeyEvent(display::EventKind kind, uint32_t vk)
    {
        display::Event e;
        e.Kind = kind;
        e.Key = vk;
        Screen->Inject(e);
        App->ProcessMessages();
    }

    // When the next menu has opened and waits: look, then Escape closes it.
    void OnceMenuOpen(std::function<void()> look)
    {
        Screen->SetIdleHandler([this, look = std::move(look), done = false]() mutable {
            if (done)
                return false;
            look();
            KeyEvent(display::EventKind::KeyDown, win::VK_ESCAPE);
            done = true;
            return true;
        });
    }

    // A repaint alone presents the cache the control composed; each change
    // composes it again. A pixel scribbled into the cache tells which.
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    void ExpectOnlyChangesCompose(ui::TControl& control, const TsCommonData& data, const std::vector<Change>& changes)
    {
        control.Repaint();
        App->ProcessMessages();
        const gfx::Color marker = gfx::MakeColor(1, 2, 3);
        const auto scribble = [&] { data.CacheBitmap->SetPixel(0, 0, marker); };
        const auto kept = [&] {
            control.Repaint();
            App->ProcessMessages();
            return data.CacheBitmap->GetPixel(0, 0) == marker;
        };
        scribble();
        EXPECT_TRUE(kept()) << "a repaint alone composed again";
        for (const Change& c : changes) {
            scribble();
            c.make();
            EXPECT_FALSE(kept()) << c.what << " did not compose again";
        }
    }

    std::unique_ptr<TsSkinManager> manager;
    ui::TForm* form = nullptr;
};

} // namespace vorlin::skin::testing
