// The start shared by the demos that the smoke tests drive on a real
// display: the SDL display, the classes, the application, the main window's
// skin manager and a form read from a definition and shown; `fill` puts the
// demo's controls on it, then the application runs until the form closes.
#pragma once

#include "platform/display/Display.h"
#include "platform/ui/FormReader.h"
#include "skin/windows/sSkinProvider.h"
#include "tests/support/MainWindowSkin.h"

#include <cstdio>
#include <functional>

void RegisterEmbeddedDefinitions();

namespace vorlin::skin::support {

inline int RunSkinnedDemo(const std::string& title, const std::string& definition,
                          const std::function<void(ui::TApplication&, ui::TForm&)>& fill)
{
    try {
        win::Initialize(display::CreateSdlDisplay());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s demo: %s\n", title.c_str(), e.what());
        return 1;
    }
    RegisterEmbeddedDefinitions();
    ui::RegisterStandardControls();
    RegisterSkinManager();
    RegisterSkinProvider();
    {
        ui::TApplication application;
        application.SetTitle(title);
        TsSkinManager manager(nullptr);
        ReadMainWindowSkinManager(manager);
        auto* form = new ui::TForm(&application);
        ui::ReadComponent(*form, definition);
        application.AddForm(form);
        form->Show();
        application.ProcessMessages();
        fill(application, *form);
        application.Run();
    }
    win::Shutdown();
    return 0;
}

} // namespace vorlin::skin::support
