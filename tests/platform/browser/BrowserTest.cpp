#include "platform/browser/Browser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace vorlin::browser {
namespace {

namespace fs = std::filesystem;
using Commands = std::vector<std::vector<std::string>>;

TEST(Browser, CommandsFromTheBrowserVariable)
{
    const std::string url = "http://vesk.example/f?a=1&b=%41";
    struct Case {
        const char* Variable;
        Commands Expected;
    } cases[] = {
        {nullptr, {{"xdg-open", url}}},
        {"", {{"xdg-open", url}}},
        {"firefox", {{"firefox", url}, {"xdg-open", url}}},
        {"firefox -new-window %s", {{"firefox", "-new-window", url}, {"xdg-open", url}}},
        {"w3m:lynx", {{"w3m", url}, {"lynx", url}, {"xdg-open", url}}},
        {" :: chromium  --app=%s ;rm :", {{"chromium", "--app=" + url, ";rm"}, {"xdg-open", url}}},
        {"echo 100%% %s%s", {{"echo", "100%", url + url}, {"xdg-open", url}}},
        {"open '%s'", {{"open", "'" + url + "'"}, {"xdg-open", url}}}, // words, not shell quoting
        {"a%", {{"a%", url}, {"xdg-open", url}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BrowserCommands(url, c.Variable), c.Expected) << (c.Variable ? c.Variable : "(unset)");
}

// Fake browsers in a folder of their own: each writes its arguments to a log.
class BrowserStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("vorlin-browser-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        // Only the fake browsers can be found, xdg-open among them when a test writes one.
        ::setenv("PATH", folder.c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("PATH", savedPath.c_str(), 1);
        ::unsetenv("BROWSER");
        fs::remove_all(folder);
    }

    void Fake(const std::string& name)
    {
        const fs::path script = folder / name;
        std::ofstream(script) << "#!/bin/sh\nprintf '%s|' " << name << " \"$@\" >> '" << (folder / "log").string()
                              << "'\necho >> '" << (folder / "log").string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
    }

    std::string Logged()
    {
        for (int i = 0; i < 100; ++i) {
            std::ifstream in(folder / "log");
            std::string line;
            if (std::getline(in, line))
                return line;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return {};
    }

    fs::path folder;
    std::string savedPath;
};

TEST_F(BrowserStartTest, TheFirstCommandThatStartsWins)
{
    Fake("second");
    Fake("xdg-open");
    ::setenv("BROWSER", "missing-browser %s:second --tab %s:xdg-open", 1);
    Open("vesk.example/forum.php");
    EXPECT_EQ(Logged(), "second|--tab|http://vesk.example/forum.php|");
}

TEST_F(BrowserStartTest, XdgOpenLastAndAnErrorWhenNothingStarts)
{
    Fake("xdg-open");
    ::setenv("BROWSER", "missing-one:missing-two", 1);
    Open("https://vesk.example");
    EXPECT_EQ(Logged(), "xdg-open|https://vesk.example|");

    fs::remove(folder / "xdg-open");
    try {
        Open("vesk.example");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        const std::string text = e.what();
        for (const char* named : {"could not be started", "missing-one", "missing-two", "xdg-open"})
            EXPECT_NE(text.find(named), std::string::npos) << text;
    }
}

} // namespace
} // namespace vorlin::browser
