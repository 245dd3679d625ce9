// Reads an Access file in this process through mdbtools. The library can
// crash, hang or run out of memory on a damaged file, so the program reads
// only through JetFile, which runs this reader in a child process.
#pragma once

#include "platform/db/Database.h"

#include <mdbtools.h>

#include <functional>
#include <string>
#include <vector>

namespace vorlin::db {

class JetReader {
public:
    // Opens the file read-only; errors name the file and what is wrong.
    JetReader(const std::string& path, size_t valueLimit);
    ~JetReader();
    JetReader(const JetReader&) = delete;
    JetReader& operator=(const JetReader&) = delete;

    std::vector<std::string> Tables();
    std::vector<std::string> Columns(const std::string& table);
    void ReadRows(const std::string& table, const std::vector<std::string>& columns,
                  const std::function<void(const std::vector<std::string>&)>& onRow);

private:
    MdbHandle* fMdb = nullptr;
    std::string fPath;
    size_t fValueLimit;
    // The catalogue is read once.
    std::vector<std::string> fTables;
    bool fCatalogRead = false;
};

} // namespace vorlin::db
