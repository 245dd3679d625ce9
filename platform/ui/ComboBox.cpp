/*
 * Runs a combo box made of a box window, an inner edit for the styles that allow typing, and a
 * list window that is either a popup or, in the simple style, a lasting child. ComboListProc
 * serves both kinds of list and finds its combo box through a window property. In the popup the
 * mouse and keys move fHot, and CloseUp turns it into fItemIndex when the choice is accepted; the
 * simple list sets fItemIndex directly. SetItemIndex stays silent, and the code that acts on the
 * user's input calls _Change after it. DropDown blocks in a modal loop until the popup is gone.
 */
#include "platform/ui/ComboBox.h"

#include "platform/gfx/Glyphs.h"
#include "platform/gfx/Utf8.h"
#include "platform/ui/StdCtrls.h"

#include <strings.h>
#include <utility>

namespace vorlin::ui {

using gfx::Rect;

namespace {

// The property under which a list window keeps the pointer to its combo box. Both places that
// create a list must set it, or the list does nothing but default handling.
constexpr const char* kComboProp = "VorlinCombo";

TCustomComboBox* ComboOf(HWND list)
{
    return reinterpret_cast<TCustomComboBox*>(win::GetProp(list, kComboProp));
}

void DrawDownArrow(gfx::DeviceContext& dc, const Rect& r, bool pressed)
{
    dc.FillRect(r, gfx::clBtnFace);
    if (pressed)
        dc.FrameRect(r, gfx::clBtnShadow);
    else
        DrawEdge3D(dc, r, true);
    // Pressed, the arrow moves one pixel right and down with the face.
    const int32_t cx = r.Left + r.Width() / 2 + (pressed ? 1 : 0), cy = r.Top + r.Height() / 2 + (pressed ? 1 : 0);
    const int32_t w = win::Scaled(7), h = win::Scaled(4);
    gfx::DrawGlyph(dc, gfx::GlyphShape::ArrowDown, Rect::FromSize(cx - w / 2, cy - h / 2, w, h), gfx::clBtnText);
}

} // namespace

// The drop-down list's own window procedure; others may subclass it.
LRESULT ComboListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TCustomComboBox* combo = ComboOf(hwnd);
    // Messages sent while the window is being created arrive before the property is set and take
    // this way out.
    if (!combo)
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    // The simple style's list is a child that is always open: a click
    // chooses at once and nothing is hot-tracked.
    bool simple = hwnd == combo->fSimpleList;
    int32_t ih = combo->ItemHeight();
    Rect client = win::GetClientRect(hwnd);
    // The row under a client point, or -1. With fListTop 4 and rows of 15, y 45 is item 4 + 3 = 7.
    // The bounds test matters because the popup holds the mouse capture and so gets points outside
    // itself; the count test covers blank space below the last item.
    auto indexAt = [&](gfx::Point p) {
        if (!client.Contains(p))
            return -1;
        int i = combo->fListTop + p.Y / ih;
        return i < combo->Items()->Count() ? i : -1;
    };
    switch (msg) {
    case win::WM_MOUSEACTIVATE:
        if (simple)
            break;
        // The popup must not take activation when clicked, so the focus stays with the combo box
        // and keys still reach HandleKey.
        return win::MA_NOACTIVATE;
    case win::WM_PAINT: {
        win::PAINTSTRUCT ps;
        gfx::DeviceContext* dc = win::BeginPaint(hwnd, ps);
        if (dc) {
            dc->FillRect(client, combo->GetColor());
            for (int i = combo->fListTop; i < combo->Items()->Count(); ++i) {
                int32_t y = (i - combo->fListTop) * ih;
                // The last row may be cut off by the bottom edge; drawing stops at the first row
                // wholly below it.
                if (y >= client.Bottom)
                    break;
                int shown = simple ? combo->fItemIndex : combo->fHot;
                combo->DrawItem(*dc, i, {0, y, client.Right, y + ih}, i == shown ? uint32_t(odSelected) : 0u);
            }
        }
        win::EndPaint(hwnd, ps);
        return 0;
    }
    case win::WM_MOUSEMOVE: {
        if (simple)
            return 0;
        int i = indexAt(win::PointFromLParam(lParam));
        // Off the rows the last hot item stays lit, so leaving the list does not lose the choice.
        if (i >= 0)
            combo->_SetHot(i);
        return 0;
    }
    case win::WM_LBUTTONDOWN: {
        gfx::Point p = win::PointFromLParam(lParam);
        if (simple) {
            if (combo->CanFocus())
                combo->SetFocus();
            int i = indexAt(p);
            // Clicking the item already selected reports no change.
            if (i >= 0 && i != combo->fItemIndex) {
                combo->SetItemIndex(i);
                combo->_Change();
            }
            return 0;
        }
        gfx::Point screen = win::ClientToScreen(hwnd, p);
        // With the capture held, a press anywhere comes here as a client press, so the hit test
        // must tell the scroll bar, the outside and the rows apart. A press on a row does nothing
        // yet; the choice is made on release.
        int32_t hit = int32_t(win::SendMessage(hwnd, win::WM_NCHITTEST, 0, win::LParamFromPoint(screen)));
        if (hit == win::HTVSCROLL) {
            // The scroll bar tracks with the capture of its own, then the list takes it back.
            win::DefWindowProc(hwnd, win::WM_NCLBUTTONDOWN, win::HTVSCROLL, win::LParamFromPoint(screen));
            // Messages handled while the bar tracks may have closed the list, so the handle is
            // tested before it is used again.
            if (win::IsWindow(hwnd))
                win::SetCapture(hwnd);
            return 0;
        }
        if (hit == win::HTNOWHERE)
            combo->CloseUp(false); // a click outside dismisses the list
        return 0;
    }
    case win::WM_LBUTTONUP: {
        int i = indexAt(win::PointFromLParam(lParam));
        // The release that ends the click which opened the list usually falls on the box, outside
        // the client, and gives -1, so the list stays open. Pressing on one row and letting go on
        // another takes the second.
        if (i >= 0 && !simple) {
            combo->fHot = i;
            combo->CloseUp(true);
        }
        return 0;
    }
    case win::WM_VSCROLL: {
        int visible = std::max(1, client.Height() / ih);
        switch (win::LOWORD(wParam)) {
        case win::SB_LINEUP: combo->_ScrollListTo(combo->fListTop - 1); break;
        case win::SB_LINEDOWN: combo->_ScrollListTo(combo->fListTop + 1); break;
        case win::SB_PAGEUP: combo->_ScrollListTo(combo->fListTop - visible); break;
        case win::SB_PAGEDOWN: combo->_ScrollListTo(combo->fListTop + visible); break;
        case win::SB_THUMBTRACK:
        case win::SB_THUMBPOSITION: combo->_ScrollListTo(int16_t(win::HIWORD(wParam))); break;
        default: break;
        }
        return 0;
    }
    // A notch of the wheel is 120 and moves three rows; turning up is positive and lowers the top
    // row. So 120 goes up 3 rows and -240 goes down 6, within the limits _ScrollListTo sets.
    case win::WM_MOUSEWHEEL: combo->_ScrollListTo(combo->fListTop - int(int16_t(win::HIWORD(wParam))) / 120 * 3); return 0;
    default: break;
    }
    return win::DefWindowProc(hwnd, msg, wParam, lParam);
}

