/*
 * Lists items as large icons, small icons, a wrapped list or a report whose column headers are
 * painted by a small child window. Items are either stored here or, in owner-data mode, filled one
 * at a time into a shared scratch item by a callback. Changes to items and columns meet in
 * ItemsChanged, which drops selection indexes past the end and posts one message; handling it
 * refits the scroll bars and repaints. Painting, hit testing and keyboard movement share the same
 * cell arithmetic, counted from fTop, the first line in view. Caption editing puts an edit control
 * over the item and frees it later through a second posted message.
 */
#include "platform/ui/ListView.h"

#include "platform/ui/Forms.h"

#include <utility>

namespace vorlin::ui {

using gfx::Rect;

namespace {

// Posted to the list view to do, once, what a burst of item changes needs.
constexpr UINT kDeferredUpdate = win::CM_BASE + 200;
// Posted to free the in-place editor outside of its own handlers.
constexpr UINT kFreeEditor = win::CM_BASE + 201;
// A report cell's text stands this far inside the cell on each side, and a
// first column's small picture this far before the text.
constexpr int32_t kCellTextInset = 4;
constexpr int32_t kPictureGap = 3;

// "Wy" has a tall letter and one with a descender, and six pixels are added for the edges.
// _PlaceHeader and ItemsArea both use this height, so the first row starts exactly where the
// header window ends.
int32_t HeaderHeight(const TFont& font)
{
    TCanvas measure;
    measure.Font().Assign(font);
    return measure.TextHeight("Wy") + 6;
}

// Null when the header's parent is not a list view; HeaderProc then leaves the header unpainted.
TCustomListView* OwnerOfHeader(HWND header)
{
    return dynamic_cast<TCustomListView*>(FindControl(win::GetParent(header)));
}

// The header's own window procedure: it paints the owner's columns.
LRESULT HeaderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != win::WM_PAINT && msg != win::WM_PRINTCLIENT)
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    win::PAINTSTRUCT ps;
    // WM_PRINTCLIENT brings its own device context in wParam, so BeginPaint is called for WM_PAINT
    // alone, and the EndPaint at the end has the same condition.
    gfx::DeviceContext* dc = msg == win::WM_PAINT ? win::BeginPaint(hwnd, ps) : reinterpret_cast<gfx::DeviceContext*>(wParam);
    TCustomListView* list = OwnerOfHeader(hwnd);
    if (dc && list) {
        Rect r = win::GetClientRect(hwnd);
        dc->FillRect(r, gfx::clBtnFace);
        dc->SetFont(list->Font()->Description());
        dc->SetBackgroundMode(gfx::BackgroundMode::Transparent);
        dc->SetTextColor(gfx::clBtnText);
        // The header window stays put while the rows scroll sideways, so it shifts its columns by
        // the list's own scroll position. At position 40 with widths 100 and 60, the columns are
        // drawn from -40 to 60 and from 60 to 120.
        int32_t x = -win::GetScrollPos(win::GetParent(hwnd), win::SB_HORZ);
        for (int i = 0; i < list->Columns()->Count(); ++i) {
            TListColumn* c = (*list->Columns())[i];
            // A column of width 0 is hidden: it gets no edge and takes no room.
            if (c->Width() <= 0)
                continue;
            Rect cell{x, 0, x + c->Width(), r.Bottom};
            DrawEdge3D(*dc, cell, true);
            Rect text = cell.Inflated(-6, 0);
            uint32_t align = c->Alignment() == TAlignment::taCenter        ? uint32_t(gfx::DT_CENTER)
                             : c->Alignment() == TAlignment::taRightJustify ? uint32_t(gfx::DT_RIGHT)
                                                                            : 0u;
            dc->DrawText(c->Caption(), text, gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_END_ELLIPSIS | align);
            x += c->Width();
        }
        // The stretch right of the last column is drawn as one more blank header cell. Its right
        // edge lies two pixels outside the window, so no closing line shows there.
        if (x < r.Right)
            DrawEdge3D(*dc, {x, 0, r.Right + 2, r.Bottom}, true);
    }
    // Every BeginPaint needs its EndPaint, also when no owning list was found and nothing was
    // drawn.
    if (msg == win::WM_PAINT)
        win::EndPaint(hwnd, ps);
    return 0;
}

} // namespace

// --- columns ---

const ClassInfo& TListColumn::StaticClass()
{
    static const ClassInfo info =
        ClassBuilder<TListColumn>("TListColumn", &TPersistent::StaticClass())
            .Enum("Alignment", &TListColumn::Alignment, &TListColumn::SetAlignment,
                  {"taLeftJustify", "taRightJustify", "taCenter"}, TAlignment::taLeftJustify)
            .Bool("AutoSize", &TListColumn::AutoSize, &TListColumn::SetAutoSize, false)
            .String("Caption", &TListColumn::Caption, &TListColumn::SetCaption)
            .Int("Width", &TListColumn::Width, &TListColumn::SetWidth, 50)
            .Build();
    return info;
}

// A column gets its owner in TListColumns::Add; one without an owner just keeps the value. The
// same holds for the other setters.
void TListColumn::SetCaption(const std::string& c)
{
    fCaption = c;
    if (fOwner)
        fOwner->ColumnsChanged();
}

// Negative widths become 0, which hides the column. The list is told even when the width stays the
// same, so code that runs while the list is being laid out writes fWidth directly instead.
void TListColumn::SetWidth(int32_t w)
{
    fWidth = std::max(0, w);
    if (fOwner)
        fOwner->ColumnsChanged();
}

void TListColumn::SetAutoSize(bool v)
{
    fAutoSize = v;
    if (fOwner)
        fOwner->ColumnsChanged();
}

void TListColumn::SetAlignment(TAlignment a)
{
    fAlignment = a;
    if (fOwner)
        fOwner->ColumnsChanged();
}

const ClassInfo& TListColumns::StaticClass()
{
    // The collection adds no properties of its own, so its record is filled in by hand with a name
    // and a parent.
    static const ClassInfo info = [] {
        ClassInfo i;
        i.Name = "TListColumns";
        i.Parent = &TCollection::StaticClass();
        return i;
    }();
    return info;
}

// The owner is set before the list is told. The column belongs to the collection; the pointer
// returned stays good while more columns are added, since the vector moves the owning pointers and
// not the columns, and it dies with ClearItems.
TListColumn* TListColumns::Add()
{
    fColumns.push_back(std::make_unique<TListColumn>());
    fColumns.back()->fOwner = fOwner;
    fOwner->ColumnsChanged();
    return fColumns.back().get();
}

void TListColumns::ClearItems()
{
    fColumns.clear();
    fOwner->ColumnsChanged();
}

