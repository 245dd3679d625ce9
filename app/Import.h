// New receiver bases, each written whole or not at all and never over an
// existing file: brought over from Microsoft Access (every row of the
// table, ids kept, as update files name receivers by id), copied from the
// sample base, or empty.
#pragma once

#include "platform/db/JetFile.h"

#include <filesystem>

namespace vorlin::app {

struct ImportColumns {
    std::string Table = "vorlins";
    std::string Id = "reciever_id";
    std::string Name = "reciever_name";
    std::string Codes = "reciever_codes";
};

// Rows of id, name and codes, handed one by one to the callback given.
using ImportSource = std::function<void(const std::function<void(const db::JetFile::Row&)>&)>;

// Writes a new base at `base` from the rows: our schema, every row in one
// transaction, then the base's search keys. Never over an existing file;
// an id that is no whole number or repeats is an error naming the row; on
// any error nothing is left behind. Answers the number of receivers.
int64_t WriteImportedBase(const std::filesystem::path& base, const ImportSource& rows);
// The same from a table of an Access file; into a server base (its table
// missing or empty) as MigrateBase writes one.
int64_t ImportAccessBase(const std::filesystem::path& access, const std::filesystem::path& base,
                         const ImportColumns& columns = {});
// A new, empty base at `base` (its folder made when missing); never over an
// existing file.
void CreateEmptyBase(const std::filesystem::path& base);
// A copy of the sample base at `base` (its folder made when missing), made
// writable and checked; the sample itself is only read. Never over an
// existing file; on an error nothing is left behind.
void CopySampleBase(const std::filesystem::path& sample, const std::filesystem::path& base);
// Copies every receiver of the base `source` (a file or a server base),
// ids kept, into `target`: a new file as WriteImportedBase writes it, or a
// server base whose table is missing (it is made) or empty, all in one
// transaction; names get their search keys as they are written. Answers
// the number of receivers copied.
int64_t MigrateBase(const std::string& source, const std::string& target);
// A name beside `path` that is free: path + suffix, else with .1, .2, ...
std::filesystem::path FreeName(const std::filesystem::path& path, const std::string& suffix);

} // namespace vorlin::app
