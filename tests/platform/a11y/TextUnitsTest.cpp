// The pieces of an edit's text a screen reader reads by: the character,
// word and line at, before and after an offset, at the text's edges too.
#include "platform/a11y/atspi/TextUnits.h"

#include <gtest/gtest.h>

namespace vorlin::a11y::atspi {
namespace {

// Ranges run from a start offset to an end offset that is not included. Equal offsets mean there
// is no such unit, and they sit at the edge of the text where it would have been.
struct Case {
    const char32_t* Text;
    int32_t Offset;
    TextUnit Unit;
    TextRange Before, At, After;
};

TEST(TextUnitsTest, UnitsAroundAnOffset)
{
    // A word keeps the space after it and a line keeps its newline: in the three-word text, offset
    // 7 falls in {6, 9}, two letters and a space. Leading spaces form a unit of their own. Offsets
    // outside the text are clamped, so 99 in "abc" acts as 3 and -5 as 0.
    const Case cases[] = {
        {U"", 0, TextUnit::Character, {0, 0}, {0, 0}, {0, 0}},
        {U"abc", 1, TextUnit::Character, {0, 1}, {1, 2}, {2, 3}},
        {U"abc", 0, TextUnit::Character, {0, 0}, {0, 1}, {1, 2}},
        {U"abc", 3, TextUnit::Character, {2, 3}, {3, 3}, {3, 3}},
        {U"Север ТВ Лайт", 7, TextUnit::Word, {0, 6}, {6, 9}, {9, 13}},
        {U"Север ТВ Лайт", 0, TextUnit::Word, {0, 0}, {0, 6}, {6, 9}},
        {U"Север ТВ Лайт", 11, TextUnit::Word, {6, 9}, {9, 13}, {13, 13}},
        {U"  lead", 1, TextUnit::Word, {0, 0}, {0, 2}, {2, 6}},
        {U"one\ntwo\nthree", 5, TextUnit::Line, {0, 4}, {4, 8}, {8, 13}},
        {U"one\ntwo\nthree", 3, TextUnit::Line, {0, 0}, {0, 4}, {4, 8}},
        {U"one\ntwo\n", 8, TextUnit::Line, {4, 8}, {8, 8}, {8, 8}},
        {U"abc", 99, TextUnit::Word, {0, 3}, {3, 3}, {3, 3}},
        {U"abc", -5, TextUnit::Character, {0, 0}, {0, 1}, {1, 2}},
    };
    for (const Case& c : cases) {
        // One element holds one code point, so a Cyrillic letter advances the offset by 1, not by
        // its UTF-8 length.
        const std::u32string text = c.Text;
        SCOPED_TRACE(testing::Message() << "offset " << c.Offset << " unit " << int(c.Unit) << " in a text of "
                                        << text.size());
        EXPECT_EQ(UnitBefore(text, c.Offset, c.Unit), c.Before);
        EXPECT_EQ(UnitAt(text, c.Offset, c.Unit), c.At);
        EXPECT_EQ(UnitAfter(text, c.Offset, c.Unit), c.After);
    }
}

TEST(TextUnitsTest, BoundariesAndGranularitiesMapToUnits)
{
    EXPECT_EQ(UnitOfBoundary(0), TextUnit::Character);
    EXPECT_EQ(UnitOfBoundary(1), TextUnit::Word);
    EXPECT_EQ(UnitOfBoundary(2), TextUnit::Word);
    // Boundaries and granularities are numbered separately: a line is 5 here but 3 below.
    EXPECT_EQ(UnitOfBoundary(5), TextUnit::Line);
    EXPECT_EQ(UnitOfGranularity(0), TextUnit::Character);
    EXPECT_EQ(UnitOfGranularity(1), TextUnit::Word);
    EXPECT_EQ(UnitOfGranularity(3), TextUnit::Line);
}

} // namespace
} // namespace vorlin::a11y::atspi
