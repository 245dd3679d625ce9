/*
 * Turns text into measured lines and gives the display order of a line. LayoutText first strips
 * the accelerator prefixes, so that all later positions refer to the stripped text, then cuts
 * paragraphs, wraps them if asked, and builds each line through MakeLine. Ellipses come after
 * that, and the overall width last, since shortening changes line widths. MeasureRun supplies the
 * widths throughout, so wrapping, shortening and the result agree on tabs.
 */
#include "platform/gfx/TextLayout.h"

#include <algorithm>
#include <cwctype>

namespace vorlin::gfx {

namespace {

bool IsBreakSpace(char32_t c) { return c == U' ' || c == U'\t'; }

bool IsNeutral(char32_t c)
{
    if (c < 0x80)
        return !((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'));
    // General punctuation and symbols; letters of other scripts are strong.
    return (c >= 0x2000 && c <= 0x206F) || (c >= 0xA0 && c <= 0xBF) || c == 0xD7 || c == 0xF7;
}

struct PrefixedText {
    std::u32string Text;
    std::vector<int32_t> Underlined;
};

// Underlined positions count in the output, not the input: "&File" gives "File" with position 0,
// and "A&&B" gives "A&B" with none. DT_HIDEPREFIX still drops the "&" but records no position.
PrefixedText StripPrefixes(std::u32string_view text, uint32_t format)
{
    PrefixedText out;
    out.Text.reserve(text.size());
    bool noPrefix = format & DT_NOPREFIX;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (!noPrefix && c == U'&') {
            if (i + 1 >= text.size())
                break; // a lone "&" at the end marks nothing
            ++i;
            c = text[i];
            if (c != U'&' && !(format & DT_HIDEPREFIX))
                out.Underlined.push_back(int32_t(out.Text.size()));
        }
        out.Text.push_back(c);
    }
    return out;
}

TextLine MakeLine(const PrefixedText& source, size_t begin, size_t end, const TextMeasure& measure, bool tabs)
{
    TextLine line;
    line.Text.assign(source.Text, begin, end - begin);
    // Positions are rebased to the line: 8 in a line that begins at 6 becomes 2.
    for (int32_t u : source.Underlined)
        if (size_t(u) >= begin && size_t(u) < end)
            line.Underlined.push_back(int32_t(u - begin));
    line.Width = MeasureRun(line.Text, measure, tabs);
    return line;
}

void AddEllipsis(TextLine& line, int32_t maxWidth, const TextMeasure& measure, bool tabs)
{
    if (line.Width <= maxWidth)
        return;
    static constexpr std::u32string_view kDots = U"...";
    int32_t dots = MeasureRun(kDots, measure, false);
    // Room for the dots is reserved while characters are dropped. At 10 pixels each and a limit of
    // 65, "Settings" becomes "Set..." with width 60. If nothing fits, the dots stand alone, even
    // when wider than the limit.
    while (!line.Text.empty() && MeasureRun(line.Text, measure, tabs) + dots > maxWidth)
        line.Text.pop_back();
    // This must run before the dots are appended, while the text length still marks the end of the
    // kept letters.
    std::erase_if(line.Underlined, [&](int32_t u) { return size_t(u) >= line.Text.size(); });
    line.Text += kDots;
    line.Width = MeasureRun(line.Text, measure, tabs);
}

} // namespace

int32_t MeasureRun(std::u32string_view text, const TextMeasure& measure, bool expandTabs, int32_t startX)
{
    int32_t x = startX;
    for (char32_t c : text) {
        if (c == U'\t' && expandTabs) {
            int32_t tab = std::max(1, measure.TabWidth);
            // A tab moves to the next stop even from a stop: with stops every 64, both 0 and 10 go
            // to 64, and 64 goes to 128. The minimum of 1 above prevents division by zero.
            x = (x / tab + 1) * tab;
        } else {
            x += measure.Advance(c);
        }
    }
    return x - startX;
}

TextLayoutResult LayoutText(std::u32string_view text, int32_t maxWidth, uint32_t format, const TextMeasure& measure)
{
    PrefixedText source = StripPrefixes(text, format);
    bool tabs = format & DT_EXPANDTABS;
    bool single = format & DT_SINGLELINE;
    bool wrap = (format & DT_WORDBREAK) && !single;
    TextLayoutResult result;

    // Paragraphs end at CR, LF or CR LF unless the text is one line.
    size_t start = 0;
    const std::u32string& s = source.Text;
    // Runs at least once, so empty text gives one empty line, and a line break at the very end
    // gives an empty last line.
    while (true) {
        size_t end = start;
        if (single) {
            end = s.size();
        } else {
            while (end < s.size() && s[end] != U'\r' && s[end] != U'\n')
                ++end;
        }
        if (!wrap) {
            result.Lines.push_back(MakeLine(source, start, end, measure, tabs));
        } else {
            // Greedy wrapping at spaces; the spaces at a break are dropped and
            // a word wider than the box stands alone on its line.
            size_t lineStart = start;
            while (true) {
                size_t pos = lineStart;
                size_t lastFit = lineStart;
                bool any = false;
                while (pos < end) {
                    // A step takes the spaces before a word together with the word, so spaces that
                    // start a paragraph are kept.
                    size_t wordEnd = pos;
                    while (wordEnd < end && IsBreakSpace(s[wordEnd]))
                        ++wordEnd;
                    while (wordEnd < end && !IsBreakSpace(s[wordEnd]))
                        ++wordEnd;
                    // Measured from the line start rather than summed word by word, because a
                    // tab's width depends on where it falls.
                    int32_t width = MeasureRun(std::u32string_view(s).substr(lineStart, wordEnd - lineStart), measure, tabs);
                    // The first word is taken whatever its width, which guarantees progress. With
                    // 10 pixels a character and a box of 50, "aa bb cc" breaks into "aa bb" and
                    // "cc".
                    if (any && width > maxWidth)
                        break;
                    lastFit = wordEnd;
                    any = true;
                    pos = wordEnd;
                }
                size_t lineEnd = lastFit;
                size_t trimmed = lineEnd;
                while (trimmed > lineStart && IsBreakSpace(s[trimmed - 1]) && lineEnd < end)
                    --trimmed;
                result.Lines.push_back(MakeLine(source, lineStart, trimmed, measure, tabs));
                if (lineEnd >= end)
                    break;
                lineStart = lineEnd;
                while (lineStart < end && IsBreakSpace(s[lineStart]))
                    ++lineStart;
                // Only spaces were left after the break, so no empty line is added for them.
                if (lineStart >= end)
                    break;
            }
        }
        if (end >= s.size())
            break;
        // One break: CR LF counts once.
        start = end + ((s[end] == U'\r' && end + 1 < s.size() && s[end + 1] == U'\n') ? 2 : 1);
    }

    // Each of the three flags shortens at the end of the line, and wrapped lines are treated one
    // by one.
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))
        for (TextLine& line : result.Lines)
            AddEllipsis(line, maxWidth, measure, tabs);
    for (const TextLine& line : result.Lines)
        result.Width = std::max(result.Width, line.Width);
    return result;
}

std::vector<int32_t> VisualOrder(std::u32string_view line, bool rightToLeft)
{
    std::vector<int32_t> order(line.size());
    for (size_t i = 0; i < line.size(); ++i)
        order[i] = int32_t(i);
    if (!rightToLeft || line.empty())
        return order;
    // Only the neutrals at the two ends move; those between first and last keep their place.
    // "(ab)." gives the order 4, 3, 1, 2, 0, shown as ".)ab(".
    size_t first = 0;
    while (first < line.size() && IsNeutral(line[first]))
        ++first;
    if (first == line.size()) {
        // Neutrals only: they follow the right-to-left paragraph.
        std::reverse(order.begin(), order.end());
        return order;
    }
    size_t last = line.size();
    while (last > first && IsNeutral(line[last - 1]))
        --last;
    order.clear();
    for (size_t i = line.size(); i > last; --i) // trailing neutrals, reversed, on the left
        order.push_back(int32_t(i - 1));
    for (size_t i = first; i < last; ++i)
        order.push_back(int32_t(i));
    for (size_t i = first; i > 0; --i) // leading neutrals, reversed, on the right
        order.push_back(int32_t(i - 1));
    return order;
}

} // namespace vorlin::gfx
