// Windows and their data: the handle table, classes, creation and
// destruction, procedures, properties and text.
#include "platform/win/WindowManager.h"

#include <algorithm>
#include <utility>
#include <cstring>
#include <stdexcept>
#include <strings.h>

namespace vorlin::win {

namespace detail {

namespace {

// Keeps the live windows in a table of numbered slots and hands out checked handles to them, on
// behalf of one manager that Initialize creates and Shutdown removes. CreateWindowEx builds a
// window from a registered class, links it under its parent and then takes it through its creation
// messages; DestroyWindow undoes this in two passes over the tree. Those messages run window
// procedures that may destroy windows or change the tree, so code here looks a handle up again
// after sending instead of trusting an earlier pointer. Properties, text, styles and procedures
// are read and changed through the same lookup.
std::unique_ptr<Manager> gManager;

} // namespace

Manager* Current()
{
    return gManager.get();
}

Manager::Manager(std::unique_ptr<display::Display> display) : fDisplay(std::move(display))
{
    fSlots.emplace_back(); // handle 0 is never used
    fGenerations.push_back(0);
    auto desktop = std::make_unique<Window>();
    desktop->Style = WS_VISIBLE;
    desktop->WindowRect = fDisplay->ScreenBounds();
    desktop->ClientRect = {0, 0, desktop->WindowRect.Width(), desktop->WindowRect.Height()};
    // The constructor only stores the default procedure and sends no message: gManager is not set
    // yet, so a handle lookup would find nothing.
    desktop->Proc = MakeWindowProc(&win::DefWindowProc);
    // Must be the first allocation. With slot 0 set aside, the desktop takes slot 1 at generation
    // 0, so its handle value is 1.
    fDesktop = Allocate(std::move(desktop));
}

Manager::~Manager() = default;

HWND Manager::Allocate(std::unique_ptr<Window> window)
{
    // Freed slots are taken again last in, first out, before the table grows. fSlots and
    // fGenerations grow together, so one index serves both.
    uint32_t index;
    if (!fFree.empty()) {
        index = fFree.back();
        fFree.pop_back();
    } else {
        index = uint32_t(fSlots.size());
        fSlots.emplace_back();
        fGenerations.push_back(0);
    }
    // 20 bits of slot, 12 bits of generation: a reused slot gets a new handle.
    HWND handle{(fGenerations[index] << 20) | index};
    window->Handle = handle;
    fSlots[index] = std::move(window);
    return handle;
}

void Manager::Release(HWND hwnd)
{
    uint32_t index = hwnd.Value & 0xFFFFF;
    if (index == 0 || index >= fSlots.size() || !fSlots[index])
        return;
    fSlots[index].reset();
    // The generation moves on when the slot is freed, not when it is filled again. It wraps at
    // 4096, so a handle value can come back after that many releases of one slot.
    fGenerations[index] = (fGenerations[index] + 1) & 0xFFF;
    fFree.push_back(index);
}

Window* Manager::Find(HWND hwnd)
{
    uint32_t index = hwnd.Value & 0xFFFFF;
    if (index == 0 || index >= fSlots.size())
        return nullptr;
    Window* w = fSlots[index].get();
    // An index in range is not enough: the slot may hold a later window, so the whole handle must
    // match, generation included.
    return w && w->Handle == hwnd ? w : nullptr;
}

// Climbs until the parent is the desktop. The desktop answers itself, and a chain broken by a
// missing parent answers null.
Window* Manager::TopLevelOf(Window& w)
{
    Window* p = &w;
    while (p && p->Parent != fDesktop && p->Handle != fDesktop)
        p = Find(p->Parent);
    return p;
}

const WindowClass* Manager::FindClass(const std::string& name) const
{
    // Names compare without regard to case, so "Button" and "BUTTON" are one class.
    for (const auto& c : fClasses)
        if (strcasecmp(c->Info.lpszClassName.c_str(), name.c_str()) == 0)
            return c.get();
    return nullptr;
}

void Manager::AddClass(const WNDCLASS& cls)
{
    // Each class has its own allocation because windows keep a plain pointer to it; growing the
    // list must not move it.
    auto c = std::make_unique<WindowClass>();
    c->Info = cls;
    fClasses.push_back(std::move(c));
}

} // namespace detail

using namespace detail;

namespace {

// For calls that cannot work without a window system: throws before Initialize and after Shutdown,
// whereas W answers null then.
Manager& M()
{
    Manager* m = Current();
    if (!m)
        throw std::logic_error("The window system is not initialised");
    return *m;
}

// The pointer holds only until the next message is sent, since a handler may destroy the window.
Window* W(HWND hwnd)
{
    Manager* m = Current();
    return m ? m->Find(hwnd) : nullptr;
}

std::string ToLower(std::string s)
{
    for (char& c : s)
        c = char(tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

void Initialize(std::unique_ptr<display::Display> display)
{
    // Brings down an earlier window system with its windows first, so there is at most one
    // manager.
    Shutdown();
    gManager = std::make_unique<Manager>(std::move(display));
    detail::CrossThreadStart(gManager->Screen());
}

void Shutdown()
{
    if (!gManager)
        return;
    detail::CrossThreadStop();
    // GetChildren answers a copy, so the list may shrink while windows go. A pop-up already
    // destroyed along with its owner is simply not found.
    for (HWND top : GetChildren(gManager->Desktop()))
        DestroyWindow(top);
    // Comes last because the destroy handlers above still reach the manager through Current.
    gManager.reset();
}

bool IsInitialized()
{
    return Current() != nullptr;
}

display::Display& CurrentDisplay()
{
    return M().Screen();
}

bool RegisterClass(const WNDCLASS& cls)
{
    Manager& m = M();
    // The first registration of a name wins; an empty or taken name is refused.
    if (cls.lpszClassName.empty() || m.FindClass(cls.lpszClassName))
        return false;
    m.AddClass(cls);
    return true;
}

bool IsClassRegistered(const std::string& name)
{
    return Current() && Current()->FindClass(name);
}

HWND CreateWindowEx(uint32_t exStyle, const std::string& className, const std::string& text, uint32_t style, int32_t x,
                    int32_t y, int32_t width, int32_t height, HWND parent, uintptr_t id, void* createParam)
{
    Manager& m = M();
    const WindowClass* cls = m.FindClass(className);
    if (!cls)
        return {};
    bool child = style & WS_CHILD;
    if (child && !m.Find(parent))
        return {};
    auto window = std::make_unique<Window>();
    window->Class = cls;
    // The window starts hidden whatever was asked for, so the creation messages run before
    // anything shows. ShowWindow at the end sets it visible; cs.style still carries the caller's
    // full style.
    window->Style = style & ~WS_VISIBLE;
    window->ExStyle = exStyle;
    window->Text = text;
    window->Id = child ? id : 0;
    window->Proc = cls->Info.lpfnWndProc ? cls->Info.lpfnWndProc : MakeWindowProc(&DefWindowProc);
    window->Parent = child ? parent : m.Desktop();
    // An owner is always a top-level window: given a child control as parent, the window that
    // contains it becomes the owner.
    if (!child && m.Find(parent))
        window->Owner = GetTopLevel(parent);
    // Top-level windows are clipped by nothing but their own siblings.
    if (!child)
        window->Style |= WS_CLIPSIBLINGS;
    window->WindowRect = Rect::FromSize(x, y, std::max(0, width), std::max(0, height));
    window->RestoreRect = window->WindowRect;
    HWND hwnd = m.Allocate(std::move(window));
    // These references survive growth of the slot table, since each window is allocated on its
    // own. They must not be used once the first message has been sent.
    Window& w = m.Get(hwnd);
    Window& p = m.Get(w.Parent);
    // The front of the list is the top of the z-order, so a new window starts above its siblings.
    p.Children.insert(p.Children.begin(), hwnd);

    if (!child) {
        // Only WS_POPUP without any WS_CAPTION bit makes a native pop-up; a pop-up with a caption
        // counts as a normal window.
        auto kind = (style & WS_POPUP) && !(style & WS_CAPTION) ? display::WindowKind::Popup
                                                                : display::WindowKind::Normal;
        w.Native = m.Screen().CreateNativeWindow(w.WindowRect, kind, text);
        // The frame is at least one pixel each way, even for a window of zero size.
        w.Frame = std::make_unique<gfx::Bitmap>(
            MakeFrame(m.Screen(), w.Native, std::max(1, w.WindowRect.Width()), std::max(1, w.WindowRect.Height())));
    }

    CREATESTRUCT cs;
    cs.lpCreateParams = createParam;
    cs.hMenu = id;
    cs.hwndParent = parent;
    cs.x = x, cs.y = y, cs.cx = width, cs.cy = height;
    cs.style = style;
    cs.dwExStyle = exStyle;
    cs.lpszName = text.c_str();
    cs.lpszClass = className.c_str();
    // Zero from WM_NCCREATE or -1 from WM_CREATE cancels the creation, and the half-made window is
    // destroyed like any other.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, ToLParam(&cs))) {
        DestroyWindow(hwnd);
        return {};
    }
    // The client area is worked out between the two messages, so a WM_CREATE handler can already
    // lay out children in it.
    ComputeClientRect(m.Get(hwnd));
    if (SendMessage(hwnd, WM_CREATE, 0, ToLParam(&cs)) == -1) {
        DestroyWindow(hwnd);
        return {};
    }
    if (!IsWindow(hwnd))
        return {};
    if (child && !(exStyle & WS_EX_NOPARENTNOTIFY)) {
        // The parent chain hears of the new child, innermost first.
        for (HWND up = parent; IsWindow(up) && up != m.Desktop(); up = GetParent(up)) {
            SendMessage(up, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, int32_t(id)), LPARAM(hwnd.Value));
            // The climb ends after telling the first ancestor that is not a child window or that
            // does not want to pass notices on.
            if (!(GetWindowLong(up, GWL_STYLE) & WS_CHILD) || (GetWindowLong(up, GWL_EXSTYLE) & WS_EX_NOPARENTNOTIFY))
                break;
        }
    }
    if (!IsWindow(hwnd))
        return {};
    Window& created = m.Get(hwnd);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(created.ClientRect.Width(), created.ClientRect.Height()));
    if (Window* again = W(hwnd)) {
        // WM_MOVE carries the corner of the client area, not of the window: a window at (100, 50)
        // whose client area starts at (8, 30) inside it reports (108, 80).
        Point origin{again->WindowRect.Left + again->ClientRect.Left, again->WindowRect.Top + again->ClientRect.Top};
        SendMessage(hwnd, WM_MOVE, 0, LParamFromPoint(origin));
    }
    // Tests the style the caller passed, because the stored one had WS_VISIBLE taken out.
    if (IsWindow(hwnd) && (style & WS_VISIBLE))
        ShowWindow(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : HWND{};
}

namespace {

// First pass, parents before children: during WM_DESTROY the children still exist and can be asked
// for their data. The child list is copied because a handler may change it.
void SendDestroy(HWND hwnd)
{
    SendMessage(hwnd, WM_DESTROY);
    Window* w = W(hwnd);
    if (!w)
        return;
    for (HWND child : std::vector<HWND>(w->Children))
        if (Window* c = W(child); c && !c->Destroying) {
            // Marked before its message goes out, so that DestroyWindow called on it from a
            // handler returns false instead of starting a second teardown.
            c->Destroying = true;
            SendDestroy(child);
        }
}

// Second pass, children before parents: a window gets WM_NCDESTROY once its children have been
// freed, and its handle stays valid during that message.
void SendNcDestroyAndFree(HWND hwnd)
{
    Manager& m = M();
    Window* w = m.Find(hwnd);
    if (!w)
        return;
    for (HWND child : std::vector<HWND>(w->Children))
        SendNcDestroyAndFree(child);
    KillWindowTimers(hwnd);
    SendMessage(hwnd, WM_NCDESTROY);
    w = m.Find(hwnd);
    if (!w)
        return;
    // Clears the manager's references to the window, so that none of them keeps naming a freed
    // handle.
    if (m.Focus == hwnd)
        m.Focus = {};
    if (m.Active == hwnd)
        m.Active = {};
    if (m.Capture == hwnd) {
        m.Capture = {};
        m.Screen().CaptureMouse(false);
    }
    if (m.MouseWindow == hwnd)
        m.MouseWindow = {};
    if (m.TrackLeave == hwnd)
        m.TrackLeave = {};
    if (w->Native) {
        // Lent pixels go with the native window.
        if (w->Frame && w->Frame->Borrowed())
            *w->Frame = gfx::Bitmap();
        m.Screen().DestroyNativeWindow(w->Native);
    }
    if (Window* p = m.Find(w->Parent))
        std::erase(p->Children, hwnd);
    // Messages still queued for the window go nowhere.
    std::erase_if(m.Queue, [&](const MSG& msg) { return msg.hwnd == hwnd; });
    for (auto it = m.OpenContexts.begin(); it != m.OpenContexts.end();)
        if (it->second.Window == hwnd) {
            // The table owns its contexts, so one the window never released is deleted here; erase
            // hands back the next entry.
            delete it->first;
            it = m.OpenContexts.erase(it);
        } else {
            ++it;
        }
    m.Release(hwnd);
}

} // namespace

bool DestroyWindow(HWND hwnd)
{
    // Each step below can run handlers, which may finish the destruction themselves; hence the
    // repeated lookups, with false when the window is already gone.
    Manager* m = Current();
    Window* w = m ? m->Find(hwnd) : nullptr;
    if (!w || hwnd == m->Desktop())
        return false;
    if (w->Destroying) // already on its way out
        return false;
    // Owned pop-ups go first.
    for (HWND top : GetChildren(m->Desktop()))
        if (Window* t = m->Find(top); t && t->Owner == hwnd)
            DestroyWindow(top);
    w = m->Find(hwnd);
    if (!w)
        return false;
    // Hidden while the whole tree is still intact, without moving, resizing, reordering or
    // activating anything.
    if (w->Style & WS_VISIBLE)
        SetWindowPos(hwnd, kInsertTop, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    w = m->Find(hwnd);
    if (!w)
        return false;
    // Focus inside the dying tree moves out of it first.
    if (m->Focus && (m->Focus == hwnd || IsChild(hwnd, m->Focus)))
        SetFocus(w->Parent != m->Desktop() ? w->Parent : HWND{});
    if (m->Capture && (m->Capture == hwnd || IsChild(hwnd, m->Capture)))
        ReleaseCapture();
    w = m->Find(hwnd);
    if (!w)
        return false;
    // Noted now because the window no longer exists when the answer is needed at the end.
    bool child = !m->IsTopLevel(*w);
    if (child && !(w->ExStyle & WS_EX_NOPARENTNOTIFY))
        SendMessage(w->Parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, int32_t(w->Id)), LPARAM(hwnd.Value));
    if (!(w = m->Find(hwnd)))
        return false;
    w->Destroying = true;
    SendDestroy(hwnd);
    SendNcDestroyAndFree(hwnd);
    // When destroying a top-level window left nothing active, the topmost visible and enabled
    // top-level window takes over.
    if (m->Active == HWND{} && !child)
        for (HWND top : GetChildren(m->Desktop()))
            if (IsWindowVisible(top) && IsWindowEnabled(top)) {
                SetActiveWindow(top);
                break;
            }
    return true;
}

bool IsWindow(HWND hwnd)
{
    return W(hwnd) != nullptr;
}

std::string GetClassName(HWND hwnd)
{
    Window* w = W(hwnd);
    return w && w->Class ? w->Class->Info.lpszClassName : std::string();
}

HWND GetDesktopWindow()
{
    return M().Desktop();
}

HWND GetParent(HWND hwnd)
{
    Window* w = W(hwnd);
    if (!w)
        return {};
    if (w->Style & WS_CHILD)
        return w->Parent;
    return w->Owner;
}

HWND GetOwner(HWND hwnd)
{
    Window* w = W(hwnd);
    return w ? w->Owner : HWND{};
}

HWND SetParent(HWND hwnd, HWND newParent)
{
    Manager& m = M();
    Window* w = m.Find(hwnd);
    if (!w || hwnd == m.Desktop())
        return {};
    // A null or stale new parent means the desktop.
    HWND target = m.Find(newParent) ? newParent : m.Desktop();
    // Moving a window under itself or its own descendant would make a ring that the climbs through
    // Parent never leave.
    if (target == hwnd || IsChild(hwnd, target))
        return {};
    HWND old = w->Parent;
    bool wasVisible = w->Style & WS_VISIBLE;
    if (wasVisible)
        ShowWindow(hwnd, SW_HIDE);
    w = m.Find(hwnd);
    if (Window* p = m.Find(old))
        std::erase(p->Children, hwnd);
    // Only the tree link changes. The style stays as it is, and GetParent decides by its WS_CHILD
    // bit.
    w->Parent = target;
    m.Get(target).Children.insert(m.Get(target).Children.begin(), hwnd);
    if (wasVisible)
        ShowWindow(hwnd, SW_SHOWNA);
    return old == m.Desktop() ? HWND{} : old;
}

HWND GetTopLevel(HWND hwnd)
{
    Window* w = W(hwnd);
    if (!w)
        return {};
    Window* top = M().TopLevelOf(*w);
    return top ? top->Handle : HWND{};
}

bool IsChild(HWND parent, HWND hwnd)
{
    Manager* m = Current();
    if (!m || !m->Find(parent))
        return false;
    // Stops below the desktop, so a top-level window is no child of it, and a window is not its
    // own child.
    for (Window* w = m->Find(hwnd); w && w->Parent != m->Desktop(); w = m->Find(w->Parent))
        if (w->Parent == parent)
            return true;
    return false;
}

std::vector<HWND> GetChildren(HWND hwnd)
{
    Window* w = W(hwnd);
    return w ? w->Children : std::vector<HWND>{};
}

HWND GetWindow(HWND hwnd, uint32_t relation)
{
    Manager* m = Current();
    Window* w = m ? m->Find(hwnd) : nullptr;
    if (!w)
        return {};
    if (relation == GW_CHILD)
        return w->Children.empty() ? HWND{} : w->Children.front();
    if (relation == GW_OWNER)
        return w->Owner;
    Window* p = m->Find(w->Parent);
    if (!p)
        return {};
    // Siblings run from topmost to lowest, so GW_HWNDNEXT is the window just beneath and
    // GW_HWNDPREV the one just above.
    const auto& list = p->Children;
    auto it = std::find(list.begin(), list.end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return (it != list.end() && it + 1 != list.end()) ? *(it + 1) : HWND{};
    case GW_HWNDPREV: return (it != list.end() && it != list.begin()) ? *(it - 1) : HWND{};
    default: return {};
    }
}

intptr_t GetWindowLong(HWND hwnd, int32_t index)
{
    Window* w = W(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_STYLE: return intptr_t(w->Style);
    case GWL_EXSTYLE: return intptr_t(w->ExStyle);
    case GWL_ID: return intptr_t(w->Id);
    case GWL_USERDATA: return w->UserData;
    default: return 0;
    }
}

intptr_t SetWindowLong(HWND hwnd, int32_t index, intptr_t value)
{
    Window* w = W(hwnd);
    if (!w)
        return 0;
    if (index == GWL_STYLE || index == GWL_EXSTYLE) {
        bool exStyle = index == GWL_EXSTYLE;
        // Handlers of WM_STYLECHANGING get this structure by address and may change styleNew; what
        // they leave there is what gets stored.
        STYLESTRUCT ss{exStyle ? w->ExStyle : w->Style, uint32_t(value)};
        SendMessage(hwnd, WM_STYLECHANGING, WPARAM(index), ToLParam(&ss));
        if (!(w = W(hwnd)))
            return 0;
        // Read again, since a handler may have set the style itself in the meantime.
        uint32_t old = exStyle ? w->ExStyle : w->Style;
        (exStyle ? w->ExStyle : w->Style) = ss.styleNew;
        ss.styleOld = old;
        SendMessage(hwnd, WM_STYLECHANGED, WPARAM(index), ToLParam(&ss));
        return intptr_t(old);
    }
    // An index not handled here changes nothing and answers 0, which looks the same as a previous
    // value of 0.
    intptr_t old = 0;
    if (index == GWL_ID) {
        old = intptr_t(w->Id);
        w->Id = uintptr_t(value);
    } else if (index == GWL_USERDATA) {
        old = w->UserData;
        w->UserData = value;
    }
    return old;
}

WNDPROC GetWindowProc(HWND hwnd)
{
    Window* w = W(hwnd);
    return w ? w->Proc : WNDPROC{};
}

WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc)
{
    Window* w = W(hwnd);
    if (!w || !proc)
        return {};
    // Handing back the old procedure lets the new one pass messages on to it through
    // CallWindowProc.
    return std::exchange(w->Proc, std::move(proc));
}

LRESULT CallWindowProc(const WNDPROC& proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!proc)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    // The reference may point at a variable that the running procedure overwrites; this copy keeps
    // the function alive until it returns.
    WNDPROC keep = proc;
    return (*keep)(hwnd, msg, wParam, lParam);
}

