// The system menu of a window's caption: a small pop-up list of the window
// commands, modal until a command is chosen or the menu is dismissed.
#include "platform/win/WindowManager.h"

#include <cctype>
#include <cstring>

namespace vorlin::win::detail {

namespace {

// Shows a pop-up list of window commands and runs its own message loop until one is chosen or the
// menu is dismissed. ShowSystemMenu keeps the items and the outcome in local variables; the menu
// window reaches them through its user data to paint, and gOpen exposes them to the two public
// functions while the loop runs. Mouse, keyboard and ChooseSystemMenuItem all end the same way, by
// setting the chosen command and the done flag. The command is sent to the owner only after the
// menu window is gone.
constexpr const char* kMenuClass = "#32768";
constexpr int32_t kItemHeight = 19;
constexpr int32_t kSeparatorHeight = 9;
// Width inside the border; the window is created two pixels wider to make room for the border
// lines.
constexpr int32_t kWidth = 170;

// Holds plain pointers and owns no text. The items built here point to string literals, which
// outlive the menu.
struct MenuItem {
    const char* Caption;
    const char* Shortcut;
    uint32_t Command; // 0 for a separator
    bool Enabled;
};

struct MenuState {
    std::vector<MenuItem> Items;
    // Index of the highlighted item, or -1 for none. It is only set to items that can be chosen.
    int32_t Hot = -1;
};

// Adds up the heights of the items before index, after a 2 pixel margin. For the seven items here,
// Close at index 6 starts at 2 + 5 * 19 + 9 = 106. An index equal to the item count is allowed and
// gives the end of the list, 125.
int32_t ItemTop(const MenuState& s, size_t index)
{
    int32_t y = 2;
    for (size_t i = 0; i < index; ++i)
        y += s.Items[i].Command ? kItemHeight : kSeparatorHeight;
    return y;
}

// Returns -1 for separators and disabled items as well as for points outside, so callers may use
// any other result without checking it again.
int32_t ItemAt(const MenuState& s, Point client)
{
    if (client.X < 0 || client.X >= kWidth)
        return -1;
    for (size_t i = 0; i < s.Items.size(); ++i) {
        int32_t top = ItemTop(s, i);
        int32_t h = s.Items[i].Command ? kItemHeight : kSeparatorHeight;
        if (client.Y >= top && client.Y < top + h)
            return s.Items[i].Command && s.Items[i].Enabled ? int32_t(i) : -1;
    }
    return -1;
}

// Handles only painting and mouse activation. The user data is null until ShowSystemMenu has set
// it, and messages arriving during creation go to the default handler.
LRESULT MenuProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* s = reinterpret_cast<MenuState*>(GetWindowLong(hwnd, GWL_USERDATA));
    if (msg == WM_MOUSEACTIVATE)
        return MA_NOACTIVATE;
    if (msg != WM_PAINT || !s)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, ps);
    if (dc) {
        Rect client = GetClientRect(hwnd);
        dc->FillRect(client, gfx::clMenu);
        dc->SetFont(GetNonClientMetrics().lfMenuFont);
        dc->SetBackgroundMode(gfx::BackgroundMode::Transparent);
        for (size_t i = 0; i < s->Items.size(); ++i) {
            const MenuItem& item = s->Items[i];
            int32_t top = ItemTop(*s, i);
            if (!item.Command) {
                dc->FillRect({1, top + 4, client.Right - 1, top + 5}, gfx::clBtnShadow);
                dc->FillRect({1, top + 5, client.Right - 1, top + 6}, gfx::clBtnHighlight);
                continue;
            }
            Rect r{0, top, client.Right, top + kItemHeight};
            bool hot = int32_t(i) == s->Hot;
            if (hot)
                dc->FillRect(r, gfx::clHighlight);
            Rect text{r.Left + 20, r.Top, r.Right - 8, r.Bottom};
            auto draw = [&](gfx::Color c, int32_t offset) {
                dc->SetTextColor(c);
                Rect t = text.Offset(offset, offset);
                dc->DrawText(item.Caption, t, gfx::DT_SINGLELINE | gfx::DT_VCENTER);
                if (item.Shortcut[0]) {
                    t = text.Offset(offset, offset);
                    dc->DrawText(item.Shortcut, t, gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_RIGHT);
                }
            };
            // Disabled text is drawn twice, the light copy one pixel down and right first, so that
            // the grey text ends up on top.
            if (!item.Enabled) {
                draw(gfx::clBtnHighlight, 1);
                draw(gfx::clGrayText, 0);
            } else {
                draw(hot ? gfx::clHighlightText : gfx::clMenuText, 0);
            }
        }
    }
    EndPaint(hwnd, ps);
    return 0;
}

