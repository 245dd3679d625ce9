// A skinned form on a real display with plain controls placed on it once it
// shows: an edit, a list view with more rows than it can show, a combo box.
// With --plain the form has no skin provider, for comparison.
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListView.h"
#include "tests/support/SkinnedDemo.h"

#include <cstring>

using namespace vorlin;

int main(int argc, char** argv)
{
    const bool plain = argc > 1 && std::strcmp(argv[1], "--plain") == 0;
    const std::string definition =
        std::string("object Adapter: TForm\n  Left = 200\n  Top = 150\n  ClientWidth = 420\n  ClientHeight = 300\n"
                    "  BorderStyle = bsSingle\n  Caption = 'Adapter'\n")
        + (plain ? "" : "  object P: TsSkinProvider\n    SkinData.SkinSection = 'FORM'\n  end\n") + "end";
    return skin::support::RunSkinnedDemo("Adapter", definition, [](ui::TApplication&, ui::TForm& form) {
        auto* edit = new ui::TEdit(&form);
        edit->SetParent(&form);
        edit->SetBounds(16, 16, 388, 26);
        edit->SetText("A plain edit");
        auto* list = new ui::TListView(&form);
        list->SetParent(&form);
        list->SetBounds(16, 56, 388, 170);
        list->SetViewStyle(ui::TViewStyle::vsReport);
        ui::TListColumn* column = list->Columns()->Add();
        column->SetCaption("Receiver");
        column->SetWidth(500);
        for (int i = 1; i <= 40; ++i)
            list->Items().Add()->Caption = "Plain list row " + std::to_string(i);
        auto* combo = new ui::TComboBox(&form);
        combo->SetParent(&form);
        combo->SetBounds(16, 240, 388, 24);
        combo->Items()->Add("A plain combo box");
        combo->SetItemIndex(0);
    });
}
