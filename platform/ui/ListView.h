// The list view: rows of items with sub-items under column headers. The
// header is a child window of its own ("SysHeader32"), so that it can be
// subclassed like any window; items can live in the control or be asked
// for by index (owner data).
#pragma once

#include "platform/ui/Edit.h"
#include "platform/ui/Buttons.h"

#include <set>

namespace vorlin::ui {

class TCustomListView;

enum class TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

class TListColumn : public TPersistent {
public:
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
    const std::string& Caption() const { return fCaption; }
    void SetCaption(const std::string& c);
    int32_t Width() const { return fWidth; }
    void SetWidth(int32_t w);
    TAlignment Alignment() const { return fAlignment; }
    void SetAlignment(TAlignment a);
    // In the report view the column takes what the other columns leave of
    // the list's width (shared among such columns), or its widest text when
    // that is wider; its width follows the scroll bars and resizes.
    bool AutoSize() const { return fAutoSize; }
    void SetAutoSize(bool v);
    TCustomListView* fOwner = nullptr;

private:
    friend class TCustomListView;
    std::string fCaption;
    int32_t fWidth = 50;
    bool fAutoSize = false;
    TAlignment fAlignment = TAlignment::taLeftJustify;
};

class TListColumns : public TCollection {
public:
    explicit TListColumns(TCustomListView* owner) : fOwner(owner) {}
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
    int Count() const override { return int(fColumns.size()); }
    TPersistent* ItemAt(int i) const override { return i >= 0 && i < Count() ? (*this)[i] : nullptr; }
    TPersistent* AddItem() override { return Add(); }
    void ClearItems() override;
    TListColumn* Add();
    TListColumn* operator[](int i) const { return fColumns.at(size_t(i)).get(); }

private:
    TCustomListView* fOwner;
    std::vector<std::unique_ptr<TListColumn>> fColumns;
};

class TListItem {
public:
    std::string Caption;
    std::vector<std::string> SubItems;
    int32_t ImageIndex = -1;
    void* Data = nullptr;
    int Index = 0;
};

class TListItems {
public:
    explicit TListItems(TCustomListView* owner) : fOwner(owner) {}
    int Count() const;
    TListItem* Add();
    TListItem* operator[](int i) const;
    TListItem* Item(int i) const { return (*this)[i]; }
    void Clear();
    void Delete(int index);
    // Changes between these two are shown once, at the end.
    void BeginUpdate();
    void EndUpdate();

private:
    friend class TCustomListView;
    TCustomListView* fOwner;
    std::vector<std::unique_ptr<TListItem>> fItems;
};

// A cell shows one line: line breaks in its text show as " ¶ ".
std::string OneLine(const std::string& text);

using TLVSelectItemEvent = std::function<void(TComponent* sender, TListItem* item, bool selected)>;
using TLVEditedEvent = std::function<void(TComponent* sender, TListItem* item, std::string& text)>;
using TLVOwnerDataEvent = std::function<void(TComponent* sender, TListItem* item)>;
// Owner data whose texts the owner keeps: one cell's text (column 0 the
// caption), valid until the owner's data changes.
using TLVOwnerDataTextEvent = std::function<std::string_view(int index, int column)>;
using TLVCustomDrawEvent = std::function<void(TComponent* sender, const gfx::Rect& area, bool& defaultDraw)>;

// Custom-draw stages a skinned descendant can take over.
enum class CustomDrawStage { PrePaint, ItemPrePaint, PostPaint };

class TCustomListView : public TWinControl {
public:
    explicit TCustomListView(TComponent* owner);
    ~TCustomListView() override;
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
    AccessibleRole Role() const override;

    TListColumns* Columns() const { return fColumns.get(); }
    void ChangeScale(double scale) override;
    TListItems& Items() { return fItems; }
    TViewStyle ViewStyle() const { return fViewStyle; }
    void SetViewStyle(TViewStyle v);
    bool ShowColumnHeaders() const { return fShowHeaders; }
    void SetShowColumnHeaders(bool v);
    bool ReadOnly() const { return fReadOnly; }
    void SetReadOnly(bool v) { fReadOnly = v; }
    bool RowSelect() const { return fRowSelect; }
    void SetRowSelect(bool v);
    bool OwnerData() const { return fOwnerData; }
    void SetOwnerData(bool v);
    // With owner data only a count is kept; OnData fills each item asked for.
    void SetItemCount(int count);
    int ItemCount() const;