const ClassInfo& TCustomComboBox::StaticClass()
{
    // The style names stand in the order of the style values. The class is described without
    // Creatable; TComboBox adds that and inherits these properties and events.
    static const ClassInfo info =
        ClassBuilder<TCustomComboBox>("TCustomComboBox", &TWinControl::StaticClass())
            .Enum("Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle,
                  {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"},
                  TComboBoxStyle::csDropDown)
            .Int("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount, 8)
            .Int("ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight, 0, false)
            .Object("Items", &TCustomComboBox::Items)
            .Int("ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex, -1)
            .String("Text", &TCustomComboBox::Text, &TCustomComboBox::SetText)
            .Event("OnChange", &TCustomComboBox::OnChange)
            .Event("OnCloseUp", &TCustomComboBox::OnCloseUp)
            .Event("OnDrawItem", &TCustomComboBox::OnDrawItem)
            .Event("OnDropDown", &TCustomComboBox::OnDropDown)
            .Event("OnMeasureItem", &TCustomComboBox::OnMeasureItem)
            .Build();
    return info;
}

const ClassInfo& TComboBox::StaticClass()
{
    static const ClassInfo info = ClassBuilder<TComboBox>("TComboBox", &TCustomComboBox::StaticClass()).Creatable().Build();
    return info;
}

TCustomComboBox::TCustomComboBox(TComponent* owner) : TWinControl(owner), fItems(std::make_unique<TStrings>())
{
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    SetColor(gfx::clWindow);
    // The selection is a position in the list. It is dropped when the list becomes too short for
    // it, and the text stays as it was.
    fItems->OnChange = [this] {
        if (fItemIndex >= fItems->Count())
            fItemIndex = -1;
        _UpdateSimpleList();
        Invalidate();
    };
}

TCustomComboBox::~TCustomComboBox()
{
    BeginDestroy();
    // The popup is destroyed directly and not through CloseUp, so no OnChange or OnCloseUp handler
    // runs on an object that is going away.
    if (fList)
        win::DestroyWindow(fList);
    // The simple list's procedure reaches back into this object.
    if (win::IsWindow(fSimpleList))
        win::DestroyWindow(fSimpleList);
    DestroyComponents();
}

int32_t TCustomComboBox::ItemHeight() const
{
    // A height of 0 means it follows the font: a text height of 13 gives rows of 15. It is
    // measured anew on each call, so a new font needs no update here, but the loops should fetch
    // it once.
    if (fItemHeight > 0)
        return fItemHeight;
    TCanvas measure;
    measure.Font().Assign(*Font());
    return measure.TextHeight("Wy") + 2;
}

void TCustomComboBox::SetStyle(TComboBoxStyle s)
{
    if (s == fStyle)
        return;
    fStyle = s;
    // The edit and the simple list are made to suit the style in CreateWnd, so a live window has
    // to be made again.
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomComboBox::CreateWnd()
{
    TWinControl::CreateWnd();
    win::SetWindowLong(HandleValue(), win::GWL_EXSTYLE,
                       win::GetWindowLong(HandleValue(), win::GWL_EXSTYLE) | win::WS_EX_CLIENTEDGE);
    // A changed extended style takes effect on the frame only after SWP_FRAMECHANGED; the layout
    // below needs the client size with the sunken edge taken off.
    win::SetWindowPos(HandleValue(), win::kInsertTop, 0, 0, 0, 0,
                      win::SWP_FRAMECHANGED | win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    bool editable = fStyle == TComboBoxStyle::csDropDown || fStyle == TComboBoxStyle::csSimple;
    // Only these two styles take typing. An edit from an earlier window is kept when the new style
    // also needs one, and deleted when it does not.
    if (editable && !fEdit) {
        fEdit = new TEdit(this);
        fEdit->SetBorderStyle(TEditBorderStyle::bsNone);
        fEdit->SetParent(this);
        // The text goes in before OnChange is attached, so filling the new edit is not taken for
        // typing.
        fEdit->SetText(Text());
        fEdit->OnChange = [this](TComponent*) {
            // Typed text selects the item it names, if any.
            TWinControl::SetText(fEdit->Text());
            fItemIndex = -1;
            for (int i = 0; i < fItems->Count(); ++i)
                if (strcasecmp((*fItems)[i].c_str(), fEdit->Text().c_str()) == 0)
                    fItemIndex = i;
            _UpdateSimpleList();
            _Change();
        };
        fEdit->OnKeyDown = [this](TComponent*, uint32_t& key, uint32_t shift) {
            // Zero marks the key as used by the combo box, so the edit leaves it alone.
            if (HandleKey(key, shift))
                key = 0;
        };
    } else if (!editable && fEdit) {
        delete fEdit;
        fEdit = nullptr;
    }
    // A simple list from before was a child of the old window and went with it, so the old handle
    // must be forgotten.
    fSimpleList = {};
    if (fStyle == TComboBoxStyle::csSimple) {
        _RegisterListClass();
        // Created with no size; _LayoutEdit at the end of this method gives it its place.
        fSimpleList = win::CreateWindowEx(0, kComboListClass, "", win::WS_CHILD | win::WS_VISIBLE | win::WS_BORDER
                                                                      | win::WS_VSCROLL,
                                          0, 0, 0, 0, HandleValue());
        win::SetProp(fSimpleList, kComboProp, reinterpret_cast<intptr_t>(this));
    }
    _LayoutEdit();
}

void TCustomComboBox::_RegisterListClass()
{
    if (win::IsClassRegistered(kComboListClass))
        return;
    win::WNDCLASS cls;
    cls.lpszClassName = kComboListClass;
    cls.lpfnWndProc = win::MakeWindowProc(&ComboListProc);
    win::RegisterClass(cls);
}

int TCustomComboBox::_ListRows() const
{
    // How many rows show at once: the popup goes by DropDownCount, the simple list by what fits. A
    // list 100 high with rows of 15 shows 6. At least 1, so paging and clamping have a step to
    // work with.
    if (fList || !win::IsWindow(fSimpleList))
        return std::max(1, fDropDownCount);
    return std::max(1, win::GetClientRect(fSimpleList).Height() / ItemHeight());
}

// Brings the simple list's scroll position and bar in line with the items and the selection, and
// does nothing in the other styles. With 20 items and 6 rows the top may be at most 14; selecting
// item 10 from top 0 moves the top to 5.
void TCustomComboBox::_UpdateSimpleList()
{
    if (!win::IsWindow(fSimpleList))
        return;
    int rows = _ListRows();
    fListTop = std::clamp(fListTop, 0, std::max(0, fItems->Count() - rows));
    if (fItemIndex >= 0 && fItemIndex < fListTop)
        fListTop = fItemIndex;
    else if (fItemIndex >= fListTop + rows)
        fListTop = fItemIndex - rows + 1;
    win::SCROLLINFO si;
    si.fMask = win::SIF_RANGE | win::SIF_PAGE | win::SIF_POS;
    // The range ends at the last index, not at the count. With a page of 6 and a maximum of 19 the
    // bar stops at 19 - 6 + 1 = 14, the same limit as the clamp above.
    si.nMax = std::max(0, fItems->Count() - 1);
    si.nPage = uint32_t(rows);
    si.nPos = fListTop;
    win::SetScrollInfo(fSimpleList, win::SB_VERT, si, true);
    win::InvalidateRect(fSimpleList, nullptr, false);
}

void TCustomComboBox::Loaded()
{
    TWinControl::Loaded();
    // After loading, the selected item's text takes the place of a Text that was read; CreateWnd
    // copies it into an edit made later.
    if (fItemIndex >= 0 && fItemIndex < fItems->Count())
        TWinControl::SetText((*fItems)[fItemIndex]);
}

Rect TCustomComboBox::_ButtonRect() const
{
    Rect c = ClientRect();
    // The simple style has no button, and callers take the empty rectangle as the sign of that.
    if (fStyle == TComboBoxStyle::csSimple)
        return {};
    return {c.Right - win::GetSystemMetrics(win::SM_CXVSCROLL), c.Top, c.Right, c.Bottom};
}

void TCustomComboBox::_LayoutEdit()
{
    if (!fEdit)
        return;
    Rect c = ClientRect();
    Rect b = _ButtonRect();
    if (win::IsWindow(fSimpleList)) {
        // The edit takes one line at the top, the list the rest.
        int32_t line = std::min(c.Height(), ItemHeight() + 4);
        fEdit->SetBounds(1, 1, std::max(0, c.Width() - 2), std::max(0, line - 2));
        win::SetWindowPos(fSimpleList, win::kInsertTop, 0, line, c.Width(), std::max(0, c.Height() - line),
                          win::SWP_NOZORDER | win::SWP_NOACTIVATE);
        _UpdateSimpleList();
        return;
    }
    // The edit keeps one pixel free on all sides, so with the button at x 124 it is 122 wide and
    // ends at 123.
    fEdit->SetBounds(1, 1, std::max(0, (b.IsEmpty() ? c.Right : b.Left) - 2), std::max(0, c.Height() - 2));
}

void TCustomComboBox::SetText(const std::string& text)
{
    TWinControl::SetText(text);
    // An edit that already shows the text is not written again. Otherwise the edit's own OnChange
    // is left attached here, so a change it reports also looks up the matching item.
    if (fEdit && fEdit->Text() != text)
        fEdit->SetText(text);
}

// An index outside the list counts as -1, which clears the text. No OnChange is raised here: code
// may set the index freely, and the paths for keys, clicks and CloseUp raise it themselves.
void TCustomComboBox::SetItemIndex(int index)
{
    if (index < -1 || index >= fItems->Count())
        index = -1;
    fItemIndex = index;
    std::string text = index >= 0 ? (*fItems)[index] : std::string();
    TWinControl::SetText(text);
    if (fEdit) {
        // The edit's handler is put aside while the text is written. It would look the item up
        // again by its text and raise a change: with two equal items, asking for index 0 would end
        // as 1.
        auto saved = std::exchange(fEdit->OnChange, nullptr);
        fEdit->SetText(text);
        fEdit->SelectAll();
        fEdit->OnChange = std::move(saved);
    }
    _UpdateSimpleList();
    Invalidate();
}

void TCustomComboBox::_Change()
{
    if (!HasState(csLoading))
        Change();
}

void TCustomComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomComboBox::DrawItem(gfx::DeviceContext& dc, int index, const Rect& rect, uint32_t state)
{
    bool ownerDraw = fStyle == TComboBoxStyle::csOwnerDrawFixed || fStyle == TComboBoxStyle::csOwnerDrawVariable;
    // An owner-drawn box without a handler falls through to the normal drawing. The handler can
    // get index -1, since PaintWindow passes fItemIndex as it is.
    if (ownerDraw && OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    bool selected = state & odSelected;
    dc.FillRect(rect, selected ? gfx::clHighlight : GetColor());
    dc.SetFont(Font()->Description());
    dc.SetBackgroundMode(gfx::BackgroundMode::Transparent);
    dc.SetTextColor(selected ? gfx::clHighlightText : Font()->FontColor());
    Rect text = rect.Inflated(-2, 0);
    // The background is already filled here, so a box with no selection shows an empty field.
    if (index < 0 || index >= fItems->Count())
        return;
    // The indent belongs to rows of the list; in the box itself (odFace) the item starts at the
    // left edge.
    if (!(state & odFace))
        text.Left += ItemIndent(index);
    if (const gfx::Bitmap* picture = ItemPicture(index)) {
        gfx::Bitmap shown = *picture;
        shown.SetTransparent(true);
        shown.SetTransparentColor(shown.GetPixel(0, shown.Height() - 1));
        dc.DrawBitmap({text.Left, rect.Top + (rect.Height() - shown.Height()) / 2}, shown);
        // A picture 16 wide moves the text 20 to the right.
        text.Left += shown.Width() + 4;
    }
    // Items are data and not captions, so DT_NOPREFIX shows an ampersand as it stands.
    dc.DrawText((*fItems)[index], text, gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_NOPREFIX | gfx::DT_END_ELLIPSIS);
}

void TCustomComboBox::PaintWindow(gfx::DeviceContext* dc)
{
    Rect c = ClientRect();
    dc->FillRect(c, GetColor());
    Rect b = _ButtonRect();
    if (!fEdit) {
        Rect text{c.Left + 1, c.Top + 1, (b.IsEmpty() ? c.Right : b.Left) - 1, c.Bottom - 1};
        // Without an edit the box draws the selected item itself. The highlight goes off while the
        // list is down, where the hot row has it instead.
        DrawItem(*dc, fItemIndex, text, (Focused() && !DroppedDown() ? uint32_t(odSelected | odFocused) : 0u) | odFace);
        if (Focused() && !DroppedDown())
            dc->DrawFocusRect(text);
    }
    if (!b.IsEmpty())
        DrawDownArrow(*dc, b, DroppedDown());
}

void TCustomComboBox::_SetHot(int index)
{
    if (index == fHot)
        return;
    fHot = index;
    int visible = _ListRows();
    // The list scrolls just far enough to show the hot row: with 8 rows and top 0, item 8 moves
    // the top to 1. The repaint after it is needed even without scrolling, since the highlight has
    // moved.
    if (fHot >= 0 && fHot < fListTop)
        _ScrollListTo(fHot);
    else if (fHot >= fListTop + visible)
        _ScrollListTo(fHot - visible + 1);
    if (fList)
        win::InvalidateRect(fList, nullptr, false);
}

void TCustomComboBox::_ScrollListTo(int top)
{
    int most = std::max(0, fItems->Count() - _ListRows());
    // Callers pass a top row without checking it; with 20 items and 8 rows, -1 becomes 0 and 15
    // becomes 12.
    top = std::clamp(top, 0, most);
    if (top == fListTop)
        return;
    fListTop = top;
    if (HWND list = ListHandle(); win::IsWindow(list)) {
        win::SetScrollPos(list, win::SB_VERT, top, true);
        win::InvalidateRect(list, nullptr, false);
    }
}

void TCustomComboBox::DropDown()
{
    if (fList || !HandleAllocated() || fItems->Count() == 0 || fStyle == TComboBoxStyle::csSimple)
        return;
    _RegisterListClass();
    if (OnDropDown)
        OnDropDown(this);
    // Counted after OnDropDown, so the handler may change the items and the list gets the right
    // height.
    int count = fItems->Count();
    int shown = std::min(count, fDropDownCount);
    bool scroll = count > fDropDownCount;
    Rect w = win::GetWindowRect(HandleValue());
    // The 2 is for the border above and below: 8 rows of 15 make 122.
    int32_t height = shown * ItemHeight() + 2;
    fHot = fItemIndex;
    // The selected item opens as the last visible row where it can: index 10 of 20 with 8 shown
    // gives top 3. Index 2 would give -5 and is held at 0.
    fListTop = std::clamp(fItemIndex - shown + 1, 0, std::max(0, count - shown));
    fList = win::CreateWindowEx(win::WS_EX_TOOLWINDOW | win::WS_EX_TOPMOST, kComboListClass, "",
                                win::WS_POPUP | win::WS_BORDER | (scroll ? win::WS_VSCROLL : 0u), w.Left, w.Bottom,
                                w.Width(), height, HandleValue());
    win::SetProp(fList, kComboProp, reinterpret_cast<intptr_t>(this));
    if (scroll) {
        win::SCROLLINFO si;
        si.fMask = win::SIF_RANGE | win::SIF_PAGE | win::SIF_POS;
        si.nMax = count - 1;
        si.nPage = uint32_t(shown);
        si.nPos = fListTop;
        win::SetScrollInfo(fList, win::SB_VERT, si, true);
    }
    // As the list asks its combo box for colours: who skins the box hears of it here.
    win::SendMessage(HandleValue(), win::WM_CTLCOLORLISTBOX, 0, LPARAM(fList.Value));
    win::ShowWindow(fList, win::SW_SHOWNA);
    // The capture brings presses outside the list to ComboListProc, which closes it on them.
    win::SetCapture(fList);
    Invalidate();
    // Modal until an item is chosen or the list is dismissed.
    HWND list = fList;
    win::RunModalLoop([this, list] { return fList != list || !win::IsWindow(list); });
    if (fList == list)
        CloseUp(false);
}

// Takes the popup down and, when accept is true, selects the hot item. Accepting the item already
// selected raises no OnChange.
void TCustomComboBox::CloseUp(bool accept)
{
    if (!fList || fClosing)
        return;
    fClosing = true;
    // fList is cleared and fClosing set before the window is destroyed, so a call that comes back
    // in here meanwhile returns at once.
    HWND list = std::exchange(fList, HWND{});
    if (win::GetCapture() == list)
        win::ReleaseCapture();
    win::DestroyWindow(list);
    if (accept && fHot >= 0 && fHot != fItemIndex) {
        SetItemIndex(fHot);
        _Change();
    }
    // Reset before OnCloseUp, so the handler finds the box fully closed with the new selection in
    // place.
    fClosing = false;
    if (OnCloseUp)
        OnCloseUp(this);
    Invalidate();
}

// Returns whether the key was used; the edit passes its keys here too. With the popup open the
// arrows move fHot and leave the selection alone until Return accepts it.
bool TCustomComboBox::HandleKey(uint32_t key, uint32_t shift)
{
    int count = fItems->Count();
    if (fList) {
        switch (key) {
        case win::VK_UP: _SetHot(std::max(0, fHot - 1)); return true;
        case win::VK_DOWN: _SetHot(std::min(count - 1, fHot + 1)); return true;
        case win::VK_RETURN: CloseUp(true); return true;
        case win::VK_ESCAPE:
        case win::VK_F4: CloseUp(false); return true;
        default: return false;
        }
    }
    if (key == win::VK_F4 || ((shift & ssAlt) && (key == win::VK_DOWN || key == win::VK_UP))) {
        DropDown();
        return true;
    }
    int target = fItemIndex;
    switch (key) {
    case win::VK_UP: target = std::max(0, fItemIndex - 1); break;
    case win::VK_DOWN: target = std::min(count - 1, fItemIndex + 1); break;
    case win::VK_HOME:
        // In an edit Home and End belong to the caret.
        if (fEdit)
            return false;
        target = 0;
        break;
    case win::VK_END:
        if (fEdit)
            return false;
        target = count - 1;
        break;
    default: return false;
    }
    // At either end of the list the target equals the selection, so the key is used up with no
    // OnChange. The count test is for an empty list, where Up would ask for item 0.
    if (count > 0 && target != fItemIndex) {
        SetItemIndex(target);
        _Change();
    }
    return true;
}

bool TCustomComboBox::HandleChar(char32_t c)
{
    if (fEdit || c < 0x20)
        return false;
    // A fixed list: the typed letter selects the next item starting with it.
    int count = fItems->Count();
    std::string letter = gfx::EncodeUtf8(std::u32string(1, c));
    for (int step = 1; step <= count; ++step) {
        // The search starts after the selection and wraps; the last step tries the selected item
        // itself. Adding count keeps the sum from going negative: with 3 items and nothing
        // selected, step 1 gives (-1 + 1 + 3) % 3 = 0. An empty list skips the loop, so there is
        // no division by 0.
        int i = (fItemIndex + step + count) % count;
        // The length is in bytes, so a letter that takes two bytes in UTF-8 is compared over both.
        if (strncasecmp((*fItems)[i].c_str(), letter.c_str(), letter.size()) == 0) {
            SetItemIndex(i);
            _Change();
            break;
        }
    }
    return true;
}

void TCustomComboBox::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK: {
        TWinControl::WndProc(m);
        gfx::Point p = win::PointFromLParam(m.LParam);
        // Without an edit a press anywhere opens the list; with one, only a press on the button
        // does. DropDown returns when the list has closed again, and the inherited handling has
        // already run by then.
        if (!fEdit || _ButtonRect().Contains(p))
            DropDown();
        return;
    }
    // Asks for the arrow keys, which a dialog would otherwise use to move between its controls.
    case win::WM_GETDLGCODE: m.Result = DLGC_WANTARROWS; return;
    case win::WM_SIZE:
        TWinControl::WndProc(m);
        _LayoutEdit();
        return;
    case win::WM_SETFOCUS:
        TWinControl::WndProc(m);
        // The edit is the part that takes typing, so the focus is passed on to it.
        if (fEdit && fEdit->CanFocus())
            fEdit->SetFocus();
        Invalidate();
        return;
    case win::WM_KILLFOCUS:
    case CM_ENABLEDCHANGED: Invalidate(); break;
    default: break;
    }
    TWinControl::WndProc(m);
}

} // namespace vorlin::ui