// The menu open now, for assistive technology.
struct OpenMenu {
    // Null means no menu is open. This pointer and the two below refer to local variables of
    // ShowSystemMenu, so they hold only while its loop runs.
    MenuState* State = nullptr;
    HWND Window;
    uint32_t* Chosen = nullptr;
    bool* Done = nullptr;
};
OpenMenu gOpen;

// Repaints only on a real change, since every mouse move over the menu comes through here.
void SetHot(HWND menu, MenuState& s, int32_t hot)
{
    if (s.Hot == hot)
        return;
    s.Hot = hot;
    InvalidateRect(menu, nullptr, false);
}

} // namespace

// Does nothing for a window without WS_SYSMENU. Otherwise it blocks until the menu closes, while
// messages it does not handle itself are still dispatched.
void ShowSystemMenu(HWND hwnd, Point screen)
{
    if (!IsWindow(hwnd) || !(GetWindowLong(hwnd, GWL_STYLE) & WS_SYSMENU))
        return;
    if (!IsClassRegistered(kMenuClass)) {
        WNDCLASS cls;
        cls.lpszClassName = kMenuClass;
        cls.lpfnWndProc = MakeWindowProc(&MenuProc);
        cls.style = CS_DBLCLKS;
        RegisterClass(cls);
    }
    auto style = uint32_t(GetWindowLong(hwnd, GWL_STYLE));
    bool iconic = IsIconic(hwnd), zoomed = IsZoomed(hwnd);
    MenuState s;
    s.Items = {
        {"&Restore", "", SC_RESTORE, iconic || zoomed},
        {"&Move", "", SC_MOVE, !zoomed},
        {"&Size", "", SC_SIZE, (style & WS_THICKFRAME) && !zoomed && !iconic},
        {"Mi&nimize", "", SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !iconic},
        {"Ma&ximize", "", SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !zoomed},
        {"", "", 0, false},
        {"&Close", "Alt+F4", SC_CLOSE, true},
    };
    // The list ends at 125, so the window is 129 high.
    int32_t height = ItemTop(s, s.Items.size()) + 4;
    Rect work = GetWorkArea();
    // The inner std::max keeps the upper limit from falling below the lower one on a very small
    // work area, which std::clamp does not allow.
    int32_t x = std::clamp(screen.X, work.Left, std::max(work.Left, work.Right - kWidth - 2));
    int32_t y = std::clamp(screen.Y, work.Top, std::max(work.Top, work.Bottom - height - 2));
    HWND menu = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kMenuClass, "", WS_POPUP | WS_BORDER, x, y,
                               kWidth + 2, height, hwnd);
    if (!menu)
        return;
    // Must come before the window is shown, or the first paint would find no items.
    SetWindowLong(menu, GWL_USERDATA, reinterpret_cast<intptr_t>(&s));
    // Shown without activation; together with MA_NOACTIVATE this leaves the owner the active
    // window.
    ShowWindow(menu, SW_SHOWNA);
    UpdateWindow(menu);
    SetCapture(menu);
    uint32_t chosen = 0;
    bool done = false;
    gOpen = {&s, menu, &chosen, &done};
    auto move = [&](int32_t step) {
        int32_t n = int32_t(s.Items.size());
        // With nothing highlighted the search starts just outside the list: down begins at -1 and
        // reaches item 0, up begins at 7 and reaches item 6. It wraps at both ends and tries each
        // item at most once, so it stops even if none can be chosen.
        int32_t i = s.Hot >= 0 ? s.Hot : (step > 0 ? -1 : n);
        for (int32_t k = 0; k < n; ++k) {
            i = (i + step + n) % n;
            if (s.Items[i].Command && s.Items[i].Enabled) {
                SetHot(menu, s, i);
                return;
            }
        }
    };
    // Losing the capture, the menu or the owner dismisses the menu without a choice.
    while (!done && IsWindow(menu) && IsWindow(hwnd) && GetCapture() == menu) {
        MSG msg;
        if (!GetModalMessage(msg))
            break;
        Point client = ScreenToClient(menu, msg.pt);
        switch (msg.message) {
        case WM_MOUSEMOVE: SetHot(menu, s, ItemAt(s, client)); continue;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            if (!GetClientRect(menu).Contains(client))
                done = true;
            continue;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            // A release over anything that cannot be chosen leaves the menu open, so letting go of
            // the click that opened it does not close it.
            if (int32_t i = ItemAt(s, client); i >= 0) {
                chosen = s.Items[i].Command;
                done = true;
            }
            continue;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (msg.wParam == VK_ESCAPE || msg.wParam == VK_MENU || msg.wParam == VK_F10)
                done = true;
            else if (msg.wParam == VK_UP)
                move(-1);
            else if (msg.wParam == VK_DOWN)
                move(1);
            else if (msg.wParam == VK_RETURN && s.Hot >= 0) {
                chosen = s.Items[s.Hot].Command;
                done = true;
            }
            continue;
        case WM_CHAR:
        case WM_SYSCHAR: {
            // The underlined letter chooses its item.
            char32_t c = char32_t(std::tolower(int(msg.wParam)));
            for (const MenuItem& item : s.Items) {
                const char* amp = item.Command && item.Enabled ? std::strchr(item.Caption, '&') : nullptr;
                if (amp && char32_t(std::tolower(amp[1])) == c) {
                    chosen = item.Command;
                    done = true;
                    break;
                }
            }
            continue;
        }
        default: break;
        }
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    // Cleared before the locals it points to go out of scope.
    gOpen = {};
    if (GetCapture() == menu)
        ReleaseCapture();
    DestroyWindow(menu);
    // Sent last because the command may start a modal loop of its own or close the window, and by
    // now the capture and the menu are out of the way.
    if (chosen && IsWindow(hwnd))
        SendMessage(hwnd, WM_SYSCOMMAND, chosen, LParamFromPoint(GetCursorPos()));
}

} // namespace vorlin::win::detail

