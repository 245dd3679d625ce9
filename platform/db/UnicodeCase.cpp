#include "platform/db/UnicodeCase.h"

#include "platform/lib/SharedLibrary.h"

#include <sqlite3.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <unicode/uvernum.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vorlin::db {

namespace {

#define VORLIN_TEXT(x) #x
#define VORLIN_NAME_OF(x) VORLIN_TEXT(x)

// ICU is opened on the first letter beyond ASCII whose case is folded, not
// at start: most names are compared on their ASCII fast path, and linking
// ICU cost every start of the program about 3 ms. Its names carry its
// version (u_foldCase_72), the one whose headers we were built with.
UChar32 FoldLetter(UChar32 c)
{
    using Fold = UChar32 (*)(UChar32, uint32_t);
    static const Fold fold = [] {
        static lib::SharedLibrary library({"libicuuc.so." U_ICU_VERSION_SHORT});
        Fold found = nullptr;
        if (!library.Resolve(VORLIN_NAME_OF(u_foldCase), found))
            std::fprintf(stderr, "Letters beyond ASCII are compared as written: ICU could not be loaded (%s)\n",
                         library.Error().c_str());
        return found;
    }();
    return fold ? fold(c, U_FOLD_CASE_DEFAULT) : c;
}

UChar32 FoldedPoint(UChar32 c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    return FoldLetter(c);
}

#undef VORLIN_NAME_OF
#undef VORLIN_TEXT

// Reads one code point; broken UTF-8 reads as U+FFFD, one byte at a time.
UChar32 NextFolded(std::string_view s, int32_t& at)
{
    UChar32 c;
    U8_NEXT(reinterpret_cast<const uint8_t*>(s.data()), at, int32_t(s.size()), c);
    if (c < 0)
        return 0xFFFD;
    return FoldedPoint(c);
}

UChar32 NextRaw(std::string_view s, int32_t& at)
{
    UChar32 c;
    U8_NEXT(reinterpret_cast<const uint8_t*>(s.data()), at, int32_t(s.size()), c);
    return c < 0 ? 0xFFFD : c;
}

constexpr UChar32 kLastCodePoint = 0x10FFFF;

void AppendUtf8(std::string& out, UChar32 c)
{
    uint8_t buffer[U8_MAX_LENGTH];
    int32_t length = 0;
    UBool unused = false;
    U8_APPEND(buffer, length, U8_MAX_LENGTH, c, unused);
    (void)unused; // a code point always fits
    out.append(reinterpret_cast<const char*>(buffer), size_t(length));
}

// Folded code points in sort order. Cyrillic ё sorts right after е, as
// Russian dictionaries have it, not after я where its code point lies.
uint32_t SortWeight(UChar32 folded)
{
    constexpr UChar32 kIe = 0x0435, kIo = 0x0451;
    return folded == kIo ? uint32_t(kIe) * 2 + 1 : uint32_t(folded) * 2;
}

std::string_view ArgText(sqlite3_value* v)
{
    const unsigned char* text = sqlite3_value_text(v);
    return text ? std::string_view(reinterpret_cast<const char*>(text), size_t(sqlite3_value_bytes(v)))
                : std::string_view();
}

void LikeFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return; // NULL, as the built-in LIKE answers
    char32_t escape = 0;
    if (argc == 3) {
        std::string_view e = ArgText(argv[2]);
        int32_t at = 0;
        UChar32 c = e.empty() ? -1 : NextRaw(e, at);
        if (c < 0 || size_t(at) != e.size()) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = char32_t(c);
    }
    sqlite3_result_int(context, LikeNoCase(ArgText(argv[0]), ArgText(argv[1]), escape) ? 1 : 0);
}

void SortKeyFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    // A missing name gets the empty key, so that its row is never asked again.
    const std::string key = vorlin::db::SortKey(ArgText(argv[0]));
    sqlite3_result_text(context, key.data(), int(key.size()), SQLITE_TRANSIENT);
}

