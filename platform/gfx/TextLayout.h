// Line layout for the classic text-drawing routine: accelerator prefixes,
// line breaks, word wrapping, tab expansion and end ellipsis. Pure
// arithmetic over character advances, so it is tested without fonts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlin::gfx {

// Text format flags, classic values.
enum TextFormat : uint32_t {
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,
    DT_TABSTOP = 0x80,
    DT_NOCLIP = 0x100,
    DT_EXTERNALLEADING = 0x200,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_INTERNAL = 0x1000,
    DT_EDITCONTROL = 0x2000,
    DT_PATH_ELLIPSIS = 0x4000,
    DT_END_ELLIPSIS = 0x8000,
    DT_MODIFYSTRING = 0x10000,
    DT_RTLREADING = 0x20000,
    DT_WORD_ELLIPSIS = 0x40000,
    DT_HIDEPREFIX = 0x100000,
};

struct TextMeasure {
    std::function<int32_t(char32_t)> Advance;
    int32_t TabWidth = 64; // tab stops every TabWidth pixels
};

struct TextLine {
    std::u32string Text;
    std::vector<int32_t> Underlined; // positions in Text of accelerator letters
    int32_t Width = 0;
};

struct TextLayoutResult {
    std::vector<TextLine> Lines;
    int32_t Width = 0; // of the widest line
};

// The width of a run starting at pen position startX (tabs depend on it).
int32_t MeasureRun(std::u32string_view text, const TextMeasure& measure, bool expandTabs, int32_t startX = 0);

// Lays out text for a box maxWidth pixels wide using the DT_* flags.
TextLayoutResult LayoutText(std::u32string_view text, int32_t maxWidth, uint32_t format, const TextMeasure& measure);

// Display order of a line as positions into it, left to right on screen.
// With right-to-left reading, neutral characters (spaces, punctuation) at
// either end of left-to-right text move to the other end, as the
// bidirectional algorithm places them.
std::vector<int32_t> VisualOrder(std::u32string_view line, bool rightToLeft);

} // namespace vorlin::gfx
