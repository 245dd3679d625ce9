// The folder box, the shell list and the file-type box on a skinned form on
// a real display, browsing the folder given on the command line (home when
// none), with the list in report view and refreshing itself.
#include "skin/shell/sFilterComboBox.h"
#include "skin/shell/sShellComboBox.h"
#include "skin/shell/sShellListView.h"
#include "tests/support/SkinnedDemo.h"

using namespace vorlin;

int main(int argc, char** argv)
{
    const std::string root = argc > 1 ? argv[1] : "~";
    return skin::support::RunSkinnedDemo(
        "Browse",
        "object Browse: TForm\n  Left = 200\n  Top = 150\n  ClientWidth = 560\n  ClientHeight = 380\n"
        "  BorderStyle = bsSingle\n  Caption = 'Browse'\n"
        "  object P: TsSkinProvider\n    SkinData.SkinSection = 'FORM'\n  end\nend",
        [&root](ui::TApplication&, ui::TForm& form) {
            auto* box = new skin::TsShellComboBox(&form);
            box->SetParent(&form);
            box->SetBounds(12, 12, 536, 24);
            auto* list = new skin::TsShellListView(&form);
            list->SetParent(&form);
            list->SetBounds(12, 46, 536, 284);
            list->SetShellComboBox(box);
            auto* types = new skin::TsFilterComboBox(&form);
            types->SetParent(&form);
            types->SetBounds(12, 342, 260, 24);
            types->SetFilter("All files (*.*)|*.*|DB Update|*.dbu|Text|*.txt;*.log");
            types->OnChange = [list, types](ui::TComponent*) {
                list->SetMask(types->Mask() == "*.*" ? "" : types->Mask());
            };
            list->SetRoot(root);
            list->SetAutoRefresh(true);
            list->SetFocus();
            if (list->ItemCount() > 0)
                list->SetItemIndex(0);
        });
}
