// The shell list and the folder box on a skinned form of the headless
// display, browsing folders the tests make (home is a folder of the test).
#include "skin/shell/sShellComboBox.h"
#include "skin/shell/sShellListView.h"

#include "tests/skin/controls/SkinnedControlFixture.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace vorlin::skin {
namespace {

namespace fs = std::filesystem;

// Gives each test a home folder of its own with a small tree in "work", so that what the controls
// show does not depend on the user's files.
class ShellControlsTest : public testing::SkinnedControlTest {
protected:
    void SetUp() override
    {
        // The process id and the test name keep runs side by side apart, as in
        // vorlin-shell-1234-KeysGoIntoFoldersUpAndRefresh. Process ids come round again, so
        // leftovers under the same name are removed first.
        home = fs::temp_directory_path()
               / ("vorlin-shell-" + std::to_string(::getpid()) + "-"
                  + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
        fs::create_directories(home / ".config");
        // Copied into a string, because the pointer from getenv need not survive the setenv that
        // follows.
        savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        // Comes after the environment is changed, so that set-up code reading HOME already gets
        // the test's folder.
        SkinnedControlTest::SetUp();
        form->Show();
        folder = home / "work";
        fs::create_directories(folder / "zeta");
        fs::create_directories(folder / "Alpha");
        // The upper-case B.DBU tests matching and sorting without regard to case; abc.txt and
        // abcd.txt tell ? from *. The content is five bytes long, which the Size column is checked
        // against.
        for (const char* name : {"a.dbu", "B.DBU", "notes.txt", "app.log", "abc.txt", "abcd.txt", "report.txt"})
            std::ofstream(folder / name) << "hello";
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the base fixture goes while the home folder and its environment
        // are still in place.
        SkinnedControlTest::TearDown();
        ::setenv("HOME", savedHome.c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(home);
    }

    // Gives a list showing "work", which is nine items when no mask is set: two folders, then
    // seven files.
    TsShellListView* List()
    {
        auto* list = Add<TsShellListView>({10, 10, 380, 200});
        list->HandleNeeded();
        list->SetRoot(folder.string());
        return list;
    }
    static std::vector<std::string> Captions(TsShellListView* list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list->ItemCount(); ++i)
            out.push_back(list->ItemAt(i)->Caption);
        return out;
    }
    // The events enter at the display and name no control, so the focus has to be set for them to
    // reach the right one.
    void Key(ui::TWinControl* control, uint32_t vk)
    {
        control->SetFocus();
        KeyEvent(display::EventKind::KeyDown, vk);
        KeyEvent(display::EventKind::KeyUp, vk);
    }
    // Handles messages until the condition holds or two seconds have passed.
    bool Within2s(const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < end) {
            // Messages are handled before the condition is tested, so a refresh they bring is seen
            // in the same round. When the condition is expected to stay false, the call takes the
            // full two seconds.
            App->ProcessMessages();
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    fs::path home, folder;
    std::string savedHome;
};

TEST_F(ShellControlsTest, TheMaskTakesFilesFoldersComeFirst)
{
    TsShellListView* list = List();
    // Masks apply to files alone, so both folders show in all cases. Case is ignored: *.dbu also
    // takes B.DBU, and B.DBU sorts after app.log. In a?c.txt the ? stands for exactly one
    // character, which leaves abcd.txt out.
    struct Case {
        const char* mask;
        std::vector<std::string> shown;
    } cases[] = {
        {"*.dbu", {"Alpha", "zeta", "a.dbu", "B.DBU"}},
        {"a?c.txt", {"Alpha", "zeta", "abc.txt"}},
        {"*.txt;*.log", {"Alpha", "zeta", "abc.txt", "abcd.txt", "app.log", "notes.txt", "report.txt"}},
        {"", {"Alpha", "zeta", "a.dbu", "abc.txt", "abcd.txt", "app.log", "B.DBU", "notes.txt", "report.txt"}},
    };
    for (const Case& c : cases) {
        list->SetMask(c.mask);
        EXPECT_EQ(Captions(list), c.shown) << c.mask;
    }
    bool asked = false;
    list->OnAddFolder = [&](ui::TComponent*, TcvShellFolder* f, bool& canAdd) {
        asked = true;
        canAdd = f->IsFolder();
    };
    // Items are offered to the handler while the list is filled, so it has to be filled again. The
    // mask is empty by now; whatever is missing was refused by the handler.
    list->Populate();
    EXPECT_TRUE(asked);
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"Alpha", "zeta"})) << "OnAddFolder refuses the files";
}

