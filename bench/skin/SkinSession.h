// A form on the headless display with the main window's stored skin in
// force, for the benchmarks of skinned controls and windows.
#pragma once

#include "platform/display/HeadlessDisplay.h"
#include "platform/ui/FormReader.h"
#include "platform/ui/Forms.h"
#include "skin/core/sSkinManager.h"
#include "tests/support/MainWindowSkin.h"

void RegisterEmbeddedDefinitions();

namespace vorlin::skin::bench {

// A form on the headless display with the stored skin in force.
struct SkinSession {
    SkinSession()
    {
        auto display = std::make_unique<display::HeadlessDisplay>(gfx::Size{1280, 1024});
        screen = display.get();
        win::Initialize(std::move(display));
        RegisterEmbeddedDefinitions();
        RegisterSkinManager();
        application = std::make_unique<ui::TApplication>();
        manager = std::make_unique<TsSkinManager>(nullptr);
        support::ReadMainWindowSkinManager(*manager);
        window = new ui::TForm(application.get());
        window->SetBounds(0, 0, 578, 615);
        application->AddForm(window);
        window->Show();
    }
    ~SkinSession()
    {
        delete window;
        manager.reset();
        application.reset();
        win::Shutdown();
    }
    template <typename T>
    T* Add(gfx::Rect r)
    {
        auto* c = new T(window);
        c->SetParent(window);
        c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        return c;
    }
    display::HeadlessDisplay* screen = nullptr;
    std::unique_ptr<ui::TApplication> application;
    std::unique_ptr<TsSkinManager> manager;
    ui::TForm* window = nullptr;
};

} // namespace vorlin::skin::bench
