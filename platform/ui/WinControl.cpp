// TWinControl: a control with a window, and TCustomControl.
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace vorlin::ui {

namespace {

constexpr const char* kControlProp = "VorlinControl";
// The control whose CreateWindowEx call is running, null otherwise. It lets ControlWindowProc
// match a window to its control before the call has returned a handle.
TWinControl* gCreating = nullptr;

TWinControl* ControlOf(HWND hwnd)
{
    return reinterpret_cast<TWinControl*>(win::GetProp(hwnd, kControlProp));
}

} // namespace

TWinControl* FindControl(HWND hwnd)
{
    // A null handle, or a window that carries no control property, gives null, so callers must
    // check the result.
    return hwnd ? ControlOf(hwnd) : nullptr;
}

// Every framework window comes here first; the control's WindowProc decides.
LRESULT ControlWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TWinControl* control = ControlOf(hwnd);
    // The first messages arrive while CreateWindowEx is still running, when the window has no
    // property yet. The first one binds window and control, and it must set the handle before
    // WindowProc runs, because DefaultHandler does nothing without one.
    if (!control && gCreating) {
        control = gCreating;
        win::SetProp(hwnd, kControlProp, reinterpret_cast<intptr_t>(control));
        control->AttachHandle(hwnd);
    }
    if (!control)
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    // Result starts at 0, which is also the answer if a handler throws before setting it.
    TMessage m{msg, wParam, lParam, 0};
    try {
        control->WindowProc(m);
    } catch (const std::exception& e) {
        // An error ends the handler it came from; the program goes on.
        HandleApplicationException(e);
    }
    // The last message a window gets. The link is cut after the control has handled it, since
    // DefaultHandler still needs the handle. The handle is cleared only if it is still this
    // window's, so a newer one is left alone.
    if (msg == win::WM_NCDESTROY) {
        win::RemoveProp(hwnd, kControlProp);
        if (ControlOf(hwnd) == nullptr && control->HandleValue() == hwnd)
            control->AttachHandle({});
    }
    return m.Result;
}