// --- items ---

int TListItems::Count() const
{
    // The list is asked, not the vector, so that in owner-data mode the count set with
    // SetItemCount is answered.
    return fOwner->ItemCount();
}

// The caller fills the item after it is returned. The list does not repaint here but posts an
// update, so the caption set next is there when the row is drawn. The pointer stays good until the
// item is deleted or the items are cleared.
TListItem* TListItems::Add()
{
    auto item = std::make_unique<TListItem>();
    item->Index = int(fItems.size());
    fItems.push_back(std::move(item));
    fOwner->ItemsChanged();
    return fItems.back().get();
}

// Null for an index out of range. In owner-data mode the answer is the shared scratch item
// described at ItemAt.
TListItem* TListItems::operator[](int i) const
{
    return fOwner->ItemAt(i);
}

void TListItems::Clear()
{
    if (fItems.empty())
        return;
    fItems.clear();
    fOwner->ItemsChanged();
}

// Works on the stored items alone and throws for an index outside them. The items behind the gap
// are renumbered: after deleting item 1 of four, the former items 2 and 3 have Index 1 and 2.
void TListItems::Delete(int index)
{
    if (index < 0 || index >= int(fItems.size()))
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    fItems.erase(fItems.begin() + index);
    for (size_t i = size_t(index); i < fItems.size(); ++i)
        fItems[i]->Index = int(i);
    fOwner->ItemsChanged();
}

// Calls nest: each adds one to the counter, and changes are held back until as many EndUpdate
// calls have come.
void TListItems::BeginUpdate()
{
    ++fOwner->fUpdating;
}

void TListItems::EndUpdate()
{
    // Only the outermost call lets changes through, and only if there were some. With two
    // BeginUpdate calls and ten Add calls, the first EndUpdate does nothing and the second reports
    // one change. A call without its BeginUpdate is ignored, so the counter does not go below
    // zero.
    if (fOwner->fUpdating > 0 && --fOwner->fUpdating == 0 && fOwner->fChangedWhileUpdating) {
        // The flag is cleared first, so that the next round of updates starts with none pending.
        fOwner->fChangedWhileUpdating = false;
        fOwner->ItemsChanged();
    }
}

// --- the list view ---

const ClassInfo& TCustomListView::StaticClass()
{
    static const ClassInfo info =
        ClassBuilder<TCustomListView>("TCustomListView", &TWinControl::StaticClass())
            .Object("Columns", &TCustomListView::Columns)
            .Component("LargeImages", &TCustomListView::LargeImages, &TCustomListView::SetLargeImages)
            .Bool("MultiSelect", &TCustomListView::MultiSelect, &TCustomListView::SetMultiSelect, false)
            .Bool("OwnerData", &TCustomListView::OwnerData, &TCustomListView::SetOwnerData, false)
            .Bool("ReadOnly", &TCustomListView::ReadOnly, &TCustomListView::SetReadOnly, false)
            .Bool("RowSelect", &TCustomListView::RowSelect, &TCustomListView::SetRowSelect, false)
            .Bool("ShowColumnHeaders", &TCustomListView::ShowColumnHeaders, &TCustomListView::SetShowColumnHeaders, true)
            .Component("SmallImages", &TCustomListView::SmallImages, &TCustomListView::SetSmallImages)
            .Enum("ViewStyle", &TCustomListView::ViewStyle, &TCustomListView::SetViewStyle,
                  {"vsIcon", "vsSmallIcon", "vsList", "vsReport"}, TViewStyle::vsIcon)
            .Event("OnCustomDraw", &TCustomListView::OnCustomDraw)
            .Event("OnData", &TCustomListView::OnData)
            .Event("OnEdited", &TCustomListView::OnEdited)
            .Event("OnSelectItem", &TCustomListView::OnSelectItem)
            .Build();
    return info;
}

const ClassInfo& TListView::StaticClass()
{
    static const ClassInfo info = ClassBuilder<TListView>("TListView", &TCustomListView::StaticClass()).Creatable().Build();
    return info;
}

void RegisterListControls()
{
    RegisterClass(TListView::StaticClass());
    // The header's window class needs the window system. When this runs before that is up, only
    // the component class is registered, and CreateWnd calls again once a window is really made.
    if (win::IsInitialized() && !win::IsClassRegistered(kHeaderClass)) {
        win::WNDCLASS cls;
        cls.lpszClassName = kHeaderClass;
        cls.lpfnWndProc = win::MakeWindowProc(&HeaderProc);
        win::RegisterClass(cls);
    }
}

TCustomListView::TCustomListView(TComponent* owner)
    : TWinControl(owner), fColumns(std::make_unique<TListColumns>(this)), fItems(this)
{
    SetBounds(0, 0, 250, 150);
    SetTabStop(true);
    SetColor(gfx::clWindow);
}

TCustomListView::~TCustomListView()
{
    BeginDestroy();
    DestroyComponents(); // the editor, while the list is whole
}

void TCustomListView::CreateParams(CreateParamsInfo& p)
{
    TWinControl::CreateParams(p);
    p.ExStyle |= win::WS_EX_CLIENTEDGE;
}

void TCustomListView::CreateWnd()
{
    TWinControl::CreateWnd();
    if (!win::IsClassRegistered(kHeaderClass))
        RegisterListControls();
    // The header needs the list's window as its parent, so it comes after the inherited call. It
    // is made hidden and with a provisional size; _PlaceHeader gives it the real size and shows it
    // if the view has headers.
    fHeader = win::CreateWindowEx(0, kHeaderClass, "", win::WS_CHILD, 0, 0, 10, 10, HandleValue());
    _PlaceHeader();
    _UpdateScrollBars();
}

// Does nothing before the header window exists, so the property setters may call it at any time.
// The header is as wide as the client area, not as the columns, because it scrolls its own
// drawing.
void TCustomListView::_PlaceHeader()
{
    if (!win::IsWindow(fHeader))
        return;
    bool show = fViewStyle == TViewStyle::vsReport && fShowHeaders;
    Rect client = win::GetClientRect(HandleValue());
    win::SetWindowPos(fHeader, win::kInsertTop, 0, 0, client.Width(), HeaderHeight(*Font()),
                      win::SWP_NOACTIVATE | win::SWP_NOZORDER | (show ? win::SWP_SHOWWINDOW : win::SWP_HIDEWINDOW));
}

// The client area less the header. Rows, hit tests and page sizes are all measured from this
// rectangle, so a header shown or hidden moves them together.
Rect TCustomListView::ItemsArea() const
{
    Rect r = ClientRect();
    if (fViewStyle == TViewStyle::vsReport && fShowHeaders)
        r.Top += HeaderHeight(*Font());
    return r;
}

