// Calls from other threads run on the user-interface thread: queued here,
// the display woken, run by the next message loop that looks for messages,
// the caller waiting until its call has run (or the window system is gone).
#include "platform/win/WindowManager.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

namespace vorlin::win {

namespace {

struct Pending {
    std::function<void()> Call;
    bool Finished = false;
    bool Owned = false; // posted: nobody waits, freed once run
};

struct CrossThread {
    std::mutex Lock;
    std::condition_variable Finished;
    std::deque<Pending*> Queue;
    display::Display* Screen = nullptr; // while the window system is up
    std::thread::id UiThread;
};

CrossThread& State()
{
    static CrossThread state;
    return state;
}

} // namespace

namespace detail {

void CrossThreadStart(display::Display& screen)
{
    CrossThread& s = State();
    std::lock_guard lock(s.Lock);
    s.Screen = &screen;
    s.UiThread = std::this_thread::get_id();
}

void CrossThreadStop()
{
    CrossThread& s = State();
    std::lock_guard lock(s.Lock);
    s.Screen = nullptr;
    // Waiting callers give up: their calls are dropped.
    for (Pending* p : s.Queue) {
        if (p->Owned)
            delete p;
        else
            p->Finished = true;
    }
    s.Queue.clear();
    s.Finished.notify_all();
}

void RunCrossThreadCalls()
{
    CrossThread& s = State();
    // One call at a time: a call that runs a modal loop leaves the rest to
    // the loops it runs, so that nobody waits for a dialog to close.
    while (true) {
        Pending* p;
        {
            std::lock_guard lock(s.Lock);
            if (s.Queue.empty())
                return;
            p = s.Queue.front();
            s.Queue.pop_front();
        }
        // A call has no one on this thread to report to: what it raises is
        // written out, and its caller is released all the same.
        try {
            p->Call();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vorlin: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "vorlin: a call from another thread failed\n");
        }
        if (p->Owned) {
            delete p;
            continue;
        }
        std::lock_guard lock(s.Lock);
        p->Finished = true;
        s.Finished.notify_all();
    }
}

} // namespace detail

bool Synchronize(std::function<void()> call)
{
    CrossThread& s = State();
    std::unique_lock lock(s.Lock);
    if (!s.Screen)
        return false;
    if (std::this_thread::get_id() == s.UiThread) {
        lock.unlock();
        call();
        return true;
    }
    Pending pending{std::move(call)};
    s.Queue.push_back(&pending);
    s.Screen->Wake();
    s.Finished.wait(lock, [&] { return pending.Finished; });
    return s.Screen != nullptr;
}

bool Post(std::function<void()> call)
{
    CrossThread& s = State();
    std::lock_guard lock(s.Lock);
    if (!s.Screen)
        return false;
    s.Queue.push_back(new Pending{std::move(call), false, true});
    s.Screen->Wake();
    return true;
}

} // namespace vorlin::win