int CollateNoCase(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return CompareNoCase(std::string_view(static_cast<const char*>(a), size_t(lengthA)),
                         std::string_view(static_cast<const char*>(b), size_t(lengthB)));
}

} // namespace

int CompareNoCase(std::string_view a, std::string_view b)
{
    int32_t i = 0, j = 0;
    const auto na = int32_t(a.size()), nb = int32_t(b.size());
    while (i < na && j < nb) {
        // Plain ASCII letters of the same case are by far the common case.
        auto ca = uint8_t(a[size_t(i)]), cb = uint8_t(b[size_t(j)]);
        if (ca < 0x80 && cb < 0x80) {
            if (ca >= 'A' && ca <= 'Z')
                ca = uint8_t(ca + 32);
            if (cb >= 'A' && cb <= 'Z')
                cb = uint8_t(cb + 32);
            if (ca != cb)
                return ca < cb ? -1 : 1;
            ++i, ++j;
            continue;
        }
        uint32_t ka = SortWeight(NextFolded(a, i)), kb = SortWeight(NextFolded(b, j));
        if (ka != kb)
            return ka < kb ? -1 : 1;
    }
    if (i < na)
        return 1;
    return j < nb ? -1 : 0;
}

bool LikeNoCase(std::string_view pattern, std::string_view text, char32_t escape)
{
    // Matching with backtracking to the last '%': each '%' only ever needs
    // to take one more character than it took before.
    const auto np = int32_t(pattern.size()), nt = int32_t(text.size());
    int32_t p = 0, t = 0;
    int32_t starP = -1, starT = 0;
    while (t < nt) {
        if (p < np) {
            int32_t next = p;
            UChar32 pc = NextRaw(pattern, next);
            bool literal = false;
            if (escape && char32_t(pc) == escape && next < np) {
                pc = NextRaw(pattern, next);
                literal = true;
            }
            if (!literal && pc == '%') {
                starP = p = next;
                starT = t;
                continue;
            }
            int32_t afterT = t;
            UChar32 tc = NextFolded(text, afterT);
            if ((!literal && pc == '_') || FoldedPoint(pc) == tc) {
                p = next;
                t = afterT;
                continue;
            }
        }
        if (starP < 0)
            return false;
        // Let the last '%' take one more character and try again.
        NextRaw(text, starT);
        t = starT;
        p = starP;
    }
    while (p < np) {
        int32_t next = p;
        if (NextRaw(pattern, next) != '%')
            return false;
        p = next;
    }
    return true;
}

std::string FoldCase(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    int32_t at = 0;
    while (at < int32_t(text.size()))
        AppendUtf8(out, NextFolded(text, at));
    return out;
}

std::string SortKey(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 4);
    int32_t at = 0;
    while (at < int32_t(text.size())) {
        const UChar32 c = NextFolded(text, at);
        if (c == 0x0451) { // ё
            AppendUtf8(out, 0x0435);
            AppendUtf8(out, kLastCodePoint);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

std::string PastPrefix(std::string_view key)
{
    std::vector<UChar32> points;
    int32_t at = 0;
    while (at < int32_t(key.size()))
        points.push_back(NextRaw(key, at));
    // Code points that cannot grow go; the last that can is the one to raise.
    while (!points.empty() && points.back() == kLastCodePoint)
        points.pop_back();
    if (points.empty())
        return {};
    UChar32& last = points.back();
    last = last == 0xD7FF ? 0xE000 : last + 1; // surrogates are no characters
    std::string out;
    for (UChar32 c : points)
        AppendUtf8(out, c);
    return out;
}

void RegisterUnicodeCase(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_collation_v2(db, "UNICODE_NOCASE", SQLITE_UTF8, nullptr, CollateNoCase, nullptr);
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, LikeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, nullptr, LikeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "vorlin_sort_key", 1, flags, nullptr, SortKeyFunction, nullptr, nullptr, nullptr);
}

} // namespace vorlin::db