TEST_F(ShellControlsTest, NamesByTheExtensionRuleAndTheDetailColumns)
{
    TsShellListView* list = List();
    // Two folders and the one matching file remain, so index 2 is the file throughout this test.
    list->SetMask("report.txt");
    ASSERT_EQ(list->ItemCount(), 3);
    EXPECT_EQ(list->ItemAt(2)->Caption, "report.txt");
    // The captions change at once, without a call to Refresh.
    list->SetShowExt(shell::ShowExtension::seHide);
    EXPECT_EQ(list->ItemAt(2)->Caption, "report");
    EXPECT_EQ(list->ItemAt(0)->Caption, "Alpha");

    std::vector<std::string> titles;
    for (int i = 0; i < list->Columns()->Count(); ++i)
        titles.push_back((*list->Columns())[i]->Caption());
    EXPECT_EQ(titles, (std::vector<std::string>{"Name", "Size", "Type", "Modified"}));
    EXPECT_EQ((*list->Columns())[1]->Alignment(), ui::TAlignment::taRightJustify);
    EXPECT_GT((*list->Columns())[0]->Width(), (*list->Columns())[1]->Width());
    const ui::TListItem* file = list->ItemAt(2);
    // The Name column is the caption itself, so four columns leave three sub-items: size, type and
    // date.
    ASSERT_EQ(file->SubItems.size(), 3u);
    EXPECT_EQ(file->SubItems[0], "5");
    EXPECT_EQ(file->SubItems[1], "txt");
    // The date depends on the run, so its length is all that is checked.
    EXPECT_EQ(file->SubItems[2].size(), 16u) << file->SubItems[2];
    EXPECT_EQ(list->ItemAt(0)->SubItems, (std::vector<std::string>{"", "", ""})) << "folders have no size or date";
    const int fileImage = list->ItemAt(2)->ImageIndex;
    EXPECT_NE(fileImage, list->ItemAt(0)->ImageIndex) << "a file and a folder look different";

    // Made outside the list, so nobody has loaded its column details. Asking for them has to throw
    // and name the item instead of returning empty columns.
    TcvShellFolder fresh(nullptr, shell::ItemAt(folder / "report.txt"));
    try {
        fresh.Details();
        ADD_FAILURE() << "details before they were loaded";
    } catch (const shell::ShellError& e) {
        EXPECT_STREQ(e.what(), "report.txt: Missing call to LoadColumnDetails");
    }
}

