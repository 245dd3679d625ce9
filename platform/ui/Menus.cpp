/*
 * Builds menus as trees of items, lays out and paints the main menu bar, and runs popups in a
 * modal message loop of its own. TPopupMenu::Popup and TMainMenu::Select both go through
 * TrackMenu, which lets a Tracker open one window per menu level, feed it mouse and keyboard
 * messages, and return the chosen item; the item's Click runs only after the windows are gone.
 * Tracker::gCurrent marks the one menu being tracked, and the window procedure and the functions
 * that inspect open menus reach the tracker through it.
 */
#include "platform/ui/Menus.h"

#include "platform/gfx/Glyphs.h"
#include "platform/gfx/Utf8.h"
#include "platform/ui/Forms.h"

#include <cwctype>

namespace vorlin::ui {

using gfx::Rect;

// --- items ---

const ClassInfo& TMenuItem::StaticClass()
{
    static const ClassInfo info =
        ClassBuilder<TMenuItem>("TMenuItem", &TComponent::StaticClass())
            .Creatable()
            .Object("Bitmap", &TMenuItem::Bitmap)
            .Enum("Break", &TMenuItem::Break, &TMenuItem::SetBreak, {"mbNone", "mbBreak", "mbBarBreak"},
                  TMenuBreak::mbNone)
            .String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption)
            .Bool("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false)
            .Bool("Default", &TMenuItem::Default, &TMenuItem::SetDefault, false)
            .Bool("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true)
            .Int("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex, 0)
            .Int("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex, -1)
            .Bool("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem, false)
            .String("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut)
            .Bool("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true)
            .Event("OnClick", &TMenuItem::OnClick)
            .Event("OnDrawItem", &TMenuItem::OnDrawItem)
            .Event("OnMeasureItem", &TMenuItem::OnMeasureItem)
            .Build();
    return info;
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), fBitmap(std::make_unique<TPicture>()) {}

TMenuItem::~TMenuItem()
{
    // Links are cut on both sides. A child that outlives this item must not call Remove on it from
    // its own destructor, and the parent must not keep a pointer to it.
    for (TMenuItem* child : fItems)
        child->fParent = nullptr;
    if (fParent)
        fParent->Remove(this);
}

void TMenuItem::Add(TMenuItem* item)
{
    if (!item || item == this)
        return;
    // An item has one parent at a time, so it leaves the old one first. Adding it again to the
    // same parent moves it to the end.
    if (item->fParent)
        item->fParent->Remove(item);
    fItems.push_back(item);
    item->fParent = this;
}

void TMenuItem::Remove(TMenuItem* item)
{
    std::erase(fItems, item);
    // fParent is cleared only if it points here, so passing another parent's item leaves that item
    // attached.
    if (item && item->fParent == this)
        item->fParent = nullptr;
}

bool TMenuItem::ReadChild(TComponent& child)
{
    // Reports false for a component that isn't a menu item, and leaves it alone.
    auto* item = dynamic_cast<TMenuItem*>(&child);
    if (item)
        Add(item);
    return item != nullptr;
}

void TMenuItem::SetChecked(bool v)
{
    fChecked = v;
    // One radio item of a group is checked at a time.
    if (v && fRadioItem && fParent)
        for (TMenuItem* other : fParent->fItems)
            if (other != this && other->fRadioItem && other->fGroupIndex == fGroupIndex)
                other->fChecked = false;
}

void TMenuItem::Click()
{
    // A radio item checks itself before OnClick, so the handler already sees the new state. Plain
    // items keep their mark; changing it is left to the handler.
    if (fRadioItem)
        SetChecked(true);
    if (OnClick)
        OnClick(this);
}

// --- menus ---

const ClassInfo& TMenu::StaticClass()
{
    static const ClassInfo info = ClassBuilder<TMenu>("TMenu", &TComponent::StaticClass())
                                      .Component("Images", &TMenu::Images, &TMenu::SetImages)
                                      .Bool("OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw, false)
                                      .Build();
    return info;
}

const ClassInfo& TPopupMenu::StaticClass()
{
    static const ClassInfo info = ClassBuilder<TPopupMenu>("TPopupMenu", &TMenu::StaticClass())
                                      .Creatable()
                                      .Event("OnPopup", &TPopupMenu::OnPopup)
                                      .Build();
    return info;
}

TMenu::TMenu(TComponent* owner) : TComponent(owner), fItems(std::make_unique<TMenuItem>(nullptr))
{
    // The menu's top-level items hang under one hidden root item, which the menu owns. Only this
    // link leads from the tree back to the menu.
    fItems->fRootOf = this;
}

TMenu* TMenuItem::Menu() const
{
    // Climbs to the topmost item and returns the menu recorded there by TMenu's constructor.
    const TMenuItem* root = this;
    while (root->fParent)
        root = root->fParent;
    return root->fRootOf;
}

void TMenu::SetImages(TImageList* images)
{
    fImages = images;
    // Asks the image list to report its own destruction, so that Notification can drop the pointer
    // before it dangles.
    if (images)
        images->FreeNotification(this);
}

void TMenu::Notification(TComponent* component, Operation operation)
{
    TComponent::Notification(component, operation);
    if (operation == Operation::Remove && component == fImages)
        fImages = nullptr;
}

bool TMenu::ReadChild(TComponent& child)
{
    return fItems->ReadChild(child);
}

void RegisterMenuComponents()
{
    RegisterClass(TMenuItem::StaticClass());
    RegisterClass(TPopupMenu::StaticClass());
    RegisterClass(TMainMenu::StaticClass());
}

const ClassInfo& TMainMenu::StaticClass()
{
    static const ClassInfo info = ClassBuilder<TMainMenu>("TMainMenu", &TMenu::StaticClass()).Creatable().Build();
    return info;
}

// Places the visible items from left to right, starting at 0, 0, in rows of the system menu
// height. Positions in the result skip hidden items, so the indexes used by PaintBar and Select
// refer to this list and not to Items(). A width of 0 or less means a single row.
std::vector<std::pair<TMenuItem*, Rect>> TMainMenu::Layout(int32_t width) const
{
    TCanvas c;
    gfx::FontDescription font = win::GetNonClientMetrics().lfMenuFont;
    c.Font().SetName(font.Family);
    c.Font().SetHeight(font.Height);
    std::vector<std::pair<TMenuItem*, Rect>> out;
    int32_t x = 0, y = 0, h = win::GetSystemMetrics(win::SM_CYMENU);
    for (int i = 0; i < Items()->Count(); ++i) {
        TMenuItem* item = Items()->Item(i);
        if (!item->Visible())
            continue;
        int32_t w = c.TextWidth(item->Caption()) + 14;
        // Items 60 and 50 wide in a bar of 100 need 110, so the second starts a new row. The test
        // on x keeps an item wider than the whole bar from leaving an empty row above it.
        if (width > 0 && x > 0 && x + w > width) {
            x = 0;
            y += h;
        }
        out.emplace_back(item, Rect{x, y, x + w, y + h});
        x += w;
    }
    return out;
}

int32_t TMainMenu::LineCount(int32_t width) const
{
    auto layout = Layout(width);
    // The last item is always on the lowest row, so its bottom gives the number of rows. A bar
    // without visible items still counts as one.
    return layout.empty() ? 1 : layout.back().second.Bottom / win::GetSystemMetrics(win::SM_CYMENU);
}

void TMainMenu::PaintBar(gfx::DeviceContext& dc, const Rect& bar, int hot) const
{
    dc.FillRect(bar, gfx::clMenu);
    TCanvas c(&dc);
    gfx::FontDescription font = win::GetNonClientMetrics().lfMenuFont;
    c.Font().SetName(font.Family);
    c.Font().SetHeight(font.Height);
    c.SetBrushStyle(BrushStyle::Clear);
    // Select has to be given the same width as the bar painted here, or its rows and positions
    // won't match what is on screen.
    auto layout = Layout(bar.Width());
    for (size_t i = 0; i < layout.size(); ++i) {
        Rect r = layout[i].second.Offset(bar.Left, bar.Top);
        if (int(i) == hot) {
            dc.FillRect(r, gfx::clHighlight);
            c.Font().SetColor(gfx::clHighlightText);
        } else {
            c.Font().SetColor(layout[i].first->Enabled() ? gfx::clMenuText : gfx::clGrayText);
        }
        c.DrawText(layout[i].first->Caption(), r, gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_CENTER);
    }
}

// Acts on a bar item: one without children is clicked at once, one with children opens its popup
// below it. barOrigin is in screen coordinates. The loop goes round again only when the popup was
// left with Left or Right.
void TMainMenu::Select(int index, gfx::Point barOrigin, int32_t width)
{
    auto layout = Layout(width);
    int n = int(layout.size());
    while (index >= 0 && index < n) {
        TMenuItem* item = layout[size_t(index)].first;
        if (!item->Enabled())
            return;
        if (item->Count() == 0) {
            item->Click();
            return;
        }
        Rect r = layout[size_t(index)].second;
        // Starts at 0 because TrackMenu can return without writing to it, when another menu is
        // already open. It comes back as -1 or 1 if the user walked off along the bar.
        int move = 0;
        TrackMenu(*this, *item, {barOrigin.X + r.Left, barOrigin.Y + r.Bottom}, &move);
        if (move == 0)
            return;
        // Left and Right walk the bar to the next item that has a menu.
        int next = index;
        for (int step = 0; step < n; ++step) {
            // Adding n keeps the left step positive: from 0 with four items, (0 - 1 + 4) % 4 is 3.
            // If no other item has a menu, the walk comes back to index and the loop ends.
            next = (next + move + n) % n;
            if (layout[size_t(next)].first->Enabled() && layout[size_t(next)].first->Count() > 0)
                break;
        }
        if (next == index)
            return;
        index = next;
    }
}

// --- tracking ---

namespace {

constexpr int32_t kGutter = 22;
constexpr int32_t kSeparator = 8;

// One open popup window. Items and Rects run in parallel, and Hot is an index into both, or -1
// when nothing is highlighted.
struct Level {
    TMenuItem* Parent = nullptr;
    HWND Window;
    std::vector<TMenuItem*> Items; // visible items
    std::vector<Rect> Rects;       // client coordinates
    int Hot = -1;
};

// Runs one menu from opening to choice. fLevels is the stack of open popups, with the root at the
// front and the deepest submenu at the back; keys go to the back, the mouse to whichever level it
// is over. fDone ends the loop, and fChosen stays null unless an item was picked. A barMove
// pointer marks a menu opened from the bar.
class Tracker {
public:
    Tracker(TMenu& menu, int* barMove) : fMenu(menu), fBarMove(barMove)
    {
        fFont.Assign(TFont());
        const gfx::FontDescription menuFont = win::GetNonClientMetrics().lfMenuFont;
        fFont.SetName(menuFont.Family);
        fFont.SetHeight(menuFont.Height);
    }

    TMenuItem* Run(TMenuItem& root, gfx::Point at)
    {
        // Set before the first window opens, because the window procedure finds its painter
        // through it.
        gCurrent = this;
        _Open(&root, at);
        // If the root has no visible item, _Open adds no level, the loop never starts and the
        // result is null.
        while (!fDone && !fLevels.empty()) {
            // Repeated on each pass since the deepest window changes as submenus open and close.
            // Capture brings in mouse messages from outside the menu too, which is how a click
            // elsewhere can dismiss it.
            win::SetCapture(fLevels.back().Window);
            win::MSG msg;
            if (!win::GetModalMessage(msg))
                break;
            // What the menu doesn't take itself, such as painting, is dispatched as usual, so
            // other windows stay alive while the menu is up.
            if (!_Handle(msg)) {
                win::TranslateMessage(msg);
                win::DispatchMessage(msg);
            }
        }
        _CloseFrom(0);
        if (win::GetCapture())
            win::ReleaseCapture();
        gCurrent = nullptr;
        return fChosen;
    }

    static Tracker* gCurrent;

    std::vector<OpenMenuLevel> Levels() const
    {
        std::vector<OpenMenuLevel> out;
        for (const Level& l : fLevels) {
            OpenMenuLevel level{l.Window, l.Parent, l.Items, {}, l.Hot};
            // Rects are kept in client coordinates, so each is shifted by the window's client
            // origin to give callers screen positions.
            const gfx::Point origin = win::ClientToScreen(l.Window, {0, 0});
            for (const Rect& r : l.Rects)
                level.Rects.push_back(r.Offset(origin.X, origin.Y));
            out.push_back(std::move(level));
        }
        return out;
    }

    bool ChooseShown(const TMenuItem* item)
    {
        for (const Level& l : fLevels)
            for (TMenuItem* shown : l.Items)
                if (shown == item) {
                    _Choose(shown);
                    // The menu's loop waits for a message before it looks again.
                    win::PostMessage(l.Window, win::WM_NULL);
                    // _Choose ignores lines, disabled items and items with a submenu, so being
                    // shown isn't enough to return true.
                    return fDone && fChosen == shown;
                }
        return false;
    }

    void Paint(HWND hwnd, gfx::DeviceContext& dc)
    {
        for (Level& level : fLevels)
            if (level.Window == hwnd)
                _PaintLevel(level, dc);
    }

    std::vector<HWND> Windows() const
    {
        std::vector<HWND> out;
        for (const Level& l : fLevels)
            out.push_back(l.Window);
        return out;
    }

private:
    static bool Selectable(TMenuItem* item) { return item && !item->IsLine() && item->Enabled(); }

    gfx::Size _Measure(TMenuItem* item)
    {
        TCanvas c;
        c.Font().Assign(fFont);
        int32_t w = kGutter, h = kSeparator;
        if (!item->IsLine()) {
            // A caption 60 wide with a shortcut 40 wide gives 22 + 60 + 24 + 40 + 16 = 162. A
            // separator keeps the bare gutter width, since its column is widened later.
            w = kGutter + c.TextWidth(item->Caption()) + 24;
            if (!item->ShortCut().empty())
                w += c.TextWidth(item->ShortCut()) + 16;
            h = std::max(c.TextHeight("Wy") + 6, 19);
        }
        // Runs last, with the standard size already worked out.
        if (fMenu.OwnerDraw() && item->OnMeasureItem)
            item->OnMeasureItem(item, c, w, h);
        return {w, h};
    }

    void _Open(TMenuItem* parent, gfx::Point at)
    {
        // The window class is registered when the first popup opens and reused afterwards. Its
        // procedure captures nothing, so it serves whichever tracker is current.
        if (!win::IsClassRegistered(kMenuPopupClass)) {
            win::WNDCLASS cls;
            cls.lpszClassName = kMenuPopupClass;
            cls.lpfnWndProc = win::MakeWindowProc([](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                // Clicking a popup must not take activation away from the window that opened the
                // menu.
                if (m == win::WM_MOUSEACTIVATE)
                    return win::MA_NOACTIVATE;
                if (m == win::WM_PAINT && gCurrent) {
                    win::PAINTSTRUCT ps;
                    if (gfx::DeviceContext* dc = win::BeginPaint(h, ps))
                        gCurrent->Paint(h, *dc);
                    win::EndPaint(h, ps);
                    return 0;
                }
                return win::DefWindowProc(h, m, w, l);
            });
            win::RegisterClass(cls);
        }
        Level level;
        level.Parent = parent;
        // Items stacked in columns; a break starts a new column. An owner-drawn
        // menu paints its own border: no platform border, a wider inset.
        const bool own = fMenu.OwnerDraw();
        const int32_t inset = own ? kOwnerInset : 2;
        int32_t x = inset, y = inset, column = 0, height = 0, width = 0;
        std::vector<int32_t> columnStart;
        for (int i = 0; i < parent->Count(); ++i) {
            TMenuItem* item = parent->Item(i);
            if (!item->Visible())
                continue;
            gfx::Size s = _Measure(item);
            // A break on the first visible item is ignored, as there is no column to end yet. With
            // an inset of 2 and a first column 100 wide, a plain break starts the next one at x
            // 102, a bar break at 106.
            if (item->Break() != TMenuBreak::mbNone && !level.Items.empty()) {
                x += column + (item->Break() == TMenuBreak::mbBarBreak || own ? 4 : 0);
                y = inset;
                column = 0;
            }
            level.Items.push_back(item);
            level.Rects.push_back(Rect::FromSize(x, y, s.Width, s.Height));
            column = std::max(column, s.Width);
            y += s.Height;
            height = std::max(height, y);
            width = std::max(width, x + column);
        }
        // No window is made for an empty level, so callers have to check whether fLevels grew.
        if (level.Items.empty())
            return;
        // Every item of a column is as wide as the column's widest.
        for (size_t i = 0; i < level.Rects.size(); ++i) {
            // Columns are recognised by their shared Left. Items 100 and 60 wide at Left 2 both
            // end at 102, so the highlight and the mouse cover the full column.
            int32_t right = level.Rects[i].Left;
            for (const Rect& r : level.Rects)
                if (r.Left == level.Rects[i].Left)
                    right = std::max(right, r.Right);
            level.Rects[i].Right = right;
        }
        Rect work = win::GetWorkArea();
        const int32_t frame = own ? 0 : 2;
        int32_t w = width + inset + frame + (own ? inset : 2), h = height + inset + frame + (own ? inset : 2);
        // Slides the popup back into the work area: in one from 0 to 1000, a menu 200 wide asked
        // for at 900 opens at 800. The inner max keeps the upper limit from falling below the
        // lower one, which std::clamp doesn't allow; a menu that is too wide starts at the left
        // edge.
        int32_t left = std::clamp(at.X, work.Left, std::max(work.Left, work.Right - w));
        int32_t top = std::clamp(at.Y, work.Top, std::max(work.Top, work.Bottom - h));
        level.Window = win::CreateWindowEx(win::WS_EX_TOOLWINDOW | win::WS_EX_TOPMOST, kMenuPopupClass, "",
                                           win::WS_POPUP | (own ? 0 : win::WS_BORDER), left, top, w, h, {});
        // The level joins the stack before its window is shown, because Paint looks the window up
        // there. SW_SHOWNA shows it without activating it.
        fLevels.push_back(std::move(level));
        win::ShowWindow(fLevels.back().Window, win::SW_SHOWNA);
    }

    void _CloseFrom(size_t depth)
    {
        // Closes from the deepest level upwards. OnClosePopup is called while the window still
        // exists.
        while (fLevels.size() > depth) {
            if (fMenu.OnClosePopup)
                fMenu.OnClosePopup(fLevels.back().Window);
            win::DestroyWindow(fLevels.back().Window);
            fLevels.pop_back();
        }
    }

    // The level and item under a screen point.
    bool _Find(gfx::Point screen, size_t& depth, int& index) const
    {
        // Searches from the deepest level, since a submenu can overlap the one it came from. It
        // returns true with index -1 when the point is inside a popup but on no item, as on its
        // border.
        for (size_t d = fLevels.size(); d-- > 0;) {
            const Level& l = fLevels[d];
            if (!win::GetWindowRect(l.Window).Contains(screen))
                continue;
            gfx::Point p = win::ScreenToClient(l.Window, screen);
            depth = d;
            index = -1;
            for (size_t i = 0; i < l.Rects.size(); ++i)
                if (l.Rects[i].Contains(p))
                    index = int(i);
            return true;
        }
        return false;
    }

    void _SetHot(size_t depth, int index)
    {
        Level& l = fLevels[depth];
        if (l.Hot == index)
            return;
        l.Hot = index;
        win::InvalidateRect(l.Window, nullptr, false);
    }

    // Replaces whatever is open below depth with the submenu of that level's hot item. If the hot
    // item has none, or can't be selected, the deeper levels are just closed.
    void _OpenSub(size_t depth)
    {
        Level& l = fLevels[depth];
        TMenuItem* item = l.Hot >= 0 ? l.Items[size_t(l.Hot)] : nullptr;
        _CloseFrom(depth + 1);
        if (!Selectable(item) || item->Count() == 0)
            return;
        // Copied before _Open, which pushes onto fLevels and may move its elements; l must not be
        // used after that call.
        Rect r = l.Rects[size_t(l.Hot)];
        gfx::Point at = win::ClientToScreen(fLevels[depth].Window, {r.Right, r.Top - 2});
        _Open(item, at);
        if (fLevels.size() > depth + 1 && !fLevels.back().Items.empty())
            fLevels.back().Hot = -1;
    }

    void _Choose(TMenuItem* item)
    {
        if (!Selectable(item))
            return;
        if (item->Count() > 0)
            return;
        // Only records the choice. Run then leaves its loop and TrackMenu does the clicking.
        fChosen = item;
        fDone = true;
    }

    void _Step(int direction)
    {
        Level& l = fLevels.back();
        int n = int(l.Items.size());
        int i = l.Hot;
        // Tries each item at most once, so a level with nothing selectable leaves Hot as it is.
        for (int k = 0; k < n; ++k) {
            // With nothing hot, Down starts at the first item and Up at the last. Otherwise the
            // step wraps: in a level of five, Down from 4 gives (4 + 1 + 5) % 5 = 0.
            i = i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
            if (Selectable(l.Items[size_t(i)])) {
                _SetHot(fLevels.size() - 1, i);
                return;
            }
        }
    }

    // Returns true for messages the menu consumes; Run passes the rest on. fLevels is never empty
    // here, as Run checks it before each message.
    bool _Handle(const win::MSG& msg)
    {
        size_t depth = 0;
        int index = -1;
        switch (msg.message) {
        case win::WM_MOUSEMOVE:
            if (_Find(msg.pt, depth, index)) {
                _SetHot(depth, index);
                // Leaving the item that owns the open submenu closes it. The index test comes
                // first because -1 can't be used to look up an item.
                if (fLevels.size() > depth + 1 && (index < 0 || fLevels[depth + 1].Parent != fLevels[depth].Items[size_t(index)]))
                    _CloseFrom(depth + 1);
                // Opens a submenu on hover, but only if none is open below this level, so moving
                // about on its owner doesn't reopen it.
                if (index >= 0 && fLevels.size() == depth + 1)
                    _OpenSub(depth);
            }
            return true;
        case win::WM_LBUTTONDOWN:
        case win::WM_RBUTTONDOWN:
        case win::WM_MBUTTONDOWN:
            if (!_Find(msg.pt, depth, index))
                fDone = true; // a click elsewhere dismisses the menu
            return true;
        case win::WM_LBUTTONUP:
        case win::WM_RBUTTONUP:
            // Choosing happens on release, with the left or right button; a press inside the menu
            // is merely swallowed.
            if (_Find(msg.pt, depth, index) && index >= 0)
                _Choose(fLevels[depth].Items[size_t(index)]);
            return true;
        case win::WM_KEYDOWN:
        case win::WM_SYSKEYDOWN: {
            Level& l = fLevels.back();
            switch (msg.wParam) {
            case win::VK_UP: _Step(-1); break;
            case win::VK_DOWN: _Step(1); break;
            case win::VK_RIGHT:
                // At the bar's edge of a menu, Right goes on to the next bar item.
                if (fBarMove && (l.Hot < 0 || l.Items[size_t(l.Hot)]->Count() == 0)) {
                    *fBarMove = 1;
                    fDone = true;
                } else {
                    _OpenSub(fLevels.size() - 1);
                }
                break;
            case win::VK_LEFT:
                // In a bar menu's first popup, Left moves to the previous bar item. Otherwise it
                // acts like Escape, which closes one level, or the whole menu at the last.
                if (fBarMove && fLevels.size() == 1) {
                    *fBarMove = -1;
                    fDone = true;
                    break;
                }
                [[fallthrough]];
            case win::VK_ESCAPE:
                if (fLevels.size() > 1)
                    _CloseFrom(fLevels.size() - 1);
                else
                    fDone = true;
                break;
            case win::VK_RETURN:
                if (l.Hot >= 0) {
                    TMenuItem* item = l.Items[size_t(l.Hot)];
                    if (item->Count() > 0)
                        _OpenSub(fLevels.size() - 1);
                    else
                        _Choose(item);
                }
                break;
            case win::VK_MENU:
            case win::VK_F10: fDone = true; break;
            default: break;
            }
            return true;
        }
        case win::WM_CHAR:
        case win::WM_SYSCHAR: {
            Level& l = fLevels.back();
            for (size_t i = 0; i < l.Items.size(); ++i)
                if (Selectable(l.Items[i]) && IsAccel(char32_t(msg.wParam), l.Items[i]->Caption())) {
                    // Has to precede _OpenSub, which takes the submenu from the hot item.
                    _SetHot(fLevels.size() - 1, int(i));
                    if (l.Items[i]->Count() > 0)
                        _OpenSub(fLevels.size() - 1);
                    else
                        _Choose(l.Items[i]);
                    // Only the first match counts, and the loop must stop here anyway: _OpenSub
                    // may have moved the elements of fLevels, leaving l invalid.
                    break;
                }
            return true;
        }
        case win::WM_KEYUP:
        case win::WM_SYSKEYUP: return true;
        default: return false;
        }
    }

    void _PaintLevel(Level& level, gfx::DeviceContext& dc)
    {
        Rect client = win::GetClientRect(level.Window);
        // OnPaintPopup stands in for the background fill only; the items are still drawn below.
        if (fMenu.OwnerDraw() && fMenu.OnPaintPopup)
            fMenu.OnPaintPopup(level.Parent, level.Window, dc);
        else
            dc.FillRect(client, gfx::clMenu);
        TCanvas c(&dc);
        c.Font().Assign(fFont);
        for (size_t i = 0; i < level.Items.size(); ++i) {
            TMenuItem* item = level.Items[i];
            Rect r = level.Rects[i];
            // The mouse can make a line or a disabled item hot, but neither is shown highlighted.
            bool hot = int(i) == level.Hot && Selectable(item);
            if (fMenu.OwnerDraw() && item->OnDrawItem) {
                // A handler draws its item completely, so gutter, caption, shortcut and arrow are
                // all skipped.
                item->OnDrawItem(item, c, r, hot);
                continue;
            }
            if (item->IsLine()) {
                // Two one-pixel lines, dark above light, make an etched groove: a separator 8 high
                // at top 10 gets them at 13 and 14.
                int32_t y = r.Top + r.Height() / 2 - 1;
                dc.FillRect({r.Left + 1, y, r.Right - 1, y + 1}, gfx::clBtnShadow);
                dc.FillRect({r.Left + 1, y + 1, r.Right - 1, y + 2}, gfx::clBtnHighlight);
                continue;
            }
            if (hot)
                dc.FillRect(r, gfx::clHighlight);
            Color text = !item->Enabled() ? gfx::clGrayText : hot ? gfx::clHighlightText : gfx::clMenuText;
            // The gutter: a picture, an image of the menu's list, or a check.
            Rect gutter{r.Left, r.Top, r.Left + kGutter, r.Bottom};
            // The item's own bitmap wins over the menu's image list. A check or radio dot is drawn
            // afterwards, on top of either.
            if (!item->Bitmap()->Empty()) {
                const gfx::Bitmap& b = item->Bitmap()->Bitmap();
                DrawGlyphCell(dc, b, 1, 0, {gutter.Left + (kGutter - b.Width()) / 2, gutter.Top + (gutter.Height() - b.Height()) / 2});
            } else if (fMenu.Images() && item->ImageIndex() >= 0) {
                fMenu.Images()->Draw(dc, gutter.Left + (kGutter - fMenu.Images()->Width()) / 2,
                                     gutter.Top + (gutter.Height() - fMenu.Images()->Height()) / 2, item->ImageIndex(),
                                     item->Enabled());
            }
            if (item->Checked()) {
                int32_t cx = gutter.Left + kGutter / 2, cy = gutter.Top + gutter.Height() / 2;
                const int32_t s = win::Scaled(7);
                const Rect mark = Rect::FromSize(cx - s / 2, cy - s / 2, s, s);
                if (item->RadioItem())
                    gfx::DrawGlyph(dc, gfx::GlyphShape::Dot, mark, text);
                else
                    gfx::DrawGlyph(dc, gfx::GlyphShape::Tick, mark.Inflated(0, -win::Scaled(1)), text);
            }
            c.SetBrushStyle(BrushStyle::Clear);
            c.Font().SetColor(text);
            if (item->Default())
                c.Font().SetStyle(fsBold);
            Rect label{gutter.Right + 2, r.Top, r.Right - 8, r.Bottom};
            c.DrawText(item->Caption(), label, gfx::DT_SINGLELINE | gfx::DT_VCENTER);
            if (!item->ShortCut().empty()) {
                // The shortcut is set against the right side, and DT_NOPREFIX prints an ampersand
                // in it literally instead of as an underline mark.
                Rect keys{label.Left, r.Top, r.Right - 16, r.Bottom};
                c.DrawText(item->ShortCut(), keys, gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_RIGHT | gfx::DT_NOPREFIX);
            }
            // The canvas is shared by all items, so without this reset the ones after a default
            // item would be bold too.
            c.Font().SetStyle(0);
            if (item->Count() > 0) {
                const int32_t ax = r.Right - win::Scaled(10), ay = r.Top + r.Height() / 2, h = win::Scaled(7);
                gfx::DrawGlyph(dc, gfx::GlyphShape::ArrowRight, Rect::FromSize(ax, ay - h / 2, win::Scaled(4), h), text);
            }
        }
    }

    TMenu& fMenu;
    int* fBarMove = nullptr;
    TFont fFont;
    std::vector<Level> fLevels;
    TMenuItem* fChosen = nullptr;
    bool fDone = false;
};

Tracker* Tracker::gCurrent = nullptr;
std::function<void(TMenu&)> gMenuShowing;

} // namespace

void SetMenuShowingHandler(std::function<void(TMenu&)> handler)
{
    gMenuShowing = std::move(handler);
}

// Shows root's children as a popup at a screen point and blocks until it closes. Returns the
// chosen item after clicking it, or null if the menu was dismissed or couldn't start. barMove is
// optional and is set to 0 before tracking.
TMenuItem* TrackMenu(TMenu& menu, TMenuItem& root, gfx::Point screen, int* barMove)
{
    if (Tracker::gCurrent || !win::IsInitialized())
        return nullptr; // one menu at a time
    if (barMove)
        *barMove = 0;
    // Called only once tracking is certain to go ahead, and before any window exists.
    if (gMenuShowing)
        gMenuShowing(menu);
    // The tracker is a temporary and is gone before Click runs, with gCurrent already cleared. An
    // OnClick handler can therefore open another menu.
    TMenuItem* chosen = Tracker(menu, barMove).Run(root, screen);
    if (chosen)
        chosen->Click();
    return chosen;
}

TMenuItem* TPopupMenu::Popup(int32_t x, int32_t y)
{
    // Comes before the items are read, so the handler can still add, hide or disable them. It runs
    // even if TrackMenu then refuses because another menu is open.
    if (OnPopup)
        OnPopup(this);
    return TrackMenu(*this, *Items(), {x, y});
}

std::vector<OpenMenuLevel> OpenMenus()
{
    return Tracker::gCurrent ? Tracker::gCurrent->Levels() : std::vector<OpenMenuLevel>{};
}

bool ChooseOpenMenuItem(const TMenuItem* item)
{
    // False when no menu is open, so item is looked for only among the levels now on screen.
    return Tracker::gCurrent && Tracker::gCurrent->ChooseShown(item);
}

std::vector<HWND> TPopupMenu::OpenMenuWindows()
{
    return Tracker::gCurrent ? Tracker::gCurrent->Windows() : std::vector<HWND>{};
}

} // namespace vorlin::ui