void TCustomListView::SetViewStyle(TViewStyle v)
{
    if (v == fViewStyle)
        return;
    fViewStyle = v;
    // The header is shown or hidden at once, while the scroll range, which depends on the new
    // layout, is recomputed by the update ItemsChanged posts.
    _PlaceHeader();
    ItemsChanged();
}

void TCustomListView::SetShowColumnHeaders(bool v)
{
    if (v == fShowHeaders)
        return;
    fShowHeaders = v;
    _PlaceHeader();
    ItemsChanged();
}

void TCustomListView::SetRowSelect(bool v)
{
    fRowSelect = v;
    Invalidate();
}

// Stored items are kept when this is switched on; ItemCount and ItemAt just stop looking at them
// until it is switched off again.
void TCustomListView::SetOwnerData(bool v)
{
    fOwnerData = v;
    ItemsChanged();
}

// The count matters in owner-data mode alone; with stored items, ItemCount ignores it. A negative
// count is taken as 0.
void TCustomListView::SetItemCount(int count)
{
    fOwnerCount = std::max(0, count);
    ItemsChanged();
}

int TCustomListView::ItemCount() const
{
    return fOwnerData ? fOwnerCount : int(fItems.fItems.size());
}

// Null for an index out of range, -1 included. In owner-data mode each call fills and returns the
// same object: after ItemAt(3), a call of ItemAt(5) turns the first pointer into item 5 as well.
// Take what is needed from one item before asking for the next.
TListItem* TCustomListView::ItemAt(int index)
{
    if (index < 0 || index >= ItemCount())
        return nullptr;
    if (!fOwnerData)
        return fItems.fItems[size_t(index)].get();
    // Owner data: one item, filled on demand.
    fDataItem = TListItem{};
    // The item was just reset, so a field the handler leaves alone does not show the previous
    // row's value. The index must be set before the call, as it tells the handler which row is
    // wanted.
    fDataItem.Index = index;
    FetchData(&fDataItem);
    return &fDataItem;
}

void TCustomListView::FetchData(TListItem* item)
{
    if (OnData)
        OnData(this, item);
}

TListItem* TCustomListView::Selected()
{
    return ItemAt(fSelected);
}

// A text height of 13 gives rows of 16 pixels; with small pictures 16 pixels high, report rows
// grow to 18. The font is measured on each call, so a changed font needs no cached height to be
// refreshed.
int TCustomListView::RowHeight() const
{
    TCanvas measure;
    measure.Font().Assign(*Font());
    const int32_t text = measure.TextHeight("Wy") + 3;
    // Report rows make room for the small pictures in their first column.
    return fViewStyle == TViewStyle::vsReport && fSmallImages ? std::max(text, fSmallImages->Height() + 2) : text;
}

// The step from one item to the next. Without large images an icon cell is 32 + 43 = 75 wide, and
// with 48-pixel images 91; its height leaves room for two lines of caption. A report cell takes
// the full width of the items area.
gfx::Size TCustomListView::_CellSize() const
{
    if (fViewStyle == TViewStyle::vsIcon)
        return {std::max(75, (fLargeImages ? fLargeImages->Width() : 32) + 43),
                (fLargeImages ? fLargeImages->Height() : 32) + 2 * RowHeight() + 6};
    if (fViewStyle == TViewStyle::vsSmallIcon || fViewStyle == TViewStyle::vsList)
        return {120, std::max(RowHeight(), (fSmallImages ? fSmallImages->Height() : 16) + 2)};
    return {ItemsArea().Width(), RowHeight()};
}

// How many items share a line, where a line is the unit of scrolling: a column of items in the
// list style, a row in the other views. An area 100 pixels high with cells of 18 holds 5 per line.
// It is at least 1 even in a tiny window, because callers divide by it.
int TCustomListView::PerLine() const
{
    if (_Wrapped())
        return std::max(1, ItemsArea().Height() / _CellSize().Height);
    return _Grid() ? std::max(1, ItemsArea().Width() / _CellSize().Width) : 1;
}

int TCustomListView::LineCount() const
{
    int per = PerLine();
    // Rounds up, so a partly filled last line counts: 11 items at 5 per line make (11 + 4) / 5 = 3
    // lines. An empty list has none.
    return (ItemCount() + per - 1) / per;
}

Rect TCustomListView::ItemRect(int index) const
{
    Rect area = ItemsArea();
    gfx::Size cell = _CellSize();
    int per = PerLine();
    int line = index / per, column = index % per;
    if (_Wrapped())
        return Rect::FromSize(area.Left + (line - fTop) * cell.Width, area.Top + column * cell.Height, cell.Width,
                              cell.Height);
    int32_t x = _Grid() ? area.Left + column * cell.Width : area.Left;
    return Rect::FromSize(x, area.Top + (line - fTop) * cell.Height, _Grid() ? cell.Width : area.Width(), cell.Height);
}

// Counts whole lines, so one cut off at the edge is not counted as visible and MakeVisible scrolls
// it fully into view. At least 1, to keep paging and scrolling moving in a very small window.
int TCustomListView::VisibleRowCount() const
{
    if (_Wrapped())
        return std::max(1, ItemsArea().Width() / _CellSize().Width);
    return std::max(1, ItemsArea().Height() / _CellSize().Height);
}

void TCustomListView::SetLargeImages(TImageList* images)
{
    fLargeImages = images;
    // The image list is not owned here. Asking for its free notification lets Notification drop
    // the pointer before it dangles.
    if (images)
        images->FreeNotification(this);
    ItemsChanged();
}

void TCustomListView::SetSmallImages(TImageList* images)
{
    fSmallImages = images;
    if (images)
        images->FreeNotification(this);
    ItemsChanged();
}

void TCustomListView::Notification(TComponent* component, Operation operation)
{
    TWinControl::Notification(component, operation);
    if (operation == Operation::Remove && component == fLargeImages)
        fLargeImages = nullptr;
    // Tested separately from the large images, as one image list may serve both properties.
    if (operation == Operation::Remove && component == fSmallImages)
        fSmallImages = nullptr;
}

// The header is a window of its own and is not covered by repainting the list, so it is
// invalidated here. Before it exists, only the items' update is noted.
void TCustomListView::ColumnsChanged()
{
    if (HandleAllocated() && win::IsWindow(fHeader))
        win::InvalidateRect(fHeader, nullptr, true);
    ItemsChanged();
}