namespace vorlin::win {

// Describes the open menu for assistive technology, with item rectangles in screen coordinates
// taken from the same ItemTop that painting uses. Returns false and leaves info alone when no menu
// is open.
bool GetOpenSystemMenu(OpenSystemMenuInfo& info)
{
    using detail::gOpen;
    if (!gOpen.State)
        return false;
    info = OpenSystemMenuInfo{gOpen.Window, {}, gOpen.State->Hot};
    const Point origin = ClientToScreen(gOpen.Window, {0, 0});
    for (size_t i = 0; i < gOpen.State->Items.size(); ++i) {
        const detail::MenuItem& item = gOpen.State->Items[i];
        const int32_t top = detail::ItemTop(*gOpen.State, i);
        const int32_t height = item.Command ? detail::kItemHeight : detail::kSeparatorHeight;
        info.Items.push_back({item.Caption, item.Shortcut, item.Enabled, item.Command == 0,
                              Rect{0, top, detail::kWidth, top + height}.Offset(origin.X, origin.Y)});
    }
    return true;
}

// Chooses an item from outside the loop, as a click would. It refuses separators, disabled items
// and indexes past the end. True means the choice was recorded; the command itself is sent later,
// once the loop has woken and closed the menu.
bool ChooseSystemMenuItem(size_t index)
{
    using detail::gOpen;
    if (!gOpen.State || index >= gOpen.State->Items.size())
        return false;
    const detail::MenuItem& item = gOpen.State->Items[index];
    if (!item.Command || !item.Enabled)
        return false;
    *gOpen.Chosen = item.Command;
    *gOpen.Done = true;
    // The menu's loop waits for a message before it looks again.
    PostMessage(gOpen.Window, WM_NULL);
    return true;
}

} // namespace vorlin::win
