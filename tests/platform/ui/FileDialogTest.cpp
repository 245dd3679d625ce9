/*
 * Runs the open and save dialogs against real files in a temporary folder, and checks filter
 * parsing and mask matching without any window. Execute returns once the dialog has closed, so the
 * input that answers it is arranged beforehand, by AnswerDialog or by an idle handler. Message
 * boxes raised meanwhile are collected in Boxes, which a test clears when it wants to count
 * afresh. Several tests reuse one dialog object to see what a later run keeps or replaces.
 */
#include "UiFixture.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ListView.h"

#include <filesystem>
#include <fstream>
#include <map>

using namespace vorlin;
using namespace vorlin::ui;
using namespace vorlin::ui::testing;

namespace fs = std::filesystem;

namespace {

class FileDialogTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        RegisterEditControls();
        RegisterListControls();
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = fs::path(::testing::TempDir()) / ("vorlin-dialog-" + std::to_string(::getpid()));
        // Leftovers of an earlier run that had the same process id would change the list of files,
        // so the folder starts out empty.
        fs::remove_all(folder);
        fs::create_directories(folder / "updates");
        // The temporary stream is closed at the end of the statement, so the file is on disk
        // before a dialog looks for it.
        std::ofstream(folder / "old.dbu") << "x";
        std::ofstream(folder / "notes.txt") << "x";
    }
    void TearDown() override
    {
        fs::remove_all(folder);
        UiTest::TearDown();
    }

    fs::path folder;
};

} // namespace

TEST(FilterTest, FiltersAndMasks)
{
    // Descriptions and masks alternate between the bars, so four fields give two entries.
    auto entries = ParseFilter("DB Update|*.dbu|All files|*.*");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Description, "DB Update");
    EXPECT_EQ(entries[1].Mask, "*.*");
    EXPECT_TRUE(ParseFilter("").empty());
    // Masks ignore case, and "*.*" below matches even a name without a dot. Several masks may be
    // joined by semicolons with blanks around them. A mask has to cover the whole name, so "*.dbu"
    // leaves out "a.dbux".
    EXPECT_TRUE(MatchesMask("base.DBU", "*.dbu"));
    EXPECT_TRUE(MatchesMask("readme", "*.*"));
    EXPECT_TRUE(MatchesMask("a.log", "*.txt; *.log"));
    EXPECT_FALSE(MatchesMask("a.dbux", "*.dbu"));
}

TEST_F(FileDialogTest, SaveAddsTheDefaultExtensionInTheChosenFolder)
{
    TSaveDialog dialog(App.get());
    dialog.SetFilter("DB Update|*.dbu");
    // The extension is given without its dot; "changes" becomes "changes.dbu".
    dialog.SetDefaultExt("dbu");
    dialog.SetInitialDir(folder.string());
    AnswerDialog({"changes", "<enter>"});
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), (folder / "changes.dbu").string());
    // Filters are counted from 1, so the only entry has index 1.
    EXPECT_EQ(dialog.FilterIndex(), 1);
}

TEST_F(FileDialogTest, TypedFoldersAreEnteredAndEscapeCancels)
{
    TOpenDialog dialog(App.get());
    dialog.SetFilter("DB Update|*.dbu|All files|*.*");
    dialog.SetInitialDir(folder.string());
    std::ofstream(folder / "updates" / "new.dbu") << "x";
    // The first name is a folder, so Enter goes into it and the dialog stays open. The second name
    // is then looked up there.
    AnswerDialog({"updates", "<enter>", "new.dbu", "<enter>"});
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), (folder / "updates" / "new.dbu").string());

    AnswerDialog({"<escape>"});
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), (folder / "updates" / "new.dbu").string()) << "a cancelled dialog keeps the name";
}