void TCustomListView::ItemsChanged()
{
    // Between BeginUpdate and EndUpdate only the fact of a change is kept. The selection is not
    // trimmed until the last EndUpdate comes back here.
    if (fUpdating > 0) {
        fChangedWhileUpdating = true;
        return;
    }
    ++fItemsStamp;
    int count = ItemCount();
    // The selection is held as indexes, so those at or past the new count are dropped. With 5
    // items left, marks {2, 5, 7} become {2}. OnSelectItem is not raised for them, since the items
    // are already gone.
    if (fSelected >= count)
        fSelected = -1;
    fMarked.erase(fMarked.lower_bound(count), fMarked.end());
    if (fAnchor >= count)
        fAnchor = -1;
    // A burst of changes (a list refilled row by row) is shown once.
    if (HandleAllocated() && !HasState(csDestroying) && !fUpdatePosted) {
        // The flag stays set until the message is handled, so further changes before then post
        // nothing more.
        fUpdatePosted = true;
        win::PostMessage(HandleValue(), kDeferredUpdate);
    }
}

void TCustomListView::_SetLineRange()
{
    int count = LineCount();
    int visible = VisibleRowCount();
    // The last line may not scroll above the bottom of the area: with 20 lines and 8 visible, fTop
    // is at most 12. A list that became shorter is pulled back here.
    fTop = std::clamp(fTop, 0, std::max(0, count - visible));
    win::SCROLLINFO si;
    si.fMask = win::SIF_RANGE | win::SIF_PAGE | win::SIF_POS;
    si.nMin = 0;
    // The range is inclusive, so 20 lines run from 0 to 19; with a page of 8 the bar's own last
    // position is 19 - 8 + 1 = 12, the same limit as fTop's.
    si.nMax = std::max(0, count - 1);
    si.nPage = uint32_t(visible);
    si.nPos = fTop;
    win::SetScrollInfo(HandleValue(), _Wrapped() ? win::SB_HORZ : win::SB_VERT, si, true);
}

// The order matters, because each bar takes room from the other. The vertical range comes first,
// as its bar changes the width; then AutoSize columns take that width; then the horizontal range
// uses their total; and the vertical range is set again if the horizontal bar changed the number
// of visible rows.
void TCustomListView::_UpdateScrollBars()
{
    if (!HandleAllocated())
        return;
    if (_Wrapped()) {
        // The list style wraps into columns, so its lines scroll sideways.
        win::SCROLLINFO none;
        none.fMask = win::SIF_RANGE | win::SIF_PAGE | win::SIF_POS;
        win::SetScrollInfo(HandleValue(), win::SB_VERT, none, true);
        _SetLineRange();
        // The list style scrolls by whole lines through fTop, so the pixel offset of the report
        // view must not linger.
        fScrollX = 0;
        _PlaceHeader();
        return;
    }
    // Remembered before any bar changes, to be compared after the horizontal one has been set.
    const int visible = VisibleRowCount();
    _SetLineRange();
    // The vertical bar came or went: AutoSize columns take the new width.
    if (_FitAutoSizeColumns()) {
        if (win::IsWindow(fHeader))
            win::InvalidateRect(fHeader, nullptr, true);
        Invalidate();
    }
    // Stays 0 in the icon views, which leaves the horizontal bar nothing to scroll.
    int32_t total = 0;
    if (fViewStyle == TViewStyle::vsReport)
        for (int i = 0; i < fColumns->Count(); ++i)
            total += (*fColumns)[i]->Width();
    win::SCROLLINFO h;
    h.fMask = win::SIF_RANGE | win::SIF_PAGE | win::SIF_POS;
    h.nMax = std::max(0, total - 1);
    h.nPage = uint32_t(std::max(0, ItemsArea().Width()));
    h.nPos = fScrollX;
    // The bar answers the position it really took, which may be smaller than the one asked for
    // when the columns became narrower or the window wider.
    fScrollX = win::SetScrollInfo(HandleValue(), win::SB_HORZ, h, true);
    // The horizontal bar took rows or gave them back.
    if (VisibleRowCount() != visible)
        _SetLineRange();
    _PlaceHeader();
}

// Shares out what the fixed columns leave over, then widens a column further if one of its texts
// needs it. In 300 pixels with 100 of fixed columns, two AutoSize columns get 100 each. True when
// a width changed, so that the caller repaints.
bool TCustomListView::_FitAutoSizeColumns()
{
    if (fViewStyle != TViewStyle::vsReport)
        return false;
    int autoSized = 0;
    int32_t fixed = 0;
    for (int i = 0; i < fColumns->Count(); ++i) {
        if ((*fColumns)[i]->AutoSize())
            ++autoSized;
        else
            fixed += (*fColumns)[i]->Width();
    }
    if (autoSized == 0)
        return false;
    // If the fixed columns already fill the area, the share is 0 and the width comes from the
    // texts alone.
    const int32_t share = std::max(0, ItemsArea().Width() - fixed) / autoSized;
    bool changed = false;
    for (int i = 0; i < fColumns->Count(); ++i) {
        TListColumn& column = *(*fColumns)[i];
        if (!column.AutoSize())
            continue;
        const int32_t width = _WidestCellBeyond(i, share);
        changed = changed || width != column.fWidth;
        // Written directly, not through SetWidth: that would report a column change and post
        // another update, which would fit the columns again, and so on without end.
        column.fWidth = width;
    }
    return changed;
}

// The answer is at least the width passed in, and larger if some text in the column needs more.
int32_t TCustomListView::_WidestCellBeyond(int column, int32_t than) const
{
    // Only texts that could be wider are measured: a text is at most as
    // wide as its characters at the font's widest advance, and has no more
    // characters than bytes. A list of short names measures none.
    const bool fromOwner = fOwnerData && OnDataText;
    // Owner data without OnDataText is not measured, which spares filling the shared item for
    // every row; the column then keeps its share.
    if ((fOwnerData && !fromOwner) || ItemCount() == 0)
        return than;
    TCanvas measure;
    measure.Font().Assign(*Font());
    const int32_t margins = 2 * kCellTextInset + (column == 0 && fSmallImages ? fSmallImages->Width() + kPictureGap : 0);
    const int32_t widestAdvance = std::max(1, measure.Metrics().MaxCharWidth);
    // Texts of up to this many characters surely fit. With a share of 108, margins of 8 and a
    // widest advance of 10, anything of 10 characters or fewer is skipped.
    const size_t shortest = size_t(std::max(0, than - margins) / widestAdvance);
    int32_t widest = than;
    const int count = ItemCount();
    for (int i = 0; i < count; ++i) {
        std::string_view text;
        if (fromOwner) {
            text = OnDataText(i, column);
        } else {
            const TListItem& item = *fItems.fItems[size_t(i)];
            if (column == 0)
                text = item.Caption;
            else if (size_t(column - 1) < item.SubItems.size())
                text = item.SubItems[size_t(column - 1)];
        }
        // Two scans of the whole text, not a search of the pair at every character.
        const bool breaks = text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos;
        // The byte count needs no scan and settles most short texts. A text with line breaks is
        // not skipped, because OneLine makes it longer than its bytes suggest.
        if (text.size() <= shortest && !breaks)
            continue;
        // Counts characters by leaving out UTF-8 continuation bytes (binary 10xxxxxx), so an
        // accented letter of two bytes counts once.
        if (!breaks && size_t(std::count_if(text.begin(), text.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }))
                           <= shortest)
            continue;
        widest = std::max(widest, measure.TextWidth(breaks ? OneLine(std::string(text)) : std::string(text)) + margins);
    }
    return widest;
}

