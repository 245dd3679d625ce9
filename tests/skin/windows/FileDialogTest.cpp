// The skinned open and save dialogs on the headless display, driven as a
// user would: the main window's own dialog components, a home made by the
// test, names typed into the window and its buttons pressed.
#include "skin/windows/sDialogs.h"

#include "tests/skin/windows/SkinnedFormFixture.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace vorlin::skin {
namespace {

namespace fs = std::filesystem;

class FileDialogTest : public testing::SkinnedFormTest {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running side by side out of one another's folders.
        // Tests in the same process share the path, so whatever an earlier one left is removed
        // before the tree is built.
        home = fs::temp_directory_path() / ("vorlin-dialog-" + std::to_string(::getpid()));
        fs::remove_all(home);
        fs::create_directories(home / "Documents" / "Updates");
        fs::create_directories(home / ".config");
        // Both variables are set ahead of the base class's SetUp, so that whatever it brings up
        // already meets the test's home instead of the user's.
        Environment.Set("HOME", home.string());
        Environment.Set("XDG_CONFIG_HOME", (home / ".config").string());
        SkinnedFormTest::SetUp();
        RegisterSkinnedDialogs();
        std::ofstream(home / "Documents" / "old.dbu") << "<x/>";
        std::ofstream(home / "Documents" / "notes.txt") << "x";
    }
    void TearDown() override
    {
        SkinnedFormTest::TearDown();
        fs::remove_all(home);
    }

    // The main window's dialog component of that name, read from its definition.
    template <typename T>
    std::unique_ptr<T> MainWindowDialog(const std::string& name)
    {
        // The component starts two spaces in, and so does the end that closes it; ends of nested
        // objects stand deeper and do not match. The 7 is the length of that closing piece,
        // newlines included, which keeps it in the text handed to ReadComponent. A name the
        // definition lacks gives npos, and substr then throws.
        const std::string_view definition = ui::FindDefinition("frmMain");
        const size_t start = definition.find("  object " + name + ": ");
        std::string text(definition.substr(start, definition.find("\n  end\n", start) + 7 - start));
        auto dialog = std::make_unique<T>(nullptr);
        ui::ReadComponent(*dialog, text);
        return dialog;
    }

    // Executes the dialog with a script run once its window is up; the
    // script ends it (accept or cancel) or the test cancels it after.
    bool Run(ui::TOpenDialog& dialog, std::function<void(TsOpenDialogForm&)> script)
    {
        bool ran = false;
        // Execute returns when the window closes, so the script has to run from inside its message
        // loop. The handler passes until the active window is the skinned form.
        Screen->SetIdleHandler([&]() {
            if (ran)
                return false;
            auto* form = dynamic_cast<TsOpenDialogForm*>(ui::FindControl(win::GetActiveWindow()));
            if (!form)
                return false;
            // Set before the script starts, because the script and ProcessMessages may pump
            // messages and come back into this handler; the early return then keeps the script
            // from running inside itself.
            ran = true;
            script(*form);
            App->ProcessMessages();
            // A script that leaves the window open, after a refusal or a mask for example, would
            // keep Execute waiting. Cancelling makes it return false, the result the refusal tests
            // look for.
            if (form->ModalResult() == ui::mrNone)
                form->CancelClick();
            return true;
        });
        const bool accepted = dialog.Execute();
        // The handler refers to locals of this call, so it must be gone before they are.
        Screen->SetIdleHandler(nullptr);
        // Expectations inside a script that did not run would pass unnoticed; this one fails
        // instead.
        EXPECT_TRUE(ran) << "the skinned window did not show";
        return accepted;
    }
    // The text is set in one piece and accepted through AcceptClick, without key events. What
    // follows depends on the name: missing.dbu closes the window, while *.txt or a folder's name
    // leaves it open for further typing.
    static void Type(TsOpenDialogForm& form, const std::string& text)
    {
        form.FileNameEdit->SetText(text);
        form.FileNameEdit->SetFocus();
        form.AcceptClick();
    }

