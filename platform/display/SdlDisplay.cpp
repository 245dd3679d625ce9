// The real display through SDL2: one borderless SDL window per top-level
// window, presented from plain software frame buffers.
#include "platform/display/Display.h"
#include "platform/i18n/Translate.h"

#include <SDL.h>

#include "platform/display/X11Native.h"
#include "platform/display/Scale.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

namespace vorlin::display {

namespace {

uint32_t ToVirtualKey(SDL_Keycode key)
{
    if (key >= 'a' && key <= 'z')
        return uint32_t(key - 'a' + 'A');
    if (key >= '0' && key <= '9')
        return uint32_t(key);
    switch (key) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_APPLICATION: return VK_APPS;
    case SDLK_LGUI: return VK_LWIN;
    case SDLK_RGUI: return VK_RWIN;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    default: break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + uint32_t(key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return VK_NUMPAD0 + 1 + uint32_t(key - SDLK_KP_1);
    if (key == SDLK_KP_0)
        return VK_NUMPAD0;
    return 0;
}

bool IsModifier(SDL_Scancode code)
{
    return code >= SDL_SCANCODE_LCTRL && code <= SDL_SCANCODE_RGUI;
}

uint32_t ToModifiers(uint16_t mod)
{
    uint32_t out = 0;
    if (mod & KMOD_SHIFT)
        out |= kModShift;
    if (mod & KMOD_CTRL)
        out |= kModControl;
    if (mod & KMOD_ALT)
        out |= kModAlt;
    return out;
}

// A surface laid out as the window system's frames are: four bytes per
// pixel, blue, green, red and one unused.
bool FrameLayout(const SDL_Surface& surface)
{
    return surface.format->BytesPerPixel == 4 && surface.format->Rmask == 0x00FF0000
           && surface.format->Gmask == 0x0000FF00 && surface.format->Bmask == 0x000000FF;
}

// A new surface is drawn all over at once: its pages are brought in with
// one request rather than one fault each as the first frame is drawn (the
// window's first frame touches every one of them; where a fault is dear,
// as in virtual machines, that was milliseconds). Kernels before 5.14 do
// not know the request and fault them in as before.
void PrefaultPixels(uint8_t* pixels, size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t from = reinterpret_cast<uintptr_t>(pixels) & ~(page - 1);
    const uintptr_t to = reinterpret_cast<uintptr_t>(pixels) + bytes;
    madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)pixels, (void)bytes;
#endif
}

class SdlDisplay : public Display {
public:
    SdlDisplay()
    {
        // Plain software surfaces: an accelerated frame buffer costs far more
        // at start-up than it ever saves for a program like this.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // An ordinary desktop program leaves the screen saver alone.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        // Interrupt and terminate signals end the program as usual.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        auto set = [](const char* name) {
            const char* value = SDL_getenv(name);
            return value && *value;
        };
        if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER"))
            throw std::runtime_error(
                i18n::Tr("No display is available. Vorlin needs a graphical desktop: start it from an X11 or Wayland "
                    "session (DISPLAY or WAYLAND_DISPLAY must be set)."));
        // Our X error handler goes in before SDL's, so that SDL falls back to
        // it and gives it back at SDL_Quit, when its own second connection
        // (for wake-ups) is closed and may still report an error.
        InstallX11ErrorHandler();
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(i18n::Format(i18n::Tr("No display is available (%s). Vorlin needs a graphical desktop: start it "
                                                "from an X11 or Wayland session."),
                                              std::string(SDL_GetError())));
        // Without a desktop SDL falls back to drivers that show nothing;
        // take those only when asked for by name.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
        if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy") || !std::strcmp(driver, "evdev"))
            && !(wanted && !std::strcmp(wanted, driver))) {
            SDL_Quit();
            throw std::runtime_error(
                i18n::Tr("No display is available. Vorlin needs a graphical desktop: start it from an X11 or Wayland "
                    "session (DISPLAY or WAYLAND_DISPLAY must be set)."));
        }
        SDL_StartTextInput();
        // Asked of the X server only when the environment does not say. (Not
        // on a thread of its own beside SDL's start: a second thread makes
        // every getc of the input method's compose table take a lock, 4 ms.)
        const char* own = SDL_getenv("VORLIN_SCALE");
        const ScaleReading scale = ReadScale([](const char* name) { return SDL_getenv(name); },
                                             own && *own ? std::nullopt : XftDpiResource());
        if (!scale.Warning.empty())
            std::fprintf(stderr, "vorlin: %s\n", scale.Warning.c_str());
        fScale = scale.Factor;
    }

