// Pieces of an edit's text as a screen reader asks for them: characters,
// words and lines, each range [Start, End) in characters.
#pragma once

#include <cstdint>
#include <string>

namespace vorlin::a11y::atspi {

enum class TextUnit { Character, Word, Line };

struct TextRange {
    int32_t Start = 0, End = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// The unit holding offset, the one before it and the one after it; an
// empty range at the text's edge when there is none. A word runs from its
// first letter to the next word's first letter, a line to the next line's.
TextRange UnitAt(const std::u32string& text, int32_t offset, TextUnit unit);
TextRange UnitBefore(const std::u32string& text, int32_t offset, TextUnit unit);
TextRange UnitAfter(const std::u32string& text, int32_t offset, TextUnit unit);

// AT-SPI's boundary types (of GetText*Offset) and granularities (of
// GetStringAtOffset) as units; sentences are taken as lines.
TextUnit UnitOfBoundary(uint32_t boundary);
TextUnit UnitOfGranularity(uint32_t granularity);

} // namespace vorlin::a11y::atspi
