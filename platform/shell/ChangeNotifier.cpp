/*
 * Runs an inotify watch on a detached thread and passes each batch of events to the owner's
 * callback through Send. The notifier and Work meet only in Shared: SetFolder leaves a new folder
 * and a flag there, which Work picks up after poll returns, and the destructor sets Stop and
 * writes to a pipe to wake it. Lock guards the fields that change once the thread runs; Send is
 * set before it starts.
 */
#include "platform/shell/ChangeNotifier.h"

#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace vorlin::shell {

// What the notifier and its worker share; the worker keeps it alive until it ends.
struct ChangeNotifier::Shared {
    std::mutex Lock;
    std::filesystem::path Folder;
    uint32_t Filters = 0;
    bool Changed = false; // folder or filters changed: watch anew
    bool Stop = false;
    bool Watching = false;
    std::function<void()> OnChange;
    Deliver Send;
    int StopPipe[2] = {-1, -1};
};

namespace {

uint32_t InotifyMask(uint32_t filters)
{
    // Both name filters select the same events, so files and folders are not told apart. Filters
    // without a known bit give 0, which inotify_add_watch refuses, leaving Watching false.
    uint32_t mask = 0;
    if (filters & (nfFileNameChange | nfDirNameChange))
        mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
    if (filters & (nfAttributeChange | nfSecurityChange))
        mask |= IN_ATTRIB;
    if (filters & (nfSizeChange | nfWriteChange))
        mask |= IN_MODIFY | IN_CLOSE_WRITE;
    return mask;
}

void Work(std::shared_ptr<ChangeNotifier::Shared> s)
{
    const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    int watch = -1;
    auto rewatch = [&] {
        // The folder is read and Changed cleared under one lock, so a SetFolder arriving meanwhile
        // is not lost.
        std::lock_guard lock(s->Lock);
        if (watch >= 0)
            inotify_rm_watch(watcher, watch);
        watch = watcher >= 0 ? inotify_add_watch(watcher, s->Folder.c_str(), InotifyMask(s->Filters)) : -1;
        s->Watching = watch >= 0;
        s->Changed = false;
    };
    rewatch();
    while (true) {
        pollfd fds[2] = {{s->StopPipe[0], POLLIN, 0}, {watcher, POLLIN, 0}};
        // At most a second asleep, so that a new folder is taken up in time.
        const int ready = ::poll(fds, watcher >= 0 ? 2 : 1, 1000);
        if (ready < 0)
            break;
        {
            std::lock_guard lock(s->Lock);
            if (s->Stop)
                break;
        }
        if (ready > 0 && (fds[1].revents & POLLIN)) {
            // A burst of changes is one report.
            char buffer[4096];
            // The loop ends because the descriptor is non-blocking; otherwise the last read would
            // wait for the next change.
            while (::read(watcher, buffer, sizeof buffer) > 0) {
            }
            // Called without Lock: Send returns only after the report has run, and the report
            // takes Lock itself, so holding it here would deadlock.
            s->Send([s] {
                std::function<void()> report;
                {
                    std::lock_guard lock(s->Lock);
                    if (s->Stop)
                        return;
                    report = s->OnChange;
                }
                // Run from a copy and unlocked, so the callback may itself call SetFolder or
                // Watching, which take Lock.
                if (report)
                    report();
            });
        }
        bool changed;
        {
            std::lock_guard lock(s->Lock);
            changed = s->Changed;
        }
        if (changed)
            rewatch();
    }
    if (watcher >= 0)
        ::close(watcher);
    ::close(s->StopPipe[0]);
}

} // namespace

ChangeNotifier::ChangeNotifier(std::filesystem::path folder, uint32_t filters, std::function<void()> onChange,
                               Deliver deliver)
    : fShared(std::make_shared<Shared>())
{
    fShared->Folder = std::move(folder);
    fShared->Filters = filters;
    fShared->OnChange = std::move(onChange);
    fShared->Send = std::move(deliver);
    if (::pipe2(fShared->StopPipe, O_CLOEXEC) != 0)
        return;
    // The worker holds the shared state and ends by itself once told to stop.
    std::thread(Work, fShared).detach();
}

ChangeNotifier::~ChangeNotifier()
{
    // Negative when pipe2 failed, in which case no worker was started.
    if (fShared->StopPipe[1] < 0)
        return;
    {
        std::lock_guard lock(fShared->Lock);
        fShared->Stop = true;
        fShared->OnChange = nullptr;
    }
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = ::write(fShared->StopPipe[1], &wake, 1);
    ::close(fShared->StopPipe[1]);
}

void ChangeNotifier::SetFolder(std::filesystem::path folder, uint32_t filters)
{
    std::lock_guard lock(fShared->Lock);
    fShared->Folder = std::move(folder);
    fShared->Filters = filters;
    fShared->Changed = true;
}

bool ChangeNotifier::Watching() const
{
    std::lock_guard lock(fShared->Lock);
    return fShared->Watching;
}

} // namespace vorlin::shell
