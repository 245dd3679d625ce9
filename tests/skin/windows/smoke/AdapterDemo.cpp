// A skinned form on a real display with plain controls placed on it once it
// shows: an edit, a list view with more rows than it can show, a combo box.
// With --plain the form has no skin provider, for comparison.
#include "platform/display/Display.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FormReader.h"
#include "platform/ui/ListView.h"
#include "skin/core/sSkinManager.h"
#include "skin/windows/sSkinProvider.h"
#include "tests/support/MainWindowSkin.h"

#include <cstdio>
#include <cstring>

void RegisterEmbeddedDefinitions();

using namespace vorlin;

int main(int argc, char** argv)
{
    const bool plain = argc > 1 && std::strcmp(argv[1], "--plain") == 0;
    try {
        win::Initialize(display::CreateSdlDisplay());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "adapter demo: %s\n", e.what());
        return 1;
    }
    RegisterEmbeddedDefinitions();
    ui::RegisterStandardControls();
    skin::RegisterSkinManager();
    skin::RegisterSkinProvider();
    {
        ui::TApplication application;
        application.SetTitle("Adapter");
        // The main window's manager and stored skin.
        skin::TsSkinManager manager(nullptr);
        skin::support::ReadMainWindowSkinManager(manager);

        auto* form = new ui::TForm(&application);
        ui::ReadComponent(*form, std::string("object Adapter: TForm\n  Left = 200\n  Top = 150\n  ClientWidth = 420\n"
                                             "  ClientHeight = 300\n  BorderStyle = bsSingle\n  Caption = 'Adapter'\n")
                                     + (plain ? "" : "  object P: TsSkinProvider\n    SkinData.SkinSection = 'FORM'\n  end\n")
                                     + "end");
        application.AddForm(form);
        form->Show();
        application.ProcessMessages();

        auto* edit = new ui::TEdit(form);
        edit->SetParent(form);
        edit->SetBounds(16, 16, 388, 26);
        edit->SetText("A plain edit");
        auto* list = new ui::TListView(form);
        list->SetParent(form);
        list->SetBounds(16, 56, 388, 170);
        list->SetViewStyle(ui::TViewStyle::vsReport);
        ui::TListColumn* column = list->Columns()->Add();
        column->SetCaption("Receiver");
        column->SetWidth(500);
        for (int i = 1; i <= 40; ++i)
            list->Items().Add()->Caption = "Plain list row " + std::to_string(i);
        auto* combo = new ui::TComboBox(form);
        combo->SetParent(form);
        combo->SetBounds(16, 240, 388, 24);
        combo->Items()->Add("A plain combo box");
        combo->SetItemIndex(0);
        application.Run();
    }
    win::Shutdown();
    return 0;
}
