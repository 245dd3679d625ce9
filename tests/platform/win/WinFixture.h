// A headless window system for tests, with a class whose procedure records
// messages and lets a test handle some of them.
#pragma once

#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <map>

namespace vorlin::win::testing {

// One call of the class procedure. Entries outlive their window, so the handle may be stale and
// serves only for comparison.
struct Recorded {
    HWND Window;
    UINT Message;
    WPARAM WParam;
    LPARAM LParam;
};

// Windows made by TopLevel and Child share Proc, which logs a message, offers it to the handler
// for its number and otherwise calls DefWindowProc. Each test gets its own window system, from
// SetUp to TearDown.
class WinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto screen = std::make_unique<display::HeadlessDisplay>(gfx::Size{1024, 768});
        // Taken before the move, which leaves screen empty. The fixture only borrows the display.
        fScreen = screen.get();
        Initialize(std::move(screen));
        WNDCLASS cls;
        cls.lpszClassName = "TestWindow";
        cls.style = CS_DBLCLKS;
        cls.hbrBackground = gfx::MakeColor(255, 255, 255);
        // The procedure captures the fixture, so it must not run once the fixture is gone;
        // TearDown shuts the window system down before that.
        cls.lpfnWndProc = MakeWindowProc([this](HWND h, UINT m, WPARAM w, LPARAM l) { return Proc(h, m, w, l); });
        RegisterClass(cls);
    }

    void TearDown() override { Shutdown(); }

    LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        // Logged before the handler runs, so a message sent from inside a handler stands after the
        // one that caused it, and handled messages are counted too.
        Log.push_back({hwnd, msg, wParam, lParam});
        auto it = Handlers.find(msg);
        if (it != Handlers.end()) {
            // An empty result means not handled and goes on to DefWindowProc, while a result of 0
            // is a real answer and ends the matter.
            std::optional<LRESULT> r = it->second(hwnd, wParam, lParam);
            if (r)
                return *r;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }

    HWND TopLevel(Rect r, uint32_t style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, const char* text = "Test")
    {
        // The edges become a position and a size: {100, 100, 500, 400} gives a window of 400 by
        // 300 at {100, 100}.
        return CreateWindowEx(0, "TestWindow", text, style, r.Left, r.Top, r.Width(), r.Height(), {});
    }

    HWND Child(HWND parent, Rect r, uint32_t style = WS_VISIBLE, uintptr_t id = 1)
    {
        return CreateWindowEx(0, "TestWindow", "", WS_CHILD | style, r.Left, r.Top, r.Width(), r.Height(), parent, id);
    }

    // Messages of a window, in order, keeping only those of interest.
    std::vector<UINT> MessagesOf(HWND hwnd, const std::vector<UINT>& interesting) const
    {
        std::vector<UINT> out;
        for (const Recorded& r : Log)
            if (r.Window == hwnd && std::find(interesting.begin(), interesting.end(), r.Message) != interesting.end())
                out.push_back(r.Message);
        return out;
    }

    size_t Count(HWND hwnd, UINT msg) const
    {
        return size_t(std::count_if(Log.begin(), Log.end(), [&](const Recorded& r) { return r.Window == hwnd && r.Message == msg; }));
    }

    void Mouse(display::EventKind kind, Point screen, display::MouseButton button = display::MouseButton::Left)
    {
        display::Event e;
        e.Kind = kind;
        e.Position = screen;
        e.Button = button;
        fScreen->Inject(e);
    }
    void Move(Point p) { Mouse(display::EventKind::MouseMove, p); }
    void Down(Point p, display::MouseButton b = display::MouseButton::Left) { Mouse(display::EventKind::MouseDown, p, b); }
    void Up(Point p, display::MouseButton b = display::MouseButton::Left) { Mouse(display::EventKind::MouseUp, p, b); }
    void Click(Point p)
    {
        Down(p);
        Up(p);
    }

    // Paints a window's client area in one colour on WM_PAINT.
    void PaintSolid(HWND hwnd, gfx::Color c) { Colours[hwnd.Value] = c; }
    void EnableSolidPainting()
    {
        Handlers[WM_PAINT] = [this](HWND h, WPARAM, LPARAM) -> std::optional<LRESULT> {
            auto it = Colours.find(h.Value);
            // Left before BeginPaint is called, so the default procedure finds the update region
            // untouched.
            if (it == Colours.end())
                return std::nullopt;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, ps);
            dc->FillRect(GetClientRect(h), it->second);
            EndPaint(h, ps);
            return 0;
        };
    }

    display::HeadlessDisplay* fScreen = nullptr;
    std::vector<Recorded> Log;
    // One handler per message number, shared by all windows; a handler that cares tells them apart
    // by the HWND it gets.
    std::map<UINT, std::function<std::optional<LRESULT>(HWND, WPARAM, LPARAM)>> Handlers;
    std::map<uint32_t, gfx::Color> Colours;
};

} // namespace vorlin::win::testing
