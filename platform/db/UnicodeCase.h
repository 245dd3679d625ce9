// Letter case beyond ASCII for SQLite: a collation and a LIKE that fold
// case with Unicode's simple case folding, so that Latin, Cyrillic and
// Greek names compare and match without regard to case.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace vorlin::db {

// Orders by folded code points (ё right after е); names that differ only
// in case are equal.
int CompareNoCase(std::string_view a, std::string_view b);
// SQL LIKE: '%' any run, '_' any one character, an optional escape character.
bool LikeNoCase(std::string_view pattern, std::string_view text, char32_t escape = 0);
// The text folded to one case, in UTF-8.
std::string FoldCase(std::string_view text);
// A text whose plain byte order is CompareNoCase's order, for a column that
// any SQLite program can index: the folded text, with ё written as е and
// the highest code point, so that it sorts right after е.
std::string SortKey(std::string_view text);
// The smallest text above every text that begins with the sort key; empty
// when there is none.
std::string PastPrefix(std::string_view key);

// Registers collation UNICODE_NOCASE, replaces like() and adds
// vorlin_sort_key() on the connection: for Vorlin's own statements only,
// never for a base's schema, which other programs must be able to read.
void RegisterUnicodeCase(sqlite3* db);

} // namespace vorlin::db