void TCustomListView::Scroll(int rows)
{
    int most = std::max(0, LineCount() - VisibleRowCount());
    int top = std::clamp(fTop + rows, 0, most);
    if (top == fTop)
        return;
    fTop = top;
    if (HandleAllocated())
        win::SetScrollPos(HandleValue(), _Wrapped() ? win::SB_HORZ : win::SB_VERT, fTop, true);
    Invalidate();
}

void TCustomListView::MakeVisible(int index)
{
    int line = index / PerLine();
    if (line < fTop)
        Scroll(line - fTop);
    else if (line >= fTop + VisibleRowCount())
        Scroll(line - (fTop + VisibleRowCount()) + 1);
}

void TCustomListView::SetMultiSelect(bool v)
{
    fMultiSelect = v;
    // The marks start afresh from the single selected item, if any. OnSelectItem is not raised for
    // this.
    fMarked.clear();
    if (v && fSelected >= 0)
        fMarked.insert(fSelected);
    Invalidate();
}

// With multiple selection the marks decide, and fSelected is just the item that has the focus
// rectangle, which may itself be unmarked after a Ctrl+click.
bool TCustomListView::IsSelected(int index) const
{
    return index >= 0 && (fMultiSelect ? fMarked.count(index) > 0 : index == fSelected);
}

int TCustomListView::SelCount() const
{
    return fMultiSelect ? int(fMarked.size()) : fSelected >= 0 ? 1 : 0;
}

std::vector<int> TCustomListView::SelectedIndices() const
{
    if (fMultiSelect)
        return {fMarked.begin(), fMarked.end()};
    return fSelected >= 0 ? std::vector<int>{fSelected} : std::vector<int>{};
}

void TCustomListView::_Mark(int index, bool on)
{
    // An item already in the wanted state raises no event, so callers can mark whole ranges
    // without checking first.
    if (on == (fMarked.count(index) > 0))
        return;
    if (on)
        fMarked.insert(index);
    else
        fMarked.erase(index);
    // Raised after the mark has changed, so a handler that asks IsSelected or SelCount sees the
    // new state.
    if (OnSelectItem)
        if (TListItem* item = ItemAt(index))
            OnSelectItem(this, item, on);
}

void TCustomListView::_ClickSelect(int index, uint32_t keys)
{
    // Without Shift, or with Shift before any anchor is set, the click sets a new anchor for later
    // ranges.
    if (!(keys & win::MK_SHIFT) || fAnchor < 0) {
        // Ctrl+click turns one item over and leaves the others alone.
        fSelected = fAnchor = index;
        _Mark(index, !IsSelected(index));
    } else {
        // The range runs from the anchor, which is left in place, so the next Shift+click pivots
        // on it. With the anchor at 3, a click on 6 marks 3 to 6, and one on 1 then marks 1 to 3.
        int lo = std::min(fAnchor, index), hi = std::max(fAnchor, index);
        fSelected = index;
        // Shift alone drops marks outside the range, while Ctrl+Shift keeps them. The loop walks a
        // copy because _Mark erases from the set.
        if (!(keys & win::MK_CONTROL))
            for (int other : std::vector<int>(fMarked.begin(), fMarked.end()))
                if (other < lo || other > hi)
                    _Mark(other, false);
        for (int i = lo; i <= hi; ++i)
            _Mark(i, true);
    }
    Invalidate();
}

// Makes the item the only one selected; -1 clears the selection. The index is not checked here,
// which is up to SetItemIndex.
void TCustomListView::_Select(int index)
{
    if (fMultiSelect) {
        // Everything else loses the selection first, then the item gains it.
        fSelected = fAnchor = index;
        for (int other : std::vector<int>(fMarked.begin(), fMarked.end()))
            if (other != index)
                _Mark(other, false);
        if (index >= 0)
            _Mark(index, true);
        Invalidate();
        return;
    }
    if (index == fSelected)
        return;
    int old = fSelected;
    // Changed before the events, so handlers of both see the new selection. The two items are
    // fetched one after the other, since owner data has room for one at a time.
    fSelected = index;
    // The item losing the selection is told first, then the one gaining it.
    if (old >= 0 && OnSelectItem)
        if (TListItem* item = ItemAt(old))
            OnSelectItem(this, item, false);
    if (index >= 0 && OnSelectItem)
        if (TListItem* item = ItemAt(index))
            OnSelectItem(this, item, true);
    Invalidate();
}

void TCustomListView::SetItemIndex(int index)
{
    // An index out of range clears the selection instead of failing.
    if (index < -1 || index >= ItemCount())
        index = -1;
    _Select(index);
    if (index >= 0)
        MakeVisible(index);
}

// The reverse of ItemRect: the item under a client point, or -1 over the header, a gap or the
// space after the last item.
int TCustomListView::RowAt(gfx::Point p) const
{
    Rect area = ItemsArea();
    if (!area.Contains(p))
        return -1;
    gfx::Size cell = _CellSize();
    int line = fTop + (_Wrapped() ? (p.X - area.Left) / cell.Width : (p.Y - area.Top) / cell.Height);
    int column = _Wrapped() ? (p.Y - area.Top) / cell.Height : _Grid() ? (p.X - area.Left) / cell.Width : 0;
    // A strip too small for a whole cell belongs to no item. In an area 100 high with cells of 18,
    // y = 95 gives place 5 while a line holds places 0 to 4; without this test it would hit the
    // first item of the next line.
    if (column >= PerLine())
        return -1;
    int index = line * PerLine() + column;
    return index < ItemCount() ? index : -1;
}

bool TCustomListView::CustomDraw(gfx::DeviceContext& dc, CustomDrawStage stage, int, const Rect& area)
{
    // OnCustomDraw is raised once per painting, before the items; the other stages just answer
    // true. An answer of false makes PaintWindow leave out the background, and the items are still
    // drawn.
    if (stage == CustomDrawStage::PrePaint && OnCustomDraw) {
        bool defaultDraw = true;
        OnCustomDraw(this, area, defaultDraw);
        (void)dc;
        return defaultDraw;
    }
    return true;
}

