// Times programs from their start (before the process is spawned) to their
// first presented frame, which each reports through SignalFirstPresent();
// teardown after that is not counted. The commands are run in turn, RUNS
// rounds, so that a busy moment of the machine falls on all of them alike;
// prints the median milliseconds of each, one per line.
// Usage: bench_time_to_present RUNS -- CMD ARGS... [-- CMD ARGS...]...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

double NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One run: milliseconds to the signal, or a negative value when the program
// ended without giving it or failed.
double TimeOne(std::vector<char*>& argv)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    // The child's end must survive exec: a duplicate without close-on-exec.
    const int childEnd = dup(fds[1]);
    const std::string setting = std::to_string(childEnd);
    setenv("VORLIN_PRESENTED_FD", setting.c_str(), 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const double start = NowMs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(childEnd);
    close(fds[1]);
    char byte = 0;
    const bool signalled = spawned == 0 && read(fds[0], &byte, 1) == 1;
    const double elapsed = NowMs() - start;
    close(fds[0]);
    int status = 0;
    if (spawned == 0)
        waitpid(pid, &status, 0);
    const bool ok = signalled && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return ok ? elapsed : -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || std::string(argv[2]) != "--") {
        std::fprintf(stderr, "usage: %s RUNS -- CMD ARGS... [-- CMD ARGS...]...\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<std::vector<char*>> commands;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "--")
            commands.emplace_back();
        else
            commands.back().push_back(argv[i]);
    }
    for (auto& c : commands)
        c.push_back(nullptr);
    std::vector<std::vector<double>> times(commands.size());
    // One round first to warm the file cache, not counted.
    for (auto& c : commands)
        if (TimeOne(c) < 0) {
            std::fprintf(stderr, "%s failed or gave no signal\n", c[0]);
            return 1;
        }
    for (int r = 0; r < runs; ++r)
        for (size_t i = 0; i < commands.size(); ++i) {
            const double t = TimeOne(commands[i]);
            if (t < 0) {
                std::fprintf(stderr, "%s failed or gave no signal\n", commands[i][0]);
                return 1;
            }
            times[i].push_back(t);
        }
    for (auto& t : times) {
        std::sort(t.begin(), t.end());
        std::printf("%.2f\n", t[t.size() / 2]);
    }
    return 0;
}
