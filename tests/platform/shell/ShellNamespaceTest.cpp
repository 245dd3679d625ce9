// The browser's tree over real folders (home is a folder of the test) and
// the kinds of pictures files get by their MIME types.
#include "platform/shell/FileTypes.h"
#include "platform/shell/ShellNamespace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace vorlin::shell {
namespace {

// Makes a home folder whose desktop folder is called Schreibtisch, so the tests show that its name
// comes from user-dirs.dirs and is not fixed. The folder is named after the process alone, so the
// tests of one run reuse the path and SetUp clears it first.
class ShellNamespaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = fs::temp_directory_path() / ("vorlin-tree-" + std::to_string(::getpid()));
        fs::remove_all(home);
        fs::create_directories(home / ".config");
        fs::create_directories(home / "Schreibtisch");
        fs::create_directories(home / "docs" / "inner");
        std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
        // Copied into a string before setenv changes the variable, as the pointer from getenv may
        // not survive that. The check is needed because a std::string must not be built from null.
        saved = std::getenv("HOME") ? std::getenv("HOME") : "";
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("HOME", saved.c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(home);
    }
    static std::vector<std::string> Names(const std::vector<FolderItem>& items)
    {
        std::vector<std::string> names;
        for (const FolderItem& item : items)
            names.push_back(item.Name);
        return names;
    }

    fs::path home;
    std::string saved;
};

TEST_F(ShellNamespaceTest, TheDesktopHoldsHomeTheDesktopFolderAndTheComputer)
{
    // The order is fixed even though sorting is asked for; by name, Computer would come first.
    const std::vector<FolderItem> top = ListItems(DesktopItem(), otFolders | otNonFolders, "", true);
    EXPECT_EQ(Names(top), (std::vector<std::string>{"Home", "Schreibtisch", "Computer"}));
    EXPECT_EQ(top[0].Where, Place::Home);
    EXPECT_EQ(top[1].Where, Place::DesktopFolder);
    EXPECT_TRUE(ListItems(DesktopItem(), otNonFolders, "", true).empty()) << "files only: none";
    const std::vector<FolderItem> drives = ListItems(ComputerItem(), otFolders, "", true);
    // Further drives depend on the machine, so only the first is checked, and it must exist before
    // it is indexed.
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives[0].Name, "File System");
    EXPECT_EQ(drives[0].Path, "/");
    // In home the desktop folder keeps its name and gets its mark.
    const std::vector<FolderItem> inHome = ListItems(ItemAt(home), otFolders, "", true);
    // .config is hidden and therefore missing. Sorting ignores letter case: by bytes, the capital
    // S would come before docs.
    EXPECT_EQ(Names(inHome), (std::vector<std::string>{"docs", "Schreibtisch"}));
    EXPECT_EQ(inHome[1].Where, Place::DesktopFolder);
}

TEST_F(ShellNamespaceTest, ChainsOfAncestors)
{
    // A chain runs from the desktop down to the item, through the nearest known place.
    // Schreibtisch hangs directly under Desktop although it lies in home on disk, and a path
    // outside home goes by way of Computer and File System.
    struct Case {
        fs::path item;
        std::vector<std::string> chain;
    } cases[] = {
        {home / "docs" / "inner", {"Desktop", "Home", "docs", "inner"}},
        {home / "Schreibtisch", {"Desktop", "Schreibtisch"}},
        {home, {"Desktop", "Home"}},
        {"/usr/share", {"Desktop", "Computer", "File System", "usr", "share"}},
        {"/", {"Desktop", "Computer", "File System"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(AncestorChain(ItemAt(c.item))), c.chain) << c.item;
    // The desktop is the top of the tree, so walking up by ParentOf ends here.
    EXPECT_FALSE(ParentOf(DesktopItem()));
    // A trailing slash does not make it another item.
    EXPECT_TRUE(SameItem(ItemAt(home / "docs/"), ItemAt(home / "docs")));
    EXPECT_FALSE(SameItem(DesktopItem(), ComputerItem()));
    // Here rfDesktop and rfMyComputer resolve to items, although as places they have no folder
    // path. rfDesktopDirectory gives the real folder instead.
    EXPECT_EQ(ResolveRootItem("rfDesktop").Where, Place::Desktop);
    EXPECT_EQ(ResolveRootItem("rfMyComputer").Where, Place::Computer);
    EXPECT_EQ(ResolveRootItem("rfDesktopDirectory").Path, home / "Schreibtisch");
    EXPECT_THROW(ResolveRootItem("rfControlPanel"), ShellError);
}

TEST_F(ShellNamespaceTest, PicturesByKind)
{
    // None of these files exist, so the kind comes from the name alone, whatever its letter case.
    // Without an extension, or with an unknown one, it is the plain File picture.
    struct Case {
        const char* name;
        IconKind kind;
    } cases[] = {
        {"notes.txt", IconKind::Text}, {"PHOTO.JPG", IconKind::Image}, {"song.mp3", IconKind::Audio},
        {"clip.mp4", IconKind::Video}, {"bundle.zip", IconKind::Archive}, {"paper.pdf", IconKind::Document},
        {"update.DBU", IconKind::Update}, {"db.mdb", IconKind::Database}, {"README", IconKind::File},
        {"strange.qqqzz", IconKind::File},
    };
    for (const Case& c : cases) {
        FolderItem item;
        item.Name = c.name;
        EXPECT_EQ(IconKindOf(item), c.kind) << c.name << " " << MimeTypeOf(c.name);
    }
    // Folders and known places get their picture by what they are: home is a folder as well, but
    // its own mark wins.
    EXPECT_EQ(IconKindOf(ItemAt(home / "docs")), IconKind::Folder);
    EXPECT_EQ(IconKindOf(ItemAt(home)), IconKind::Home);
    EXPECT_EQ(IconKindOf(ComputerItem()), IconKind::Computer);
    EXPECT_EQ(MimeTypeOf("notes.txt"), "text/plain");
}

} // namespace
} // namespace vorlin::shell