std::string OneLine(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // A carriage return with its line feed is one break, so "a\r\nb" gets a single
            // paragraph sign between the letters, as "a\nb" does.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += " \u00B6 ";
        } else {
            out += text[i];
        }
    }
    return out;
}

void TCustomListView::_PaintRow(gfx::DeviceContext& dc, int index, const Rect& row)
{
    TListItem* item = ItemAt(index);
    if (!item || !CustomDraw(dc, CustomDrawStage::ItemPrePaint, index, row))
        return;
    bool selected = IsSelected(index);
    bool focused = Focused();
    Color selBack = focused ? gfx::clHighlight : gfx::clBtnFace;
    Color selText = focused ? gfx::clHighlightText : gfx::clBtnText;
    int32_t x = row.Left - fScrollX;
    // A report without columns still shows its captions, as one cell across the row.
    int columns = fViewStyle == TViewStyle::vsReport ? std::max(1, fColumns->Count()) : 1;
    for (int c = 0; c < columns; ++c) {
        int32_t width = fViewStyle == TViewStyle::vsReport && fColumns->Count() > 0 ? (*fColumns)[c]->Width()
                                                                                    : row.Width();
        if (width <= 0)
            continue;
        // Column 0 shows the caption and column c the sub-item c - 1, so an item with fewer
        // sub-items than columns leaves its last cells blank.
        const std::string& stored = c == 0 ? item->Caption
                                    : size_t(c - 1) < item->SubItems.size() ? item->SubItems[size_t(c - 1)]
                                                                            : std::string();
        const std::string& text = stored.find_first_of("\r\n") == std::string::npos ? stored : OneLine(stored);
        Rect cell{x, row.Top, x + width, row.Bottom};
        Rect textBox = cell.Inflated(-kCellTextInset, 0);
        const bool picture = c == 0 && fViewStyle == TViewStyle::vsReport && fSmallImages && item->ImageIndex >= 0;
        if (picture)
            textBox.Left += fSmallImages->Width() + kPictureGap;
        TAlignment align = fViewStyle == TViewStyle::vsReport && fColumns->Count() > 0 ? (*fColumns)[c]->Alignment()
                                                                                      : TAlignment::taLeftJustify;
        uint32_t flags = gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_END_ELLIPSIS | gfx::DT_NOPREFIX
                         | (align == TAlignment::taCenter        ? uint32_t(gfx::DT_CENTER)
                            : align == TAlignment::taRightJustify ? uint32_t(gfx::DT_RIGHT)
                                                                  : 0u);
        // Without RowSelect only the first column is highlighted, and there only as far as its
        // text reaches.
        bool highlight = selected && (fRowSelect || c == 0);
        if (highlight) {
            Rect back = cell;
            if (!fRowSelect) {
                Rect measured = textBox;
                // DT_CALCRECT measures without drawing. The highlight ends four pixels after the
                // text but not beyond the cell.
                dc.DrawText(text, measured, flags | gfx::DT_CALCRECT);
                back.Right = std::min(cell.Right, textBox.Left + measured.Width() + 4);
                back.Left = cell.Left + 1;
            }
            dc.FillRect(back, selBack);
        }
        // Drawn after the highlight, which would otherwise cover it.
        if (picture)
            fSmallImages->Draw(dc, cell.Left + 3, cell.Top + (cell.Height() - fSmallImages->Height()) / 2,
                               item->ImageIndex, Enabled());
        dc.SetTextColor(highlight ? selText : (Enabled() ? Font()->FontColor() : gfx::clGrayText));
        dc.DrawText(text, textBox, flags);
        x += width;
    }
    // By now x is the right edge of the last column, so with RowSelect the focus rectangle ends
    // with the columns and not with the window.
    if (index == fSelected && focused)
        dc.DrawFocusRect(fRowSelect ? Rect{row.Left - fScrollX, row.Top, x, row.Bottom} : row);
}

void TCustomListView::_PaintCell(gfx::DeviceContext& dc, int index, const Rect& cell)
{
    TListItem* item = ItemAt(index);
    if (!item || !CustomDraw(dc, CustomDrawStage::ItemPrePaint, index, cell))
        return;
    bool selected = IsSelected(index);
    bool focused = Focused();
    bool large = fViewStyle == TViewStyle::vsIcon;
    TImageList* images = large ? fLargeImages : fSmallImages;
    int32_t iw = images ? images->Width() : 0, ih = images ? images->Height() : 0;
    Rect text;
    if (large) {
        // The icon centred at the top, the caption wrapped below it.
        if (images)
            images->Draw(dc, cell.Left + (cell.Width() - iw) / 2, cell.Top + 2, item->ImageIndex, Enabled());
        text = {cell.Left + 2, cell.Top + ih + 4, cell.Right - 2, cell.Bottom - 1};
    } else {
        if (images)
            images->Draw(dc, cell.Left + 2, cell.Top + (cell.Height() - ih) / 2, item->ImageIndex, Enabled());
        text = {cell.Left + iw + 4, cell.Top, cell.Right - 2, cell.Bottom};
    }
    uint32_t flags = gfx::DT_NOPREFIX | gfx::DT_END_ELLIPSIS
                     | (large ? uint32_t(gfx::DT_CENTER | gfx::DT_WORDBREAK) : uint32_t(gfx::DT_SINGLELINE | gfx::DT_VCENTER));
    // Measured on a copy, because measuring changes the rectangle and the text is still to be
    // drawn in the full one.
    Rect measured = text;
    dc.DrawText(item->Caption, measured, flags | gfx::DT_CALCRECT);
    int32_t w = std::min(text.Width(), measured.Width());
    // The highlight hugs the caption. For a large icon it is centred: a caption 31 wide in a box
    // of 71 is highlighted from 19 to 52, one pixel more on each side. Its height ends at the box
    // if the wrapped text is taller.
    Rect back = large ? Rect{text.Left + (text.Width() - w) / 2 - 1, text.Top, text.Left + (text.Width() + w) / 2 + 1,
                             std::min(text.Bottom, text.Top + measured.Height())}
                      : Rect{text.Left - 1, cell.Top + 1, text.Left + w + 2, cell.Bottom - 1};
    if (selected)
        dc.FillRect(back, focused ? gfx::clHighlight : gfx::clBtnFace);
    dc.SetTextColor(selected && focused ? gfx::clHighlightText : Enabled() ? Font()->FontColor() : gfx::clGrayText);
    dc.DrawText(item->Caption, text, flags);
    if (index == fSelected && focused)
        dc.DrawFocusRect(back);
}