    fs::path home;
};

TEST_F(FileDialogTest, TheMainWindowsDialogsOpenInTheDocumentsFolder)
{
    auto open = MainWindowDialog<TsOpenDialog>("OpenFile");
    EXPECT_EQ(open->InitialDir(), "C:\\");
    Run(*open, [&](TsOpenDialogForm& form) {
        EXPECT_EQ(form.CurrentFolder(), (home / "Documents").string() + "/");
        EXPECT_EQ(form.Caption(), "Open");
        // Centred on the screen, as its definition asks (the skin's frame,
        // fitted once it shows, may add a pixel or two).
        const gfx::Rect screen = Screen->ScreenBounds();
        // On a screen 1024 wide, a window 500 wide belongs at (1024 - 500) / 2 = 262, and 260 to
        // 264 pass.
        EXPECT_NEAR(form.Left(), screen.Left + (screen.Width() - form.Width()) / 2, 2);
        EXPECT_NEAR(form.Top(), screen.Top + (screen.Height() - form.Height()) / 2, 2);
        EXPECT_FALSE(form.CheckBoxReadOnly->Visible());
        EXPECT_FALSE(form.BtnHelp->Visible());
        EXPECT_EQ(form.FileTypeBox->Mask(), "*.dbu");
        std::vector<std::string> shown;
        for (int i = 0; i < form.FileListView->ItemCount(); ++i)
            shown.push_back(form.FileListView->ItemAt(i)->Caption);
        EXPECT_EQ(shown, (std::vector<std::string>{"Updates", "old.dbu"}));
        // Resizable: the list follows the window's edges.
        const int32_t listWidth = form.FileListView->Width(), buttonLeft = form.sButton1->Left();
        // The list must take up the whole 120 pixels of extra width and the button must move by as
        // much. ProcessMessages lets the new layout settle before it is measured.
        form.SetBounds(form.Left(), form.Top(), form.Width() + 120, form.Height() + 60);
        App->ProcessMessages();
        EXPECT_EQ(form.FileListView->Width(), listWidth + 120);
        EXPECT_EQ(form.sButton1->Left(), buttonLeft + 120);
    });
    auto save = MainWindowDialog<TsSaveDialog>("SaveFile");
    Run(*save, [&](TsOpenDialogForm& form) {
        EXPECT_EQ(form.Caption(), "Сохранить обновление");
        EXPECT_EQ(form.sButton1->Caption(), "Save");
        EXPECT_EQ(form.CurrentFolder(), (home / "Documents").string() + "/");
    });
}

