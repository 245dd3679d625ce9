// Entry of the desktop program: the application titled "VESK Vorlin" and
// its one window, run until that window is closed.
#include "app/uMain.h"
#include "platform/a11y/Bridge.h"
#include "platform/display/Display.h"
#include "platform/i18n/Translate.h"
#include "platform/shell/DataFolders.h"
#include "platform/lib/LargeHeapPages.h"

#include <cstdio>
#include <exception>

void RegisterEmbeddedDefinitions();

using namespace vorlin;

int main(int argc, char** argv)
{
    i18n::Start(i18n::CatalogueFolder(shell::ProgramFolder()));
    try {
        win::Initialize(display::CreateSdlDisplay());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vorlin: %s\n", e.what());
        return 1;
    }
    lib::UseLargeHeapPages();
    app::RegisterMainWindowClasses();
    RegisterEmbeddedDefinitions();
    int status = 0;
    {
        ui::TApplication application;
        application.Initialize(std::vector<std::string>(argv, argv + argc));
        application.SetTitle("VESK Vorlin");
        try {
            application.AddForm(new app::TfrmMain(&application));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vorlin: %s\n", e.what());
            status = 1;
        }
        if (status == 0) {
            a11y::StartBridge("Vorlin");
            application.Run();
        }
    }
    win::Shutdown();
    a11y::StopBridge();
    return status;
}
