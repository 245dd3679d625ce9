// The folder model on real folders made by the tests.
#include "platform/shell/FolderModel.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlin::shell {
namespace {

// Gives each test an empty folder of its own, named after the process and the test so that
// parallel runs stay apart. Files and Names work inside it, and Names keeps the order in which
// ListFolder returns the items.
class FolderModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path()
                 / ("vorlin-shell-" + std::to_string(::getpid()) + "-"
                    + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        // Without the owner's rights the folder could not be emptied. Errors are ignored here and
        // below, so that cleaning up never throws.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder, ignored);
    }
    void Files(std::initializer_list<const char*> names)
    {
        // The name is also the content, which makes a file's size equal to the length of its name
        // in bytes.
        for (const char* n : names)
            std::ofstream(folder / n) << n;
    }
    std::vector<std::string> Names(uint32_t types, std::string_view mask, bool sorted = true)
    {
        std::vector<std::string> out;
        for (const FolderItem& item : ListFolder(folder, types, mask, sorted))
            out.push_back(item.Name);
        return out;
    }
    fs::path folder;
};

TEST(MaskTest, WordsMatchByTheGrammar)
{
    // One matching word of a list split by semicolons is enough, and a mask without words takes
    // everything. A star may stand for nothing: "a*bc*bc" takes "abcbc" as a, bc, bc with both
    // stars empty, while "abc" has just one bc to give. A question mark needs exactly one
    // character. Letter case is ignored in Cyrillic too.
    struct Case {
        const char* mask;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.dbu", "update.dbu", true},
        {"*.dbu", "UPDATE.DBU", true},
        {"*.dbu", "update.dbu.bak", false},
        {"a?c.txt", "ABC.TXT", true},
        {"a?c.txt", "abcd.txt", false},
        {"a?c.txt", "ac.txt", false},
        {"*.txt;*.log", "run.log", true},
        {"*.txt;*.log", "run.txt", true},
        {"*.txt;*.log", "run.dat", false},
        {"", "anything", true},
        {";", "anything", true},
        {"*", "", true},
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "aXcYb", false},
        {"a*bc*bc", "abcbc", true},
        {"a*bc*bc", "abc", false}, // the pieces may not overlap the tail
        {"обновление*.dbu", "ОБНОВЛЕНИЕ-1.DBU", true},
        {"*.DBU", "Ёлка.dbu", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesMask(c.mask, c.name), c.matches) << c.mask << " ~ " << c.name;
}

TEST_F(FolderModelTest, AMaskListsEveryFolderAndOnlyTheFilesItTakes)
{
    Files({"b.dbu", "A.DBU", "notes.txt", "run.log", "archive.zip", ".hidden.dbu"});
    fs::create_directory(folder / "zeta");
    fs::create_directory(folder / "Alpha");
    fs::create_directory(folder / ".config");
    // Leaves out otHidden, so .config and .hidden.dbu stay away from the listings below, although
    // the latter fits the mask. They appear once otHidden is added.
    const uint32_t all = otFolders | otNonFolders;
    // The mask applies to files alone: Alpha and zeta are listed although neither ends in .dbu.
    EXPECT_EQ(Names(all, "*.dbu"), (std::vector<std::string>{"Alpha", "zeta", "A.DBU", "b.dbu"}));
    EXPECT_EQ(Names(all, "*.txt;*.log"), (std::vector<std::string>{"Alpha", "zeta", "notes.txt", "run.log"}));
    // An empty mask takes every file; folders first, each group by name whatever the letter case.
    EXPECT_EQ(Names(all, ""),
              (std::vector<std::string>{"Alpha", "zeta", "A.DBU", "archive.zip", "b.dbu", "notes.txt", "run.log"}));
    EXPECT_EQ(Names(otFolders, "*.dbu"), (std::vector<std::string>{"Alpha", "zeta"}));
    EXPECT_EQ(Names(otNonFolders, "*.dbu"), (std::vector<std::string>{"A.DBU", "b.dbu"}));
    EXPECT_EQ(Names(all | otHidden, "*.dbu"),
              (std::vector<std::string>{".config", "Alpha", "zeta", ".hidden.dbu", "A.DBU", "b.dbu"}));
}

TEST_F(FolderModelTest, ItemsKnowTheirKindSizeAndShownName)
{
    Files({"report.txt", "pack.zip", "README"});
    const std::vector<FolderItem> items = ListFolder(folder, otFolders | otNonFolders, "", true);
    ASSERT_EQ(items.size(), 3u);
    for (const FolderItem& item : items) {
        EXPECT_FALSE(item.Folder);
        // "report.txt" was written with its own name as content, so its size is 10.
        EXPECT_EQ(item.Size, item.Name.size());
        EXPECT_TRUE(item.Modified.has_value());
        EXPECT_TRUE(item.CanRename);
    }
    // DisplayName works on the name alone, so these items need no file on disk. A name without an
    // extension, like README, stays whole even under seHide.
    struct Case {
        const char* name;
        ShowExtension show;
        const char* shown;
    } cases[] = {{"report.txt", ShowExtension::seHide, "report"},
                 {"report.txt", ShowExtension::seSystem, "report.txt"},
                 {"report.txt", ShowExtension::seShow, "report.txt"},
                 {"README", ShowExtension::seHide, "README"}};
    for (const Case& c : cases) {
        FolderItem item;
        item.Name = c.name;
        EXPECT_EQ(DisplayName(item, c.show), c.shown) << c.name;
    }
    // The archive rule: a .zip folder is a folder only when archives are shown as folders.
    fs::create_directory(folder / "photos.ZIP");
    // The extension counts in either letter case. pack.zip below is a plain file, so the archive
    // flag cannot make it a folder.
    EXPECT_TRUE(IsFolder(folder / "photos.ZIP", true));
    EXPECT_FALSE(IsFolder(folder / "photos.ZIP", false));
    EXPECT_FALSE(IsFolder(folder / "pack.zip", true));
}