// Names that begin with a dot are left out until Ctrl+H asks for them, as
// in the desktop's other file choosers; a typed name reaches them still.
TEST_F(FileDialogTest, NamesBeginningWithADotShowOnlyWhenAsked)
{
    // A folder and a file, since the two are listed in separate groups: once shown, .drafts stands
    // ahead of Updates and .hidden.dbu ahead of old.dbu.
    fs::create_directories(home / "Documents" / ".drafts");
    std::ofstream(home / "Documents" / ".drafts" / "next.dbu") << "<x/>";
    std::ofstream(home / "Documents" / ".hidden.dbu") << "<x/>";
    auto open = MainWindowDialog<TsOpenDialog>("OpenFile");
    const auto shown = [](TsOpenDialogForm& form) {
        std::vector<std::string> names;
        for (int i = 0; i < form.FileListView->ItemCount(); ++i)
            names.push_back(form.FileListView->ItemAt(i)->Caption);
        return names;
    };
    Run(*open, [&](TsOpenDialogForm& form) {
        EXPECT_FALSE(form.ShowsHidden());
        EXPECT_EQ(shown(form), (std::vector<std::string>{"Updates", "old.dbu"}));
        // Typed into the name box, which has the focus: the key is no backspace there.
        form.FileNameEdit->SetText("ab");
        form.FileNameEdit->SetFocus();
        form.FileNameEdit->SetSelStart(2);
        // Ctrl+H shares the control code 8 with Backspace. With the caret after "ab", a key taken
        // for Backspace would leave "a", so the unchanged text checked below tells the two apart.
        Key('H', display::kModControl);
        EXPECT_TRUE(form.ShowsHidden());
        EXPECT_EQ(shown(form), (std::vector<std::string>{".drafts", "Updates", ".hidden.dbu", "old.dbu"}));
        EXPECT_EQ(form.FileNameEdit->Text(), "ab");
        Key('H', display::kModControl);
        EXPECT_EQ(shown(form), (std::vector<std::string>{"Updates", "old.dbu"}));
        // Backspace itself still deletes.
        Key(win::VK_BACK);
        EXPECT_EQ(form.FileNameEdit->Text(), "a");
        // Hidden names are off again here, so the folder is reached by its typed name while the
        // list leaves it out. Inside, next.dbu has no dot of its own and is listed.
        Type(form, ".drafts");
        EXPECT_EQ(form.CurrentFolder(), (home / "Documents" / ".drafts").string() + "/");
        EXPECT_EQ(shown(form), (std::vector<std::string>{"next.dbu"}));
    });
    // The run before was cancelled inside .drafts. The full name expected here shows that the next
    // run starts in Documents again.
    EXPECT_TRUE(Run(*open, [&](TsOpenDialogForm& form) { Type(form, ".hidden.dbu"); }));
    EXPECT_EQ(open->FileName(), (home / "Documents" / ".hidden.dbu").string());
}

TEST_F(FileDialogTest, TheToolButtonsWorkHasKeys)
{
    auto open = MainWindowDialog<TsOpenDialog>("OpenFile");
    Run(*open, [&](TsOpenDialogForm& form) {
        const std::string documents = (home / "Documents").string() + "/";
        // A failed ASSERT returns from the script alone; Run then cancels the window and the
        // dialog still ends.
        ASSERT_EQ(form.CurrentFolder(), documents);
        Key(win::VK_UP, display::kModAlt);
        EXPECT_EQ(form.CurrentFolder(), home.string() + "/") << "Alt+Up: up one level";
        Key(win::VK_LEFT, display::kModAlt);
        EXPECT_EQ(form.CurrentFolder(), documents) << "Alt+Left: back";
        Key('2', display::kModControl);
        EXPECT_EQ(form.FileListView->ViewStyle(), ui::TViewStyle::vsReport) << "Ctrl+2: details";
        Key('1', display::kModControl);
        EXPECT_EQ(form.FileListView->ViewStyle(), ui::TViewStyle::vsList) << "Ctrl+1: list";
        Key('N', display::kModControl | display::kModShift);
        EXPECT_TRUE(fs::is_directory(home / "Documents" / "New Folder")) << "Ctrl+Shift+N: a new folder";
    });
}

TEST_F(FileDialogTest, SavingANameWithoutExtensionAndReplacingAFile)
{
    auto save = MainWindowDialog<TsSaveDialog>("SaveFile");
    EXPECT_TRUE(Run(*save, [&](TsOpenDialogForm& form) { Type(form, "receivers"); }));
    EXPECT_EQ(save->FileName(), (home / "Documents" / "receivers.dbu").string());
    // An existing file is replaced without a question.
    Boxes.clear();
    // "old" becomes the existing old.dbu once the extension is added. Boxes was cleared just
    // before, so an empty list afterwards means that this run asked nothing.
    EXPECT_TRUE(Run(*save, [&](TsOpenDialogForm& form) { Type(form, "old"); }));
    EXPECT_EQ(save->FileName(), (home / "Documents" / "old.dbu").string());
    EXPECT_TRUE(Boxes.empty());
    // With the overwrite prompt the question comes, and No keeps the window open.
    save->SetOptions(save->Options() | ui::ofOverwritePrompt);
    ui::SetMessageBoxHook([&](const ui::MessageBoxRequest& r) {
        Boxes.push_back(r);
        return ui::IDNO;
    });
    EXPECT_FALSE(Run(*save, [&](TsOpenDialogForm& form) {
        Type(form, "old.dbu");
        // Looked at before Run cancels: from the false result alone, a window closed by No could
        // not be told from one that stayed open.
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
    }));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "old.dbu\r\nFile exists. Overwrite?");
    EXPECT_EQ(Boxes[0].Buttons, (std::vector<int>{ui::IDYES, ui::IDNO}));
}