void TCustomListView::PaintWindow(gfx::DeviceContext* dc)
{
    Rect area = ItemsArea();
    if (CustomDraw(*dc, CustomDrawStage::PrePaint, -1, area))
        dc->FillRect(ClientRect(), GetColor());
    dc->SaveState();
    // Keeps the rows from drawing over the header's strip; RestoreState lifts the clipping before
    // the last custom-draw stage.
    dc->IntersectClipRect(area);
    dc->SetFont(Font()->Description());
    dc->SetBackgroundMode(gfx::BackgroundMode::Transparent);
    int count = ItemCount();
    // Starts with the first item of the top line, so scrolled-off items cost nothing, and in
    // owner-data mode are not asked for.
    for (int i = fTop * PerLine(); i < count; ++i) {
        Rect r = ItemRect(i);
        // Lines follow each other down or, in the list style, to the right, so the first item
        // beyond the edge ends the loop.
        if (r.Top >= area.Bottom || r.Left >= area.Right)
            break;
        if (_Grid() || _Wrapped())
            _PaintCell(*dc, i, r);
        else
            _PaintRow(*dc, i, {area.Left, r.Top, area.Right, r.Bottom});
    }
    dc->RestoreState();
    CustomDraw(*dc, CustomDrawStage::PostPaint, -1, area);
}

bool TCustomListView::HandleKey(uint32_t key, uint32_t)
{
    int count = ItemCount();
    if (count == 0)
        return false;
    int per = PerLine();
    // A page is one line less than what is visible, so one line stays in sight as context: 8
    // visible lines with 5 items each move by 35 items.
    int page = std::max(1, VisibleRowCount() - 1) * per;
    int target = fSelected;
    // The list style runs down its columns; the other views run across.
    int down = _Wrapped() ? 1 : per, across = _Wrapped() ? per : 1;
    switch (key) {
    // From the first line there is nowhere to go up, so the selection stays. With nothing
    // selected, the arrow keys start at item 0.
    case win::VK_UP: target = fSelected < 0 ? 0 : (fSelected >= down ? fSelected - down : fSelected); break;
    // Stops at the last item: with 11 items, 5 per line, Down from item 8 lands on item 10 and not
    // on 13.
    case win::VK_DOWN: target = fSelected < 0 ? 0 : std::min(count - 1, fSelected + down); break;
    case win::VK_LEFT:
        if (!_Grid() && !_Wrapped())
            return false;
        target = fSelected < 0 ? 0 : (fSelected >= across ? fSelected - across : fSelected);
        break;
    case win::VK_RIGHT:
        if (!_Grid() && !_Wrapped())
            return false;
        // Unlike Down, a step past the end is not shortened; the selection stays where it is.
        target = fSelected < 0 ? 0 : (fSelected + across < count ? fSelected + across : fSelected);
        break;
    case win::VK_PRIOR: target = std::max(0, fSelected - page); break;
    case win::VK_NEXT: target = std::min(count - 1, (fSelected < 0 ? 0 : fSelected) + page); break;
    case win::VK_HOME: target = 0; break;
    case win::VK_END: target = count - 1; break;
    // Counts as handled even when the list is read-only or nothing is selected.
    case win::VK_F2:
        if (!fReadOnly && fSelected >= 0)
            EditCaption(fSelected);
        return true;
    default: return false;
    }
    // Takes the plain selection path, so a key movement also replaces a multiple selection with
    // the target item.
    SetItemIndex(target);
    return true;
}

void TCustomListView::EditCaption(int index)
{
    if (fReadOnly || index < 0 || index >= ItemCount() || !HandleAllocated())
        return;
    // An edit still open is accepted first, as there is one editor for the whole list and the
    // fields below would lose track of it.
    EndEdit(true);
    // Must come before the bounds are worked out, since scrolling changes fTop.
    MakeVisible(index);
    fEditing = index;
    fEditor = new TEdit(this);
    fEditor->SetParent(this);
    Rect area = ItemsArea();
    if (fViewStyle == TViewStyle::vsReport) {
        int32_t width = fColumns->Count() > 0 ? (*fColumns)[0]->Width() : area.Width();
        // The picture stays in sight beside the editor.
        const int32_t picture = fSmallImages && ItemAt(index)->ImageIndex >= 0 ? fSmallImages->Width() + 3 : 0;
        // The editor stands two pixels above and below the row to fit its border, and is at least
        // 40 wide so that a narrow column can still be typed in.
        fEditor->SetBounds(area.Left - fScrollX + picture, area.Top + (index - fTop) * RowHeight() - 2,
                           std::max(width - picture, 40), RowHeight() + 4);
    } else {
        Rect cell = ItemRect(index);
        fEditor->SetBounds(cell.Left, cell.Top - 2, std::max(cell.Width(), 40), RowHeight() + 4);
    }
    fEditor->Font()->Assign(*Font());
    fEditor->SetText(ItemAt(index)->Caption);
    fEditor->OnKeyDown = [this](TComponent*, uint32_t& key, uint32_t) {
        if (key == win::VK_RETURN || key == win::VK_ESCAPE) {
            bool accept = key == win::VK_RETURN;
            // Clearing the key tells the edit that it is used up.
            key = 0;
            EndEdit(accept);
        }
    };
    // Leaving the editor, for instance by clicking elsewhere, accepts the text; Escape is the way
    // to drop it.
    fEditor->OnExit = [this](TComponent*) { EndEdit(true); };
    fEditor->SetFocus();
    fEditor->SelectAll();
}

void TCustomListView::EndEdit(bool accept)
{
    if (!fEditor)
        return;
    // Both fields are emptied before anything else, so a call that comes back in while the focus
    // moves finds no editor and returns at once.
    TEdit* editor = std::exchange(fEditor, nullptr);
    int index = std::exchange(fEditing, -1);
    editor->OnExit = nullptr;
    editor->OnKeyDown = nullptr;
    std::string text = editor->Text();
    editor->Hide();
    if (CanFocus())
        SetFocus();
    // The editor may be in one of its own handlers: it goes once they return.
    win::PostMessage(HandleValue(), kFreeEditor, reinterpret_cast<WPARAM>(editor));
    Invalidate();
    // The list may have become shorter while the editor was open, so the index is checked again.
    if (accept && index >= 0 && index < ItemCount()) {
        TListItem* item = ItemAt(index);
        // The text goes by reference: a handler of OnEdited can change it, and its version is what
        // gets stored.
        Edited(item, text);
        // With owner data the item is the scratch one, so the new caption has to be kept by the
        // handler.
        if (!fOwnerData)
            item->Caption = text;
    }
}

void TCustomListView::Edited(TListItem* item, std::string& text)
{
    if (OnEdited)
        OnEdited(this, item, text);
}