TEST_F(ShellControlsTest, NewFoldersAndRenamingInPlace)
{
    fs::create_directories(home / "empty");
    auto* list = Add<TsShellListView>({10, 10, 380, 200});
    list->HandleNeeded();
    list->SetRoot((home / "empty").string());
    // Creates the folder on disk, selects it and opens the editor on its caption.
    list->CreateNewFolder();
    ASSERT_NE(list->Editor(), nullptr) << "renaming starts at once";
    // Cancels the renaming, not the creation: the folder stays. The second call therefore finds
    // "New Folder" taken and moves on to "New Folder(2)".
    list->EndEdit(false);
    list->CreateNewFolder();
    EXPECT_TRUE(fs::is_directory(home / "empty" / "New Folder"));
    EXPECT_TRUE(fs::is_directory(home / "empty" / "New Folder(2)"));
    ASSERT_NE(list->SelectedFolder(), nullptr);
    EXPECT_EQ(list->SelectedFolder()->Item().Name, "New Folder(2)");

    // The open editor takes a new name.
    ASSERT_NE(list->Editor(), nullptr);
    list->Editor()->SetText("Receivers");
    list->EndEdit(true);
    EXPECT_TRUE(fs::is_directory(home / "empty" / "Receivers"));
    // Renaming moves the folder, so the old name must be gone.
    EXPECT_FALSE(fs::exists(home / "empty" / "New Folder(2)"));
    EXPECT_EQ(list->ItemAt(list->ItemIndex())->Caption, "Receivers");

    // A name that is taken is refused, and nothing is overwritten.
    list->EditCaption(list->ItemIndex());
    // This name still belongs to the first folder made above.
    list->Editor()->SetText("New Folder");
    try {
        list->EndEdit(true);
        ADD_FAILURE() << "renaming over an existing folder";
    } catch (const ui::Exception& e) {
        EXPECT_STREQ(e.what(), "Rename to New Folder failed");
    }
    // The refused folder keeps its name on disk.
    EXPECT_TRUE(fs::is_directory(home / "empty" / "Receivers"));
    EXPECT_EQ(list->Editor(), nullptr) << "the editor is gone after a refusal";

    // With the extension hidden the edited name keeps the file's extension.
    std::ofstream(home / "empty" / "report.txt") << "x";
    list->SetShowExt(shell::ShowExtension::seHide);
    // The file was written behind the list's back and auto refresh was not switched on, so the
    // list has to be told.
    list->Refresh();
    int report = -1;
    // Looked up by caption, as its place depends on the sorting.
    for (int i = 0; i < list->ItemCount(); ++i)
        if (list->ItemAt(i)->Caption == "report")
            report = i;
    ASSERT_GE(report, 0);
    list->EditCaption(report);
    list->Editor()->SetText("summary");
    list->EndEdit(true);
    // The user typed "summary" over "report"; the hidden .txt is put back.
    EXPECT_TRUE(fs::exists(home / "empty" / "summary.txt"));
}

