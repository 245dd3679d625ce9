// The folder box, the shell list and the file-type box on a skinned form on
// a real display, browsing the folder given on the command line (home when
// none), with the list in report view and refreshing itself.
#include "platform/display/Display.h"
#include "platform/ui/FormReader.h"
#include "skin/core/sSkinManager.h"
#include "skin/shell/sFilterComboBox.h"
#include "skin/shell/sShellComboBox.h"
#include "skin/shell/sShellListView.h"
#include "skin/windows/sSkinProvider.h"
#include "tests/support/MainWindowSkin.h"

#include <cstdio>

void RegisterEmbeddedDefinitions();

using namespace vorlin;

int main(int argc, char** argv)
{
    try {
        win::Initialize(display::CreateSdlDisplay());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "shell demo: %s\n", e.what());
        return 1;
    }
    RegisterEmbeddedDefinitions();
    ui::RegisterStandardControls();
    skin::RegisterSkinManager();
    skin::RegisterSkinProvider();
    {
        ui::TApplication application;
        application.SetTitle("Browse");
        skin::TsSkinManager manager(nullptr);
        skin::support::ReadMainWindowSkinManager(manager);

        auto* form = new ui::TForm(&application);
        ui::ReadComponent(*form, "object Browse: TForm\n  Left = 200\n  Top = 150\n  ClientWidth = 560\n"
                                 "  ClientHeight = 380\n  BorderStyle = bsSingle\n  Caption = 'Browse'\n"
                                 "  object P: TsSkinProvider\n    SkinData.SkinSection = 'FORM'\n  end\nend");
        application.AddForm(form);
        form->Show();
        application.ProcessMessages();

        auto* box = new skin::TsShellComboBox(form);
        box->SetParent(form);
        box->SetBounds(12, 12, 536, 24);
        auto* list = new skin::TsShellListView(form);
        list->SetParent(form);
        list->SetBounds(12, 46, 536, 284);
        list->SetShellComboBox(box);
        auto* types = new skin::TsFilterComboBox(form);
        types->SetParent(form);
        types->SetBounds(12, 342, 260, 24);
        types->SetFilter("All files (*.*)|*.*|DB Update|*.dbu|Text|*.txt;*.log");
        types->OnChange = [list, types](ui::TComponent*) { list->SetMask(types->Mask() == "*.*" ? "" : types->Mask()); };
        list->SetRoot(argc > 1 ? argv[1] : "~");
        list->SetAutoRefresh(true);
        list->SetFocus();
        if (list->ItemCount() > 0)
            list->SetItemIndex(0);
        application.Run();
    }
    win::Shutdown();
    return 0;
}