TEST_F(FileDialogTest, OptionsAskAndRefuse)
{
    TSaveDialog dialog(App.get());
    dialog.SetInitialDir(folder.string());
    dialog.SetDefaultExt("dbu");
    dialog.SetOptions(ofOverwritePrompt | ofHideReadOnly);
    AnswerDialog({"old", "<enter>"});
    ASSERT_TRUE(dialog.Execute()) << "the hook answers Yes to the overwrite question";
    ASSERT_EQ(Boxes.size(), 1u);
    // The default extension is added before the check for an existing file: "old" was typed, yet
    // the question names "old.dbu".
    EXPECT_EQ(Boxes[0].Text, "old.dbu\r\nFile exists. Overwrite?");

    // The overwrite question is still recorded; without this the count below would be 2.
    Boxes.clear();
    TOpenDialog open(App.get());
    open.SetInitialDir(folder.string());
    open.SetOptions(ofFileMustExist | ofHideReadOnly);
    // A refused name leaves the dialog open after the warning, so Escape is needed to end Execute.
    AnswerDialog({"missing.txt", "<enter>", "<escape>"});
    EXPECT_FALSE(open.Execute());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, (folder / "missing.txt").string() + "\r\nFile not found");
    EXPECT_EQ(Boxes[0].Icon, MessageIcon::Warning);
}

TEST_F(FileDialogTest, AMissingInitialFolderFallsBackToDocumentsOrHome)
{
    TOpenDialog dialog(App.get());
    // A drive root names no folder where paths start with a slash, so the dialog has to choose
    // another start.
    dialog.SetInitialDir("C:\\");
    fs::path start = dialog.StartFolder();
    EXPECT_TRUE(fs::is_directory(start));
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    // rfind from position 0 finds a match only at the very start, so this is a prefix test: the
    // home folder and any folder below it both pass.
    EXPECT_EQ(start.string().rfind(home, 0), 0u) << start;
}

