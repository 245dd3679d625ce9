// Start-up to the main window painted with the base listed, on the real
// display: what the program does before its message loop, then one round
// of messages (painting, presenting), the signal that the first frame is on
// screen, and out. Compared with the bare SDL2 program by
// bench/app/start_up.sh.
// Usage: bench_app_start_up FOLDER-WITH-DB.MDB
#include "app/uMain.h"
#include "platform/a11y/Bridge.h"
#include "platform/i18n/Translate.h"
#include "bench/common/PresentedSignal.h"
#include "platform/display/Display.h"
#include "platform/lib/LargeHeapPages.h"

#include <cstdio>

void RegisterEmbeddedDefinitions();

using namespace vorlin;

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    // As the program starts: its catalogues are beside it (argv[1]).
    i18n::Start(std::string(argv[1]) + "/locale");
    try {
        win::Initialize(display::CreateSdlDisplay());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    lib::UseLargeHeapPages();
    app::RegisterMainWindowClasses();
    RegisterEmbeddedDefinitions();
    int listed = 0;
    {
        ui::TApplication application;
        application.Initialize({argv[0]});
        application.SetTitle("VESK Vorlin");
        auto* form = new app::TfrmMain(&application);
        form->SetBaseFolder(argv[1]);
        application.AddForm(form);
        a11y::StartBridge("Vorlin");
        form->Show();
        application.ProcessMessages();
        SignalFirstPresent();
        listed = form->lvRecievers->Items().Count();
    }
    win::Shutdown();
    a11y::StopBridge();
    return listed > 0 ? 0 : 1;
}
