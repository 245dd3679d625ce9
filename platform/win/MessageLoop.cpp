// The message queue of the user-interface thread, the loop functions and timers.
#include "platform/win/WindowManager.h"

#include <algorithm>

namespace vorlin::win {

using namespace detail;

namespace {

Manager& M() { return *Current(); }

// Input is turned into window messages one event at a time, only when the
// queue is empty: where a click goes is decided when it is taken, after
// everything before it has been handled (a capture set by the previous
// message counts).
bool TakeMessage(MSG& msg, bool remove)
{
    Manager& m = M();
    RunCrossThreadCalls();
    display::Event event;
    while (m.Queue.empty() && m.Screen().PollEvent(event))
        RouteDisplayEvent(event);
    if (!m.Queue.empty()) {
        msg = m.Queue.front();
        if (remove)
            m.Queue.pop_front();
        m.LastMessagePos = msg.pt;
        return true;
    }
    if (m.QuitPosted) {
        msg = MSG{};
        msg.message = WM_QUIT;
        msg.wParam = WPARAM(m.QuitCode);
        if (remove)
            m.QuitPosted = false;
        return true;
    }
    // Paints and timers are made up when asked for, never queued.
    if (FindPaintMessage(msg) || FindTimerMessage(msg, remove)) {
        msg.time = m.Screen().NowMs();
        return true;
    }
    return false;
}

} // namespace

namespace detail {

uint64_t NextTimerDue()
{
    uint64_t due = UINT64_MAX;
    for (const Timer& t : M().Timers)
        due = std::min(due, t.Due);
    return due;
}

bool FindTimerMessage(MSG& msg, bool remove)
{
    Manager& m = M();
    uint64_t now = m.Screen().NowMs();
    for (Timer& t : m.Timers) {
        if (t.Due > now)
            continue;
        // A late timer fires once, then counts from now.
        if (remove)
            t.Due = now + std::max<uint32_t>(t.Elapse, 1);
        msg = MSG{t.Window, WM_TIMER, t.Id, 0, now, m.LastMessagePos};
        return true;
    }
    return false;
}

void KillWindowTimers(HWND hwnd)
{
    std::erase_if(M().Timers, [&](const Timer& t) { return t.Window == hwnd; });
}

} // namespace detail

void SetIdleHandler(std::function<void()> handler)
{
    if (Manager* m = Current())
        m->Idle = std::move(handler);
}

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Manager* m = Current();
    if (!m || (hwnd && !m->Find(hwnd)))
        return false;
    m->Queue.push_back(MSG{hwnd, msg, wParam, lParam, m->Screen().NowMs(), m->Screen().CursorPosition()});
    return true;
}

void PostQuitMessage(int32_t exitCode)
{
    if (Manager* m = Current()) {
        m->QuitPosted = true;
        m->QuitCode = exitCode;
    }
}

bool PeekMessage(MSG& msg, bool remove)
{
    return Current() && TakeMessage(msg, remove);
}

bool GetMessage(MSG& msg)
{
    Manager* m = Current();
    if (!m)
        return false;
    while (true) {
        if (TakeMessage(msg, true))
            return msg.message != WM_QUIT;
        if (m->Idle) {
            m->Idle();
            if (TakeMessage(msg, true))
                return msg.message != WM_QUIT;
        }
        PresentAll();
        uint64_t due = NextTimerDue();
        uint64_t now = m->Screen().NowMs();
        int64_t timeout = due == UINT64_MAX ? -1 : int64_t(due > now ? due - now : 0);
        if (m->Screen().WaitForEvents(timeout) == display::WaitResult::Starved) {
            // Nothing can ever arrive: loops end instead of hanging.
            m->Starved = true;
            msg = MSG{};
            return false;
        }
    }
}

void TranslateMessage(const MSG&)
{
    // Displays report typed text themselves, so there is nothing to translate.
}

LRESULT DispatchMessage(const MSG& msg)
{
    if (!msg.hwnd)
        return 0;
    if (msg.message == WM_PAINT) {
        Window* w = Current()->Find(msg.hwnd);
        if (!w)
            return 0;
        if (w->FramePending) {
            w->FramePending = false;
            SendMessage(msg.hwnd, WM_NCPAINT, 1, 0);
        }
        w = Current()->Find(msg.hwnd);
        if (!w || (w->Update.IsEmpty() && !w->InternalPaint))
            return 0;
        uint32_t validations = w->Validations;
        LRESULT r = SendMessage(msg.hwnd, WM_PAINT, 0, 0);
        // A procedure that never validates would be asked forever.
        if ((w = Current()->Find(msg.hwnd)) && w->Validations == validations) {
            w->Update = {};
            w->InternalPaint = false;
            w->ErasePending = false;
        }
        return r;
    }
    return SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

void ProcessPendingMessages()
{
    MSG msg;
    while (PeekMessage(msg, true)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int32_t(msg.wParam)); // leave it for the loop that owns it
            break;
        }
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    PresentAll();
}

bool GetModalMessage(MSG& msg)
{
    Manager* m = Current();
    if (!m)
        return false;
    if (GetMessage(msg))
        return true;
    if (msg.message == WM_QUIT && !m->Starved)
        PostQuitMessage(int32_t(msg.wParam));
    return false;
}

bool RunModalLoop(const std::function<bool()>& done)
{
    if (!Current())
        return false;
    while (!done()) {
        MSG msg;
        if (!GetModalMessage(msg))
            return done();
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    return true;
}

uint64_t GetTickCount()
{
    return Current() ? M().Screen().NowMs() : 0;
}

Point GetMessagePos()
{
    return Current() ? M().LastMessagePos : Point{};
}

uintptr_t SetTimer(HWND hwnd, uintptr_t id, uint32_t elapseMs)
{
    Manager* m = Current();
    if (!m || !m->Find(hwnd))
        return 0;
    uint64_t due = m->Screen().NowMs() + std::max<uint32_t>(elapseMs, 1);
    for (Timer& t : m->Timers)
        if (t.Window == hwnd && t.Id == id) {
            t.Elapse = elapseMs;
            t.Due = due;
            return id;
        }
    m->Timers.push_back(Timer{hwnd, id, elapseMs, due});
    return id;
}

bool KillTimer(HWND hwnd, uintptr_t id)
{
    Manager* m = Current();
    if (!m)
        return false;
    size_t before = m->Timers.size();
    std::erase_if(m->Timers, [&](const Timer& t) { return t.Window == hwnd && t.Id == id; });
    return m->Timers.size() != before;
}

} // namespace vorlin::win
