// The combo box: an edit or a fixed text with a list of items that drops
// down in a pop-up window of its own class ("ComboLBox").
#pragma once

#include "platform/ui/Edit.h"

namespace vorlin::ui {

enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
// odFace: the item is drawn in the box's own face, not in its list.
enum OwnerDrawState : uint32_t { odSelected = 1, odFocused = 2, odDisabled = 4, odFace = 8 };

using TDrawItemEvent = std::function<void(TComponent* control, int index, const gfx::Rect& rect, uint32_t state)>;
using TMeasureItemEvent = std::function<void(TComponent* control, int index, int32_t& height)>;

inline constexpr const char* kComboListClass = "ComboLBox";

// The drop-down list's window procedure.
LRESULT ComboListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

class TCustomComboBox : public TWinControl {
public:
    explicit TCustomComboBox(TComponent* owner);
    ~TCustomComboBox() override;
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
    AccessibleRole Role() const override;

    TComboBoxStyle Style() const { return fStyle; }
    void SetStyle(TComboBoxStyle s);
    TStrings* Items() const { return fItems.get(); }
    int ItemIndex() const { return fItemIndex; }
    void SetItemIndex(int index);
    int32_t DropDownCount() const { return fDropDownCount; }
    void SetDropDownCount(int32_t n) { fDropDownCount = std::max(1, n); }
    int32_t ItemHeight() const;
    void SetItemHeight(int32_t h) { fItemHeight = h; }
    void SetText(const std::string& text) override;

    bool DroppedDown() const { return bool(fList); }
    // Opens the list; it stays open (a nested loop) until an item is
    // chosen or the list is dismissed.
    void DropDown();
    void CloseUp(bool accept);
    // The dropped-down list, or the simple style's list, which is always open.
    HWND ListHandle() const { return fList ? fList : fSimpleList; }
    int HotIndex() const { return fHot; }
    // The edit inside the simple and drop-down styles.
    TEdit* Editor() const { return fEdit; }
    // Paints one item: the owner-draw handler, or the item's picture and
    // text, indented in the list.
    void DrawItem(gfx::DeviceContext& dc, int index, const gfx::Rect& rect, uint32_t state);
    // Items with pictures and indentation (a box of folders, say): none here.
    virtual const gfx::Bitmap* ItemPicture(int /*index*/) const { return nullptr; }
    virtual int32_t ItemIndent(int /*index*/) const { return 0; }

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

    void WndProc(TMessage& message) override;

protected:
    void CreateWnd() override;
    void PaintWindow(gfx::DeviceContext* dc) override;
    bool HandleKey(uint32_t key, uint32_t shift) override;
    bool HandleChar(char32_t c) override;
    void Loaded() override;
    // The user chose another item (not raised while loading).
    virtual void Change();

private:
    friend LRESULT ComboListProc(HWND, UINT, WPARAM, LPARAM);
    void _Change();
    void _LayoutEdit();
    gfx::Rect _ButtonRect() const;
    void _SetHot(int index);
    void _ScrollListTo(int top);
    static void _RegisterListClass();
    int _ListRows() const;
    void _UpdateSimpleList();

    TComboBoxStyle fStyle = TComboBoxStyle::csDropDown;
    std::unique_ptr<TStrings> fItems;
    int fItemIndex = -1;
    int32_t fDropDownCount = 8;
    int32_t fItemHeight = 0;
    TEdit* fEdit = nullptr;
    HWND fList;
    HWND fSimpleList; // the simple style's list, a child always shown
    int fHot = -1;
    int fListTop = 0;
    bool fClosing = false;
};

class TComboBox : public TCustomComboBox {
public:
    explicit TComboBox(TComponent* owner) : TCustomComboBox(owner) {}
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
};

} // namespace vorlin::ui