    // With MultiSelect, Ctrl+click adds or removes one item and Shift+click
    // selects a range from the last item clicked; ItemIndex is the item
    // with the focus. OnSelectItem is called for every item that changes.
    bool MultiSelect() const { return fMultiSelect; }
    void SetMultiSelect(bool v);
    bool IsSelected(int index) const;
    int SelCount() const;
    std::vector<int> SelectedIndices() const; // ascending
    int ItemIndex() const { return fSelected; }
    void SetItemIndex(int index);
    TListItem* Selected();
    TListItem* ItemAt(int index);
    // The first item shown (the first of its line in the icon views).
    int TopIndex() const { return fTop * PerLine(); }
    // Lines of items: rows in the report view, rows of cells in the icon
    // views, columns in the list view; each holds PerLine() items.
    int VisibleRowCount() const;
    int RowHeight() const;
    int PerLine() const;
    int LineCount() const;
    gfx::Rect ItemRect(int index) const; // client coordinates
    TImageList* LargeImages() const { return fLargeImages; }
    void SetLargeImages(TImageList* images);
    TImageList* SmallImages() const { return fSmallImages; }
    void SetSmallImages(TImageList* images);
    void Scroll(int rows);
    void MakeVisible(int index);
    HWND HeaderHandle() const { return fHeader; }
    // The in-place editor while the first column's text is being edited.
    TEdit* Editor() const { return fEditor; }
    void EditCaption(int index);
    void EndEdit(bool accept);

    TLVSelectItemEvent OnSelectItem;
    TLVEditedEvent OnEdited;
    TLVOwnerDataEvent OnData;
    // With owner data: the cells' texts without an item filled, so that
    // AutoSize columns measure every item as they do without owner data.
    TLVOwnerDataTextEvent OnDataText;
    TLVCustomDrawEvent OnCustomDraw;

    void WndProc(TMessage& message) override;
    // The items changed: show it (once per update block).
    void ItemsChanged();
    // Counts the changes of the items that were shown: a reader of the list
    // (assistive technology) sees from it that the rows changed.
    uint64_t ItemsStamp() const { return fItemsStamp; }
    void ColumnsChanged();

protected:
    void CreateParams(CreateParamsInfo& params) override;
    void CreateWnd() override;
    void PaintWindow(gfx::DeviceContext* dc) override;
    bool HandleKey(uint32_t key, uint32_t shift) override;
    // Hooks for skinned descendants; answer false to skip the default drawing.
    virtual bool CustomDraw(gfx::DeviceContext& dc, CustomDrawStage stage, int item, const gfx::Rect& area);
    // Owner data: fills the item asked for (OnData).
    virtual void FetchData(TListItem* item);
    // The first column's text of an item was edited in place (the editor is
    // gone by then): raises OnEdited.
    virtual void Edited(TListItem* item, std::string& text);
    gfx::Rect ItemsArea() const;
    // The item under a client point, or -1.
    int RowAt(gfx::Point p) const;
    void Notification(TComponent* component, Operation operation) override;

private:
    friend class TListItems;
    void _Select(int index);
    void _UpdateScrollBars();
    // The range of lines: rows scroll up and down, the list style's columns sideways.
    void _SetLineRange();
    // Sizes the AutoSize columns to the items area; true when one changed.
    bool _FitAutoSizeColumns();
    // The widest text of column `column` that may be wider than `than`
    // pixels, with its cell's margins; `than` when none is.
    int32_t _WidestCellBeyond(int column, int32_t than) const;
    void _PlaceHeader();
    void _PaintRow(gfx::DeviceContext& dc, int index, const gfx::Rect& row);
    void _PaintCell(gfx::DeviceContext& dc, int index, const gfx::Rect& cell);
    bool _Grid() const { return fViewStyle == TViewStyle::vsIcon || fViewStyle == TViewStyle::vsSmallIcon; }
    // The list style fills columns top to bottom; its lines are columns.
    bool _Wrapped() const { return fViewStyle == TViewStyle::vsList; }
    void _ScrollLines(uint32_t code);
    void _Mark(int index, bool on);
    void _ClickSelect(int index, uint32_t keys);
    gfx::Size _CellSize() const;

    std::unique_ptr<TListColumns> fColumns;
    TListItems fItems;
    TViewStyle fViewStyle = TViewStyle::vsIcon;
    bool fShowHeaders = true;
    bool fReadOnly = false;
    bool fRowSelect = false;
    bool fOwnerData = false;
    int fOwnerCount = 0;
    TListItem fDataItem; // the item OnData fills
    int fSelected = -1;
    bool fMultiSelect = false;
    std::set<int> fMarked; // the selected items with MultiSelect
    int fAnchor = -1;      // where a Shift+click range starts
    int fTop = 0;
    int32_t fScrollX = 0;
    int fUpdating = 0;
    bool fChangedWhileUpdating = false;
    uint64_t fItemsStamp = 0;
    bool fUpdatePosted = false;
    HWND fHeader;
    TImageList* fLargeImages = nullptr;
    TImageList* fSmallImages = nullptr;
    TEdit* fEditor = nullptr;
    int fEditing = -1;
};

class TListView : public TCustomListView {
public:
    explicit TListView(TComponent* owner) : TCustomListView(owner) {}
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
};

// The header control's window class: column captions; a plain window
// procedure, so that others can subclass it.
inline constexpr const char* kHeaderClass = "SysHeader32";
void RegisterListControls();

} // namespace vorlin::ui
