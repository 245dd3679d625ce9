/*
 * Checks which path is chosen for the receiver base and which sample base is found, in a folder
 * tree of its own under the temporary directory. Each test places files, links or folders in that
 * tree, points the environment variables into it and compares the paths returned. The process id
 * in the root's name keeps test processes running side by side apart.
 */
#include "app/ReceiverBase.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace vorlin::app {
namespace {

namespace fs = std::filesystem;

class BaseLocationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("vorlin-location-" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left, since a stale
        // file could be found as a base.
        fs::remove_all(root);
        fs::create_directories(program);
        env.Set("HOME", (root / "home").string());
    }
    void TearDown() override { fs::remove_all(root); }
    void Put(const fs::path& file)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }
    fs::path root;
    // Repeats the expression from SetUp because members are initialized before SetUp gives root
    // its value. The two must stay the same.
    fs::path program = fs::temp_directory_path() / ("vorlin-location-" + std::to_string(::getpid())) / "opt/bin";
    testing::ScopedEnvironment env;
};

TEST_F(BaseLocationTest, TheVariableThenBesideTheProgramThenTheUsersDataFolder)
{
    const fs::path beside = program / "db.mdb", own = root / "data/vorlin/db.mdb",
                   defaultOwn = root / "home/.local/share/vorlin/db.mdb", named = root / "elsewhere/my.mdb";
    struct Case {
        const char* what;
        std::optional<std::string> variable, dataHome;
        enum { None, File, DanglingLink } besideIs;
        fs::path path;
        // The places tried, in order, up to the one chosen: a file beside the program ends the
        // search, so the data folder is not listed.
        std::vector<fs::path> looked;
    } const cases[] = {
        {"nothing there", std::nullopt, (root / "data").string(), Case::None, own, {beside, own}},
        {"default data folder", std::nullopt, std::nullopt, Case::None, defaultOwn, {beside, defaultOwn}},
        {"beside the program", std::nullopt, (root / "data").string(), Case::File, beside, {beside}},
        {"a link beside, even dangling", std::nullopt, (root / "data").string(), Case::DanglingLink, beside, {beside}},
        {"the variable wins", named.string(), (root / "data").string(), Case::File, named, {named}},
        {"an empty variable is unset", "", (root / "data").string(), Case::None, own, {beside, own}},
    };
    // Both variables and the file beside the program are set anew each time, so no case depends on
    // the one before.
    for (const Case& c : cases) {
        env.Set("VORLIN_DB", c.variable);
        env.Set("XDG_DATA_HOME", c.dataHome);
        // Removes a dangling link itself and does nothing when the path is absent.
        fs::remove(beside);
        if (c.besideIs == Case::File)
            Put(beside);
        else if (c.besideIs == Case::DanglingLink)
            fs::create_symlink(root / "gone.mdb", beside);
        const BaseLocation found = LocateBase(program);
        EXPECT_EQ(found.Path, c.path) << c.what;
        EXPECT_EQ(found.Looked, c.looked) << c.what;
    }
}

TEST_F(BaseLocationTest, TheSampleIsTheFirstInstalledOne)
{
    const fs::path a = root / "a", b = root / "b", nearby = root / "opt/share/vorlin/sample.mdb";
    env.Set("XDG_DATA_DIRS", a.string() + ":" + b.string());
    EXPECT_EQ(FindSampleBase(program), std::nullopt);
    fs::create_directories(a / "vorlin/sample.mdb"); // a folder of that name is no sample
    EXPECT_EQ(FindSampleBase(program), std::nullopt);
    Put(nearby);
    EXPECT_EQ(FindSampleBase(program), nearby); // share/vorlin beside the program's bin folder
    Put(b / "vorlin/sample.mdb");
    // The nearby sample still exists, so this shows that the data directories come before it.
    EXPECT_EQ(FindSampleBase(program), b / "vorlin/sample.mdb");
    // The folder has to go first, since a file cannot be created under its name.
    fs::remove_all(a / "vorlin/sample.mdb");
    Put(a / "vorlin/sample.mdb");
    // Both directories now hold a sample, and the one named first in XDG_DATA_DIRS wins.
    EXPECT_EQ(FindSampleBase(program), a / "vorlin/sample.mdb");
}

} // namespace
} // namespace vorlin::app