TEST_F(FileDialogTest, TypedNamesMasksAndFolders)
{
    auto open = MainWindowDialog<TsOpenDialog>("OpenFile");
    // A missing file's name is accepted unchanged; the caller meets it.
    EXPECT_TRUE(Run(*open, [&](TsOpenDialogForm& form) { Type(form, "missing.dbu"); }));
    EXPECT_EQ(open->FileName(), (home / "Documents" / "missing.dbu").string());

    Run(*open, [&](TsOpenDialogForm& form) {
        Type(form, "*.txt");
        EXPECT_EQ(form.ModalResult(), ui::mrNone) << "a mask keeps the window open";
        EXPECT_EQ(form.FileListView->Mask(), "*.txt");
        // Folders are listed ahead of files, so the last item is the file the new mask let in.
        EXPECT_EQ(form.FileListView->ItemAt(form.FileListView->ItemCount() - 1)->Caption, "notes.txt");
        Type(form, "Updates");
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
        EXPECT_EQ(form.CurrentFolder(), (home / "Documents" / "Updates").string() + "/") << "a folder's name enters it";
    });

    // Refusals are warnings, and the window stays open.
    open->SetOptions(open->Options() | ui::ofPathMustExist | ui::ofFileMustExist);
    Boxes.clear();
    // One script can try both names because a refusal keeps the window open. The first name fails
    // on its folder and raises a single box, with the folder's path and without x.dbu.
    EXPECT_FALSE(Run(*open, [&](TsOpenDialogForm& form) {
        Type(form, "no-such-folder/x.dbu");
        Type(form, "gone.dbu");
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
    }));
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0].Text, (home / "Documents" / "no-such-folder").string() + "\r\nPath not found");
    EXPECT_EQ(Boxes[1].Text, (home / "Documents" / "gone.dbu").string() + "\r\nFile not found");
    EXPECT_EQ(Boxes[1].Icon, ui::MessageIcon::Warning);
    // With the create prompt Yes makes the file, and it is accepted.
    open->SetOptions(open->Options() | ui::ofCreatePrompt);
    // ofFileMustExist is still set from above, so a missing name would be refused without the
    // prompt. This test sets no hook of its own and relies on the boxes being answered Yes.
    EXPECT_TRUE(Run(*open, [&](TsOpenDialogForm& form) { Type(form, "made.dbu"); }));
    EXPECT_TRUE(fs::exists(home / "Documents" / "made.dbu"));
}

