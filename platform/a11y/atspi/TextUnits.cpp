/*
 * Finds the character, word or line at, before or after an offset by scanning the text for unit
 * starts. One helper walks back to a start and another walks forward to the next, and the two
 * positions make the range. Nothing is kept between calls, and offsets outside the text are
 * clamped to it first.
 */
#include "platform/a11y/atspi/TextUnits.h"

#include <algorithm>

namespace vorlin::a11y::atspi {

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0xA0; }

// Where the unit after the one starting at or containing `at` starts.
bool StartsUnit(const std::u32string& text, int32_t at, TextUnit unit)
{
    // Position 0 starts a unit of any kind, even in an empty text. Past this check, at - 1 is a
    // valid index.
    if (at <= 0 || at >= int32_t(text.size()))
        return at == 0;
    switch (unit) {
    case TextUnit::Character: return true;
    case TextUnit::Word: return !IsSpace(text[size_t(at)]) && IsSpace(text[size_t(at - 1)]);
    case TextUnit::Line: return text[size_t(at - 1)] == U'\n';
    }
    return false;
}

int32_t StartOf(const std::u32string& text, int32_t at, TextUnit unit)
{
    while (at > 0 && !StartsUnit(text, at, unit))
        --at;
    return at;
}

int32_t NextStart(const std::u32string& text, int32_t at, TextUnit unit)
{
    const int32_t size = int32_t(text.size());
    // Steps before testing, since at is itself a start and would end the loop at once.
    do
        ++at;
    while (at < size && !StartsUnit(text, at, unit));
    return std::min(at, size);
}

} // namespace

TextRange UnitAt(const std::u32string& text, int32_t offset, TextUnit unit)
{
    const int32_t size = int32_t(text.size());
    offset = std::clamp(offset, 0, size);
    if (offset == size)
        return {size, size};
    const int32_t start = StartOf(text, offset, unit);
    return {start, NextStart(text, start, unit)};
}

TextRange UnitBefore(const std::u32string& text, int32_t offset, TextUnit unit)
{
    const int32_t size = int32_t(text.size());
    offset = std::clamp(offset, 0, size);
    const int32_t start = offset == size ? size : UnitAt(text, offset, unit).Start;
    if (start == 0)
        return {0, 0};
    // start - 1 lies in the previous unit: for words in "ab cd", offset 4 gives start 3, the walk
    // from 2 stops at 0, and the range is [0, 3).
    const int32_t before = StartOf(text, start - 1, unit);
    return {before, start};
}

TextRange UnitAfter(const std::u32string& text, int32_t offset, TextUnit unit)
{
    const int32_t size = int32_t(text.size());
    const TextRange here = UnitAt(text, offset, unit);
    if (here.End >= size)
        return {size, size};
    return {here.End, NextStart(text, here.End, unit)};
}

TextUnit UnitOfBoundary(uint32_t boundary)
{
    switch (boundary) {
    case 0: return TextUnit::Character;
    case 1:
    case 2: return TextUnit::Word;
    // Unknown codes also fall to Line.
    default: return TextUnit::Line;
    }
}

TextUnit UnitOfGranularity(uint32_t granularity)
{
    switch (granularity) {
    case 0: return TextUnit::Character;
    case 1: return TextUnit::Word;
    default: return TextUnit::Line;
    }
}

} // namespace vorlin::a11y::atspi