const ClassInfo& TWinControl::StaticClass()
{
    // Built on the first call and shared by all instances; the address of TControl's information
    // links the two classes.
    static const ClassInfo info = ClassBuilder<TWinControl>("TWinControl", &TControl::StaticClass())
                                      .Int("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, -1, false)
                                      .Bool("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, false)
                                      .Bool("DoubleBuffered", &TWinControl::DoubleBuffered,
                                            &TWinControl::SetDoubleBuffered, false)
                                      .Event("OnEnter", &TWinControl::OnEnter)
                                      .Event("OnExit", &TWinControl::OnExit)
                                      .Event("OnKeyDown", &TWinControl::OnKeyDown)
                                      .Event("OnKeyPress", &TWinControl::OnKeyPress)
                                      .Event("OnKeyUp", &TWinControl::OnKeyUp)
                                      .Build();
    return info;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner)
{
    fControlStyle |= csAcceptsControls;
}

TWinControl::~TWinControl()
{
    BeginDestroy();
    // Owned components go while this object is still whole; children owned
    // elsewhere only lose their parent.
    DestroyComponents();
    // Walks a copy, because _RemoveControl erases from fControls and would upset a loop over the
    // list itself.
    for (TControl* child : std::vector<TControl*>(fControls))
        child->SetParent(nullptr);
    DestroyHandle();
}

void TWinControl::AttachHandle(HWND hwnd)
{
    fHandle = hwnd;
}

// Asking for the handle creates the window when there is none, and through CreateParams those of
// the ancestors as well. Code that only wants to look should use HandleAllocated or HandleValue.
HWND TWinControl::Handle()
{
    if (!fHandle)
        CreateHandle();
    return fHandle;
}

// Turns the control's properties into window styles and bounds. They are read at the moment of
// creation, so properties set earlier need no window. Descendants can override this to change the
// style, the window class or the parent.
void TWinControl::CreateParams(CreateParamsInfo& p)
{
    p.Style = win::WS_CHILD | win::WS_CLIPSIBLINGS | win::WS_CLIPCHILDREN;
    if (Visible())
        p.Style |= win::WS_VISIBLE;
    if (!Enabled())
        p.Style |= win::WS_DISABLED;
    if (fTabStop)
        p.Style |= win::WS_TABSTOP;
    p.Bounds = BoundsRect();
    // Handle() rather than HandleValue(): a child window needs an existing parent window, so this
    // may create the whole chain upwards.
    if (Parent())
        p.Parent = Parent()->Handle();
}

void TWinControl::CreateWnd()
{
    CreateParamsInfo p;
    // Runs before gCreating is set, because it may create the parent's window, which needs its own
    // turn as the control being created.
    CreateParams(p);
    // A style without WS_CHILD passes with no parent, which is how a top-level window gets
    // through.
    if ((p.Style & win::WS_CHILD) && !p.Parent)
        throw Exception("Control '" + Name() + "' has no parent window");
    std::string cls = p.WindowClass;
    bool own = cls.empty();
    if (own) {
        // Each control class gets one window class, named with a leading V: a ClassName of TButton
        // gives VTButton. It is registered once, so the class style and cursor of the first
        // instance created serve all later ones.
        cls = std::string("V").append(ClassName());
        if (!win::IsClassRegistered(cls)) {
            win::WNDCLASS wc;
            wc.lpszClassName = cls;
            wc.style = p.ClassStyle;
            wc.hCursor = p.Cursor;
            wc.lpfnWndProc = win::MakeWindowProc(&ControlWindowProc);
            win::RegisterClass(wc);
        }
        // Set before the window exists, since messages sent during creation already reach
        // DefaultHandler, which calls it.
        fDefWndProc = win::MakeWindowProc(&win::DefWindowProc);
    }
    // The previous value is put back afterwards, so creating one window from inside another's
    // creation does not lose track of the outer control.
    TWinControl* previous = std::exchange(gCreating, this);
    HWND hwnd = win::CreateWindowEx(p.ExStyle, cls, Text(), p.Style, p.Bounds.Left, p.Bounds.Top, p.Bounds.Width(),
                                    p.Bounds.Height(), p.Parent);
    gCreating = previous;
    if (!hwnd)
        throw Exception("The window of '" + Name() + "' could not be created");
    if (!own) {
        // A window of a foreign class: take its procedure over, keep the old one.
        win::SetProp(hwnd, kControlProp, reinterpret_cast<intptr_t>(this));
        fHandle = hwnd;
        fDefWndProc = win::SetWindowProc(hwnd, win::MakeWindowProc(&ControlWindowProc));
    }
    // A window does not learn the control's font from CreateWindowEx, so it is sent separately,
    // for own and foreign classes alike.
    win::SendMessage(hwnd, win::WM_SETFONT, reinterpret_cast<WPARAM>(&Font()->Description()), 0);
}

void TWinControl::CreateHandle()
{
    // Making the window may make the parent's first (its parameters name
    // the parent's window), and the parent then makes its children's: this
    // one is skipped there rather than made twice.
    if (fHandle || fCreatingHandle)
        return;
    fCreatingHandle = true;
    try {
        CreateWnd();
    } catch (...) {
        // Without this reset a failed attempt would make each later CreateHandle return at once,
        // and the control could never get a window.
        fCreatingHandle = false;
        throw;
    }
    fCreatingHandle = false;
    // Children get their windows with the parent's, bottom first.
    for (TControl* child : fControls)
        if (auto* w = dynamic_cast<TWinControl*>(child))
            w->CreateHandle();
    // Z-order: later children above earlier ones.
    for (TControl* child : fControls)
        if (auto* w = dynamic_cast<TWinControl*>(child); w && w->fHandle)
            win::SetWindowPos(w->fHandle, win::kInsertTop, 0, 0, 0, 0,
                              win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE | win::SWP_NOREDRAW);
}

void TWinControl::DestroyHandle()
{
    if (!fHandle)
        return;
    // Destroying the window sends WM_NCDESTROY, during which ControlWindowProc may already clear
    // fHandle; the local copy keeps the value for the call.
    HWND h = fHandle;
    win::DestroyWindow(h);
    fHandle = {};
}

// For settings that are read only at creation. The child windows go with the old window, and
// CreateHandle makes them again. With no window there is nothing to do, as the later creation
// reads the current settings.
void TWinControl::RecreateWnd()
{
    if (!fHandle)
        return;
    DestroyHandle();
    CreateHandle();
}

void TWinControl::_InsertControl(TControl* control)
{
    fControls.push_back(control);
    // The parent must be set before CreateHandle below, because CreateParams takes the parent
    // window from it.
    control->fParent = this;
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
        fTabList.push_back(w);
        // While loading, no window is made here; the child gets its window later, from this
        // control's CreateHandle or from its own Handle().
        if (fHandle && !HasState(csLoading))
            w->CreateHandle();
    }
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 1);
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(control), 1);
    control->UpdateAnchorRules();
}

