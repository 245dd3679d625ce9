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
    for (Pending* p : s.Queue)
        p->Finished = true;
    s.Queue.clear();
    s.Finished.notify_all();
}

void RunCrossThreadCalls()
{
    CrossThread& s = State();
    std::deque<Pending*> calls;
    {
        std::lock_guard lock(s.Lock);
        calls.swap(s.Queue);
    }
    for (Pending* p : calls) {
        // A call has no one on this thread to report to: what it raises is
        // written out, and its caller is released all the same.
        try {
            p->Call();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vorlin: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "vorlin: a call from another thread failed\n");
        }
        std::lock_guard lock(s.Lock);
        p->Finished = true;
    }
    if (!calls.empty())
        s.Finished.notify_all();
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

} // namespace vorlin::win
