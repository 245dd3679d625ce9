/*
 * Checks case-blind text handling over UTF-8 strings: comparison, sort keys, the upper bound for a
 * prefix search, and wildcard matching. The first two tests tie CompareNoCase and SortKey
 * together: plain byte comparison of two keys must give the same sign as comparing the texts.
 * PastPrefix then works on such a key, never on raw text, and together they turn a prefix into a
 * half-open key range. LikeNoCase is checked apart from these, with patterns, an optional escape
 * character and damaged input.
 */
#include "platform/db/UnicodeCase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    // Brings a result down to -1, 0 or 1, because only the sign of a comparison matters here, not
    // its size.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        EXPECT_EQ(sign(CompareNoCase(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
        // Sort keys compared byte by byte give the same order, for any SQLite program's index.
        EXPECT_EQ(sign(SortKey(c.a).compare(SortKey(c.b))), c.sign) << "keys of " << c.a << " vs " << c.b;
    }
}

TEST(UnicodeCase, SortKeysOrderLikeTheCollationAndBoundPrefixes)
{
    // The list mixes cases, scripts, a lone byte that is not valid UTF-8, the last code point
    // U+10FFFF and one beyond 16 bits. Both loops run over it, so each pair is compared in both
    // directions and each name with itself.
    const std::vector<std::string> names = {"", "a", "ab", "Ab c", "abd", "B", "é", "Zz", "\xFF", "е", "еж", "ЕЯ",
                                            "ё", "Ёа", "ёлка", "ЁЯ", "ж", "я", "Σ", "\xF4\x8F\xBF\xBF", "\xF0\x9F\x98\x80"};
    for (const std::string& a : names)
        for (const std::string& b : names) {
            const int byCollation = CompareNoCase(a, b), byKey = SortKey(a).compare(SortKey(b));
            EXPECT_EQ((byCollation > 0) - (byCollation < 0), (byKey > 0) - (byKey < 0)) << a << " vs " << b;
        }
    // Every key that begins with a prefix's key lies in [key, PastPrefix(key)); others do not.
    struct Case {
        // Plain text; the loop turns it into a key first. Past is already the expected key: for
        // "ab" the last character is raised by one, giving "ac".
        const char* Prefix;
        const char* Past; // empty: no upper bound
    } cases[] = {
        {"ab", "ac"},
        {"Е", "ж"},
        {"ё", "ж"}, // the key "е" plus the last code point: nothing to raise there
        {"z\xF4\x8F\xBF\xBF", "{"},
        {"\xF4\x8F\xBF\xBF", ""},
        {"\xED\x9F\xBF", "\xEE\x80\x80"}, // U+D7FF steps over the surrogates
    };
    for (const Case& c : cases)
        EXPECT_EQ(PastPrefix(SortKey(c.Prefix)), c.Past) << c.Prefix;
    for (const std::string& name : names)
        for (const char* prefix : {"a", "е", "ё", "Ё"}) {
            const std::string key = SortKey(name), low = SortKey(prefix), high = PastPrefix(low);
            // An empty high means no upper limit, so it must be tested before comparing. With
            // prefix "a" the range runs from "a" up to "b": "abd" is inside, while "B" has the key
            // "b" and is outside.
            const bool inRange = key >= low && (high.empty() || key < high);
            EXPECT_EQ(inRange, key.compare(0, low.size(), low) == 0) << name << " / " << prefix;
        }
}

TEST(UnicodeCase, LikeMatchesWildcardsAndIgnoresCase)
{
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    };
    // The last rows need retries: in "xaxbxbxc" the text between two percent signs may be of any
    // length, including none.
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
    // The third argument names the escape character. After it the percent sign stands for itself,
    // so "100!%" accepts "100%" but not "1000".
    EXPECT_TRUE(LikeNoCase("100!%", "100%", U'!'));
    EXPECT_FALSE(LikeNoCase("100!%", "1000", U'!'));
    EXPECT_TRUE(LikeNoCase("a!_b", "a_b", U'!'));
    EXPECT_FALSE(LikeNoCase("a!_b", "axb", U'!'));
}

TEST(UnicodeCase, BrokenUtf8NeitherCrashesNorMatchesWrongly)
{
    // 0xC3 opens a two-byte sequence whose second byte never comes.
    const std::string broken = "ab\xC3";
    EXPECT_TRUE(LikeNoCase("ab%", broken));
    EXPECT_FALSE(LikeNoCase("abc", broken));
    EXPECT_EQ(CompareNoCase(broken, broken), 0);
    // The stray byte becomes U+FFFD, which takes three bytes, so folded text can be longer than
    // its source.
    EXPECT_EQ(FoldCase("ÀБC\xFF"), "àбc\xEF\xBF\xBD");
}

} // namespace
} // namespace vorlin::db