void TWinControl::_RemoveControl(TControl* control)
{
    auto it = std::find(fControls.begin(), fControls.end(), control);
    if (it == fControls.end())
        return;
    // Sent while the control is still in the list and has its parent; CM_CONTROLLISTCHANGE follows
    // once it is out. That mirrors _InsertControl, which sends the two the other way round.
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(control), 0);
    // Forgets the control under the mouse, or the next mouse move would send CM_MOUSELEAVE through
    // a stale pointer.
    if (fMouseControl == control)
        fMouseControl = nullptr;
    // Searches again instead of using the iterator from above, since a handler of the message just
    // sent may have changed the list.
    fControls.erase(std::find(fControls.begin(), fControls.end(), control));
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
        std::erase(fTabList, w);
        w->DestroyHandle();
    } else if (fHandle) {
        // A graphic child has no window to destroy, so the area it covered is repainted by this
        // one.
        gfx::Rect r = control->BoundsRect();
        win::InvalidateRect(fHandle, &r, true);
    }
    control->fParent = nullptr;
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 0);
}

void TWinControl::Notification(TComponent* component, Operation operation)
{
    TControl::Notification(component, operation);
}

int TWinControl::TabOrder() const
{
    if (!Parent())
        return -1;
    // The order is not stored in the control: it is the position in the parent's fTabList, so
    // moving one control renumbers its siblings. Without a parent it is -1.
    const auto& list = Parent()->fTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

void TWinControl::SetTabOrder(int order)
{
    if (!Parent() || order < 0)
        return;
    auto& list = Parent()->fTabList;
    std::erase(list, this);
    // The position counts the list after the control has been taken out, and is capped at its end.
    // With three siblings, moving the first to 5 leaves two in the list, and min(5, 2) = 2 puts it
    // last.
    list.insert(list.begin() + std::min<size_t>(size_t(order), list.size()), this);
}

std::vector<TWinControl*> TWinControl::TabList() const
{
    return fTabList;
}

bool TWinControl::Focused() const
{
    return fHandle && win::GetFocus() == fHandle;
}

bool TWinControl::CanFocus() const
{
    // One hidden or disabled ancestor is enough to rule the control out, even if its own flags are
    // set.
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    const TCustomForm* form = GetParentForm();
    return form && form->HandleAllocated() && win::IsWindowVisible(form->HandleValue());
}

void TWinControl::SetFocus()
{
    // Throws instead of ignoring the request, so callers that are not sure must ask CanFocus
    // first.
    if (!CanFocus())
        throw Exception("Cannot focus a disabled or invisible window");
    win::SetFocus(Handle());
}

// Tests the centre point against the client area of each ancestor, up to and including top, or up
// to the root when top is null. In a client area 200 wide, a control 100 wide at left 140 has its
// middle at 190 and passes; at 160 the middle is 210 and it fails, though part of it still shows.
bool MiddleInView(const TControl& control, const TWinControl* top)
{
    const gfx::Point middle = control.ClientToScreen({control.Width() / 2, control.Height() / 2});
    for (const TWinControl* parent = control.Parent(); parent; parent = parent->Parent()) {
        const gfx::Point origin = parent->ClientToScreen({0, 0});
        const gfx::Rect client = parent->ClientRect();
        if (!gfx::Rect::FromSize(origin.X, origin.Y, client.Width(), client.Height()).Contains(middle))
            return false;
        if (parent == top)
            break;
    }
    return true;
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward, bool checkTabStop) const
{
    // Depth first through each container's tab order.
    std::vector<TWinControl*> all;
    std::function<void(const TWinControl*)> collect = [&](const TWinControl* container) {
        for (TWinControl* c : container->fTabList) {
            all.push_back(c);
            collect(c);
        }
    };
    collect(this);
    if (all.empty())
        return nullptr;
    auto it = std::find(all.begin(), all.end(), current);
    // An unknown or null current starts just outside the list: going forward from the last index
    // makes step 1 land on 0, going back from 0 makes it land on the last.
    size_t start = it == all.end() ? (forward ? all.size() - 1 : 0) : size_t(it - all.begin());
    for (size_t step = 1; step <= all.size(); ++step) {
        // Wraps at both ends. With four controls, going back from index 0 gives (0 + 4 - 1) % 4 =
        // 3. The final step comes back to current, so a lone eligible control is returned as its
        // own successor.
        size_t i = forward ? (start + step) % all.size() : (start + all.size() - step % all.size()) % all.size();
        TWinControl* c = all[i];
        if (c->CanFocus() && (!checkTabStop || c->TabStop()) && MiddleInView(*c, this))
            return c;
    }
    return nullptr;
}

TControl* TWinControl::ControlAtPos(gfx::Point p, bool allowDisabled) const
{
    // Goes from last to first because later children lie above earlier ones, so the topmost match
    // wins. The point is in this control's client coordinates.
    for (auto it = fControls.rbegin(); it != fControls.rend(); ++it) {
        TControl* c = *it;
        if (c->Visible() && (allowDisabled || c->Enabled()) && c->BoundsRect().Contains(p))
            return c;
    }
    return nullptr;
}

void TWinControl::Invalidate()
{
    // Opaque controls cover their whole area, so the background is not erased first for them.
    if (fHandle)
        win::InvalidateRect(fHandle, nullptr, !(fControlStyle & csOpaque));
}

void TWinControl::Update()
{
    if (fHandle)
        win::UpdateWindow(fHandle);
}

void TWinControl::SetText(const std::string& text)
{
    if (text == Text())
        return;
    // The text is stored first and then copied to the window if there is one; otherwise CreateWnd
    // passes the stored text on.
    TControl::SetText(text);
    if (fHandle)
        win::SetWindowText(fHandle, text);
}

void TWinControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height)
{
    // Without a window the bounds are just stored, and CreateParams uses them later. With one, the
    // window is moved first and the stored bounds follow from its message.
    if (!fHandle) {
        TControl::SetBounds(left, top, width, height);
        return;
    }
    // The window reports the change back through WM_WINDOWPOSCHANGED.
    win::SetWindowPos(fHandle, win::kInsertTop, left, top, std::max(0, width), std::max(0, height),
                      win::SWP_NOZORDER | win::SWP_NOACTIVATE);
}

