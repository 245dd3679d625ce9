// Entry of the desktop program: the application titled "VESK Vorlin" and
// its one window, run until that window is closed.
#include "app/uMain.h"
#include "platform/a11y/Bridge.h"
#include "platform/display/Display.h"
#include "platform/i18n/Translate.h"
#include "platform/shell/DataFolders.h"
#include "platform/lib/LargeHeapPages.h"

#include <cstdio>
#include <cstring>
#include <exception>

void RegisterEmbeddedDefinitions();

using namespace vorlin;

namespace {

void PrintUsage()
{
    std::fputs(i18n::Tr("Usage: vorlin [/admin]\n"
                        "Keeps a base of satellite receivers and their service codes.\n"
                        "\n"
                        "  /admin        show the administration area\n"
                        "  --help        show this help and end\n"
                        "\n"
                        "The size on the screen follows the desktop's scale, the first of:\n"
                        "  VORLIN_SCALE  a factor such as 1, 1.25, 1.5, 2 or 3\n"
                        "  Xft.dpi       the X resource, divided by 96\n"
                        "  GDK_SCALE     times GDK_DPI_SCALE when that is set\n"
                        "  QT_SCALE_FACTOR\n"
                        "A factor outside 0.5-4, or no number, gives a warning and 1.\n"
                        "\n"
                        "VORLIN_DB names the base (a file), VORLIN_SKIN_DIR a folder of skins;\n"
                        "NO_AT_BRIDGE=1 keeps the windows off the accessibility bus.\n"),
               stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // Comes first so that the help text below is already translated.
    i18n::Start(i18n::CatalogueFolder(shell::ProgramFolder()));
    // Answered before a display is opened, so the help works on a terminal without one. Only the
    // first argument is looked at.
    if (argc > 1 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        PrintUsage();
        return 0;
    }
    try {
        win::Initialize(display::CreateSdlDisplay());
    } catch (const std::exception& e) {
        // There is no window to show a message in yet, so the reason goes to stderr.
        std::fprintf(stderr, "vorlin: %s\n", e.what());
        return 1;
    }
    lib::UseLargeHeapPages();
    // Both registrations precede the window, whose constructor reads the frmMain definition and
    // the components named in it.
    app::RegisterMainWindowClasses();
    RegisterEmbeddedDefinitions();
    int status = 0;
    {
        // The inner block ends the application's life before win::Shutdown takes the window layer
        // away.
        ui::TApplication application;
        application.Initialize(std::vector<std::string>(argv, argv + argc));
        application.SetTitle("VESK Vorlin");
        try {
            // The application is passed as owner, which is why nothing here deletes the window.
            application.AddForm(new app::TfrmMain(&application));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vorlin: %s\n", e.what());
            // Noted instead of returned, so that a failed start still passes through the shutdown
            // below.
            status = 1;
        }
        if (status == 0) {
            a11y::StartBridge("Vorlin");
            application.Run();
        }
    }
    // Runs after a failed start as well, when the bridge was never started.
    win::Shutdown();
    a11y::StopBridge();
    return status;
}
