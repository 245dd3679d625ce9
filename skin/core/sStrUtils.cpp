/*
 * Splits text into words, parses integers, and keeps ini text as lists of raw lines that are
 * searched again on each read. IniParseSections has to run first; IniReadText then finds a section
 * and a key in its result, and IniReadNumber builds on IniReadText and StrToInt. Ini lookups take
 * the first match, and the functions share no state.
 */
#include "skin/core/sStrUtils.h"

#include <cctype>
#include <charconv>

namespace vorlin::skin {

std::string UpperCase(std::string_view text)
{
    std::string out(text);
    // The cast matters: toupper is undefined for negative values other than EOF, which bytes above
    // 127 become where char is signed.
    for (char& c : out)
        c = char(std::toupper(uint8_t(c)));
    return out;
}

bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i])))
            return false;
    return true;
}

namespace {

bool IsDelimiter(char c, std::string_view delimiters) { return delimiters.find(c) != std::string_view::npos; }

// The [begin, end) of the n-th word, or npos.
std::pair<size_t, size_t> WordRange(int32_t n, std::string_view text, std::string_view delimiters)
{
    int32_t count = 0;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsDelimiter(text[i], delimiters))
            ++i;
        if (i >= text.size())
            break;
        size_t start = i;
        while (i < text.size() && !IsDelimiter(text[i], delimiters))
            ++i;
        // With "a,,b" and n = 2 the second word gives {3, 4}. An n of 0 or less never equals
        // count, so it ends as npos.
        if (++count == n)
            return {start, i};
    }
    return {std::string_view::npos, std::string_view::npos};
}

const IniSection* FindSection(const IniSections& sections, std::string_view name)
{
    for (const IniSection& s : sections)
        if (SameText(s.Name, name))
            return &s;
    return nullptr;
}

} // namespace

// The whole text must be used up: " +12" gives 12, while "12 " and "1x" throw, as does a value
// beyond 32 bits.
int32_t StrToInt(std::string_view text)
{
    std::string_view t = text;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    // from_chars takes a minus sign but no plus sign, so the plus is dropped first.
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    int32_t value = 0;
    auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || error != std::errc() || end != t.data() + t.size())
        throw ConvertError("'" + std::string(text) + "' is not a valid integer value");
    return value;
}

int32_t WordCount(std::string_view text, std::string_view delimiters)
{
    int32_t count = 0;
    bool inWord = false;
    for (char c : text) {
        bool word = !IsDelimiter(c, delimiters);
        // Counts only the step from delimiter into word, so "a,,b" gives 2, in line with
        // WordRange.
        if (word && !inWord)
            ++count;
        inWord = word;
    }
    return count;
}

int32_t WordStart(int32_t n, std::string_view text, std::string_view delimiters)
{
    auto [start, end] = WordRange(n, text, delimiters);
    return start == std::string_view::npos ? 0 : int32_t(start) + 1;
}

std::string NthWord(int32_t n, std::string_view text, std::string_view delimiters)
{
    auto [start, end] = WordRange(n, text, delimiters);
    return start == std::string_view::npos ? std::string() : std::string(text.substr(start, end - start));
}

std::string RemoveChars(std::string_view text, char ch)
{
    std::string out;
    for (char c : text)
        if (c != ch)
            out += c;
    return out;
}

std::string AddSlash(std::string_view path)
{
    std::string out(path);
    if (out.empty() || out.back() == '\\')
        return out;
    if (out.back() == '/') {
        out.back() = '\\';
        return out;
    }
    // A single character is taken as a drive letter; "ab" just becomes "ab\". An empty path was
    // returned unchanged above.
    return out.size() == 1 ? out + ":\\" : out + "\\";
}

IniSections IniParseSections(const std::vector<std::string>& lines)
{
    IniSections sections;
    for (std::string line : lines) {
        // The carriage return of a CRLF line has to go before the tests below, or "[name]" would
        // not end in "]" and values would carry it.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == ';')
            continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // A repeated name adds a second section, which FindSection never reaches because it
            // stops at the first.
            sections.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        if (!sections.empty())
            sections.back().Lines.push_back(line);
    }
    return sections;
}

std::string IniReadText(const IniSections& sections, std::string_view section, std::string_view key,
                        const std::string& defaultValue)
{
    const IniSection* s = FindSection(sections, section);
    if (!s)
        return defaultValue;
    for (const std::string& line : s->Lines) {
        size_t eq = line.find('=');
        // The first "=" splits, so "a=b=c" holds "b=c" under "a". Blanks are not trimmed: "key =1"
        // does not match "key". A key with nothing after "=" yields an empty text, not the
        // default.
        if (eq != std::string::npos && SameText(std::string_view(line).substr(0, eq), key))
            return line.substr(eq + 1);
    }
    return defaultValue;
}

int32_t IniReadNumber(const IniSections& sections, std::string_view section, std::string_view key,
                      int32_t defaultValue)
{
    // A marker instead of the default tells an absent key from one that is present.
    const std::string missing = "\x01";
    const std::string value = IniReadText(sections, section, key, missing);
    if (value == missing)
        return defaultValue;
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        // Parsed unsigned so that all 32 bits fit: "0xFFFFFFFF" becomes -1. Nine significant
        // digits overflow and give the default.
        uint32_t hex = 0;
        auto [end, error] = std::from_chars(value.data() + 2, value.data() + value.size(), hex, 16);
        return error == std::errc() && end == value.data() + value.size() ? int32_t(hex) : defaultValue;
    }
    try {
        return StrToInt(value);
    } catch (const ConvertError&) {
        return defaultValue;
    }
}

} // namespace vorlin::skin