bool SetProp(HWND hwnd, const std::string& name, intptr_t value)
{
    Window* w = W(hwnd);
    if (!w)
        return false;
    // Keys are stored in lower case, so the three property functions find a name however it is
    // written.
    std::string key = ToLower(name);
    for (auto& [k, v] : w->Props)
        if (k == key) {
            v = value;
            return true;
        }
    w->Props.emplace_back(key, value);
    return true;
}

intptr_t GetProp(HWND hwnd, const std::string& name)
{
    Window* w = W(hwnd);
    if (!w)
        return 0;
    std::string key = ToLower(name);
    for (auto& [k, v] : w->Props)
        if (k == key)
            return v;
    // A missing property and a stored 0 give the same answer.
    return 0;
}

intptr_t RemoveProp(HWND hwnd, const std::string& name)
{
    Window* w = W(hwnd);
    if (!w)
        return 0;
    std::string key = ToLower(name);
    for (auto it = w->Props.begin(); it != w->Props.end(); ++it)
        if (it->first == key) {
            intptr_t v = it->second;
            w->Props.erase(it);
            return v;
        }
    return 0;
}

std::string GetWindowText(HWND hwnd)
{
    if (!IsWindow(hwnd))
        return {};
    // Asks by message instead of reading Text, so a procedure that keeps its own text can answer.
    auto length = size_t(SendMessage(hwnd, WM_GETTEXTLENGTH));
    // One byte more for the closing zero: "Save" has length 4 and gets a buffer of 5, then is cut
    // back to 4. The smaller count wins if the two answers differ.
    std::string text(length + 1, '\0');
    auto copied = size_t(SendMessage(hwnd, WM_GETTEXT, text.size(), ToLParam(text.data())));
    text.resize(std::min(copied, length));
    return text;
}

