/*
 * Implements a multi-line text edit that paints its own text. The characters live in the base
 * edit's fChars, where a line break is a single LF; _Layout cuts the displayed text into rows, and
 * painting, hit testing, caret placement and scrolling all work in those rows. Text and Lines()
 * mirror each other: an edit reaches Change(), which refills fLines, while a change made through
 * fLines goes back through SetText. fSyncingLines keeps the first direction from setting off the
 * second. Whatever alters text, font or wrapping must clear fLayoutValid before rows are counted
 * again.
 */
#include "platform/ui/Memo.h"

#include "platform/gfx/Utf8.h"

namespace vorlin::ui {

using gfx::Rect;

const ClassInfo& TCustomMemo::StaticClass()
{
    // The enum names stand in the order of TScrollStyle's values, and the defaults given here
    // equal the members' initial values in Memo.h. Keep both in step when either changes.
    static const ClassInfo info =
        ClassBuilder<TCustomMemo>("TCustomMemo", &TCustomEdit::StaticClass())
            .Object("Lines", &TCustomMemo::Lines)
            .Enum("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars,
                  {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}, TScrollStyle::ssNone)
            .Bool("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns, true)
            .Bool("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs, false)
            .Bool("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap, true)
            .Build();
    return info;
}

const ClassInfo& TMemo::StaticClass()
{
    // Creatable() appears here and not on TCustomMemo, which serves as a base class.
    static const ClassInfo info = ClassBuilder<TMemo>("TMemo", &TCustomMemo::StaticClass()).Creatable().Build();
    return info;
}

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner), fLines(std::make_unique<TStrings>())
{
    SetBounds(0, 0, 185, 89);
    // The lines were changed directly, so the whole text is rebuilt from them: "a", "", "b"
    // becomes a CR LF CR LF b. While Change() is filling fLines the handler does nothing, since
    // SetText would feed the same text back in.
    fLines->OnChange = [this] {
        if (fSyncingLines)
            return;
        std::string text;
        for (int i = 0; i < fLines->Count(); ++i)
            text += (i ? "\r\n" : "") + (*fLines)[i];
        SetText(text);
    };
}

void TCustomMemo::CreateParams(CreateParamsInfo& p)
{
    TCustomEdit::CreateParams(p);
    if (fScrollBars == TScrollStyle::ssVertical || fScrollBars == TScrollStyle::ssBoth)
        p.Style |= win::WS_VSCROLL;
    if (fScrollBars == TScrollStyle::ssHorizontal || fScrollBars == TScrollStyle::ssBoth)
        p.Style |= win::WS_HSCROLL;
}

void TCustomMemo::SetWordWrap(bool v)
{
    if (v == fWordWrap)
        return;
    fWordWrap = v;
    // The rows were cut under the old wrap mode, and _Layout itself compares only the width, so
    // the flag has to be cleared by hand.
    fLayoutValid = false;
    Invalidate();
}

void TCustomMemo::SetScrollBars(TScrollStyle s)
{
    if (s == fScrollBars)
        return;
    fScrollBars = s;
    // CreateParams turns the setting into window styles, so the window is made anew; only after
    // that can the new window be given its scroll range.
    RecreateWnd();
    _UpdateScrollBar();
}

std::string TCustomMemo::EncodeText(const std::u32string& chars) const
{
    std::string out;
    for (char32_t c : chars) {
        if (c == U'\n')
            out += "\r\n";
        else
            gfx::AppendUtf8(out, c);
    }
    return out;
}

// A break becomes one LF, so caret indexes count it as one position: a CR LF b decodes to three
// characters. CR CR LF gives two breaks, because only an LF directly after a CR is swallowed.
// EncodeText turns each LF back into CR LF.
std::u32string TCustomMemo::DecodeText(const std::string& text) const
{
    // CR LF, a lone CR or a lone LF all end a line.
    std::u32string in = gfx::DecodeUtf8(text), out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == U'\r') {
            out.push_back(U'\n');
            if (i + 1 < in.size() && in[i + 1] == U'\n')
                ++i;
        } else {
            out.push_back(in[i]);
        }
    }
    return out;
}

void TCustomMemo::Change()
{
    // Raised around Assign so that the OnChange handler set in the constructor doesn't write the
    // text back while it is being split.
    fSyncingLines = true;
    std::vector<std::string> lines;
    std::u32string line;
    for (char32_t c : fChars) {
        if (c == U'\n') {
            lines.push_back(gfx::EncodeUtf8(line));
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    // Empty text gives no lines at all, but other text has a last line even when it is blank: "a"
    // followed by LF gives "a" and "".
    if (!line.empty() || !fChars.empty())
        lines.push_back(gfx::EncodeUtf8(line));
    fLines->Assign(lines);
    fSyncingLines = false;
    // Must come before _UpdateScrollBar, which counts rows through _Layout and would otherwise use
    // those of the old text.
    fLayoutValid = false;
    _UpdateScrollBar();
    TCustomEdit::Change();
}

int32_t TCustomMemo::_LineHeight() const
{
    TCanvas measure;
    measure.Font().Assign(*Font());
    // At least 1, because _VisibleLines and IndexAt divide by it.
    return std::max(1, measure.TextHeight("Wy"));
}

int32_t TCustomMemo::_VisibleLines() const
{
    return std::max(1, _TextArea().Height() / _LineHeight());
}

int32_t TCustomMemo::_Width(int32_t from, int32_t to) const
{
    TCanvas measure;
    measure.Font().Assign(*Font());
    // from must not lie past the end of the displayed text, or substr throws. A to below from
    // measures as empty.
    std::u32string shown = DisplayText().substr(size_t(from), size_t(std::max(0, to - from)));
    return measure.TextWidth(gfx::EncodeUtf8(shown));
}

// Rebuilds the rows when the flag is down or the text area's width has changed. There is at least
// one row: empty text gives {0, 0}, and text ending in a break gets an empty last row. After a
// hard break the next Start is End + 1, after a wrap it equals End, and callers tell the two apart
// by that. The reference returned is to the cache itself, so a later rebuild changes its contents.
const std::vector<TCustomMemo::VisualLine>& TCustomMemo::_Layout() const
{
    int32_t width = _TextArea().Width();
    if (fLayoutValid && width == fLayoutWidth)
        return fLayout;
    fLayout.clear();
    fLayoutWidth = width;
    fLayoutValid = true;
    TCanvas measure;
    measure.Font().Assign(*Font());
    std::u32string shown = DisplayText();
    auto advance = [&](char32_t c) { return measure.TextWidth(gfx::EncodeUtf8(std::u32string(1, c))); };
    int32_t n = int32_t(shown.size());
    int32_t start = 0;
    while (true) {
        int32_t end = start;
        while (end < n && shown[size_t(end)] != U'\n')
            ++end;
        if (!fWordWrap || width <= 0) {
            fLayout.push_back({start, end});
        } else {
            // Greedy wrapping at spaces; a word wider than the box is cut.
            int32_t pos = start;
            // With characters 10 wide and a width of 50, "ab cdef" fits up to the d; the cut goes
            // back to just after the space, giving {0, 3} and {3, 7}. The body runs at least once
            // so that a blank line gets a row too.
            do {
                int32_t x = 0, fit = pos, lastSpace = -1;
                while (fit < end && x + advance(shown[size_t(fit)]) <= width) {
                    x += advance(shown[size_t(fit)]);
                    if (shown[size_t(fit)] == U' ')
                        lastSpace = fit;
                    ++fit;
                }
                int32_t cut = fit;
                if (fit < end && lastSpace >= pos)
                    cut = lastSpace + 1;
                // Not even one character fits, so one is taken anyway to move pos forward. On a
                // blank line end equals pos and the cut stays there.
                if (cut == pos)
                    cut = std::min(end, pos + 1);
                fLayout.push_back({pos, cut});
                pos = cut;
            } while (pos < end);
        }
        if (end >= n)
            break;
        start = end + 1; // past the line break
    }
    return fLayout;
}

int32_t TCustomMemo::LineOf(int32_t index) const
{
    const auto& lines = _Layout();
    // The last row that starts at or before index wins. With rows {0, 3} and {3, 7}, index 3 is on
    // the second; at a hard break the index stays on its own row, as the next one starts one
    // later.
    int32_t found = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].Start <= index)
            found = int32_t(i);
    return found;
}

gfx::Point TCustomMemo::CaretXY(int32_t index) const
{
    const auto& lines = _Layout();
    int32_t line = LineOf(index);
    Rect area = _TextArea();
    return {area.Left + _Width(lines[size_t(line)].Start, index), area.Top + (line - fTopLine) * _LineHeight()};
}

int32_t TCustomMemo::IndexAt(gfx::Point p) const
{
    const auto& lines = _Layout();
    Rect area = _TextArea();
    int32_t line = fTopLine + (p.Y - area.Top) / _LineHeight();
    // Division rounds toward zero, so a point just above the area would still give fTopLine. Going
    // one row up lets the Up key leave the shown part.
    if (p.Y < area.Top)
        line = fTopLine - 1;
    line = std::clamp(line, 0, int32_t(lines.size()) - 1);
    const VisualLine& l = lines[size_t(line)];
    // A wrapped line's last position belongs to the next line.
    bool wrapped = size_t(line) + 1 < lines.size() && lines[size_t(line) + 1].Start == l.End;
    int32_t last = wrapped && l.End > l.Start ? l.End - 1 : l.End;
    int32_t x = area.Left;
    // A point on the left half of a character gives the position before it, one on the right half
    // the position after it.
    for (int32_t i = l.Start; i < last; ++i) {
        int32_t w = _Width(i, i + 1);
        if (p.X < x + w / 2)
            return i;
        x += w;
    }
    return last;
}

void TCustomMemo::ScrollToCaret()
{
    // Scrolls by the least amount that shows the caret's row: with rows 0 to 4 visible, a caret on
    // row 7 makes row 3 the first.
    int32_t line = LineOf(fCaret);
    int32_t visible = _VisibleLines();
    if (line < fTopLine)
        fTopLine = line;
    else if (line >= fTopLine + visible)
        fTopLine = line - visible + 1;
    _UpdateScrollBar();
}

void TCustomMemo::_ScrollTo(int32_t topLine)
{
    int32_t most = std::max(0, VisualLineCount() - _VisibleLines());
    topLine = std::clamp(topLine, 0, most);
    if (topLine == fTopLine)
        return;
    fTopLine = topLine;
    _UpdateScrollBar();
    Invalidate();
}

void TCustomMemo::_UpdateScrollBar()
{
    if (!HandleAllocated() || (fScrollBars != TScrollStyle::ssVertical && fScrollBars != TScrollStyle::ssBoth))
        return;
    win::SCROLLINFO si;
    si.fMask = win::SIF_RANGE | win::SIF_PAGE | win::SIF_POS | win::SIF_DISABLENOSCROLL;
    si.nMin = 0;
    // The range is inclusive and contains the page: 20 rows with 5 visible give 0 to 19 and a page
    // of 5, so the thumb stops at 15, the same limit _ScrollTo applies. SIF_DISABLENOSCROLL greys
    // the bar instead of hiding it when every row fits.
    si.nMax = std::max(0, VisualLineCount() - 1);
    si.nPage = uint32_t(_VisibleLines());
    si.nPos = fTopLine;
    win::SetScrollInfo(HandleValue(), win::SB_VERT, si, true);
}

bool TCustomMemo::HandleKey(uint32_t key, uint32_t state)
{
    bool shift = state & ssShift;
    bool ctrl = state & ssCtrl;
    // With Shift the anchor stays and the selection stretches to the new place; without it both
    // ends move there.
    auto moveTo = [&](int32_t to) { Select(shift ? fAnchor : to, to); };
    const auto& lines = _Layout();
    int32_t line = LineOf(fCaret);
    auto toLine = [&](int32_t target) {
        target = std::clamp(target, 0, int32_t(lines.size()) - 1);
        gfx::Point at = CaretXY(fCaret);
        // The target row becomes a point at the caret's present x, so IndexAt can pick the nearest
        // character boundary on it.
        at.Y = _TextArea().Top + (target - fTopLine) * _LineHeight();
        moveTo(IndexAt(at));
    };
    switch (key) {
    case win::VK_UP: toLine(line - 1); return true;
    case win::VK_DOWN: toLine(line + 1); return true;
    case win::VK_PRIOR: toLine(line - _VisibleLines()); return true;
    case win::VK_NEXT: toLine(line + _VisibleLines()); return true;
    case win::VK_HOME: moveTo(ctrl ? 0 : lines[size_t(line)].Start); return true;
    case win::VK_END: {
        const VisualLine& l = lines[size_t(line)];
        // On a wrapped row l.End is already the first position of the next row, so End stops one
        // character earlier.
        bool wrapped = size_t(line) + 1 < lines.size() && lines[size_t(line) + 1].Start == l.End;
        moveTo(ctrl ? int32_t(fChars.size()) : (wrapped && l.End > l.Start ? l.End - 1 : l.End));
        return true;
    }
    default: return TCustomEdit::HandleKey(key, state);
    }
}

bool TCustomMemo::HandleChar(char32_t c)
{
    if (c == 13) {
        // In a read-only memo that wants Enter this returns true, so the key is swallowed without
        // inserting anything; false reports it as not taken. Tab below works alike.
        if (!fWantReturns || ReadOnly())
            return fWantReturns;
        Replace(U"\n");
        return true;
    }
    if (c == 9) {
        if (!fWantTabs || ReadOnly())
            return fWantTabs;
        Replace(U"\t");
        return true;
    }
    return TCustomEdit::HandleChar(c);
}

void TCustomMemo::PaintWindow(gfx::DeviceContext* dc)
{
    dc->FillRect(ClientRect(), GetColor());
    Rect area = _TextArea();
    const auto& lines = _Layout();
    int32_t height = _LineHeight();
    std::u32string shown = DisplayText();
    dc->SaveState();
    dc->IntersectClipRect(area);
    dc->SetFont(Font()->Description());
    dc->SetBackgroundMode(gfx::BackgroundMode::Transparent);
    int32_t selStart = SelStart(), selEnd = SelStart() + SelLength();
    bool focused = Focused();
    for (int32_t i = fTopLine; i < int32_t(lines.size()); ++i) {
        int32_t y = area.Top + (i - fTopLine) * height;
        if (y >= area.Bottom)
            break;
        const VisualLine& l = lines[size_t(i)];
        std::string text = gfx::EncodeUtf8(shown.substr(size_t(l.Start), size_t(l.End - l.Start)));
        dc->SetTextColor(Enabled() ? Font()->FontColor() : gfx::clGrayText);
        dc->TextOut({area.Left, y}, text);
        int32_t a = std::max(selStart, l.Start), b = std::min(selEnd, l.End);
        // Makes empty rows inside a selection visible: for row {5, 5} and a selection from 3 to 9,
        // a and b are both 5, yet a strip 4 wide is painted.
        bool throughBreak = selEnd > l.End && selStart <= l.End;
        if (focused && (a < b || throughBreak)) {
            Rect sel{area.Left + _Width(l.Start, a), y, area.Left + _Width(l.Start, std::max(a, b)), y + height};
            if (throughBreak)
                sel.Right += 4; // the line break itself is selected
            // The row's text is drawn a second time in the highlight colour, clipped to the
            // selected part, so its letters stay exactly where the first pass put them.
            dc->SaveState();
            dc->FillRect(sel, gfx::clHighlight);
            dc->IntersectClipRect(sel);
            dc->SetTextColor(gfx::clHighlightText);
            dc->TextOut({area.Left, y}, text);
            dc->RestoreState();
        }
    }
    dc->RestoreState();
    if (focused && CaretShown() && SelLength() == 0) {
        gfx::Point c = CaretXY(fCaret);
        if (c.Y >= area.Top && c.Y + height <= area.Bottom + height / 2)
            dc->FillRect({c.X, c.Y, c.X + 1, c.Y + height}, Font()->FontColor());
    }
}

void TCustomMemo::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case win::WM_GETDLGCODE:
        // The base class answers first; the flags are then added to its result rather than
        // replacing it.
        TCustomEdit::WndProc(m);
        if (fWantReturns)
            m.Result |= DLGC_WANTALLKEYS;
        if (fWantTabs)
            m.Result |= DLGC_WANTTAB;
        return;
    case win::WM_VSCROLL: {
        int32_t visible = _VisibleLines();
        switch (win::LOWORD(m.WParam)) {
        case win::SB_LINEUP: _ScrollTo(fTopLine - 1); break;
        case win::SB_LINEDOWN: _ScrollTo(fTopLine + 1); break;
        case win::SB_PAGEUP: _ScrollTo(fTopLine - visible); break;
        case win::SB_PAGEDOWN: _ScrollTo(fTopLine + visible); break;
        case win::SB_THUMBTRACK:
        case win::SB_THUMBPOSITION: _ScrollTo(int16_t(win::HIWORD(m.WParam))); break;
        case win::SB_TOP: _ScrollTo(0); break;
        // The row count is past the last valid top row on purpose; _ScrollTo clamps it to the last
        // full page.
        case win::SB_BOTTOM: _ScrollTo(VisualLineCount()); break;
        default: break;
        }
        return;
    }
    case win::WM_MOUSEWHEEL:
        // One wheel notch is 120 units and moves three rows; a positive delta scrolls up.
        _ScrollTo(fTopLine - int16_t(win::HIWORD(m.WParam)) / 120 * 3);
        return;
    case win::WM_SIZE:
    case CM_FONTCHANGED:
        fLayoutValid = false;
        TCustomEdit::WndProc(m);
        _UpdateScrollBar();
        return;
    default: break;
    }
    TCustomEdit::WndProc(m);
}

} // namespace vorlin::ui