    double Scale() const override { return fScale; }

    ~SdlDisplay() override
    {
        for (auto& [id, window] : fWindows)
            SDL_DestroyWindow(window);
        for (auto& [shape, cursor] : fCursors)
            SDL_FreeCursor(cursor);
        SDL_Quit();
    }

    const char* Name() const override { return "sdl"; }

    gfx::Rect ScreenBounds() const override
    {
        SDL_Rect r{0, 0, 1024, 768};
        SDL_GetDisplayBounds(0, &r);
        return gfx::Rect::FromSize(r.x, r.y, r.w, r.h);
    }

    gfx::Rect WorkArea() const override
    {
        SDL_Rect r{0, 0, 1024, 768};
        if (SDL_GetDisplayUsableBounds(0, &r) != 0)
            return ScreenBounds();
        return gfx::Rect::FromSize(r.x, r.y, r.w, r.h);
    }

    NativeId CreateNativeWindow(const gfx::Rect& rect, WindowKind kind, const std::string& title) override
    {
        Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
        if (kind == WindowKind::Popup)
            flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP;
        SDL_Window* window = SDL_CreateWindow(title.c_str(), rect.Left, rect.Top, std::max(1, rect.Width()),
                                              std::max(1, rect.Height()), flags);
        if (!window)
            throw std::runtime_error(std::string("A window could not be created: ") + SDL_GetError());
        NativeId id = SDL_GetWindowID(window);
        fWindows[id] = window;
        return id;
    }

    void DestroyNativeWindow(NativeId id) override
    {
        fLent.erase(id);
        if (SDL_Window* w = Find(id)) {
            ReturnKeyboard(w);
            SDL_DestroyWindow(w);
            fWindows.erase(id);
        }
    }

    void SetNativeRect(NativeId id, const gfx::Rect& r) override
    {
        if (SDL_Window* w = Find(id)) {
            // Sized only when the size changes: a new size renews the
            // window's surface (and ends any lending of its pixels). Sized
            // before it is moved: SDL's sizing of a window of fixed size
            // moves it back to the place SDL last knew of.
            int width = 0, height = 0;
            SDL_GetWindowSize(w, &width, &height);
            if (width != std::max(1, r.Width()) || height != std::max(1, r.Height()))
                SDL_SetWindowSize(w, std::max(1, r.Width()), std::max(1, r.Height()));
            // A hidden window (a form placed before it is shown, a menu)
            // moves with one request; SDL's move waits on the server. SDL
            // learns the new place from the server's notice of it.
            const bool shown = SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN;
            if (shown || !MoveUnmappedWindow(w, r.Left, r.Top))
                SDL_SetWindowPosition(w, r.Left, r.Top);
        }
    }

    void ShowNativeWindow(NativeId id, bool visible, bool activate) override
    {
        SDL_Window* w = Find(id);
        if (!w)
            return;
        if (!visible) {
            ReturnKeyboard(w);
            SDL_HideWindow(w);
            return;
        }
        if (SDL_GetWindowFlags(w) & SDL_WINDOW_POPUP_MENU)
            fKeyboardBeforePopup[w] = SDL_GetKeyboardFocus();
        SDL_ShowWindow(w);
        if (activate)
            SDL_RaiseWindow(w);
    }

    void MinimizeNativeWindow(NativeId id) override
    {
        if (SDL_Window* w = Find(id))
            SDL_MinimizeWindow(w);
    }

    void RestoreNativeWindow(NativeId id) override
    {
        if (SDL_Window* w = Find(id))
            SDL_RestoreWindow(w);
    }

    void RaiseNativeWindow(NativeId id) override
    {
        if (SDL_Window* w = Find(id); w && (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN))
            SDL_RaiseWindow(w);
    }

    void SetNativeTitle(NativeId id, const std::string& title) override
    {
        if (SDL_Window* w = Find(id))
            SDL_SetWindowTitle(w, title.c_str());
    }

    void SetNativeShape(NativeId id, const gfx::Region* shape) override
    {
        if (SDL_Window* w = Find(id))
            ApplyWindowShape(w, shape);
    }

