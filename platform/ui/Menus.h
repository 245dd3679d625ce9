// Menus: items with captions, shortcuts, checks and pictures, shown as
// pop-up windows of their own; a pop-up menu at a screen point, modal
// until an item is chosen or the menu is dismissed.
#pragma once

#include "platform/ui/Buttons.h"

namespace vorlin::ui {

enum class TMenuBreak { mbNone, mbBreak, mbBarBreak };

class TMenuItem;
class TMenu;
using TMenuMeasureItemEvent = std::function<void(TComponent* sender, TCanvas& canvas, int32_t& width, int32_t& height)>;
using TMenuDrawItemEvent = std::function<void(TComponent* sender, TCanvas& canvas, const gfx::Rect& rect, bool selected)>;

// Paints an owner-drawn popup's whole window before its items: the
// popup's parent item, its window, the window's context.
using TMenuPaintEvent = std::function<void(TMenuItem* parent, HWND window, gfx::DeviceContext& dc)>;

inline constexpr const char* kMenuPopupClass = "VMenuPopup";
// The space an owner-drawn popup keeps around its items for its own border.
inline constexpr int32_t kOwnerInset = 3;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    const std::string& Caption() const { return fCaption; }
    void SetCaption(const std::string& c) { fCaption = c; }
    bool IsLine() const { return fCaption == "-"; }
    // The shortcut as shown, e.g. "Ctrl+S".
    const std::string& ShortCut() const { return fShortCut; }
    void SetShortCut(const std::string& s) { fShortCut = s; }
    bool Checked() const { return fChecked; }
    void SetChecked(bool v);
    bool RadioItem() const { return fRadioItem; }
    void SetRadioItem(bool v) { fRadioItem = v; }
    int32_t GroupIndex() const { return fGroupIndex; }
    void SetGroupIndex(int32_t g) { fGroupIndex = g; }
    bool Default() const { return fDefault; }
    void SetDefault(bool v) { fDefault = v; }
    bool Enabled() const { return fEnabled; }
    void SetEnabled(bool v) { fEnabled = v; }
    bool Visible() const { return fVisible; }
    void SetVisible(bool v) { fVisible = v; }
    TMenuBreak Break() const { return fBreak; }
    void SetBreak(TMenuBreak b) { fBreak = b; }
    int32_t ImageIndex() const { return fImageIndex; }
    void SetImageIndex(int32_t i) { fImageIndex = i; }
    TPicture* Bitmap() const { return fBitmap.get(); }

    int Count() const { return int(fItems.size()); }
    TMenuItem* Item(int i) const { return fItems.at(size_t(i)); }
    TMenuItem* Parent() const { return fParent; }
    // The menu the item belongs to, through its parents; none when loose.
    TMenu* Menu() const;
    void Add(TMenuItem* item);
    void Remove(TMenuItem* item);
    // Runs OnClick (after checking a radio item).
    virtual void Click();
    bool ReadChild(TComponent& child) override;

    TNotifyEvent OnClick;
    TMenuMeasureItemEvent OnMeasureItem;
    TMenuDrawItemEvent OnDrawItem;

private:
    std::string fCaption;
    std::string fShortCut;
    bool fChecked = false;
    bool fRadioItem = false;
    int32_t fGroupIndex = 0;
    bool fDefault = false;
    bool fEnabled = true;
    bool fVisible = true;
    TMenuBreak fBreak = TMenuBreak::mbNone;
    int32_t fImageIndex = -1;
    std::unique_ptr<TPicture> fBitmap;
    std::vector<TMenuItem*> fItems; // owned by the form, like every component
    TMenuItem* fParent = nullptr;
    TMenu* fRootOf = nullptr; // set on a menu's root item
    friend class TMenu;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* owner);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    TMenuItem* Items() const { return fItems.get(); }
    TImageList* Images() const { return fImages; }
    void SetImages(TImageList* images);
    bool OwnerDraw() const { return fOwnerDraw; }
    void SetOwnerDraw(bool v) { fOwnerDraw = v; }
    bool ReadChild(TComponent& child) override;

    // With OwnerDraw, paints each popup's background (else the menu colour).
    TMenuPaintEvent OnPaintPopup;
    // A popup's window is going away.
    std::function<void(HWND window)> OnClosePopup;

protected:
    void Notification(TComponent* component, Operation operation) override;

private:
    std::unique_ptr<TMenuItem> fItems;
    TImageList* fImages = nullptr;
    bool fOwnerDraw = false;
};

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* owner) : TMenu(owner) {}
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    // Shows the menu at a screen point; returns once an item was chosen
    // (its OnClick has run) or the menu was dismissed. Answers the item.
    TMenuItem* Popup(int32_t x, int32_t y);
    // While a menu is open: its windows, outermost first.
    static std::vector<HWND> OpenMenuWindows();

    TNotifyEvent OnPopup;
};

// A menu bar: its top items stand in a row under a form's caption.
class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* owner) : TMenu(owner) {}
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    // The top items' rectangles, relative to the bar's top-left corner; with
    // a width, an item that would pass it starts a new line below.
    std::vector<std::pair<TMenuItem*, gfx::Rect>> Layout(int32_t width = 0) const;
    // The lines the bar needs at a width (1 at least).
    int32_t LineCount(int32_t width) const;
    void PaintBar(gfx::DeviceContext& dc, const gfx::Rect& bar, int hot) const;
    // Opens the top item at an index below it (screen coordinates of the
    // bar's top-left corner, the bar's width), or clicks it when it has no items.
    void Select(int index, gfx::Point barOrigin, int32_t width = 0);
};

// A menu tracked from a given item at a screen point: the engine shared by
// pop-up menus and menu bars. With barMove, Left and Right on the first
// level end the tracking and say which way to go along the bar (-1, +1).
TMenuItem* TrackMenu(TMenu& menu, TMenuItem& root, gfx::Point screen, int* barMove = nullptr);
// Every menu passes here just before it is shown: a skin dresses menus made
// after it started (a control's context menu) as it dressed the others.
void SetMenuShowingHandler(std::function<void(TMenu&)> handler);

// The open menus as assistive technology reads them: each level's window,
// its visible items with their rectangles on the screen and the lit one.
struct OpenMenuLevel {
    HWND Window;
    TMenuItem* Parent = nullptr; // the item whose items these are
    std::vector<TMenuItem*> Items;
    std::vector<gfx::Rect> Rects;
    int Hot = -1;
};
std::vector<OpenMenuLevel> OpenMenus();
// Chooses an item of the open menus as a click on it would; false when it
// is not shown, not enabled or opens a sub-menu.
bool ChooseOpenMenuItem(const TMenuItem* item);

void RegisterMenuComponents();

} // namespace vorlin::ui
