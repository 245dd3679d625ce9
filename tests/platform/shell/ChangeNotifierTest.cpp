// The change notifier on real folders, changed by other processes and
// threads, its reports run on the user-interface thread of a headless
// window system.
#include "platform/display/HeadlessDisplay.h"
#include "platform/shell/ChangeNotifier.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace vorlin::shell {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Gives each test its own folder with the subfolders a and b, and makes the test's thread the
// user-interface thread. Reports passed through win::Synchronize run while that thread handles
// messages, so a test sees them only by calling PumpUntil.
class ChangeNotifierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::Initialize(std::make_unique<display::HeadlessDisplay>(gfx::Size{640, 480}));
        folder = fs::temp_directory_path()
                 / ("vorlin-notify-" + std::to_string(::getpid()) + "-"
                    + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "a");
        fs::create_directories(folder / "b");
    }
    void TearDown() override
    {
        win::Shutdown();
        fs::remove_all(folder);
    }
    // Handles what the user-interface thread is sent, until done or the time is up.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 3000ms)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        // The queue is emptied before done is asked, so done sees the effect of the reports just
        // run. A condition that stays false turns the call into pumping for a fixed time.
        while (std::chrono::steady_clock::now() < end) {
            win::MSG msg;
            while (win::PeekMessage(msg, true))
                win::DispatchMessage(msg);
            if (done())
                return true;
            std::this_thread::sleep_for(5ms);
        }
        // A last look, as done may have turned true during the final sleep.
        return done();
    }
    fs::path folder;
};

TEST_F(ChangeNotifierTest, ChangesByAnotherProcessAreReportedOnTheInterfaceThread)
{
    std::atomic<int> reports = 0;
    bool onInterfaceThread = true;
    const std::thread::id ui = std::this_thread::get_id();
    ChangeNotifier n(folder / "a", nfFileNameChange | nfDirNameChange, [&] {
        // Once false, the flag stays false, so a single report on a wrong thread is enough to fail
        // the test.
        onInterfaceThread = onInterfaceThread && std::this_thread::get_id() == ui;
        ++reports;
    }, win::Synchronize);
    // A change made before the watch has begun could go unnoticed.
    ASSERT_TRUE(PumpUntil([&] { return n.Watching(); }));
    const std::string file = (folder / "a" / "made elsewhere.dbu").string();
    // The single quotes keep the file name, which contains a space, in one piece for the shell.
    ASSERT_EQ(std::system(("touch '" + file + "'").c_str()), 0);
    ASSERT_TRUE(PumpUntil([&] { return reports > 0; })) << "creating a file";
    // Later waits compare with the count so far, since one change may bring more than one report.
    const int afterCreate = reports;
    ASSERT_EQ(std::system(("rm '" + file + "'").c_str()), 0);
    ASSERT_TRUE(PumpUntil([&] { return reports > afterCreate; })) << "deleting it";
    EXPECT_TRUE(onInterfaceThread);

    // Another folder from the next wake-up on; the old one is quiet.
    n.SetFolder(folder / "b", nfFileNameChange);
    // Sleeps without pumping while the notifier moves to the other folder, then pumps briefly so
    // that reports still queued are counted before moved is read.
    std::this_thread::sleep_for(1200ms);
    PumpUntil([] { return false; }, 50ms);
    const int moved = reports;
    std::ofstream(folder / "a" / "old.txt") << "x";
    std::ofstream(folder / "b" / "new.txt") << "x";
    ASSERT_TRUE(PumpUntil([&] { return reports > moved; })) << "the new folder";
}

TEST_F(ChangeNotifierTest, StoppingWhileChangesArriveEndsCleanly)
{
    std::atomic<int> reports = 0;
    std::atomic<bool> writing = true;
    std::thread writer([&] {
        for (int i = 0; writing; ++i) {
            const fs::path p = folder / "a" / ("f" + std::to_string(i % 20));
            std::ofstream(p) << i;
            // The overload with an error code does not throw; an exception leaving the thread's
            // function would end the program.
            std::error_code ignored;
            fs::remove(p, ignored);
        }
    });
    {
        auto n = std::make_unique<ChangeNotifier>(folder / "a", nfFileNameChange, [&] { ++reports; }, win::Synchronize);
        ASSERT_TRUE(PumpUntil([&] { return reports > 2; }));
        n.reset(); // while the worker may be waiting for this thread
    }
    // Read after the notifier is gone but while the writer is still busy. A report left in the
    // queue, or a new one, would raise the count during the pumping below.
    const int atStop = reports;
    PumpUntil([] { return false; }, 300ms);
    writing = false;
    writer.join();
    EXPECT_EQ(reports, atStop) << "nothing is reported after the notifier is gone";
}

TEST_F(ChangeNotifierTest, AFolderThatCannotBeWatchedReportsNothing)
{
    int reports = 0;
    // SetUp makes only a and b, so this folder does not exist. The constructor has to accept that
    // without throwing.
    ChangeNotifier n(folder / "missing", nfFileNameChange, [&] { ++reports; }, win::Synchronize);
    PumpUntil([] { return false; }, 200ms);
    EXPECT_FALSE(n.Watching());
    EXPECT_EQ(reports, 0);
}

} // namespace
} // namespace vorlin::shell