    uint8_t* LendPixels(NativeId id, int32_t width, int32_t height, size_t& rowBytes) override
    {
        fLent.erase(id);
        SDL_Window* w = Find(id);
        SDL_Surface* surface = w ? SDL_GetWindowSurface(w) : nullptr;
        if (!surface || surface->w != width || surface->h != height || SDL_MUSTLOCK(surface) || !FrameLayout(*surface))
            return nullptr;
        auto* pixels = static_cast<uint8_t*>(surface->pixels);
        rowBytes = size_t(surface->pitch);
        fLent[id] = {pixels, width, height, true};
        PrefaultPixels(pixels, rowBytes * size_t(height));
        return pixels;
    }

    // SDL keeps a window's surface until it is asked for the surface again
    // after the window's size changed (by us or from outside): until then
    // the lent pixels stay in place, and the window system takes its frame
    // back from them as soon as this says no.
    bool LentPixelsValid(NativeId id, const uint8_t* pixels) override
    {
        auto it = fLent.find(id);
        SDL_Window* w = Find(id);
        if (it == fLent.end() || !w || it->second.Pixels != pixels || !it->second.Valid)
            return false;
        int width = 0, height = 0;
        SDL_GetWindowSize(w, &width, &height);
        return width == it->second.Width && height == it->second.Height;
    }

    void Present(NativeId id, const gfx::Bitmap& frame, const gfx::Region& dirty) override
    {
        SDL_Window* w = Find(id);
        if (!w || frame.IsEmpty())
            return;
        // Many small pieces cost more in round trips than one larger copy.
        std::vector<gfx::Rect> pieces = dirty.Rects().size() > 4 ? std::vector<gfx::Rect>{dirty.Bounds()} : dirty.Rects();
        if (auto lent = fLent.find(id); lent != fLent.end() && lent->second.Pixels == frame.Row0()) {
            std::vector<SDL_Rect> rects;
            for (const gfx::Rect& d : pieces)
                if (gfx::Rect r = d.Intersected(frame.Bounds()); !r.IsEmpty())
                    rects.push_back({r.Left, r.Top, r.Width(), r.Height()});
            if (!rects.empty() && SDL_UpdateWindowSurfaceRects(w, rects.data(), int(rects.size())) != 0)
                lent->second.Valid = false; // the surface went stale: the frame is to be taken back
            return;
        }
        // The frame has pixels of its own: whatever was lent is over.
        fLent.erase(id);
        SDL_Surface* surface = SDL_GetWindowSurface(w);
        if (!surface)
            return;
        gfx::Rect bounds = gfx::Rect{0, 0, surface->w, surface->h}.Intersected(frame.Bounds());
        std::vector<SDL_Rect> rects;
        if (SDL_MUSTLOCK(surface))
            SDL_LockSurface(surface);
        bool sameLayout = frame.BytesPerPixel() == 4 && FrameLayout(*surface);
        for (const gfx::Rect& d : pieces) {
            gfx::Rect r = d.Intersected(bounds);
            if (r.IsEmpty())
                continue;
            auto* dst = static_cast<uint8_t*>(surface->pixels);
            if (sameLayout) {
                for (int32_t y = r.Top; y < r.Bottom; ++y)
                    std::memcpy(dst + y * surface->pitch + r.Left * 4, frame.Row(y) + r.Left * 4, size_t(r.Width()) * 4);
            } else {
                SDL_ConvertPixels(r.Width(), r.Height(),
                                  frame.BytesPerPixel() == 4 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_BGR24,
                                  frame.Row(r.Top) + r.Left * frame.BytesPerPixel(), int(frame.Stride()),
                                  surface->format->format, dst + r.Top * surface->pitch + r.Left * surface->format->BytesPerPixel,
                                  surface->pitch);
            }
            rects.push_back({r.Left, r.Top, r.Width(), r.Height()});
        }
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
        if (!rects.empty())
            SDL_UpdateWindowSurfaceRects(w, rects.data(), int(rects.size()));
    }

