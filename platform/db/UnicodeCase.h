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

// Registers collation UNICODE_NOCASE and replaces like() on the connection.
void RegisterUnicodeCase(sqlite3* db);

} // namespace vorlin::db