// Serves the vertical bar and, in the list style, the horizontal one, as both count lines there.
void TCustomListView::_ScrollLines(uint32_t code)
{
    int page = std::max(1, VisibleRowCount());
    switch (code) {
    case win::SB_LINEUP: Scroll(-1); break;
    case win::SB_LINEDOWN: Scroll(1); break;
    case win::SB_PAGEUP: Scroll(-page); break;
    case win::SB_PAGEDOWN: Scroll(page); break;
    case win::SB_THUMBTRACK:
    case win::SB_THUMBPOSITION: {
        win::SCROLLINFO si;
        // The thumb's place is read from the bar, since the scroll message itself has just 16 bits
        // for it.
        si.fMask = win::SIF_TRACKPOS;
        win::GetScrollInfo(HandleValue(), _Wrapped() ? win::SB_HORZ : win::SB_VERT, si);
        Scroll(si.nTrackPos - fTop);
        break;
    }
    case win::SB_TOP: Scroll(-fTop); break;
    // Overshoots on purpose; Scroll stops at the last full page.
    case win::SB_BOTTOM: Scroll(LineCount()); break;
    default: break;
    }
}

void TCustomListView::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case kDeferredUpdate:
        // Cleared before the work, so that a change made during it can post a new update.
        fUpdatePosted = false;
        _UpdateScrollBars();
        Invalidate();
        return;
    case kFreeEditor:
        delete reinterpret_cast<TEdit*>(m.WParam);
        return;
    // Without this answer a dialog would take the arrow keys to move between controls.
    case win::WM_GETDLGCODE: m.Result = DLGC_WANTARROWS; return;
    case win::WM_LBUTTONDOWN:
    case win::WM_RBUTTONDOWN: {
        int row = RowAt(win::PointFromLParam(m.LParam));
        uint32_t keys = uint32_t(m.WParam) & (win::MK_CONTROL | win::MK_SHIFT);
        // Ctrl and Shift have a meaning for the left button with multiple selection; other clicks
        // on an item select it alone. A click on empty space leaves the selection as it is. The
        // message then goes on to the base class.
        if (row >= 0 && fMultiSelect && keys && m.Msg == win::WM_LBUTTONDOWN)
            _ClickSelect(row, keys);
        else if (row >= 0)
            SetItemIndex(row);
        break;
    }
    case win::WM_LBUTTONDBLCLK: {
        int row = RowAt(win::PointFromLParam(m.LParam));
        // The inherited handling of the double click comes first, so that it does not disturb the
        // editor opened after it.
        TWinControl::WndProc(m);
        if (row >= 0 && !fReadOnly)
            EditCaption(row);
        return;
    }
    case win::WM_VSCROLL: _ScrollLines(win::LOWORD(m.WParam)); return;
    case win::WM_HSCROLL: {
        if (_Wrapped()) {
            _ScrollLines(win::LOWORD(m.WParam));
            return;
        }
        win::SCROLLINFO si;
        si.fMask = win::SIF_ALL;
        win::GetScrollInfo(HandleValue(), win::SB_HORZ, si);
        int32_t pos = fScrollX;
        switch (win::LOWORD(m.WParam)) {
        case win::SB_LINEUP: pos -= 16; break;
        case win::SB_LINEDOWN: pos += 16; break;
        case win::SB_PAGEUP: pos -= int32_t(si.nPage); break;
        case win::SB_PAGEDOWN: pos += int32_t(si.nPage); break;
        case win::SB_THUMBTRACK:
        case win::SB_THUMBPOSITION: pos = si.nTrackPos; break;
        default: return;
        }
        fScrollX = win::SetScrollPos(HandleValue(), win::SB_HORZ, pos, true);
        // SetScrollPos answers the former position, so the one actually taken, limited to the
        // range, is read back. The header draws from the same position and is repainted along with
        // the rows.
        fScrollX = win::GetScrollPos(HandleValue(), win::SB_HORZ);
        if (win::IsWindow(fHeader))
            win::InvalidateRect(fHeader, nullptr, true);
        Invalidate();
        return;
    }
    // One wheel notch is 120 and moves three lines. Turning away from the user is positive, hence
    // the minus: 120 gives -3 and -240 gives 6.
    case win::WM_MOUSEWHEEL: Scroll(-int(int16_t(win::HIWORD(m.WParam))) / 120 * 3); return;
    case win::LVM_SCROLL: {
        // Report view: pixels, vertically in whole rows; other views: lines of their bar.
        const int32_t dx = int32_t(intptr_t(m.WParam)), dy = int32_t(m.LParam);
        m.Result = 1;
        if (_Wrapped()) {
            Scroll(dx);
            return;
        }
        // The pixels are cut to whole rows: 40 pixels at a row height of 18 move two rows.
        if (dy)
            Scroll(fViewStyle == TViewStyle::vsReport ? dy / std::max(1, RowHeight()) : dy);
        if (dx && fViewStyle == TViewStyle::vsReport) {
            fScrollX = win::SetScrollPos(HandleValue(), win::SB_HORZ, fScrollX + dx, true);
            fScrollX = win::GetScrollPos(HandleValue(), win::SB_HORZ);
            if (win::IsWindow(fHeader))
                win::InvalidateRect(fHeader, nullptr, true);
            Invalidate();
        }
        return;
    }
    case win::WM_SIZE:
        TWinControl::WndProc(m);
        // After the inherited handling, because the new size decides the number of visible rows,
        // the AutoSize widths and the width of the header.
        _UpdateScrollBars();
        return;
    case win::WM_SETFOCUS:
    // The highlight colours and the focus rectangle depend on the focus, so the rows are drawn
    // again.
    case win::WM_KILLFOCUS: Invalidate(); break;
    default: break;
    }
    TWinControl::WndProc(m);
}

void TCustomListView::ChangeScale(double scale)
{
    TWinControl::ChangeScale(scale);
    // Column edges scale like controls' edges: the columns still fill the same share.
    int32_t left = 0, scaledLeft = 0;
    for (int i = 0; i < fColumns->Count(); ++i) {
        TListColumn& column = *(*fColumns)[i];
        // Edges are scaled, not widths, so rounding errors do not add up. Widths 33, 33 and 34 at
        // 1.5 have edges at 49.5, 99 and 150: however the first is rounded, the three columns
        // together are exactly 150 wide.
        const int32_t right = win::ScaleLength(left + column.Width(), scale);
        // The old width must be added before SetWidth replaces it, as left counts in unscaled
        // pixels.
        left += column.Width();
        column.SetWidth(right - scaledLeft);
        scaledLeft = right;
    }
}

} // namespace vorlin::ui
