// Text routines of the skin reader: words split at delimiter sets, numbers
// with the conversion error, and ini sections held in memory.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlin::skin {

// A text that should have been a number.
class ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A signed decimal integer (leading blanks allowed); raises ConvertError.
int32_t StrToInt(std::string_view text);

// Words are maximal runs of characters not in the delimiter set; runs of
// delimiters separate once, so no word is empty. Numbering starts at 1.
int32_t WordCount(std::string_view text, std::string_view delimiters);
// The position (1-based) of the n-th word, 0 when there is none.
int32_t WordStart(int32_t n, std::string_view text, std::string_view delimiters);
std::string NthWord(int32_t n, std::string_view text, std::string_view delimiters);
std::string RemoveChars(std::string_view text, char ch);
// ASCII letters upper-cased, as skin names and keys compare.
std::string UpperCase(std::string_view text);
// Equal without regard to the case of ASCII letters.
bool SameText(std::string_view a, std::string_view b);
// Ends a folder path with a backslash ("c" becomes "c:\", a final "/" a "\").
std::string AddSlash(std::string_view path);

struct IniSection {
    std::string Name;
    std::vector<std::string> Lines;
};
using IniSections = std::vector<IniSection>;

// Sections from lines: empty lines and ";" comments are skipped, "[name]"
// opens a section, lines before the first section are dropped.
IniSections IniParseSections(const std::vector<std::string>& lines);
// The text after "key=" in the section (names compare without regard to
// case), or the default.
std::string IniReadText(const IniSections& sections, std::string_view section, std::string_view key,
                        const std::string& defaultValue);
// As a number: "0x..." longer than 2 characters is hexadecimal; the
// default when the value is missing or no number.
int32_t IniReadNumber(const IniSections& sections, std::string_view section, std::string_view key,
                      int32_t defaultValue);

} // namespace vorlin::skin