    void SetCursorShape(CursorShape shape) override
    {
        SDL_Cursor*& cursor = fCursors[shape];
        if (!cursor) {
            SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
            switch (shape) {
            case CursorShape::IBeam: id = SDL_SYSTEM_CURSOR_IBEAM; break;
            case CursorShape::Wait: id = SDL_SYSTEM_CURSOR_WAIT; break;
            case CursorShape::Cross: id = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
            case CursorShape::SizeNWSE: id = SDL_SYSTEM_CURSOR_SIZENWSE; break;
            case CursorShape::SizeNESW: id = SDL_SYSTEM_CURSOR_SIZENESW; break;
            case CursorShape::SizeWE: id = SDL_SYSTEM_CURSOR_SIZEWE; break;
            case CursorShape::SizeNS: id = SDL_SYSTEM_CURSOR_SIZENS; break;
            case CursorShape::SizeAll: id = SDL_SYSTEM_CURSOR_SIZEALL; break;
            case CursorShape::No: id = SDL_SYSTEM_CURSOR_NO; break;
            case CursorShape::Hand: id = SDL_SYSTEM_CURSOR_HAND; break;
            case CursorShape::AppStarting: id = SDL_SYSTEM_CURSOR_WAITARROW; break;
            default: break;
            }
            cursor = SDL_CreateSystemCursor(id);
        }
        if (cursor && cursor != SDL_GetCursor())
            SDL_SetCursor(cursor);
    }

    void CaptureMouse(bool capture) override
    {
        fCaptured = capture;
        SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
    }

    gfx::Point CursorPosition() const override { return fLastMouse; }

    void SetClipboardText(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }

    std::string ClipboardText() const override
    {
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    }

    uint64_t NowMs() const override { return SDL_GetTicks64(); }

    bool PollEvent(Event& out) override
    {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (Translate(e, out))
                return true;
        // SDL reports no motion while the pointer keeps its place inside a
        // window that moves along with it (a window being dragged): ask the
        // pointer itself while the mouse is captured.
        if (fCaptured) {
            gfx::Point p;
            if (QueryPointer(fWindows.empty() ? nullptr : fWindows.begin()->second, p) && p != fLastMouse) {
                fLastMouse = p;
                out = Event{};
                out.Kind = EventKind::MouseMove;
                out.Position = p;
                out.Modifiers = ToModifiers(uint16_t(SDL_GetModState()));
                return true;
            }
        }
        return false;
    }

    WaitResult WaitForEvents(int64_t timeoutMs) override
    {
        int wait = timeoutMs < 0 ? -1 : int(std::min<int64_t>(timeoutMs, INT32_MAX));
        if (fCaptured)
            wait = wait < 0 ? kCapturePollMs : std::min(wait, kCapturePollMs);
        if (wait < 0 ? SDL_WaitEvent(nullptr) : SDL_WaitEventTimeout(nullptr, wait))
            return WaitResult::Events;
        return WaitResult::TimedOut;
    }

    void Wake() override
    {
        // SDL's queue takes events from any thread; the loop drops this one.
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
    }

private:
    SDL_Window* Find(NativeId id)
    {
        auto it = fWindows.find(id);
        return it == fWindows.end() ? nullptr : it->second;
    }

    // Event coordinates are relative to their window; the global mouse state
    // can lag behind synthetic input, so the window's position is added.
    gfx::Point ToScreen(Uint32 windowId, int x, int y)
    {
        SDL_Window* w = Find(windowId);
        // While captured the window under the mouse may be moving with it,
        // and event coordinates relative to it lag: ask the pointer instead.
        if (fCaptured && QueryPointer(w ? w : (fWindows.empty() ? nullptr : fWindows.begin()->second), fLastMouse))
            return fLastMouse;
        if (!w)
            return CursorPosition();
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(w, &wx, &wy);
        fLastMouse = {wx + x, wy + y};
        return fLastMouse;
    }

    // SDL gives a shown menu the keyboard; where no window manager takes
    // it back when the menu goes, it would go nowhere: it goes back to the
    // window that had it.
    void ReturnKeyboard(SDL_Window* popup)
    {
        const auto it = fKeyboardBeforePopup.find(popup);
        if (it == fKeyboardBeforePopup.end())
            return;
        SDL_Window* before = it->second;
        fKeyboardBeforePopup.erase(it);
        for (auto& [other, saved] : fKeyboardBeforePopup) // a sub-menu's own went with it
            if (saved == popup)
                saved = before;
        const bool alive = std::any_of(fWindows.begin(), fWindows.end(), [&](const auto& w) { return w.second == before; });
        if (alive && before != popup && SDL_GetKeyboardFocus() == popup && (SDL_GetWindowFlags(before) & SDL_WINDOW_SHOWN))
            SDL_SetWindowInputFocus(before);
    }

