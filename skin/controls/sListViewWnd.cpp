// List views: the column header is subclassed and painted from the skin's
// "COLHEADER" section, and a dragged thumb scrolls the list by what it moved.
#include "skin/controls/sScrollTracking.h"

#include "platform/ui/ListView.h"
#include "skin/core/sConst.h"
#include "skin/core/sControlPaint.h"

namespace vorlin::skin {

using namespace win;

namespace {

// Gives null both for a window without a control and for a control that is no list view, so the
// callers test the result before using it.
ui::TCustomListView* ListOf(HWND window) { return dynamic_cast<ui::TCustomListView*>(ui::FindControl(window)); }

} // namespace

TcvListViewWnd::TcvListViewWnd(HWND window, TsSkinManager* manager, TsCommonData* data)
    : TcvEditWnd(window, manager, data)
{
    // A header that exists already is hooked here. One created later is hooked from
    // WM_PARENTNOTIFY in HandleMessage.
    for (HWND child : GetChildren(window))
        if (GetClassName(child) == ui::kHeaderClass) {
            _HookHeader(child);
            break;
        }
}

// The header's window procedure calls into this object, so the old one must be back in place
// before the object is gone.
TcvListViewWnd::~TcvListViewWnd() { _UnhookHeader(); }

void TcvListViewWnd::ReturnColors()
{
    TcvEditWnd::ReturnColors();
    if (fHeader)
        InvalidateRect(fHeader, nullptr, true);
}

bool TcvListViewWnd::_ReportView() const
{
    const ui::TCustomListView* list = ListOf(Handle());
    return list && list->ViewStyle() == ui::TViewStyle::vsReport;
}

void TcvListViewWnd::_HookHeader(HWND header)
{
    fHeader = header;
    // The previous procedure is kept both to pass messages on and to restore it in _UnhookHeader.
    fHeaderOldProc = SetWindowProc(header, MakeWindowProc([this](HWND, UINT msg, WPARAM w, LPARAM l) {
                                       return _HeaderMessage(msg, w, l);
                                   }));
    InvalidateRect(header, nullptr, true);
}

void TcvListViewWnd::_UnhookHeader()
{
    // The old procedure is put back only while the header window still exists. The fields are
    // cleared in either case, so a second call does nothing and a new header can be hooked.
    if (fHeader && IsWindow(fHeader) && fHeaderOldProc) {
        SetWindowProc(fHeader, fHeaderOldProc);
        InvalidateRect(fHeader, nullptr, true);
    }
    fHeader = kNoWindow;
    fHeaderOldProc = nullptr;
}

LRESULT TcvListViewWnd::_HeaderMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Copies, because _UnhookHeader clears both fields and the destroy message must still reach
    // the old procedure afterwards.
    const HWND header = fHeader;
    const WNDPROC old = fHeaderOldProc;
    switch (msg) {
    case WM_DESTROY:
    case WM_NCDESTROY:
        _UnhookHeader();
        return CallWindowProc(old, header, msg, wParam, lParam);
    case WM_PAINT:
    case WM_PRINTCLIENT: {
        // Outside report view, or without a skin, the old procedure paints the header.
        if (!Skinned() || !_ReportView())
            break;
        PAINTSTRUCT ps;
        // WM_PRINTCLIENT brings its own context in wParam. BeginPaint and EndPaint belong to
        // WM_PAINT alone and must stay paired, even when there is no context to paint on.
        gfx::DeviceContext* dc = msg == WM_PAINT ? BeginPaint(header, ps) : reinterpret_cast<gfx::DeviceContext*>(wParam);
        if (dc)
            _PaintHeader(*dc);
        if (msg == WM_PAINT)
            EndPaint(header, ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        // Releasing the button sets -1, no pressed item. The message still goes to the old
        // procedure, so the header's own click handling goes on.
        const int32_t pressed = msg == WM_LBUTTONDOWN ? _ColumnAt(PointFromLParam(lParam).X) : -1;
        if (pressed != PressedSection) {
            PressedSection = pressed;
            InvalidateRect(header, nullptr, false);
        }
        break;
    }
    case WM_MOUSEMOVE: {
        if (!HighlightHeaders)
            break;
        const int32_t column = _ColumnAt(PointFromLParam(lParam).X);
        // Off every column the hot item is -2, the same value WM_MOUSELEAVE sets, so moving over
        // the empty part repaints once and not on each move.
        const int32_t hot = column >= 0 ? column : -2;
        if (hot != HotSection) {
            HotSection = hot;
            TRACKMOUSEEVENT track;
            // A leave request is used up once WM_MOUSELEAVE has been sent, so it is made again
            // whenever the hot item changes.
            track.dwFlags = TME_LEAVE;
            track.hwndTrack = header;
            TrackMouseEvent(track);
            InvalidateRect(header, nullptr, false);
        }
        break;
    }
    case WM_MOUSELEAVE:
        if (HotSection != -2) {
            HotSection = -2;
            InvalidateRect(header, nullptr, false);
        }
        break;
    default: break;
    }
    return CallWindowProc(old, header, msg, wParam, lParam);
}

int32_t TcvListViewWnd::_ColumnAt(int32_t at) const
{
    const ui::TCustomListView* list = ListOf(Handle());
    if (!list)
        return -1;
    // Columns are laid out from minus the scroll position, just as _PaintHeader does, so that the
    // item hit is the item drawn. With a scroll position of 30 and widths 50 and 80, the items
    // cover -30..20 and 20..100, and 25 gives column 1.
    int32_t x = -GetScrollPos(Handle(), SB_HORZ);
    for (int i = 0; i < list->Columns()->Count(); ++i) {
        const int32_t width = (*list->Columns())[i]->Width();
        if (width > 0 && at >= x && at < x + width)
            return i;
        x += std::max(0, width);
    }
    return -1;
}

void TcvListViewWnd::_PaintHeader(gfx::DeviceContext& dc)
{
    const ui::TCustomListView* list = ListOf(Handle());
    const TsSkinManager* m = Manager();
    const Rect r = GetClientRect(fHeader);
    if (!list || !m || r.IsEmpty())
        return;
    std::string name = "COLHEADER";
    int32_t section = m->FindSection(name);
    // The name is reassigned along with the index, because the painting below is given both and
    // they must match.
    if (section < 0)
        section = m->FindSection(name = "BUTTON");
    PrepareBackgroundIfStale();
    const TsParentCacheInfo parent{Data().CacheBitmap.get(), InsetLeft, InsetTop, Data().CacheBitmap != nullptr};
    // The header's place in the list's client area. Added to a cell's corner it tells the painter
    // which piece of the cached background lies under that cell.
    const Point origin = ScreenToClient(Handle(), GetWindowRect(fHeader).TopLeft());
    // The whole header is put together in a bitmap and copied once at the end, so half-drawn items
    // are not seen.
    Bitmap bmp(r.Width(), r.Height());
    gfx::DeviceContext target(&bmp);
    auto item = [&](const Rect& cell, int32_t state) {
        // Without a section no face is drawn, but the captions below still are.
        if (cell.IsEmpty() || section < 0)
            return;
        Bitmap face(cell.Width(), cell.Height());
        PaintWholeSection(m, section, name, parent, face, {origin.X + cell.Left, origin.Y + cell.Top}, state);
        gfx::DeviceContext source(&face);
        target.BitBlt(cell, source, {0, 0});
    };
    const TsGeneralData* s = m->IsSectionIndexValid(section) ? &m->Records().Sections[size_t(section)] : nullptr;
    target.SetFont(list->Font()->Description());
    target.SetBackgroundMode(gfx::BackgroundMode::Transparent);
    int32_t x = -GetScrollPos(Handle(), SB_HORZ);
    for (int i = 0; i < list->Columns()->Count(); ++i) {
        const ui::TListColumn* c = (*list->Columns())[i];
        if (c->Width() <= 0)
            continue;
        const Rect cell{x, 0, x + c->Width(), r.Bottom};
        // Pressed; nothing else while an item is pressed; else hot under the mouse.
        const int32_t state = i == PressedSection ? 2 : PressedSection >= 0 ? 0 : i == HotSection ? 1 : 0;
        // The face goes first, as the caption is drawn over it with a transparent background.
        item(cell, state);
        if (s)
            target.SetTextColor(gfx::ColorToRGB(Color(state ? s->HotFontColor[0] : s->FontColor[0])));
        const uint32_t align = c->Alignment() == ui::TAlignment::taCenter        ? uint32_t(gfx::DT_CENTER)
                               : c->Alignment() == ui::TAlignment::taRightJustify ? uint32_t(gfx::DT_RIGHT)
                                                                                  : 0u;
        // Captions keep 4 pixels free on both sides and move down by one pixel while their item is
        // pressed.
        Rect text{cell.Left + 4, cell.Top, cell.Right - 4, cell.Bottom};
        if (state == 2)
            text = text.Offset(0, 1);
        target.DrawText(c->Caption(), text, gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_END_ELLIPSIS | align);
        x += c->Width();
    }
    // Right of the last column: an empty header item.
    if (x < r.Right)
        item({x, 0, r.Right, r.Bottom}, 0);
    gfx::DeviceContext source(&bmp);
    dc.BitBlt(r, source, {0, 0});
}

LRESULT TcvListViewWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (Detached())
        return TcvEditWnd::HandleMessage(msg, wParam, lParam);
    switch (msg) {
    case WM_PARENTNOTIFY:
        // The low word of wParam names the event and lParam carries the child window. Testing
        // fHeader keeps a header from being hooked twice, which would make our own procedure the
        // "old" one.
        if (LOWORD(wParam) == WM_CREATE && !fHeader && GetClassName(HWND{uint32_t(lParam)}) == ui::kHeaderClass)
            _HookHeader(HWND{uint32_t(lParam)});
        break;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        const uint32_t code = LOWORD(wParam);
        const bool vertical = msg == WM_VSCROLL;
        // Thumb moves are taken over only while the skin itself sends the scroll messages. The end
        // of a drag resets fLastTrackPos, so the next drag does not measure from where the last
        // one stopped.
        if (code != SB_THUMBTRACK || !SendingScrollMessages()) {
            if (code == SB_ENDSCROLL || code == SB_THUMBPOSITION)
                fLastTrackPos = INT32_MIN;
            break;
        }
        // The list scrolls itself by what the thumb moved since the last message.
        const TcvScrollBar& bar = Bar(vertical ? 1 : 0);
        // INT32_MIN marks a drag that has just begun, and its first step is measured from the
        // bar's own position.
        if (fLastTrackPos == INT32_MIN)
            fLastTrackPos = bar.Info.nPos;
        const int32_t position = Tracking().LastPosition;
        int32_t delta = position - fLastTrackPos;
        fLastTrackPos = position;
        // LVM_SCROLL takes pixels, while the vertical bar of a report view counts rows. A move
        // from 5 to 8 with rows 17 pixels high scrolls by 51.
        if (vertical && _ReportView())
            if (const ui::TCustomListView* list = ListOf(Handle()))
                delta *= std::max(1, list->RowHeight());
        CallOld(LVM_SCROLL, vertical ? 0 : WPARAM(intptr_t(delta)), vertical ? LPARAM(delta) : 0);
        // Not passed on, or the same thumb move would be handled a second time.
        return 0;
    }
    default: break;
    }
    return TcvEditWnd::HandleMessage(msg, wParam, lParam);
}

} // namespace vorlin::skin
