/*
 * Checks the string helpers of the skin code: cutting text into words, ending a path with a
 * backslash, reading INI-style lines and converting text to integers. The word and slash tests run
 * over tables of input and expected result and print the input when a case fails. Words and
 * character positions are counted from 1, and a start of 0 means that there is no such word.
 */
#include "skin/core/sStrUtils.h"

#include <gtest/gtest.h>

namespace vorlin::skin {
namespace {

TEST(Words, RunsOfDelimitersSeparateOnce)
{
    // n is the word asked for and start its position. In ";;a;;;bc;" the words are "a" at 3 and
    // "bc" at 7, so word 2 starts at 7; the delimiters at both ends add no empty words.
    struct Case {
        const char* text;
        const char* delimiters;
        int32_t count;
        int32_t n;
        int32_t start;
        const char* word;
    } const cases[] = {
        {"a;b;c", ";", 3, 2, 3, "b"},
        {";;a;;;bc;", ";", 2, 2, 7, "bc"},
        {"", ";", 0, 1, 0, ""},
        {";;;", ";", 0, 1, 0, ""},
        {"one two,three", " ,", 3, 3, 9, "three"},
        {"x", ";", 1, 2, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WordCount(c.text, c.delimiters), c.count) << c.text;
        EXPECT_EQ(WordStart(c.n, c.text, c.delimiters), c.start) << c.text;
        EXPECT_EQ(NthWord(c.n, c.text, c.delimiters), c.word) << c.text;
    }
    EXPECT_EQ(RemoveChars("a-b--c", '-'), "abc");
}

// Empty text stays empty, and a lone letter is taken as a drive. An ending backslash is not
// doubled, while an ending forward slash is replaced.
TEST(Words, AddSlash)
{
    for (auto [in, out] : std::vector<std::pair<const char*, const char*>>{
             {"", ""}, {"c", "c:\\"}, {"c:\\Skins\\", "c:\\Skins\\"}, {"c:\\Skins", "c:\\Skins\\"}, {"skins/", "skins\\"}})
        EXPECT_EQ(AddSlash(in), out) << in;
}

TEST(Ini, SectionsAndKeysInAnyCaseAndHexNumbers)
{
    // The carriage return after [BUTTON] must not become part of the section name, as happens
    // easily with lines cut from a Windows file.
    const IniSections s = IniParseSections({"orphan=1", "[General]", "; a comment", "", "Name=Umbra (internal)",
                                            "Version=0x1F", "[BUTTON]\r", "Color=16777215", "Glow=0x", "Bad=12a",
                                            "Text=a=b"});
    ASSERT_EQ(s.size(), 2u);
    // The comment and the blank line are not kept either, which leaves Name and Version.
    EXPECT_EQ(s[0].Lines.size(), 2u); // lines before the first section are dropped
    EXPECT_EQ(IniReadText(s, "general", "NAME", "?"), "Umbra (internal)");
    // The line is cut at its first equals sign; later ones belong to the value.
    EXPECT_EQ(IniReadText(s, "button", "text", "?"), "a=b");
    EXPECT_EQ(IniReadText(s, "BUTTON", "Missing", "dflt"), "dflt");
    EXPECT_EQ(IniReadText(s, "Nowhere", "Name", "dflt"), "dflt");
    EXPECT_EQ(IniReadNumber(s, "General", "version", 0), 31);
    EXPECT_EQ(IniReadNumber(s, "Button", "COLOR", 0), 16777215);
    EXPECT_EQ(IniReadNumber(s, "Button", "Glow", -7), -7); // "0x" alone is no number
    // A number must be readable to its end: 12a gives the default, not 12.
    EXPECT_EQ(IniReadNumber(s, "Button", "Bad", -7), -7);
    EXPECT_EQ(IniReadNumber(s, "Button", "None", 5), 5);
}

// A leading blank or sign is accepted, a trailing blank is not. The last bad value has digits only
// but lies beyond the 32-bit range, and must throw rather than wrap.
TEST(Numbers, StrToIntOrTheConversionError)
{
    EXPECT_EQ(StrToInt("-42"), -42);
    EXPECT_EQ(StrToInt(" 7"), 7);
    EXPECT_EQ(StrToInt("+3"), 3);
    for (const char* bad : {"", "x", "1.5", "7 ", "99999999999"})
        EXPECT_THROW(StrToInt(bad), ConvertError) << bad;
}

} // namespace
} // namespace vorlin::skin