TEST_F(FileDialogTest, BackReturnsAndItsDropDownListsTheEarlierFolders)
{
    fs::create_directories(home / "Documents" / "Updates" / "2026");
    auto open = MainWindowDialog<TsOpenDialog>("OpenFile");
    Run(*open, [&](TsOpenDialogForm& form) {
        EXPECT_FALSE(form.BackBtn->Enabled());
        Type(form, "Updates");
        Type(form, "2026");
        ASSERT_EQ(form.History().size(), 3u);
        EXPECT_TRUE(form.BackBtn->Enabled());
        form.GoBack();
        EXPECT_EQ(form.CurrentFolder(), (home / "Documents" / "Updates").string() + "/");
        std::vector<std::string> visible;
        // The menu can hold items that are not visible, so the loop picks those a user would see.
        // From Updates that is Documents alone; 2026, just left, is not offered.
        for (int i = 0; i < form.HistMenu->Items()->Count(); ++i)
            if (form.HistMenu->Items()->Item(i)->Visible())
                visible.push_back(form.HistMenu->Items()->Item(i)->Caption());
        EXPECT_EQ(visible, (std::vector<std::string>{(home / "Documents").string() + "/"}));
        // Choosing it there goes back without a new history entry.
        form.HistMenu->Items()->Item(0)->Click();
        EXPECT_EQ(form.CurrentFolder(), (home / "Documents").string() + "/");
        EXPECT_EQ(form.History().size(), 2u);
        // Up one level, and the view styles.
        form.GoUp();
        EXPECT_EQ(form.CurrentFolder(), home.string() + "/");
        form.StepViewStyle();
        EXPECT_EQ(form.FileListView->ViewStyle(), ui::TViewStyle::vsReport);
        EXPECT_TRUE(form.PopupMenu1->Items()->Item(1)->Checked());
        EXPECT_FALSE(form.PopupMenu1->Items()->Item(0)->Checked());
    });
}

TEST_F(FileDialogTest, SelectingAndDoubleClicking)
{
    auto open = MainWindowDialog<TsOpenDialog>("OpenFile");
    EXPECT_TRUE(Run(*open, [&](TsOpenDialogForm& form) {
        form.FileListView->SetItemIndex(1); // old.dbu
        EXPECT_EQ(form.FileNameEdit->Text(), "old.dbu");
        form.FileListView->SetItemIndex(0); // Updates: the name stays
        EXPECT_EQ(form.FileNameEdit->Text(), "old.dbu");
        // The step before left the folder selected, so the file is chosen again for the double
        // click, which is raised through its handler without mouse events.
        form.FileListView->SetItemIndex(1);
        form.FileListView->OnDblClick(form.FileListView);
    }));
    EXPECT_EQ(open->FileName(), (home / "Documents" / "old.dbu").string());

    // A new folder, renamed in place onto a name that is taken: a warning.
    Boxes.clear();
    Run(*open, [&](TsOpenDialogForm& form) {
        // NewFolder goes straight into editing the new folder's name. The editor is asserted
        // because the lines after it use the pointer.
        form.NewFolder();
        ASSERT_NE(form.FileListView->Editor(), nullptr);
        form.FileListView->Editor()->SetText("Updates");
        form.AcceptClick(); // ends the edit, nothing else
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
    });
    EXPECT_TRUE(fs::is_directory(home / "Documents" / "New Folder"));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Rename to Updates failed");
    EXPECT_EQ(Boxes[0].Icon, ui::MessageIcon::Warning);
}

TEST_F(FileDialogTest, WithoutASkinThePlainDialogAnswers)
{
    manager->SetActive(false);
    auto open = MainWindowDialog<TsOpenDialog>("OpenFile");
    bool skinnedShown = false;
    // Run cannot serve here, since it waits for a TsOpenDialogForm. This handler takes the first
    // active window that is not a TTestForm, notes whether it is the skinned one and ends it with
    // Escape.
    Screen->SetIdleHandler([&]() {
        ui::TWinControl* window = ui::FindControl(win::GetActiveWindow());
        if (!window || window->Class().Name == "TTestForm")
            return false;
        skinnedShown = dynamic_cast<TsOpenDialogForm*>(window) != nullptr;
        KeyEvent(display::EventKind::KeyDown, win::VK_ESCAPE);
        KeyEvent(display::EventKind::KeyUp, win::VK_ESCAPE);
        Screen->SetIdleHandler(nullptr);
        return true;
    });
    EXPECT_FALSE(open->Execute());
    Screen->SetIdleHandler(nullptr);
    EXPECT_FALSE(skinnedShown);
}

} // namespace
} // namespace vorlin::skin