TEST_F(FolderModelTest, NewFoldersAreNumberedAndRenamesRefuseWhatTheyCannotDo)
{
    // Each call really creates its folder, which is why the next one finds the name taken and
    // counts on. Numbering starts at 2: there is no "New Folder(1)".
    EXPECT_EQ(CreateNewFolder(folder).filename(), "New Folder");
    EXPECT_EQ(CreateNewFolder(folder).filename(), "New Folder(2)");
    EXPECT_EQ(CreateNewFolder(folder).filename(), "New Folder(3)");
    Files({"a.txt", "b.txt"});
    EXPECT_EQ(RenameItem(folder / "a.txt", "c.txt"), folder / "c.txt");
    EXPECT_TRUE(fs::exists(folder / "c.txt"));
    // The first name is taken, the second is empty, and the others would lead out of the folder or
    // into another one. A refusal must leave c.txt in place, since the next round tries to rename
    // it again.
    for (const char* bad : {"b.txt", "", "../escape.txt", "sub/x.txt", ".."}) {
        try {
            RenameItem(folder / "c.txt", bad);
            ADD_FAILURE() << "renamed to " << bad;
        } catch (const ShellError& e) {
            // The refused name is quoted as given, so the empty one leaves two spaces in a row.
            EXPECT_EQ(std::string(e.what()), std::string("Rename to ") + bad + " failed");
        }
    }
    EXPECT_TRUE(fs::exists(folder / "b.txt")) << "nothing was overwritten";
}

TEST_F(FolderModelTest, AFolderThatCannotBeReadSaysSo)
{
    Files({"plain.txt"});
    for (const fs::path& bad : {folder / "missing", folder / "plain.txt"}) {
        try {
            ListFolder(bad, otFolders | otNonFolders, "", true);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const ShellError& e) {
            // rfind with position 0 matches only at the start, so the result is 0 exactly when the
            // message begins with this text. The system's reason after the colon is left open.
            EXPECT_EQ(std::string(e.what()).rfind("Cannot read the folder " + bad.string() + ": ", 0), 0u) << e.what();
        }
    }
    // Permission bits do not stop root, so the locked folder would be listed without an error. The
    // checks above hold for root too and have already run.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every folder";
    fs::create_directory(folder / "locked");
    fs::permissions(folder / "locked", fs::perms::none);
    try {
        ListFolder(folder / "locked", otFolders | otNonFolders, "", true);
        ADD_FAILURE() << "no error";
    } catch (const ShellError& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot read the folder"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("locked"), std::string::npos) << e.what();
    }
    // TearDown gives rights back to the outer folder alone, so this one has to be opened here or
    // it could not be removed.
    fs::permissions(folder / "locked", fs::perms::owner_all);
}

TEST_F(FolderModelTest, RootsResolveToTheirFoldersOrFailAsTheyShould)
{
    // With these variables the lookups stay inside the test's folder and do not depend on the
    // settings of whoever runs the tests.
    testing::ScopedEnvironment env;
    env.Set("HOME", folder.string());
    env.Set("XDG_CONFIG_HOME", (folder / "config").string());
    env.Set("XDG_DATA_HOME", (folder / "data").string());
    fs::create_directories(folder / "config");
    // $HOME stands literally in the file and is replaced when it is read. An absolute entry is
    // taken as it is, even though /elsewhere/desk need not exist.
    std::ofstream(folder / "config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                            "XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n"
                                                            "XDG_DESKTOP_DIR=\"/elsewhere/desk\"\n";
    // Templates has no entry in the file and falls back to a folder under HOME. The fonts follow
    // the data folder. rfDesktop and rfMyComputer are places without a path, which is an empty
    // result and not an error.
    struct Case {
        RootFolder root;
        std::optional<fs::path> path;
    } cases[] = {
        {RootFolder::rfPersonal, folder / "Документы"},
        {RootFolder::rfDesktopDirectory, fs::path("/elsewhere/desk")},
        {RootFolder::rfTemplates, folder / "Templates"},
        {RootFolder::rfAppData, folder / "data"},
        {RootFolder::rfFonts, folder / "data" / "fonts"},
        {RootFolder::rfDesktop, std::nullopt},
        {RootFolder::rfMyComputer, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RootFolderPath(c.root), c.path) << int(c.root);
    // Unlike the two places without a path, these roots throw, so a caller has to be ready for
    // both outcomes.
    for (RootFolder missing : {RootFolder::rfControlPanel, RootFolder::rfPrinters, RootFolder::rfNetwork}) {
        try {
            RootFolderPath(missing);
            ADD_FAILURE() << int(missing);
        } catch (const ShellError& e) {
            EXPECT_STREQ(e.what(), "Error Setting Path");
        }
    }
    EXPECT_EQ(RootFolderNamed("rfPersonal"), RootFolder::rfPersonal);
    // Root names are compared with their letter case, and an unknown one gives nullopt instead of
    // an exception.
    EXPECT_EQ(RootFolderNamed("rfpersonal"), std::nullopt);
    // The path comes back normalised, with "config/.." folded away, and "~" stands for HOME.
    EXPECT_EQ(ResolveRoot(folder.string() + "/config/.."), folder);
    EXPECT_EQ(ResolveRoot("~"), folder);
    EXPECT_THROW(ResolveRoot((folder / "nowhere").string()), ShellError);
    EXPECT_THROW(ResolveRoot(""), ShellError);
}

} // namespace
} // namespace vorlin::shell