gfx::Rect TWinControl::ClientRect() const
{
    if (fHandle)
        return win::GetClientRect(fHandle);
    return TControl::ClientRect();
}

// Each aligned child takes a strip off the remaining area. With a client area of 400 by 300, a top
// bar 30 high leaves 400 by 270; a left panel 100 wide then gets 100 by 270, and a client child
// fills the remaining 300 by 270 at (100, 30).
void TWinControl::AlignControls()
{
    gfx::Rect area = ClientRect();
    auto place = [&](TAlign which) {
        for (TControl* c : fControls) {
            if (c->Align() != which || !c->Visible())
                continue;
            switch (which) {
            case TAlign::alTop:
                c->SetBounds(area.Left, area.Top, area.Width(), c->Height());
                // Reads the height again after SetBounds, so a child that settles on a different
                // size still leaves the right space for the next one.
                area.Top += c->Height();
                break;
            case TAlign::alBottom:
                c->SetBounds(area.Left, area.Bottom - c->Height(), area.Width(), c->Height());
                area.Bottom -= c->Height();
                break;
            case TAlign::alLeft:
                c->SetBounds(area.Left, area.Top, c->Width(), area.Height());
                area.Left += c->Width();
                break;
            case TAlign::alRight:
                c->SetBounds(area.Right - c->Width(), area.Top, c->Width(), area.Height());
                area.Right -= c->Width();
                break;
            // Takes nothing off the area, so several client children would all get the same
            // rectangle.
            case TAlign::alClient: c->SetBounds(area.Left, area.Top, area.Width(), area.Height()); break;
            default: break;
            }
        }
    };
    // This order decides the corners: top and bottom span the full width, left and right fit
    // between them, and client must come last to get what is left.
    for (TAlign a : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient})
        place(a);
    gfx::Rect client = ClientRect();
    for (TControl* c : fControls)
        c->AnchorTo(client.Width(), client.Height());
}

