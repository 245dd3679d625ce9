#include "platform/db/UnicodeCase.h"

#include <gtest/gtest.h>

namespace vorlin::db {
namespace {

TEST(UnicodeCase, ComparesWithoutRegardToCase)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"apple", "Apple", 0},
        {"APPLE", "apple", 0},
        {"apple", "Zebra", -1},
        {"Zebra", "apple", 1},
        {"Галактика", "галактика", 0},
        {"ГАЛ", "гал", 0},
        {"Орбита", "орбита-про", -1},
        {"Zebra", "Антенна", -1}, // Latin before Cyrillic
        {"ёлка", "ежик", 1},      // ё after е ...
        {"Ёлка", "жук", -1},      // ... and before ж
        {"Σίγμα", "ΣΊΓΜΑ", 0},
        {"", "a", -1},
        {"abc", "ab", 1},
        {"Straße", "STRASSE", 1}, // simple folding keeps one character for one
    };
    for (const Case& c : cases) {
        int got = CompareNoCase(c.a, c.b);
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(UnicodeCase, LikeMatchesWildcardsAndIgnoresCase)
{
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    };
    const Case cases[] = {
        {"ope%", "Openbox X", true},
        {"OPE%", "openbox", true},
        {"гал%", "Галактика", true},
        {"ГАЛ%", "галактика мини", true},
        {"гал%", "Орбита", false},
        {"%box%", "Openbox X", true},
        {"_pple%", "Apple 1", true},
        {"a_c", "aБc", true}, // one character, not one byte
        {"a_c", "abbc", false},
        {"a%c", "abbbc", true},
        {"a%c", "abbbd", false},
        {"%", "", true},
        {"_", "", false},
        {"", "", true},
        {"", "x", false},
        {"D'%", "D'Arc Vision", true},
        {"'%", "D'Arc", false},
        {"%%a%%", "bab", true},
        {"%a%b%c", "xaxbxbxc", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LikeNoCase(c.pattern, c.text), c.match) << c.pattern << " ~ " << c.text;
}

TEST(UnicodeCase, EscapeMakesWildcardsLiteral)
{
    EXPECT_TRUE(LikeNoCase("100!%", "100%", U'!'));
    EXPECT_FALSE(LikeNoCase("100!%", "1000", U'!'));
    EXPECT_TRUE(LikeNoCase("a!_b", "a_b", U'!'));
    EXPECT_FALSE(LikeNoCase("a!_b", "axb", U'!'));
}

TEST(UnicodeCase, BrokenUtf8NeitherCrashesNorMatchesWrongly)
{
    const std::string broken = "ab\xC3";
    EXPECT_TRUE(LikeNoCase("ab%", broken));
    EXPECT_FALSE(LikeNoCase("abc", broken));
    EXPECT_EQ(CompareNoCase(broken, broken), 0);
    EXPECT_EQ(FoldCase("ÀБC\xFF"), "àбc\xEF\xBF\xBD");
}

} // namespace
} // namespace vorlin::db