    bool Translate(const SDL_Event& e, Event& out)
    {
        out = Event{};
        switch (e.type) {
        case SDL_MOUSEMOTION:
            out.Kind = EventKind::MouseMove;
            out.Window = e.motion.windowID;
            out.Position = ToScreen(e.motion.windowID, e.motion.x, e.motion.y);
            out.Modifiers = ToModifiers(uint16_t(SDL_GetModState()));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT
                && e.button.button != SDL_BUTTON_MIDDLE)
                return false;
            out.Kind = e.type == SDL_MOUSEBUTTONDOWN ? EventKind::MouseDown : EventKind::MouseUp;
            out.Window = e.button.windowID;
            out.Button = e.button.button == SDL_BUTTON_LEFT    ? MouseButton::Left
                         : e.button.button == SDL_BUTTON_RIGHT ? MouseButton::Right
                                                               : MouseButton::Middle;
            out.Position = ToScreen(e.button.windowID, e.button.x, e.button.y);
            out.Modifiers = ToModifiers(uint16_t(SDL_GetModState()));
            return true;
        case SDL_MOUSEWHEEL:
            out.Kind = EventKind::MouseWheel;
            out.Window = e.wheel.windowID;
            out.WheelDelta = (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y) * 120;
            out.Position = fLastMouse;
            out.Modifiers = ToModifiers(uint16_t(SDL_GetModState()));
            return out.WheelDelta != 0;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.Kind = e.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp;
            out.Window = e.key.windowID;
            out.Key = ToVirtualKey(e.key.keysym.sym);
            out.Modifiers = ToModifiers(e.key.keysym.mod);
            out.Repeat = e.key.repeat != 0;
            // Taking the keyboard, SDL reports the modifiers the keyboard
            // holds then as pressed or released at the same tick.
            out.Found = fKeyboardTakenAt && IsModifier(e.key.keysym.scancode) && e.key.timestamp <= fKeyboardTakenAt + 1;
            if (!out.Found)
                fKeyboardTakenAt = 0;
            if (e.type == SDL_KEYDOWN && !out.Found)
                fTypingModifiers = out.Modifiers;
            return out.Key != 0;
        case SDL_TEXTINPUT:
            out.Kind = EventKind::Text;
            out.Window = e.text.windowID;
            out.Text = e.text.text;
            // The keys held when the text's key went down: the state now is
            // after every queued event, and Alt may be up already.
            out.Modifiers = fTypingModifiers;
            return !out.Text.empty();
        case SDL_WINDOWEVENT:
            out.Window = e.window.windowID;
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: out.Kind = EventKind::CloseRequest; return true;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                out.Kind = EventKind::FocusGained;
                fKeyboardTakenAt = std::max<Uint32>(e.window.timestamp, 1);
                return true;
            case SDL_WINDOWEVENT_FOCUS_LOST: out.Kind = EventKind::FocusLost; return true;
            case SDL_WINDOWEVENT_EXPOSED: out.Kind = EventKind::Exposed; return true;
            case SDL_WINDOWEVENT_MINIMIZED: out.Kind = EventKind::Minimized; return true;
            case SDL_WINDOWEVENT_RESTORED: out.Kind = EventKind::Restored; return true;
            case SDL_WINDOWEVENT_LEAVE:
                out.Kind = EventKind::MouseLeft;
                out.Position = fLastMouse;
                return true;
            default: return false;
            }
        default: return false;
        }
    }

    std::map<NativeId, SDL_Window*> fWindows;
    struct LentSurface {
        uint8_t* Pixels = nullptr;
        int32_t Width = 0, Height = 0;
        bool Valid = false;
    };
    std::map<NativeId, LentSurface> fLent;
    std::map<CursorShape, SDL_Cursor*> fCursors;
    gfx::Point fLastMouse;
    double fScale = 1.0;
    uint32_t fTypingModifiers = 0; // of the last key down, for the text it types
    Uint32 fKeyboardTakenAt = 0; // a window's focus gained, until another key
    std::map<SDL_Window*, SDL_Window*> fKeyboardBeforePopup; // a shown menu: who had the keyboard
    bool fCaptured = false;
    static constexpr int kCapturePollMs = 10;
};

} // namespace

std::unique_ptr<Display> CreateSdlDisplay()
{
    return std::make_unique<SdlDisplay>();
}

} // namespace vorlin::display
