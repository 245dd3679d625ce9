// The first bytes of a base file tell what it is: SQLite's signature, or an
// Access engine's name. Read plainly, without the stream library (whose
// locale is set up on its first use): the base is checked at every start.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorlin::db {

// Up to `bytes` first bytes of the file; nullopt when it cannot be opened
// (errno says why).
std::optional<std::string> ReadFileHead(const std::string& path, size_t bytes);

// Whether a file's head names the Jet or ACE engine (at byte 4).
bool NamesAccessEngine(std::string_view head);

} // namespace vorlin::db