TEST_F(ShellControlsTest, KeysGoIntoFoldersUpAndRefresh)
{
    // Gives Alpha something to show once the list has gone into it.
    fs::create_directories(folder / "Alpha" / "inner");
    TsShellListView* list = List();
    list->SetItemIndex(0); // Alpha
    Key(list, win::VK_RETURN);
    EXPECT_EQ(list->RootFolder()->PathName(), folder / "Alpha");
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"inner"}));
    // Four steps up follow: from Alpha to work, to home, to the desktop, and then no further.
    Key(list, win::VK_BACK);
    EXPECT_EQ(list->RootFolder()->PathName(), folder);
    Key(list, win::VK_BACK);
    EXPECT_EQ(list->RootFolder()->Item().Where, shell::Place::Home) << "up from a folder in home";
    Key(list, win::VK_BACK);
    EXPECT_EQ(list->RootFolder()->Item().Where, shell::Place::Desktop);
    EXPECT_EQ(Captions(list).back(), "Computer");
    Key(list, win::VK_BACK);
    EXPECT_EQ(list->RootFolder()->Item().Where, shell::Place::Desktop) << "the desktop is the top";

    // F5 lists again and keeps the selection while it is not the last item.
    list->SetRoot(folder.string());
    list->SetItemIndex(3);
    std::ofstream(folder / "new.txt") << "x";
    Key(list, win::VK_F5);
    // The nine items of the folder and new.txt.
    EXPECT_EQ(list->ItemCount(), 10);
    // Index 3 is abc.txt before and after: new.txt sorts in behind B.DBU, further down.
    EXPECT_EQ(list->ItemIndex(), 3);
    list->SetItemIndex(9);
    Key(list, win::VK_F5);
    EXPECT_EQ(list->ItemIndex(), -1) << "the last item is not selected again";

    // A folder that is gone says so instead of showing an empty list.
    list->SetPathFromItem(shell::ItemAt(folder / "Alpha" / "inner"));
    // Removed while it is still the root, so the list cannot know before it reads the folder
    // again.
    fs::remove_all(folder / "Alpha" / "inner");
    try {
        list->Refresh();
        ADD_FAILURE() << "listing a folder that is gone";
    } catch (const ui::Exception& e) {
        // Searched for within the message, so that text after the path is allowed.
        EXPECT_NE(std::string(e.what()).find("Cannot read the folder " + (folder / "Alpha" / "inner").string()),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(ShellControlsTest, RootsThatNameNoFolderKeepTheOldOne)
{
    TsShellListView* list = List();
    // A special name without a folder, a path that does not exist, and empty text. All are refused
    // before anything changes: the root text and the folder object both stay as they were.
    for (const char* bad : {"rfPrinters", "/no/such/folder", ""}) {
        try {
            list->SetRoot(bad);
            ADD_FAILURE() << bad;
        } catch (const ui::Exception& e) {
            EXPECT_STREQ(e.what(), "Error Setting Path") << bad;
        }
        EXPECT_EQ(list->Root(), folder.string()) << bad;
        EXPECT_EQ(list->RootFolder()->PathName(), folder) << bad;
    }
    list->SetRoot("rfMyComputer");
    EXPECT_EQ(Captions(list).front(), "File System");
}

TEST_F(ShellControlsTest, ChangesByAnotherProcessAreShown)
{
    TsShellListView* list = List();
    list->SetAutoRefresh(true);
    // The watch must be running before the file is made, or the change could slip in ahead of it
    // and go unnoticed.
    ASSERT_TRUE(Within2s([&] { return list->Watching(); }));
    const int before = list->ItemCount();
    // A shell command makes the change in another process; the single quotes keep the path in one
    // piece.
    ASSERT_EQ(std::system(("touch '" + (folder / "made.dbu").string() + "'").c_str()), 0);
    EXPECT_TRUE(Within2s([&] { return list->ItemCount() == before + 1; }));
    ASSERT_EQ(std::system(("rm '" + (folder / "made.dbu").string() + "' '" + (folder / "a.dbu").string() + "'").c_str()), 0);
    // Removing made.dbu brings the count back to the start, and removing a.dbu takes it one below.
    // Waiting for the final count allows the two removals to be reported together or apart.
    EXPECT_TRUE(Within2s([&] { return list->ItemCount() == before - 1; }));
    // The listed folder itself removed: the list shows the nearest one left.
    list->SetPathFromItem(shell::ItemAt(folder / "zeta"));
    ASSERT_TRUE(Within2s([&] { return list->Watching(); }));
    fs::remove_all(folder / "zeta");
    EXPECT_TRUE(Within2s([&] { return list->RootFolder()->PathName() == folder; }));
    list->SetAutoRefresh(false);
    std::ofstream(folder / "quiet.txt") << "x";
    // Read after the file was written but before messages are handled again, so a late refresh
    // would show up as a different count.
    const int now = list->ItemCount();
    EXPECT_FALSE(Within2s([&] { return list->ItemCount() != now; })) << "no refresh once switched off";
}

TEST_F(ShellControlsTest, TheFolderBoxShowsTheChainOfAncestors)
{
    fs::create_directories(folder / "Alpha" / "inner");
    auto* box = Add<TsShellComboBox>({10, 220, 300, 244});
    box->HandleNeeded();
    // Reads the box afresh on each call, since choosing a folder changes its items.
    auto captionsAndLevels = [&] {
        std::vector<std::pair<std::string, int>> out;
        for (int i = 0; i < box->FolderCount(); ++i)
            out.emplace_back((*box->Items())[i], box->Folders(i)->Level());
        return out;
    };
    auto items = captionsAndLevels();
    // A lower limit, because the number of drives depends on the machine.
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items[0], std::make_pair(std::string("Desktop"), 0));
    EXPECT_EQ(items[1], std::make_pair(std::string("Home"), 1));
    EXPECT_EQ(items[2], std::make_pair(std::string("Computer"), 1));
    EXPECT_EQ(items[3], std::make_pair(std::string("File System"), 2)) << "the drives below the computer";
    EXPECT_TRUE(box->IsRootSelected());
    EXPECT_EQ(box->Path(), "");

    // Puts the chain of ancestors below Home, one level deeper per folder: work 2, Alpha 3, inner
    // 4. Computer moves down behind the branch.
    box->SelectFolder(shell::ItemAt(folder / "Alpha" / "inner"));
    items = captionsAndLevels();
    EXPECT_EQ(items[1], std::make_pair(std::string("Home"), 1));
    EXPECT_EQ(items[2], std::make_pair(std::string("work"), 2));
    EXPECT_EQ(items[3], std::make_pair(std::string("Alpha"), 3));
    EXPECT_EQ(items[4], std::make_pair(std::string("inner"), 4));
    EXPECT_EQ(items[5].first, "Computer");
    EXPECT_EQ(box->ItemIndex(), 4);
    // A path from the box ends with a slash, unlike the root path of the list.
    EXPECT_EQ(box->Path(), (folder / "Alpha" / "inner").string() + "/");
    EXPECT_FALSE(box->IsRootSelected());
    // The indent grows evenly with the level: item 4 is at level 4 and item 1 at level 1.
    EXPECT_EQ(box->ItemIndent(4), 4 * box->ItemIndent(1));
    ASSERT_NE(box->ItemPicture(4), nullptr);

    try {
        box->SetPath("/no/such/folder");
        ADD_FAILURE();
    } catch (const ui::Exception& e) {
        EXPECT_STREQ(e.what(), "Error setting path: \"/no/such/folder\"");
    }
    // The root already ends with a slash and gets no second one. Its item is found through the
    // selection, as its place in the list is not fixed.
    box->SetPath("/");
    EXPECT_EQ(box->Path(), "/");
    EXPECT_EQ((*box->Items())[box->ItemIndex()], "File System");
}

TEST_F(ShellControlsTest, TheBoxAndTheListFollowEachOther)
{
    TsShellListView* list = List();
    auto* box = Add<TsShellComboBox>({10, 220, 300, 244});
    box->HandleNeeded();
    // Set on the list alone; the box learns its partner from this call.
    list->SetShellComboBox(box);
    EXPECT_EQ(box->ShellListView(), list);

    list->SetPathFromItem(shell::ItemAt(folder / "zeta"));
    EXPECT_EQ(box->Path(), (folder / "zeta").string() + "/");
    // Choosing "work" in the box (a user's choice) takes the list there and
    // folds the branch below it away.
    box->SetFocus();
    // The items are Desktop, Home, work and zeta, so one step up from zeta lands on work. Sending
    // the key through the display makes it a user's choice.
    ASSERT_EQ((*box->Items())[3], "zeta");
    KeyEvent(display::EventKind::KeyDown, win::VK_UP);
    KeyEvent(display::EventKind::KeyUp, win::VK_UP);
    EXPECT_EQ(box->Path(), (folder).string() + "/");
    EXPECT_EQ(list->RootFolder()->PathName(), folder);
    EXPECT_EQ(box->FolderCount(), 4 + int(shell::Drives().size())) << "Desktop, Home, work, Computer, drives";

    // The list must drop its pointer when the box dies, or the next change of folder would reach a
    // deleted control.
    delete box;
    EXPECT_EQ(list->ShellComboBox(), nullptr);
    list->SetPathFromItem(shell::ItemAt(folder / "Alpha")); // no box to tell
}

} // namespace
} // namespace vorlin::skin
