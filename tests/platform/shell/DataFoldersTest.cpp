/*
 * Checks that the user and system data folders follow the environment variables set for each case,
 * and that the program folder is the one with the running test binary.
 */
#include "platform/shell/DataFolders.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>


namespace vorlin::shell {
namespace {

namespace fs = std::filesystem;

TEST(DataFoldersTest, FollowTheVariablesAndTheirDefaults)
{
    using Folders = std::vector<fs::path>;
    // An unset variable (nullopt) and an empty one both lead to the defaults, the user's being
    // built from HOME. If dropping relative entries leaves nothing, as with "only/relative", the
    // system defaults apply too.
    struct Case {
        std::optional<std::string> dataHome, dataDirs;
        fs::path user;
        Folders system;
    } const cases[] = {
        {std::nullopt, std::nullopt, "/home/tester/.local/share", {"/usr/local/share", "/usr/share"}},
        {"", "", "/home/tester/.local/share", {"/usr/local/share", "/usr/share"}},
        {"/data/me", "/opt/share:/usr/share", "/data/me", {"/opt/share", "/usr/share"}},
        // Relative entries are ignored; empty ones too.
        {"relative/share", "relative:/opt/a::/opt/b:", "/home/tester/.local/share", {"/opt/a", "/opt/b"}},
        {std::nullopt, "only/relative", "/home/tester/.local/share", {"/usr/local/share", "/usr/share"}},
        {"/с пробелом/данные", "/a b/share", "/с пробелом/данные", {"/a b/share"}},
    };
    testing::ScopedEnvironment env;
    env.Set("HOME", "/home/tester");
    for (const Case& c : cases) {
        env.Set("XDG_DATA_HOME", c.dataHome);
        env.Set("XDG_DATA_DIRS", c.dataDirs);
        const std::string what = c.dataHome.value_or("(unset)") + " | " + c.dataDirs.value_or("(unset)");
        EXPECT_EQ(UserDataFolder(), c.user) << what;
        EXPECT_EQ(SystemDataFolders(), c.system) << what;
    }
}

TEST(DataFoldersTest, TheProgramFolderHoldsTheRunningProgram)
{
    const fs::path folder = ProgramFolder();
    // This is the file name of the test executable, so renaming that breaks the test.
    EXPECT_TRUE(fs::exists(folder / "shell_tests")) << folder;
}

} // namespace
} // namespace vorlin::shell