bool SetWindowText(HWND hwnd, const std::string& text)
{
    if (!IsWindow(hwnd))
        return false;
    return SendMessage(hwnd, WM_SETTEXT, 0, ToLParam(text.c_str())) != 0;
}

bool SetDesktopTitle(HWND hwnd, const std::string& title)
{
    Window* w = W(hwnd);
    if (!w || !w->IsTopLevel(M().Desktop()))
        return false;
    w->DesktopTitle = title;
    // Only the native title changes; the window's own text stays, and an empty title puts it back
    // on show.
    if (w->Native)
        M().Screen().SetNativeTitle(w->Native, title.empty() ? w->Text : title);
    return true;
}

std::string GetDesktopTitle(HWND hwnd)
{
    const Window* w = W(hwnd);
    if (!w)
        return {};
    return w->DesktopTitle.empty() ? w->Text : w->DesktopTitle;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Calls the procedure directly, without the queue, so the result is ready on return. A null or
    // stale window answers 0.
    Window* w = W(hwnd);
    if (!w || !w->Proc)
        return 0;
    // A copy keeps the procedure alive even if it replaces itself.
    WNDPROC proc = w->Proc;
    return (*proc)(hwnd, msg, wParam, lParam);
}

UINT RegisterWindowMessage(const std::string& name)
{
    Manager& m = M();
    if (name.empty())
        return 0;
    auto it = m.Registered.find(name);
    if (it != m.Registered.end())
        return it->second;
    // Numbers follow the order of registration: the first name gets kFirstRegisteredMessage, the
    // second one more. They stay unique only as long as no name is erased from the table.
    UINT id = kFirstRegisteredMessage + UINT(m.Registered.size());
    m.Registered.emplace(name, id);
    return id;
}

} // namespace vorlin::win
