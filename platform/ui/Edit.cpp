/*
 * Implements a text box whose content is one string of 32-bit characters, with caret and anchor as
 * indices into it and the window's own text as an encoded copy. WndProc, HandleKey and HandleChar
 * turn input into calls: movement goes through Select, while typing, deleting, cutting and pasting
 * act on the selection through _Replace, which applies the length limit, records the undo step,
 * updates the copy and calls Change. SetText and Undo exchange the whole content and also end in
 * _SyncText and Change. While the copy is written fSettingText is set, so the resulting WM_SETTEXT
 * is not taken for new text.
 */
#include "platform/ui/Edit.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Menus.h"

#include "platform/gfx/Utf8.h"
#include "platform/i18n/Translate.h"

#include <cwctype>

namespace vorlin::ui {

using gfx::Rect;

namespace {

constexpr uintptr_t kBlinkTimer = 1;
constexpr uint32_t kBlinkMs = 500;

// iswalnum answers by the C locale, so the range 0x400 to 0x4FF is accepted explicitly and counts
// as word characters under any locale. Word movement and double-click selection both use this
// test.
bool IsWordChar(char32_t c)
{
    return std::iswalnum(wint_t(c)) || c == U'_' || (c >= 0x400 && c <= 0x4FF);
}

} // namespace

const ClassInfo& TCustomEdit::StaticClass()
{
    static const ClassInfo info =
        ClassBuilder<TCustomEdit>("TCustomEdit", &TWinControl::StaticClass())
            .Enum("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle, {"bsNone", "bsSingle"},
                  TEditBorderStyle::bsSingle)
            .Bool("Ctl3D", &TCustomEdit::Ctl3D, &TCustomEdit::SetCtl3D, true)
            .Int("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength, 0)
            .String("PasswordChar", &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar)
            .Bool("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly, false)
            .String("Text", &TCustomEdit::Text, &TCustomEdit::SetText)
            .Event("OnChange", &TCustomEdit::OnChange)
            .Build();
    return info;
}

const ClassInfo& TEdit::StaticClass()
{
    static const ClassInfo info = ClassBuilder<TEdit>("TEdit", &TCustomEdit::StaticClass()).Creatable().Build();
    return info;
}

void RegisterEditControls()
{
    // TCustomEdit is not registered: it is not marked Creatable and only supplies the properties
    // that TEdit takes over through its parent class.
    RegisterClass(TEdit::StaticClass());
    RegisterClass(TMemo::StaticClass());
    RegisterClass(TComboBox::StaticClass());
}

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner)
{
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
    SetColor(gfx::clWindow);
    fControlStyle &= ~csSetCaption;
}

TCustomEdit::~TCustomEdit() = default;

void TCustomEdit::CreateParams(CreateParamsInfo& p)
{
    // The base fills p first and the border bits are added to what it set. They count when the
    // window is made, which is why the border setters call RecreateWnd.
    TWinControl::CreateParams(p);
    p.Cursor = win::IDC_IBEAM;
    if (fBorderStyle == TEditBorderStyle::bsSingle) {
        if (fCtl3D)
            p.ExStyle |= win::WS_EX_CLIENTEDGE;
        else
            p.Style |= win::WS_BORDER;
    }
}

void TCustomEdit::SetBorderStyle(TEditBorderStyle s)
{
    if (s == fBorderStyle)
        return;
    fBorderStyle = s;
    RecreateWnd();
}

void TCustomEdit::SetCtl3D(bool v)
{
    if (v == fCtl3D)
        return;
    fCtl3D = v;
    RecreateWnd();
}

void TCustomEdit::SetMaxLength(int32_t n)
{
    // Zero means no limit, and negative values become zero. Text already longer is not cut; the
    // limit is applied when _Replace inserts.
    fMaxLength = std::max(0, n);
}

void TCustomEdit::SetPasswordChar(const std::string& c)
{
    if (c == fPasswordChar)
        return;
    fPasswordChar = c;
    Invalidate();
}

void TCustomEdit::SetText(const std::string& text)
{
    // Stops the re-entry that _SyncText could cause while it writes the window's copy.
    if (fSettingText)
        return;
    std::u32string chars = DecodeText(text);
    if (chars == fChars && text == Text())
        return;
    fChars = std::move(chars);
    // The old positions and the undo snapshot refer to the former text, so a text set as a whole
    // starts at its beginning and cannot be undone.
    fCaret = fAnchor = 0;
    fScroll = 0;
    fCanUndo = false;
    _SyncText();
    Invalidate();
    Change();
}

void TCustomEdit::_SyncText()
{
    fSettingText = true;
    // The base version is called by name; the edit's own SetText would return at once while the
    // flag is set.
    TWinControl::SetText(EncodeText(fChars));
    fSettingText = false;
}

std::string TCustomEdit::EncodeText(const std::u32string& chars) const
{
    return gfx::EncodeUtf8(chars);
}

std::u32string TCustomEdit::DecodeText(const std::string& text) const
{
    return gfx::DecodeUtf8(text);
}

void TCustomEdit::Change()
{
    // Values set while a form is being loaded are not the user's changes, so they raise no event.
    if (!HasState(csLoading) && OnChange)
        OnChange(this);
}

std::u32string TCustomEdit::DisplayText() const
{
    if (fPasswordChar.empty())
        return fChars;
    std::u32string mask = gfx::DecodeUtf8(fPasswordChar);
    // One mask character stands for each real one, so indices into the shown text and into fChars
    // agree. Of a longer PasswordChar only the first character is used.
    return std::u32string(fChars.size(), mask.empty() ? U'*' : mask.front());
}

std::string TCustomEdit::SelText() const
{
    return gfx::EncodeUtf8(fChars.substr(size_t(SelStart()), size_t(SelLength())));
}

void TCustomEdit::SetSelText(const std::string& text)
{
    _Replace(DecodeText(text), true);
}

// Both ends are clamped, so callers may pass positions outside the text: Delete at the end asks
// for fCaret + 1 and gets an empty selection. The anchor stays put while the caret moves, and it
// may lie on either side.
void TCustomEdit::Select(int32_t anchor, int32_t caret)
{
    int32_t n = int32_t(fChars.size());
    fAnchor = std::clamp(anchor, 0, n);
    fCaret = std::clamp(caret, 0, n);
    ScrollToCaret();
    _Blink(true);
    Invalidate();
}

void TCustomEdit::_Replace(const std::u32string& with, bool recordUndo)
{
    std::u32string insert = with;
    size_t start = size_t(SelStart()), length = size_t(SelLength());
    if (fMaxLength > 0) {
        // The selection's characters are about to go, so they count as room: with a limit of 10, 8
        // characters and 3 of them selected, 10 - (8 - 3) = 5 may come in. The comparison first
        // avoids an unsigned underflow when the text is already over the limit.
        size_t room = size_t(fMaxLength) > fChars.size() - length ? size_t(fMaxLength) - (fChars.size() - length) : 0;
        insert.resize(std::min(insert.size(), room));
    }
    // Nothing to insert and nothing to remove: leaving here keeps the undo snapshot and raises no
    // change event. Backspace at the start of the text relies on it.
    if (insert.empty() && length == 0)
        return;
    if (recordUndo) {
        // One snapshot of the whole text is kept, taken before the change, so undo reaches back a
        // single step; a typed character is a step of its own.
        fUndoChars = fChars;
        fUndoCaret = fCaret;
        fCanUndo = true;
    }
    fChars.replace(start, length, insert);
    fCaret = fAnchor = int32_t(start + insert.size());
    fModified = true;
    _SyncText();
    ScrollToCaret();
    _Blink(true);
    Invalidate();
    Change();
}

void TCustomEdit::Undo()
{
    if (!fCanUndo)
        return;
    // The present state is saved before it is overwritten, because it becomes the new snapshot at
    // the end.
    std::u32string current = fChars;
    int32_t caret = fCaret;
    fChars = fUndoChars;
    fCaret = fAnchor = std::min<int32_t>(fUndoCaret, int32_t(fChars.size()));
    // A second undo brings the change back, as in the classic edit.
    fUndoChars = current;
    fUndoCaret = caret;
    _SyncText();
    ScrollToCaret();
    Invalidate();
    Change();
}

TMenuItem* TCustomEdit::ShowContextMenu(gfx::Point screen)
{
    // The menu is created at first use with the edit as its owner, and then kept; only its items
    // are replaced.
    if (!fContextMenu)
        fContextMenu = new TPopupMenu(this);
    // Made anew each time: the texts follow the language, the items what
    // can be done now. A password is neither cut nor copied.
    TMenuItem& items = *fContextMenu->Items();
    while (items.Count() > 0) {
        TMenuItem* item = items.Item(items.Count() - 1);
        // Taken out of the menu before it is deleted, so the list never holds a dead item. Going
        // from the last one leaves the other indices unchanged.
        items.Remove(item);
        delete item;
    }
    const bool selected = SelLength() > 0, hidden = !fPasswordChar.empty();
    auto add = [&](const std::string& caption, const char* shortCut, bool enabled, std::function<void()> run) {
        auto* item = new TMenuItem(fContextMenu);
        item->SetCaption(caption);
        item->SetShortCut(shortCut);
        item->SetEnabled(enabled);
        // Separators pass no action and get no handler.
        if (run)
            item->OnClick = [run = std::move(run)](TComponent*) { run(); };
        items.Add(item);
    };
    add(i18n::Tr("&Undo"), "Ctrl+Z", fCanUndo && !fReadOnly, [this] { Undo(); });
    add("-", "", true, nullptr);
    add(i18n::Tr("Cu&t"), "Ctrl+X", selected && !fReadOnly && !hidden, [this] { CutToClipboard(); });
    add(i18n::Tr("&Copy"), "Ctrl+C", selected && !hidden, [this] { CopyToClipboard(); });
    add(i18n::Tr("&Paste"), "Ctrl+V", !fReadOnly, [this] { PasteFromClipboard(); });
    add(i18n::Tr("&Delete"), "Del", selected && !fReadOnly, [this] { ClearSelection(); });
    add("-", "", true, nullptr);
    add(i18n::Tr("Select &All"), "Ctrl+A", !fChars.empty(), [this] { SelectAll(); });
    return fContextMenu->Popup(screen.X, screen.Y);
}

void TCustomEdit::CutToClipboard()
{
    // With a password nothing is copied, so nothing may be removed either. In a read-only edit the
    // cut still copies but leaves the text in place.
    if (SelLength() == 0 || !fPasswordChar.empty())
        return;
    CopyToClipboard();
    if (!fReadOnly)
        _Replace(U"", true);
}

void TCustomEdit::CopyToClipboard()
{
    // A password never leaves the box.
    if (SelLength() > 0 && fPasswordChar.empty())
        win::SetClipboardText(SelText());
}

void TCustomEdit::PasteFromClipboard()
{
    if (fReadOnly)
        return;
    std::u32string text = DecodeText(win::GetClipboardText());
    // One line: the paste ends at the first line break.
    size_t end = SingleLine() ? text.find_first_of(U"\r\n") : std::u32string::npos;
    if (end != std::u32string::npos)
        text.resize(end);
    _Replace(text, true);
}

Rect TCustomEdit::_TextArea() const
{
    Rect r = ClientRect();
    // Two pixels at the sides and one above and below stay free. In a very narrow box the right
    // edge is held at the left one, so the width is never negative.
    return {r.Left + 2, r.Top + 1, std::max(r.Left + 2, r.Right - 2), r.Bottom - 1};
}

// Gives the client x of the gap before a character by measuring the shown text up to it, mask
// included; it lies outside the text area when that place is scrolled away.
int32_t TCustomEdit::_X(int32_t index) const
{
    TCanvas measure;
    measure.Font().Assign(*Font());
    std::u32string shown = DisplayText().substr(0, size_t(std::clamp<int32_t>(index, 0, int32_t(fChars.size()))));
    return _TextArea().Left - fScroll + measure.TextWidth(gfx::EncodeUtf8(shown));
}

int32_t TCustomEdit::CharAt(int32_t x) const
{
    TCanvas measure;
    measure.Font().Assign(*Font());
    std::u32string shown = DisplayText();
    int32_t pen = _TextArea().Left - fScroll;
    for (size_t i = 0; i < shown.size(); ++i) {
        int32_t w = measure.TextWidth(gfx::EncodeUtf8(std::u32string(1, shown[i])));
        // The middle of a character decides which side of it is meant. With text starting at 2 and
        // two characters 8 wide, x = 5 gives 0, x = 6 gives 1 and x = 14 gives 2, the end.
        if (x < pen + w / 2)
            return int32_t(i);
        pen += w;
    }
    return int32_t(shown.size());
}

void TCustomEdit::ScrollToCaret()
{
    Rect area = _TextArea();
    int32_t x = _X(fCaret);
    // The caret is one pixel wide, so its last visible place is Right - 1. With an area from 2 to
    // 98 and the caret at 110, the scroll grows by 110 - 97 = 13.
    if (x > area.Right - 1)
        fScroll += x - (area.Right - 1);
    else if (x < area.Left)
        fScroll -= area.Left - x;
    fScroll = std::max(0, fScroll);
}

// Skips what is not a word, then the word itself, to reach its start: in "foo bar" from 7 to 4,
// and from 4 to 0.
int32_t TCustomEdit::_WordLeft(int32_t from) const
{
    int32_t i = from;
    while (i > 0 && !IsWordChar(fChars[size_t(i - 1)]))
        --i;
    while (i > 0 && IsWordChar(fChars[size_t(i - 1)]))
        --i;
    return i;
}

// The reverse order of _WordLeft, so it stops at the start of the next word and not at the end of
// this one: in "foo bar" from 0 to 4.
int32_t TCustomEdit::_WordRight(int32_t from) const
{
    int32_t n = int32_t(fChars.size()), i = from;
    while (i < n && IsWordChar(fChars[size_t(i)]))
        ++i;
    while (i < n && !IsWordChar(fChars[size_t(i)]))
        ++i;
    return i;
}

void TCustomEdit::_Blink(bool restart)
{
    if (!HandleAllocated())
        return;
    // Called after each caret move or edit: the caret is shown at once and the timer set anew, so
    // it does not vanish while one types. Without focus there is no caret to blink.
    if (restart && Focused()) {
        fCaretShown = true;
        win::SetTimer(HandleValue(), kBlinkTimer, kBlinkMs);
    }
}

void TCustomEdit::PaintWindow(gfx::DeviceContext* dc)
{
    Rect client = ClientRect();
    dc->FillRect(client, GetColor());
    Rect area = _TextArea();
    dc->SaveState();
    dc->IntersectClipRect(area);
    dc->SetFont(Font()->Description());
    dc->SetBackgroundMode(gfx::BackgroundMode::Transparent);
    std::string shown = gfx::EncodeUtf8(DisplayText());
    int32_t x = area.Left - fScroll;
    dc->SetTextColor(Enabled() ? Font()->FontColor() : gfx::clGrayText);
    dc->TextOut({x, area.Top}, shown);
    // Read while the edit's font is still selected; the selection and the caret below both use
    // this height.
    int32_t height = dc->GetTextMetrics().Height;
    if (SelLength() > 0 && Focused()) {
        Rect sel{_X(SelStart()), area.Top, _X(SelStart() + SelLength()), area.Top + height};
        dc->FillRect(sel, gfx::clHighlight);
        // The whole text is drawn again from the same x, clipped to the selection, so the
        // highlighted letters fall exactly on the plain ones.
        dc->IntersectClipRect(sel);
        dc->SetTextColor(gfx::clHighlightText);
        dc->TextOut({x, area.Top}, shown);
    }
    dc->RestoreState();
    // Drawn after RestoreState and thus outside the text area's clipping, so its position is
    // checked by hand.
    if (Focused() && fCaretShown && SelLength() == 0) {
        int32_t cx = _X(fCaret);
        if (cx >= area.Left && cx < area.Right)
            dc->FillRect({cx, area.Top, cx + 1, area.Top + height}, Font()->FontColor());
    }
}

bool TCustomEdit::HandleKey(uint32_t key, uint32_t state)
{
    bool shift = state & ssShift;
    bool ctrl = state & ssCtrl;
    // With Shift the anchor stays and the selection stretches to the new place; without it both
    // ends move there.
    auto moveTo = [&](int32_t to) { Select(shift ? fAnchor : to, to); };
    switch (key) {
    case win::VK_LEFT:
        // A plain arrow only drops the selection and goes to its edge: with 2 to 5 selected, Left
        // gives 2 and Right gives 5. Ctrl moves by words from the caret instead.
        if (!shift && SelLength() > 0 && !ctrl)
            Select(SelStart(), SelStart());
        else
            moveTo(ctrl ? _WordLeft(fCaret) : std::max(0, fCaret - 1));
        return true;
    case win::VK_RIGHT:
        if (!shift && SelLength() > 0 && !ctrl)
            Select(SelStart() + SelLength(), SelStart() + SelLength());
        else
            moveTo(ctrl ? _WordRight(fCaret) : std::min<int32_t>(int32_t(fChars.size()), fCaret + 1));
        return true;
    case win::VK_HOME: moveTo(0); return true;
    case win::VK_END: moveTo(int32_t(fChars.size())); return true;
    case win::VK_DELETE:
        if (shift) {
            CutToClipboard();
        } else if (!fReadOnly) {
            // Without a selection the next character, or with Ctrl everything up to the next word,
            // is selected first, and _Replace then removes it like any other selection.
            if (SelLength() == 0)
                Select(fCaret, ctrl ? _WordRight(fCaret) : fCaret + 1);
            _Replace(U"", true);
        }
        // The key counts as handled even when a read-only edit did nothing with it.
        return true;
    case win::VK_INSERT:
        if (ctrl)
            CopyToClipboard();
        else if (shift)
            PasteFromClipboard();
        return true;
    default: break;
    }
    if (!ctrl)
        return false;
    switch (key) {
    case 'A': SelectAll(); return true;
    case 'C': CopyToClipboard(); return true;
    case 'X': CutToClipboard(); return true;
    case 'V': PasteFromClipboard(); return true;
    case 'Z': Undo(); return true;
    default: return false;
    }
}

bool TCustomEdit::HandleChar(char32_t c)
{
    if (c == 8) {
        if (fReadOnly)
            return true;
        // The caret stays and the anchor moves back, so the undo snapshot holds the caret where it
        // stood before the deletion.
        if (SelLength() == 0 && fCaret > 0)
            Select((CurrentShift() & ssCtrl) ? _WordLeft(fCaret) : fCaret - 1, fCaret);
        _Replace(U"", true);
        return true;
    }
    if (c == 13 || c == 27 || c == 9)
        return false; // the form's keys
    if (c < 0x20 || c == 0x7F || fReadOnly)
        return true; // control characters: shortcuts were handled as keys
    _Replace(std::u32string(1, c), true);
    return true;
}

void TCustomEdit::WndProc(TMessage& m)
{
    bool shift = CurrentShift() & ssShift;
    switch (m.Msg) {
    // Asks the dialog for arrows and characters, which it could otherwise use for moving between
    // controls.
    case win::WM_GETDLGCODE: m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case win::WM_CONTEXTMENU: {
        // By key: under the caret.
        gfx::Point at = win::PointFromLParam(m.LParam);
        if (m.LParam == win::kContextMenuByKey) {
            const gfx::Point caret = CaretXY(fCaret);
            TCanvas measure;
            measure.Font().Assign(*Font());
            // The menu opens one text line below the caret, but no lower than the text area, and
            // Popup wants screen coordinates.
            at = win::ClientToScreen(HandleValue(), {caret.X, std::min(_TextArea().Bottom, caret.Y + measure.TextHeight("Ag"))});
        }
        if (HandleAllocated() && CanFocus())
            SetFocus();
        ShowContextMenu(at);
        return;
    }
    case win::WM_SETFOCUS:
        TWinControl::WndProc(m);
        // Entering by keyboard selects everything; a click places the caret.
        if (!fSelecting)
            SelectAll();
        _Blink(true);
        Invalidate();
        return;
    case win::WM_KILLFOCUS:
        TWinControl::WndProc(m);
        if (HandleAllocated())
            win::KillTimer(HandleValue(), kBlinkTimer);
        fCaretShown = false;
        Invalidate();
        return;
    case win::WM_TIMER:
        if (m.WParam == kBlinkTimer) {
            fCaretShown = !fCaretShown;
            Invalidate();
            return;
        }
        break;
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK: {
        // Set before the base class takes the focus: WM_SETFOCUS looks at this flag and would
        // otherwise select everything on a click.
        fSelecting = true;
        TWinControl::WndProc(m); // takes the focus
        gfx::Point p = win::PointFromLParam(m.LParam);
        int32_t at = IndexAt(p);
        if (m.Msg == win::WM_LBUTTONDBLCLK) {
            // Grows both ways from the place clicked: in "foo bar" index 5 gives 4 to 7. With no
            // word character on either side the selection is empty.
            int32_t left = at, right = at;
            while (left > 0 && IsWordChar(fChars[size_t(left - 1)]))
                --left;
            while (right < int32_t(fChars.size()) && IsWordChar(fChars[size_t(right)]))
                ++right;
            Select(left, right);
        } else {
            Select(shift ? fAnchor : at, at);
        }
        // With the capture the drag goes on outside the box; WM_MOUSEMOVE checks for it before it
        // extends the selection.
        win::SetCapture(HandleValue());
        return;
    }
    case win::WM_MOUSEMOVE:
        if (fSelecting && win::GetCapture() == HandleValue()) {
            Select(fAnchor, IndexAt(win::PointFromLParam(m.LParam)));
            return;
        }
        break;
    case win::WM_LBUTTONUP:
        if (fSelecting) {
            fSelecting = false;
            if (win::GetCapture() == HandleValue())
                win::ReleaseCapture();
        }
        break;
    case EM_GETSEL:
        // Either pointer may be null; the packed result is given in any case.
        if (auto* start = reinterpret_cast<uint32_t*>(m.WParam))
            *start = uint32_t(SelStart());
        if (auto* end = reinterpret_cast<uint32_t*>(m.LParam))
            *end = uint32_t(SelStart() + SelLength());
        m.Result = win::MAKELPARAM(SelStart(), SelStart() + SelLength());
        return;
    case EM_SETSEL:
        // A start of -1 drops the selection at the caret, and an end of -1 means the end of the
        // text, so 0 and -1 select everything. The casts make -1 recognisable in a wider
        // parameter.
        if (int32_t(m.WParam) == -1)
            Select(fCaret, fCaret);
        else if (int32_t(m.LParam) == -1)
            Select(int32_t(m.WParam), int32_t(fChars.size()));
        else
            Select(int32_t(m.WParam), int32_t(m.LParam));
        return;
    case EM_REPLACESEL:
        // A null text counts as empty and so deletes the selection. WParam says whether the change
        // can be undone.
        _Replace(DecodeText(m.LParam ? reinterpret_cast<const char*>(m.LParam) : ""), m.WParam != 0);
        return;
    case EM_LIMITTEXT: SetMaxLength(int32_t(m.WParam)); return;
    case EM_CANUNDO: m.Result = fCanUndo ? 1 : 0; return;
    case EM_SETREADONLY:
        fReadOnly = m.WParam != 0;
        m.Result = 1;
        return;
    case win::WM_SETTEXT:
        // Text set through the window (by other code) becomes the edit's text.
        if (!fSettingText) {
            // The base stores the text first, then SetText brings fChars in line. When the flag is
            // set the message comes from _SyncText, and the base alone handles it.
            TWinControl::WndProc(m);
            SetText(m.LParam ? reinterpret_cast<const char*>(m.LParam) : "");
            return;
        }
        break;
    case win::WM_CUT: CutToClipboard(); return;
    case win::WM_COPY: CopyToClipboard(); return;
    case win::WM_PASTE: PasteFromClipboard(); return;
    case win::WM_CLEAR:
        if (!fReadOnly)
            _Replace(U"", true);
        return;
    case win::WM_UNDO: Undo(); return;
    case CM_FONTCHANGED:
    // The look depends on font and enabled state, so the edit is repainted, and the base still
    // gets the message.
    case CM_ENABLEDCHANGED: Invalidate(); break;
    default: break;
    }
    TWinControl::WndProc(m);
}

} // namespace vorlin::ui