void TWinControl::Resize()
{
    if (!HasState(csLoading))
        AlignControls();
    TControl::Resize();
}

void TWinControl::PaintWindow(gfx::DeviceContext*) {}

void TWinControl::PaintControls(gfx::DeviceContext* dc)
{
    for (TControl* c : fControls) {
        // Windowed children are skipped because they paint themselves on their own WM_PAINT.
        if (dynamic_cast<TWinControl*>(c) || !c->Visible() || c->Width() == 0 || c->Height() == 0)
            continue;
        gfx::Rect r = c->BoundsRect();
        if (!dc->IsVisible(r))
            continue;
        // The child draws with (0, 0) as its own corner and is clipped to its size. Restoring the
        // state keeps that shift and clip from reaching the next sibling.
        dc->SaveState();
        dc->OffsetViewportOrigin(r.Left, r.Top);
        dc->IntersectClipRect({0, 0, r.Width(), r.Height()});
        c->Perform(win::WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        dc->RestoreState();
    }
}

void TWinControl::PaintHandler(gfx::DeviceContext* given)
{
    auto paint = [&](gfx::DeviceContext* dc) {
        PaintWindow(dc);
        PaintControls(dc);
    };
    if (given) {
        paint(given);
        return;
    }
    win::PAINTSTRUCT ps;
    gfx::DeviceContext* dc = win::BeginPaint(fHandle, ps);
    if (!dc)
        return;
    // A double-buffered control is painted over its colour without erasing
    // first. The context draws into the window's frame, which reaches the
    // screen only when presented: that is the buffer already, so no copy
    // of it is made.
    if (fDoubleBuffered) {
        dc->SetPatternOrigin(dc->DeviceOrigin());
        dc->FillRect(ClientRect(), GetColor());
    }
    paint(dc);
    win::EndPaint(fHandle, ps);
}

namespace {

// The form sees a key first when it asks to (key preview), then the control;
// either may take it by clearing it.
template <typename Event, typename Key, typename... Rest>
bool RunKeyEvents(TWinControl& self, Event TWinControl::*event, Key& key, Rest... rest)
{
    // A form that has the focus itself is excluded, or its own handler would run twice for one
    // key.
    if (TCustomForm* form = self.GetParentForm(); form && form != &self && form->KeyPreview() && form->*event) {
        (form->*event)(form, key, rest...);
        if (!key)
            return true;
    }
    if (self.*event)
        (self.*event)(&self, key, rest...);
    return key == 0;
}

} // namespace

// The key goes by reference, so a handler can replace it as well as clear it. True means it was
// cleared and the caller should stop.
bool TWinControl::KeyDown(uint32_t& key, uint32_t shift)
{
    return RunKeyEvents(*this, &TWinControl::OnKeyDown, key, shift);
}

bool TWinControl::KeyUp(uint32_t& key, uint32_t shift)
{
    return RunKeyEvents(*this, &TWinControl::OnKeyUp, key, shift);
}

bool TWinControl::KeyPress(char32_t& key)
{
    return RunKeyEvents(*this, &TWinControl::OnKeyPress, key);
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void TWinControl::_UpdateMouseControl(gfx::Point client)
{
    TControl* under = ControlAtPos(client, false);
    // A windowed child gets its own mouse messages, so it counts here as no graphic child at all.
    if (under && dynamic_cast<TWinControl*>(under))
        under = nullptr;
    if (under == fMouseControl)
        return;
    // Updated before the messages go out, so a handler that leads back here already sees the new
    // state. The old control hears of the leave before the new one hears of the enter.
    TControl* old = std::exchange(fMouseControl, under);
    if (old)
        old->Perform(CM_MOUSELEAVE);
    if (under)
        under->Perform(CM_MOUSEENTER);
}

// Cases that return are finished; those that break go on to TControl::WndProc, with whatever
// changes were made to the message.
void TWinControl::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case win::WM_PAINT: PaintHandler(reinterpret_cast<gfx::DeviceContext*>(m.WParam)); return;
    case win::WM_PRINTCLIENT: PaintHandler(reinterpret_cast<gfx::DeviceContext*>(m.WParam)); return;
    case win::WM_ERASEBKGND:
        if (!fDoubleBuffered && m.WParam)
            reinterpret_cast<gfx::DeviceContext*>(m.WParam)->FillRect(ClientRect(), GetColor());
        // A nonzero answer tells the system that the background needs no further erasing.
        m.Result = 1;
        return;
    case win::WM_WINDOWPOSCHANGED: {
        DefaultHandler(m);
        gfx::Rect r = win::GetWindowRect(fHandle);
        // The window rectangle is in screen coordinates, while a child's bounds are relative to
        // its parent's client area. A control without a parent keeps screen coordinates.
        if (Parent() && Parent()->HandleAllocated())
            r = win::MapWindowRect({}, Parent()->HandleValue(), r);
        // Names TControl's version on purpose: the one of this class would call SetWindowPos again
        // and lead back to this message.
        TControl::SetBounds(r.Left, r.Top, r.Width(), r.Height());
        return;
    }
    case win::WM_SIZE:
        DefaultHandler(m);
        if (!HasState(csLoading))
            AlignControls();
        return;
    case win::WM_SETFOCUS:
        DefaultHandler(m);
        if (TCustomForm* form = GetParentForm(); form && form != this)
            form->SetActiveControlQuietly(this);
        Perform(CM_ENTER);
        DoEnter();
        return;
    case win::WM_KILLFOCUS:
        DefaultHandler(m);
        Perform(CM_EXIT);
        DoExit();
        return;
    case win::WM_KEYDOWN:
    case win::WM_SYSKEYDOWN: {
        auto key = uint32_t(m.WParam);
        // The key events come first, then the control's own HandleKey, and only then the form. The
        // first to take the key ends the matter.
        if (KeyDown(key, CurrentShift()) || HandleKey(key, CurrentShift()))
            return;
        // Tab, Enter and Escape belong to the form unless the control wants
        // them (DLGC_WANTTAB 0x2 for Tab, DLGC_WANTALLKEYS 0x4 for Enter).
        if (TCustomForm* form = GetParentForm(); form && form != this
            && (key == win::VK_TAB || key == win::VK_RETURN || key == win::VK_ESCAPE)) {
            LRESULT wants = win::SendMessage(fHandle, win::WM_GETDLGCODE, 0, 0);
            // Escape is not among the keys a control can claim here, so it goes to the form first
            // in any case.
            bool own = (key == win::VK_TAB && (wants & 0x2)) || (key == win::VK_RETURN && (wants & 0x4));
            if (!own && form->Perform(CM_DIALOGKEY, key, 0))
                return;
        }
        // A handler may have replaced the key, and later processing must see the new one.
        m.WParam = key;
        break;
    }
    case win::WM_KEYUP:
    case win::WM_SYSKEYUP: {
        auto key = uint32_t(m.WParam);
        if (KeyUp(key, CurrentShift()))
            return;
        break;
    }
    case win::WM_CHAR: {
        auto key = char32_t(m.WParam);
        if (KeyPress(key) || HandleChar(key))
            return;
        m.WParam = key;
        break;
    }
    case win::WM_SYSCHAR:
        if (TCustomForm* form = GetParentForm(); form && form->Perform(CM_DIALOGCHAR, m.WParam, m.LParam))
            return;
        break;
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONUP:
    case win::WM_LBUTTONDBLCLK:
    case win::WM_RBUTTONDOWN:
    case win::WM_RBUTTONUP:
    case win::WM_RBUTTONDBLCLK:
    case win::WM_MBUTTONDOWN:
    case win::WM_MBUTTONUP:
    case win::WM_MOUSEMOVE: {
        gfx::Point p = win::PointFromLParam(m.LParam);
        if (m.Msg == win::WM_MOUSEMOVE) {
            // The system reports the mouse leaving only once per request, so tracking is requested
            // again each time the mouse comes in.
            if (!MouseInside()) {
                Perform(CM_MOUSEENTER);
                win::TRACKMOUSEEVENT t;
                t.dwFlags = win::TME_LEAVE;
                t.hwndTrack = fHandle;
                win::TrackMouseEvent(t);
            }
            _UpdateMouseControl(p);
        }
        // A graphic child under the mouse (or the one holding it) takes the message.
        TControl* target = fMouseControl;
        // Moves use the control just found by _UpdateMouseControl; clicks, and moves over no
        // graphic child, are looked up by position. A graphic child that is pressed overrides
        // both, so a drag stays with it outside its bounds.
        if (m.Msg != win::WM_MOUSEMOVE || !target)
            target = ControlAtPos(p, false);
        for (TControl* c : fControls)
            if (c->_Pressed() && !dynamic_cast<TWinControl*>(c))
                target = c;
        if (target && !dynamic_cast<TWinControl*>(target)) {
            bool down = m.Msg == win::WM_LBUTTONDOWN || m.Msg == win::WM_LBUTTONDBLCLK;
            // Captured before the child hears of the press, so the moves and the release still
            // arrive when the mouse is outside the window.
            if (down)
                win::SetCapture(fHandle);
            // Converts the point to the child's own coordinates: a click at (110, 45) on a child
            // at left 100, top 40 arrives as (10, 5).
            target->Perform(m.Msg, m.WParam, win::MAKELPARAM(p.X - target->Left(), p.Y - target->Top()));
            // Checked after the child's handler has run, since that may have passed the capture to
            // another window, which must keep it.
            if (m.Msg == win::WM_LBUTTONUP && win::GetCapture() == fHandle)
                win::ReleaseCapture();
            return;
        }
        // Reached only when no graphic child took the click. Controls that are not tab stops do
        // not take the focus by mouse either.
        if ((m.Msg == win::WM_LBUTTONDOWN || m.Msg == win::WM_LBUTTONDBLCLK) && fTabStop && CanFocus())
            SetFocus();
        break;
    }
    case win::WM_MOUSELEAVE:
        // The graphic child is told before this control, and the pointer is cleared so that the
        // next move can report a fresh enter.
        if (fMouseControl) {
            fMouseControl->Perform(CM_MOUSELEAVE);
            fMouseControl = nullptr;
        }
        Perform(CM_MOUSELEAVE);
        return;
    case win::WM_NCDESTROY:
        DefaultHandler(m);
        return;
    default: break;
    }
    TControl::WndProc(m);
}

// Passes the message to the procedure behind this one: the system default for own window classes,
// the original procedure for foreign ones.
void TWinControl::DefaultHandler(TMessage& m)
{
    if (fHandle)
        m.Result = win::CallWindowProc(fDefWndProc, fHandle, m.Msg, m.WParam, m.LParam);
}

// --- TCustomControl ---

const ClassInfo& TCustomControl::StaticClass()
{
    static const ClassInfo info = ClassBuilder<TCustomControl>("TCustomControl", &TWinControl::StaticClass()).Build();
    return info;
}

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}

void TCustomControl::PaintWindow(gfx::DeviceContext* dc)
{
    // The canvas has a device only between the two SetHandle calls, so Paint must finish its
    // drawing before it returns. Font and brush are set anew each time, so changes left over from
    // the last Paint do not carry over.
    fCanvas.SetHandle(dc);
    fCanvas.Font().Assign(*Font());
    fCanvas.SetBrushColor(GetColor());
    Paint();
    fCanvas.SetHandle(nullptr);
}

} // namespace vorlin::ui