TEST_F(FileDialogTest, MultipleSelectionQuotesEveryName)
{
    TOpenDialog dialog(App.get());
    dialog.SetFilter("All files|*.*");
    dialog.SetInitialDir(folder.string());
    dialog.SetOptions(ofAllowMultiSelect | ofFileMustExist | ofHideReadOnly);
    // Two files chosen in the list with a click and a Ctrl+click.
    std::string shown;
    Screen->SetIdleHandler([&, step = 0]() mutable {
        // While Execute runs, the active window is the dialog, and its direct children are
        // searched for the file list.
        auto* form = FindControl(win::GetActiveWindow());
        TListView* list = nullptr;
        for (int i = 0; form && i < form->ControlCount(); ++i)
            if (auto* l = dynamic_cast<TListView*>(form->Control(i)))
                list = l;
        // The step counter is advanced further down, so idle calls made before the list exists use
        // up no step.
        if (!list)
            return false;
        // Rows: updates/, notes.txt, old.dbu.
        auto row = [&](int r) {
            gfx::Rect cell = list->ItemRect(r);
            return list->ClientToScreen({cell.Left + 10, cell.Top + cell.Height() / 2});
        };
        display::Event e;
        // One action for each idle call, which lets the dialog handle a click before the next one
        // is sent.
        int current = step++;
        switch (current) {
        case 0:
        case 1:
            // Steps 0 and 1 click rows 1 and 2, passing over row 0, the folder. Control is held
            // for the second click so that it adds to the selection instead of replacing it.
            e.Position = row(current + 1);
            e.Modifiers = current == 1 ? uint32_t(display::kModControl) : 0u;
            e.Kind = display::EventKind::MouseMove;
            Screen->Inject(e);
            e.Kind = display::EventKind::MouseDown;
            Screen->Inject(e);
            e.Kind = display::EventKind::MouseUp;
            Screen->Inject(e);
            return true;
        case 2:
            // The name box is told from other edits by not being read-only. Its text is saved
            // before Enter closes the dialog and takes the box with it.
            for (int i = 0; i < form->ControlCount(); ++i)
                if (auto* edit = dynamic_cast<TEdit*>(form->Control(i)); edit && !edit->ReadOnly())
                    shown = edit->Text();
            e.Kind = display::EventKind::KeyDown;
            e.Key = win::VK_RETURN;
            Screen->Inject(e);
            return true;
        default: return false;
        }
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(shown, "\"notes.txt\" \"old.dbu\"");
    EXPECT_EQ(dialog.FileName(), (folder / "notes.txt").string()) << "the first name";
    EXPECT_EQ(dialog.Files()->Count(), 2);
    EXPECT_EQ((*dialog.Files())[1], (folder / "old.dbu").string());

    // Typed names are taken the same way; a missing one is refused.
    AnswerDialog({"\"old.dbu\" \"gone.dbu\"", "<enter>", "<escape>"});
    EXPECT_FALSE(dialog.Execute());
    // A single box also shows that the successful run above raised none. One existing name does
    // not save the list: the missing one refuses it as a whole.
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, (folder / "gone.dbu").string() + "\r\nFile not found");
    AnswerDialog({"\"old.dbu\"", "<enter>"});
    ASSERT_TRUE(dialog.Execute()) << "one quoted name is an ordinary name";
    // Files is filled anew on each accepted run: it held two names before and holds one now.
    EXPECT_EQ(dialog.Files()->Count(), 1);
    EXPECT_EQ(dialog.FileName(), (folder / "old.dbu").string());
}

TEST_F(FileDialogTest, ItsControlsAreNamedAndDrawnAtTheScreensScale)
{
    for (double scale : {1.0, 2.0}) {
        // The scale is set before the dialog is made, so the dialog is laid out for it from the
        // start.
        Screen->SetScale(scale);
        TOpenDialog dialog(App.get());
        dialog.SetInitialDir(folder.string());
        std::map<std::string, std::string> names; // accessible name by kind of control
        int32_t buttonHeight = 0, clientWidth = 0;
        bool seen = false;
        Screen->SetIdleHandler([&]() {
            auto* form = dynamic_cast<TCustomForm*>(FindControl(win::GetActiveWindow()));
            // The seen flag makes the inspection happen once, after the dialog's form has become
            // active.
            if (!form || seen)
                return false;
            seen = true;
            clientWidth = form->ClientWidth();
            for (int i = 0; i < form->ControlCount(); ++i) {
                TControl* c = form->Control(i);
                if (dynamic_cast<TLabel*>(c))
                    continue;
                if (auto* b = dynamic_cast<TButton*>(c); b && b->Caption() == "Cancel")
                    buttonHeight = b->Height();
                // Two plain edits are children of the form, and their position tells them apart:
                // the upper half holds the folder, the lower half the file name.
                const char* kind = dynamic_cast<TListView*>(c)   ? "list"
                                   : dynamic_cast<TComboBox*>(c) ? "combo"
                                   : dynamic_cast<TEdit*>(c)     ? (c->Top() < form->ClientHeight() / 2 ? "folder" : "name")
                                                                 : nullptr;
                if (kind)
                    names[kind] = c->AccessibleName();
            }
            // Closing the dialog from inside the handler ends Execute, which is why it returns
            // false below.
            Key(win::VK_ESCAPE);
            return true;
        });
        EXPECT_FALSE(dialog.Execute());
        ASSERT_TRUE(seen) << scale;
        // Comparing whole maps also fails when one of the four kinds is missing or has an empty
        // name.
        EXPECT_EQ(names, (std::map<std::string, std::string>{
                             {"folder", "Folder"}, {"name", "File name"}, {"combo", "File type"}, {"list", "Files"}}))
            << scale;
        // At scale 2 the button is 46 high and the client area 940 wide.
        EXPECT_EQ(buttonHeight, int32_t(23 * scale)) << scale;
        EXPECT_EQ(clientWidth, int32_t(470 * scale)) << scale;
    }
    Screen->SetScale(1);
}
